// The screenshot of a real GL frame of the play scene: a PNG of the window's size, RGB without alpha.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/gl/GlRenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "services/ShareManager.h"
#include "tests/gl/GlTestContext.h"
#include "tests/play/PlaySceneFixture.h"
#include "tests/services/ShareManagerTestSupport.h"

namespace {

class ShareManagerGl : public kxplay::PlayScene {
protected:
    void SetUp() override {
        kxplay::PlayScene::SetUp();
        gl_ = std::make_unique<kxgl::GlTestContext>(540, 960);
        if (!gl_->Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << gl_->Error();
        engine.SetScreenSize(540, 960);
        auto owned = std::make_unique<platform::GlRenderBackend>([this] { gl_->Swap(); });
        ASSERT_TRUE(owned->Ok());
        platform::RenderWorld::Get().SetBackend(std::move(owned));
        installed_ = true;
    }
    void TearDown() override {
        // The renderer's GL objects must go while the context lives.
        if (installed_) platform::RenderWorld::Get().SetBackend(nullptr);
        kxplay::PlayScene::TearDown();
    }
    kxshare::ShareScope scope;
    std::unique_ptr<kxgl::GlTestContext> gl_;
    bool installed_ = false;
};

TEST_F(ShareManagerGl, TheCaptureIsAnRgbPngOfTheWindowsSizeShowingTheScene) {
    Load([](Drovane::IngameManager& m) { m.listLevelConfiguration = {kxplay::PlainLevel(12)}; });
    Ticks(5);
    Drovane::ServicesManager::Instance()->GetShareManager()->CreateScreenshot();
    engine.Tick(kDt);

    const kxshare::Decoded png = kxshare::Decode(scope.Screenshot());
    ASSERT_EQ(png.width, 540);
    ASSERT_EQ(png.height, 960);
    EXPECT_EQ(png.channels, 3);
    // A drawn scene, not a cleared or unread buffer: many distinct colours across the picture.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < png.bytes.size(); i += 3 * 97)
        colours.insert(png.bytes[i] << 16 | png.bytes[i + 1] << 8 | png.bytes[i + 2]);
    EXPECT_GT(colours.size(), 20u);
}

}  // namespace
