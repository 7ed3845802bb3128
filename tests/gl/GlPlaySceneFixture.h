// The play scene drawn by the real GL renderer into an offscreen 540 × 960 context.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gl/GlRenderBackend.h"
#include "platform/os/PngFile.h"
#include "platform/render/RenderWorld.h"
#include "tests/gl/GlTestContext.h"
#include "tests/play/PlaySceneFixture.h"

namespace kxgl {

// A play-scene fixture whose render world draws through GlRenderBackend; skipped without a GL context.
class GlPlayScene : public kxplay::PlayScene {
protected:
    void SetUp() override {
        kxplay::PlayScene::SetUp();
        gl_ = std::make_unique<GlTestContext>(540, 960);
        if (!gl_->Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << gl_->Error();
        engine.SetScreenSize(540, 960);
        auto owned = std::make_unique<platform::GlRenderBackend>([this] { gl_->Swap(); });
        backend_ = owned.get();
        ASSERT_TRUE(backend_->Ok());
        platform::RenderWorld::Get().SetBackend(std::move(owned));
    }
    // Draws the current state again (no tick) and reads it back.
    platform::FrameImage Redraw() {
        platform::FrameImage image;
        backend_->RenderFrame(engine, platform::RenderWorld::Get());
        EXPECT_TRUE(backend_->ReadFrame(image));
        return image;
    }
    static void Save(const platform::FrameImage& image, const char* name) {
        // KOMBRIX_GL_SHOTS=dir keeps the frames for a look.
        if (const char* dir = std::getenv("KOMBRIX_GL_SHOTS"))
            platform::PngFile::WriteRgb(std::string(dir) + "/" + name, image);
    }
    void TearDown() override {
        // The backend's GL objects must go while the context is alive.
        if (backend_) platform::RenderWorld::Get().SetBackend(nullptr);
        kxplay::PlayScene::TearDown();
    }

    std::unique_ptr<GlTestContext> gl_;
    platform::GlRenderBackend* backend_ = nullptr;
};

}  // namespace kxgl
