// Draws the render world and the UI with OpenGL 3.3 core (through libepoxy) into the current context.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/render/IRenderBackend.h"

namespace platform {

// The window's renderer. Made while the window's GL context is current; `swapBuffers` shows the
// drawn frame (the window owns the swap). Reads the drawable size from the engine's screen size.
class GlRenderBackend final : public IRenderBackend {
public:
    // `programDir` keeps the driver's binaries of the shader programs between starts (empty: none kept).
    explicit GlRenderBackend(std::function<void()> swapBuffers, const std::filesystem::path& programDir = {});
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    // False when the context lacks what the renderer needs (the reason is on stderr once).
    bool Ok() const;
    void RenderFrame(Engine& engine, const RenderWorld& world) override;
    void Present() override;
    bool ReadFrame(FrameImage& out) override;
    int DrawCallsLastFrame() const override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
