// The contract between the engine's render world and whatever actually draws it (GL, or nothing).
#pragma once

namespace platform {

class Engine;
class RenderWorld;

// Draws frames. The render world calls it once per frame at the render phase, then at present.
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    // Draws the finished scene: the 3D lists of `world`, then the UI of `engine`.
    virtual void RenderFrame(Engine& engine, const RenderWorld& world) = 0;
    // Shows the frame drawn last (the swap); runs after the end-of-frame waits.
    virtual void Present() {}
};

}  // namespace platform
