// Sharing in the real play scene: a death captures the screen, and the end screen's share button sends it.
#include <gtest/gtest.h>

#include "platform/render/RenderWorld.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "services/ShareManager.h"
#include "tests/play/PlaySceneFixture.h"
#include "tests/services/ShareManagerTestSupport.h"
#include "views/EndGameViewController.h"
#include "views/ViewManager.h"

namespace {

using namespace Drovane;
using kxplay::PlainLevel;

// Plays one run from death to sharing in the play scene, with a scripted render backend supplying
// a known picture. The death triggers the capture, the end view appears later, and a pointer click
// on its share button hands the saved file to the recorded share service. The backend is swapped
// in during SetUp, before the test loads its level, and its log shows when the picture was read.
class ShareManagerPlayScene : public kxplay::PlayScene {
protected:
    void SetUp() override {
        kxplay::PlayScene::SetUp();
        auto owned =
            std::make_unique<kxshare::ScriptedFrames>(std::vector<platform::FrameImage>{kxshare::Picture(9, 16, 3)});
        // The raw pointer is taken before the move, which leaves the unique_ptr empty. RenderWorld
        // owns the backend from then on, so screen is valid only while that backend stays
        // installed.
        screen = owned.get();
        platform::RenderWorld::Get().SetBackend(std::move(owned));
    }
    kxshare::ShareScope scope;
    kxshare::ScriptedFrames* screen = nullptr;
};

TEST_F(ShareManagerPlayScene, DyingCapturesTheScreenAndTheEndScreensShareButtonSendsIt) {
    Load([](IngameManager& m) { m.listLevelConfiguration = {PlainLevel(12)}; });
    engine.Tick(kDt);
    RemoveTilesAt(10.0f);
    TickUntil([&] { return Player().GetPlayerState() == PlayerState::Player_Died; });
    ASSERT_EQ(Player().GetPlayerState(), PlayerState::Player_Died);
    // The death happens inside the frame; the picture is that frame's, read before its swap.
    EXPECT_EQ(kxshare::Decode(scope.Screenshot()).bytes, kxshare::Picture(9, 16, 3).rgb);
    // The log must hold draw, read and swap back to back: the capture reads a finished frame
    // before it is presented.
    EXPECT_NE(screen->log.find("draw;read;swap;"), std::string::npos);
    EXPECT_EQ(screen->log.find("read-undrawn"), std::string::npos);

    TickUntil([&] { return ViewManager::Instance()->ActiveViewType() == ViewType::ENDGAME_VIEW; }, 600);
    ASSERT_EQ(ViewManager::Instance()->ActiveViewType(), ViewType::ENDGAME_VIEW);
    Ticks(60);  // the bottom bar slides into place
    platform::UiButton* button = ViewManager::Instance()->EndGameViewController()->shareButton.Get();
    ASSERT_NE(button, nullptr);
    // The position is read after the 60 frames because the button moves with the bar; an earlier
    // reading could put the click beside it.
    const glm::vec2 at = button->Owner().GetComponent<platform::UiRect>()->ScreenRect().Center();
    // Press and release are queued at the same point and handled by the single tick that follows.
    engine.PushPointerEvent({platform::PointerEvent::Type::Press, at});
    engine.PushPointerEvent({platform::PointerEvent::Type::Release, at});
    engine.Tick(kDt);

    ASSERT_EQ(scope.shares.Shares().size(), 1u);
    EXPECT_EQ(scope.shares.Shares()[0].file, scope.Screenshot());
    EXPECT_EQ(scope.shares.Shares()[0].text, std::string("Can you beat my score!!! ") + ShareManager::kDefaultAppUrl);
    EXPECT_GE(Audio().CountOf(platform::AudioEvent::Type::OneShot, "button"), 1u) << "the button clicks first";
}

}  // namespace
