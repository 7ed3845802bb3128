// The character's jump into the tank, the panel's timing, and the ride to the finish and beyond.
#include <cmath>

#include "core/TankParamsConfiguration.h"
#include "platform/render/MeshRenderer.h"
#include "tests/tank/TankSceneFixture.h"

using namespace Drovane;
using kxplay::PlainLevel;

namespace {

// Both tests run the last-platform jump from the real landing, with no forced state. Every wait
// goes through TickUntil and is followed by a check of what was waited for, so a stage that is
// never reached shows up as a failure there.
class JumpToTank : public tankplay::TankScene {
protected:
    // Four platforms (the last at z = 30) and one empty wall: tank at 42, finish strip at 62.
    static LevelConfiguration ShortLevel() {
        // The one wall stands 5 past the tank, at 47, and the finish 15 past the wall. More walls
        // would move the finish away from 62, where the second test lays its strip.
        LevelConfiguration c = PlainLevel(4);
        c.minWallAmount = 1;
        c.maxWallAmount = 2;
        return c;
    }
    platform::GameObject& Panel() {
        return ViewManager::Instance()->IngameViewController()->upgradePanelController->Owner();
    }
};

TEST_F(JumpToTank, AFortyOneFrameArcPeaksHalfTheBounceHeightAboveTheMidpointAndSeatsTheCharacter) {
    LoadWithTank(ShortLevel(), true);
    TickUntil([&] { return Player().LandedOnLastPlatform(); });
    ASSERT_TRUE(Player().LandedOnLastPlatform());
    const glm::vec3 s = Player().transform().Position();
    EXPECT_FLOAT_EQ(s.z, 30.0f);
    // The seat is read before the flight and used as the arc's end. That holds because the tank
    // stands still until the panel closes.
    const glm::vec3 e = Tank().PlayerPosition();
    const glm::vec3 tankAt = Tank().transform().Position();
    EXPECT_FLOAT_EQ(tankAt.z, 42.0f);
    const glm::vec3 visualLocal = Player().meshRenderer->transform().LocalPosition();

    // A drag during the jump changes nothing: the arc alone writes all three coordinates.
    engine.PushPointerEvent({platform::PointerEvent::Type::Press, {100.0f, 300.0f}});
    // The landing position counts as the first of 41, so the arc has 40 steps. This tick and the
    // 19 after it make 20, exactly half way.
    Ticks(1);
    engine.PushPointerEvent({platform::PointerEvent::Type::Move, {500.0f, 300.0f}});
    Ticks(19);
    const glm::vec3 half = Player().transform().Position();
    const glm::vec3 expectedHalf = (s + e) * 0.5f + glm::vec3(0.0f, 7.5f, 0.0f);
    EXPECT_NEAR(half.x, expectedHalf.x, 1e-4f);
    EXPECT_NEAR(half.y, expectedHalf.y, 1e-4f);
    EXPECT_NEAR(half.z, expectedHalf.z, 1e-4f);

    // 1 + 19 + 20 = 40 steps, the end of the arc. Parenting comes one frame later, so the
    // character must still have no parent here.
    Ticks(20);
    EXPECT_NEAR(glm::distance(Player().transform().Position(), e), 0.0f, 1e-4f) << "the 41st position is the seat";
    EXPECT_EQ(Player().transform().Parent(), nullptr);
    // Seating lowers the character's root by 1.5 and raises the visual by the same 1.5 inside it,
    // so nothing seems to move on screen.
    Ticks(1);
    EXPECT_NEAR(glm::distance(Player().transform().Position(), e - glm::vec3(0.0f, 1.5f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_EQ(Player().transform().Parent(), &Tank().transform()) << "rides with the tank from now on";
    const platform::Transform& visual = Player().meshRenderer->transform();
    EXPECT_NEAR(visual.LocalPosition().y, visualLocal.y + 1.5f, 1e-5f) << "the visual keeps its height";
    EXPECT_NEAR(visual.Up().y, 1.0f, 1e-5f) << "upright after one full somersault";
    EXPECT_EQ(Player().GetPlayerState(), PlayerState::Player_Living);
    EXPECT_EQ(Tank().transform().Position(), tankAt) << "the tank waits for the panel";

    // The panel opens 41 frames plus 0.5 s after the landing.
    Ticks(29);
    // 29 of the 30 frames in half a second have passed, 70 since the landing. The next one must
    // open the panel.
    EXPECT_FALSE(Panel().ActiveSelf());
    Ticks(1);
    EXPECT_TRUE(Panel().ActiveSelf());
    EXPECT_FALSE(Tank().IsMoving());
}

TEST_F(JumpToTank, TheFinishCompletesTheLevelWithTheRiderAndTheTankRollsOnForTenSeconds) {
    LoadWithTank(ShortLevel(), true);
    TickUntil([&] { return Panel().ActiveSelf(); });
    ASSERT_TRUE(Panel().ActiveSelf());
    AddStrip(tankplay::kFinishLayer, 62.0f);
    // Closing the panel starts the drive and hands the tank its record, whose speed is compared
    // with the configuration below.
    ViewManager::Instance()->IngameViewController()->upgradePanelController->OnClickCloseButton();
    ASSERT_TRUE(Tank().IsMoving());
    const TankParamsConfiguration* config = Ingame().GetTankParamsConfiguration();
    EXPECT_EQ(Tank().GetTankParams().MovementSpeed(), config->TankMovementSpeed());

    const glm::vec3 offset = Player().transform().Position() - Tank().transform().Position();
    TickUntil([&] { return !Tank().IsMoving(); });
    EXPECT_GT(Tank().transform().Position().z, 55.0f) << "drove through the empty wall at 47";
    EXPECT_EQ(Ingame().GetIngameState(), IngameState::Ingame_CompleteLevel);
    EXPECT_EQ(Player().GetPlayerState(), PlayerState::Player_CompletedLevel);
    EXPECT_NEAR(glm::distance(Player().transform().Position() - Tank().transform().Position(), offset), 0.0f, 1e-3f)
        << "the rider moves with the tank";

    // The first drive-out step ran in the finish frame; the rest follow, one per frame, for 10 s.
    int moving = 1;
    float z = Tank().transform().Position().z;
    // z was read after the finish frame, so the loop can't see that frame's step and the count
    // starts at 1. Ten seconds are 600 steps; the loop runs 700 frames to show that the tank also
    // stops. The tolerance of 1 absorbs rounding in the summed frame times.
    for (int i = 0; i < 700; ++i) {
        engine.Tick(kDt);
        const float now = Tank().transform().Position().z;
        if (now != z) ++moving;
        z = now;
    }
    EXPECT_NEAR(moving, 600, 1);
    EXPECT_FALSE(Tank().IsMoving());
}

}  // namespace
