// A GL context of a screen's size with the GL backend drawing an engine built by a screen fixture.
#pragma once

#include <memory>

#include "platform/gl/GlRenderBackend.h"
#include "platform/os/PngFile.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"
#include "tests/gl/GlTestContext.h"

namespace kxgl {

// Open it before the fixture builds its scene, attach it after; it takes its backend out of the
// render world (while its context is still current) when it goes.
class GlScreenRig {
public:
    GlScreenRig() = default;
    GlScreenRig(const GlScreenRig&) = delete;
    GlScreenRig& operator=(const GlScreenRig&) = delete;
    ~GlScreenRig() {
        if (backend_) platform::RenderWorld::Get().SetBackend(nullptr);
    }

    // Opens an offscreen context of width × height; false without GL.
    bool Open(int width, int height) {
        gl_ = std::make_unique<GlTestContext>(width, height);
        return gl_->Ok();
    }
    // Installs the GL backend in the current engine's render world; false when it did not start.
    bool Attach() {
        auto owned = std::make_unique<platform::GlRenderBackend>([this] { gl_->Swap(); });
        backend_ = owned.get();
        platform::RenderWorld::Get().SetBackend(std::move(owned));
        return backend_->Ok();
    }
    // Draws `engine`'s frame and reads it back.
    platform::FrameImage Draw(platform::Engine& engine) {
        platform::FrameImage image;
        backend_->RenderFrame(engine, platform::RenderWorld::Get());
        backend_->ReadFrame(image);
        return image;
    }

private:
    std::unique_ptr<GlTestContext> gl_;
    platform::GlRenderBackend* backend_ = nullptr;
};

}  // namespace kxgl
