// A whole level through the shipped content: bounce, jump, the panel's buttons, the tank, the ending.
#include "core/PlayerPrefsKeys.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "tank/TankController.h"
#include "tank/UpgradePanelController.h"
#include "tests/play/PlaySceneFixture.h"
#include "views/IngameViewController.h"
#include "views/ViewManager.h"

using namespace Drovane;
using kxplay::PlainLevel;

namespace {

// Runs whole levels from start to end state by ticking the engine and touching the screen only
// through pointer events. Both tests load a single level built from a plain one, tick until the
// upgrade panel opens, close it with a tap and tick on until the game settles as completed or
// lost. The two outcomes differ only in the walls configured, and the saved level must be in the
// store before loading.
class WholeLevel : public kxplay::PlayScene {
protected:
    // Taps a button where a player would: the centre of its rectangle on screen.
    void Tap(const platform::Ref<platform::UiButton>& button) {
        // A fatal assertion leaves only this helper, not the test that called it, so the test body
        // carries on after a missing button.
        ASSERT_TRUE(button.Get());
        const glm::vec2 at = button->Owner().GetComponent<platform::UiRect>()->ScreenRect().Center();
        // Press and release are queued together at one point, so a single tick handles the whole
        // tap.
        engine.PushPointerEvent({platform::PointerEvent::Type::Press, at});
        engine.PushPointerEvent({platform::PointerEvent::Type::Release, at});
        engine.Tick(kDt);
    }
    UpgradePanelController& Panel() { return *ViewManager::Instance()->IngameViewController()->upgradePanelController; }
};

TEST_F(WholeLevel, PassingTheEmptyWallReachesTheFinishAndStoresTheNextLevel) {
    store.SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 3);
    Load([](IngameManager& m) {
        LevelConfiguration level = PlainLevel(4);
        level.minWallAmount = 1;  // one wall, the first, which is always empty
        // The upper bound is exclusive: 1 up to 2 can only give one wall.
        level.maxWallAmount = 2;
        m.listLevelConfiguration = {level};
    });
    TickUntil([&] { return Panel().Owner().ActiveInHierarchy(); }, 1200);
    ASSERT_TRUE(Panel().Owner().ActiveInHierarchy()) << "the panel opens after the jump";
    EXPECT_EQ(Player().transform().Parent(), &TankController::Instance()->transform());
    Tap(Panel().closeButton);
    EXPECT_TRUE(TankController::Instance()->IsMoving());
    TickUntil([&] { return Ingame().GetIngameState() == IngameState::Ingame_CompleteLevel; }, 1200);
    EXPECT_EQ(Ingame().GetIngameState(), IngameState::Ingame_CompleteLevel);
    EXPECT_EQ(store.GetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 0), 4);
    Ticks(61);
    EXPECT_EQ(ViewManager::Instance()->ActiveViewType(), ViewType::ENDGAME_VIEW);
}

TEST_F(WholeLevel, AStandingWallWithNoShotsBoughtEndsTheLevel) {
    Load([](IngameManager& m) {
        LevelConfiguration level = PlainLevel(4);
        // 2 up to 3 gives exactly two walls. The first is empty, so the second is the one that
        // stops a tank with no shots.
        level.minWallAmount = 2;
        level.maxWallAmount = 3;
        level.minWallHealthAmount = 50;
        level.maxWallHealthAmount = 51;
        m.listLevelConfiguration = {level};
    });
    TickUntil([&] { return Panel().Owner().ActiveInHierarchy(); }, 1200);
    Tap(Panel().closeButton);
    TickUntil([&] { return Ingame().GetIngameState() == IngameState::Ingame_GameOver; }, 1200);
    EXPECT_EQ(Ingame().GetIngameState(), IngameState::Ingame_GameOver);
    EXPECT_EQ(Player().GetPlayerState(), PlayerState::Player_Died);
    EXPECT_FALSE(TankController::Instance()->IsMoving());
}

}  // namespace
