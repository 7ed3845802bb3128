// The screenshot of a real GL frame of the play scene: a PNG of the window's size, RGB without alpha.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/gl/GlRenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "services/ShareManager.h"
#include "tests/gl/GlPlaySceneFixture.h"
#include "tests/services/ShareManagerTestSupport.h"

namespace {

class ShareManagerGl : public kxgl::GlPlayScene {
protected:
    kxshare::ShareScope scope;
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
