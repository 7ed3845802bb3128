// The headless renderer: draws nothing, but counts what it would have drawn.
#pragma once

#include <cstddef>

#include "platform/render/IRenderBackend.h"

namespace platform {

// Counts frames and the items a real renderer would have submitted, so headless runs and tests can
// see that rendering happened and what was visible.
class NullRenderBackend final : public IRenderBackend {
public:
    NullRenderBackend() = default;
    // `skipLooks`: drawing-only work may skip itself (a headless run nobody ever sees); tests that read
    // what would be drawn keep the default.
    explicit NullRenderBackend(bool skipLooks) : skipLooks_(skipLooks) {}

    // Counts the frame and the items of the render lists.
    void RenderFrame(Engine& engine, const RenderWorld& world) override;
    void Present() override { ++framesPresented_; }

    // Frames rendered so far.
    long long FramesRendered() const { return framesRendered_; }
    // Frames presented so far.
    long long FramesPresented() const { return framesPresented_; }
    // Items of the last frame: mesh renderers with a mesh, sprites, and live particles.
    size_t LastItemCount() const { return lastItems_; }
    bool SkipsLooks() const override { return skipLooks_; }

private:
    long long framesRendered_ = 0;
    long long framesPresented_ = 0;
    size_t lastItems_ = 0;
    bool skipLooks_ = false;
};

}  // namespace platform
