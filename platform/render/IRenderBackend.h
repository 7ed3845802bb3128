// The contract between the engine's render world and whatever actually draws it (GL, or nothing).
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Engine;
class RenderWorld;

// The finished frame read back from the screen: 8-bit RGB, rows from the top down.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width × height × 3
};

// Draws frames. The render world calls it once per frame at the render phase, then at present.
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    // Draws the finished scene: the 3D lists of `world`, then the UI of `engine`.
    virtual void RenderFrame(Engine& engine, const RenderWorld& world) = 0;
    // Shows the frame drawn last (the swap); runs after the end-of-frame waits.
    virtual void Present() {}
    // Reads the frame drawn last, before the swap; false (image untouched) when nothing is drawn.
    virtual bool ReadFrame(FrameImage& /*out*/) { return false; }
    // Draw calls the last frame issued (0 for a backend that draws nothing).
    virtual int DrawCallsLastFrame() const { return 0; }
    // True when no picture is ever made from this backend's frames, so work that only changes what would be
    // drawn (fades, swings) may leave the scene as it is. Rules and the bot never read such work.
    virtual bool SkipsLooks() const { return false; }
};

}  // namespace platform
