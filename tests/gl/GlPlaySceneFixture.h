// The play scene drawn by the real GL renderer into an offscreen 540 × 960 context.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/gl/GlRenderBackend.h"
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
    void TearDown() override {
        // The backend's GL objects must go while the context is alive.
        if (backend_) platform::RenderWorld::Get().SetBackend(nullptr);
        kxplay::PlayScene::TearDown();
    }

    std::unique_ptr<GlTestContext> gl_;
    platform::GlRenderBackend* backend_ = nullptr;
};

}  // namespace kxgl
