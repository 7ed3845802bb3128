// The tank's placement, drive, edge rule, volleys, crash and magnet mode in the real play scene at 1/60 s.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "presentation/EffectManager.h"
#include "tank/TankPoolManager.h"
#include "tests/tank/TankSceneFixture.h"

using namespace Drovane;
using kxplay::PlainLevel;
using tankplay::ShotRecorder;

namespace {

class TankDrive : public tankplay::TankScene {};

// The heading blended towards straight ahead (+z) by the share t, then brought back to length 1.
// At t = 15 / 60 = 0.25, a sideways part of -0.447 becomes -0.342: one step eases the heading and
// does not snap it straight.
glm::vec3 Straightened(const glm::vec3& f, float t) { return glm::normalize(f + (glm::vec3(0, 0, 1) - f) * t); }

// The course of 15 platforms: tank at 152, walls at 157 … 277 (the first empty), finish at 292.
// Driving through the empty first wall, the tank crashes into the second.
struct CrashCase {
    // The strip goes to z = 187, the place of the second wall, so that one frame meets both.
    bool finishLineOnTheWall;  // a finish strip overlapping the standing wall
    std::vector<IngameState> statesInTheCrashFrame;
    PlayerState playerState;  // the completed level's handler runs after the death
};
void PrintTo(const CrashCase& c, std::ostream* os) {
    *os << (c.finishLineOnTheWall ? "finish on the wall" : "wall only");
}

class TankCrash : public tankplay::TankScene, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(TankCrash, AStandingWallEndsTheLevelWhileTheFinishTestAndTheFireStillRunInThatFrame) {
    LoadWithTank(PlainLevel(15));
    // One frame is not enough to place all 15 platforms. The six calls below place the rest, and
    // the tank must appear by the last of them.
    engine.Tick(kDt);
    EXPECT_FALSE(Tank().Owner().ActiveSelf()) << "hidden until the course is fully placed";
    for (int i = 0; i < 6; ++i) Ingame().CreateNextPlatform();
    ASSERT_TRUE(Tank().Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(Tank().transform().Position().z, 152.0f);
    auto& walls = TankPoolManager::Instance()->listWallController;
    ASSERT_EQ(walls.size(), 5u);
    for (size_t i = 0; i < walls.size(); ++i) {
        EXPECT_FLOAT_EQ(walls[i]->transform().Position().z, 157.0f + 30.0f * static_cast<float>(i));
        EXPECT_TRUE(walls[i]->Owner().ActiveSelf());
        // An empty wall is an active object whose collider is off. That lets the tank drive
        // through the first one and makes the second, at 187, the first it can hit.
        EXPECT_EQ(walls[i]->wallCollider->Enabled(), i != 0) << "only the first wall is empty";
    }
    EXPECT_FLOAT_EQ(Ingame().finishPlatformTrans->transform().Position().z, 292.0f);
    StartPlay();
    if (GetParam().finishLineOnTheWall) AddStrip(tankplay::kFinishLayer, 187.0f);

    std::vector<IngameState> states;
    // The handler writes to a local vector while the engine belongs to the fixture and outlives
    // this body. It must be unsubscribed before the vector goes, or a later state change would
    // write to dead memory.
    auto token = IngameManager::IngameStateChanged(engine).Subscribe([&](IngameState s) { states.push_back(s); });
    // Speed 30 is half a unit a frame. From 152, a stop between 180 and 187 means 56 to 70 frames,
    // far below the limit of 600.
    Tank().OnSetup(Params(30, 15, 1, 60));  // at 60 volleys a second every frame fires
    const int frames = TickUntil([&] { return !Tank().IsMoving(); }, 600);
    IngameManager::IngameStateChanged(engine).Unsubscribe(token);
    // TickUntil returns right after the frame that stopped the tank, so the current frame number
    // is that of the crash.
    const long long crashFrame = platform::Time::FrameCount();

    EXPECT_EQ(states, GetParam().statesInTheCrashFrame) << "GameOver in the crash frame, the finish test after it";
    // With one shot per volley, the recorded shots count the volleys directly. A crash that cut
    // its own frame short would leave one too few.
    EXPECT_EQ(static_cast<int>(ShotRecorder::shots.size()), frames) << "one volley per frame, the crash frame included";
    ASSERT_FALSE(ShotRecorder::shots.empty());
    EXPECT_EQ(ShotRecorder::shots.back().frame, crashFrame);
    const float z = Tank().transform().Position().z;
    EXPECT_GT(z, 180.0f) << "drove through the empty wall at 157";
    EXPECT_LT(z, 187.0f);
    EXPECT_FALSE(Tank().meshRenderer->Enabled());
    EXPECT_FALSE(Tank().meshCollider->Enabled());
    EXPECT_EQ(Player().GetPlayerState(), GetParam().playerState);
    EXPECT_EQ(Player().transform().Parent(), nullptr) << "thrown off";
    EXPECT_EQ(EffectManager::Instance()->listTankExplodeEffect.size(), 1u);

    Ticks(30);
    EXPECT_EQ(ShotRecorder::shots.size(), static_cast<size_t>(frames)) << "a crashed tank fires no more";
    // The position is compared in the wall-only case alone: after a finish the tank goes on
    // rolling, crashed or not.
    if (!GetParam().finishLineOnTheWall) {
        EXPECT_FLOAT_EQ(Tank().transform().Position().z, z) << "a crashed tank stays where it stopped";
    }
}

INSTANTIATE_TEST_SUITE_P(Crash, TankCrash,
                         ::testing::Values(CrashCase{false, {IngameState::Ingame_GameOver}, PlayerState::Player_Died},
                                           CrashCase{true,
                                                     {IngameState::Ingame_GameOver, IngameState::Ingame_CompleteLevel},
                                                     PlayerState::Player_CompletedLevel}),
                         [](const auto& p) {
                             // Test names may hold only letters, digits and underscores, so the
                             // text from PrintTo, which has spaces, can't be used here.
                             return std::string(p.param.finishLineOnTheWall ? "finishOnTheWall" : "wallOnly");
                         });

struct RateCase {
    int fireRate;
    // At rate 50 a volley is due every 1.2 frames. It fires on frame 2 and the 0.8 frame left over
    // is dropped, giving 2, 4, 6, 8 and 30 volleys a second. Carrying the rest over would give 2,
    // 3, 4, 5, 6, 8. At rate 4 the wait is exactly 15 frames, so nothing is lost.
    std::vector<int> firstVolleyFrames;  // counted from the first driving frame (1)
    size_t volleysInOneSecond;
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << "FireRate " << c.fireRate; }

class TankFireRate : public tankplay::TankScene, public ::testing::WithParamInterface<RateCase> {};

TEST_P(TankFireRate, VolleysLandOnFrameBoundariesAndDropTheTimePastTheThreshold) {
    LoadWithTank(PlainLevel(4));
    StartPlay();
    // Speed 0 keeps the tank in place for the whole second, so no wall or finish can end the
    // firing early.
    Tank().OnSetup(Params(0, 15, 1, GetParam().fireRate));
    // Taken before the first driving frame, so that frame's difference is 1.
    const long long start = platform::Time::FrameCount();
    Ticks(60);
    std::vector<int> frames;
    for (const tankplay::Shot& s : ShotRecorder::shots) frames.push_back(static_cast<int>(s.frame - start));
    EXPECT_EQ(frames.size(), GetParam().volleysInOneSecond);
    // Cut to the shorter of the two lengths. Resizing straight to the expected length would pad
    // missing volleys with zeros and blur the failure message.
    frames.resize(std::min(frames.size(), GetParam().firstVolleyFrames.size()));
    EXPECT_EQ(frames, GetParam().firstVolleyFrames);
}

INSTANTIATE_TEST_SUITE_P(Rates, TankFireRate,
                         ::testing::Values(RateCase{4, {15, 30, 45, 60}, 4u}, RateCase{50, {2, 4, 6, 8}, 30u}),
                         [](const auto& p) { return "fireRate" + std::to_string(p.param.fireRate); });

// Three seconds of volleys: every bullet comes from the pool the tank filled when it took its record
// (shot count and rate, with the distance of today's upgrades), so the drive clones none.
struct VolleyCase {
    int shots;
    int fireRate;
    int fireDistanceLevel;
};
void PrintTo(const VolleyCase& c, std::ostream* os) {
    *os << c.shots << " shots, FireRate " << c.fireRate << ", distance level " << c.fireDistanceLevel;
}

class TankVolleys : public tankplay::TankScene, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(TankVolleys, TheDriveTakesEveryBulletFromThePoolFilledWithTheRecord) {
    // Must come before the setup, which sizes the pool by the distance level: a longer flight
    // keeps more bullets in the air at once.
    DataManager::SetFireDistanceLevel(GetParam().fireDistanceLevel);
    LoadWithTank(PlainLevel(4));
    StartPlay();
    Tank().OnSetup(Params(0, 15, GetParam().shots, GetParam().fireRate));
    const auto& bullets = TankPoolManager::Instance()->listBulletController;
    // Read after the setup has filled the pool and before the first shot. The list is held by
    // reference, so a bullet cloned later shows in its size.
    const size_t pooled = bullets.size();
    Ticks(180);
    // Guards the next check: if the pool held more bullets than three seconds need, an unchanged
    // size would prove nothing. The slowest case fires just 12 (one every 15 frames over 180), so
    // its pool must be smaller than that.
    EXPECT_GT(ShotRecorder::shots.size(), pooled) << "the pool's bullets are used more than once";
    EXPECT_EQ(bullets.size(), pooled) << "no bullet was cloned in the drive";
}

INSTANTIATE_TEST_SUITE_P(Volleys, TankVolleys,
                         ::testing::Values(VolleyCase{1, 4, 1}, VolleyCase{3, 50, 1}, VolleyCase{2, 60, 12}),
                         [](const auto& p) {
                             return std::to_string(p.param.shots) + "shotsAt" + std::to_string(p.param.fireRate) +
                                    "distanceLevel" + std::to_string(p.param.fireDistanceLevel);
                         });

TEST_F(TankDrive, VolleysFollowTheShotCountAndReadPowerAndRangeWhenFired) {
    struct ShotCase {
        int shots;
        std::vector<float> sidewaysLean;  // muzzle-right share of each bullet's forward, in order
    };
    // Two shots make a pair leaning right, then left; three put a straight one before that pair.
    // The order matters, since bullets are compared by index.
    const std::vector<ShotCase> cases{{0, {}}, {1, {0.0f}}, {2, {0.1f, -0.1f}}, {3, {0.0f, 0.1f, -0.1f}}};
    for (const ShotCase& c : cases) {
        SCOPED_TRACE("ShotAmount " + std::to_string(c.shots));
        // The recorder's list is static and survives the reload, so shots of the previous case
        // would be counted in this one.
        ShotRecorder::shots.clear();
        LoadWithTank(PlainLevel(4));
        StartPlay();
        Tank().OnSetup(Params(0, 15, c.shots, 60));
        engine.Tick(kDt);
        ASSERT_EQ(ShotRecorder::shots.size(), c.sidewaysLean.size());
        const glm::vec3 muzzle = Tank().muzzleFlashEffect->transform().Position();
        for (size_t i = 0; i < c.sidewaysLean.size(); ++i) {
            // The lean is added to a forward of length 1 and the sum normalised: 0.1 gives a
            // sideways part of 0.0995.
            const glm::vec3 expected = glm::normalize(glm::vec3(c.sidewaysLean[i], 0.0f, 1.0f));
            EXPECT_NEAR(ShotRecorder::shots[i].forward.x, expected.x, 1e-5f) << "bullet " << i;
            EXPECT_NEAR(ShotRecorder::shots[i].forward.z, expected.z, 1e-5f) << "bullet " << i;
            EXPECT_NEAR(glm::distance(ShotRecorder::shots[i].position, muzzle), 0.0f, 1e-4f);
        }
    }
    // Power and range come from the upgrade levels at the moment of each volley.
    DataManager::SetFirePowerLevel(4);
    // Both levels change after the last case's setup, with its three-shot record still in force.
    // Values copied at setup would not match them.
    DataManager::SetFireDistanceLevel(3);
    engine.Tick(kDt);
    int armed = 0;
    for (auto& b : TankPoolManager::Instance()->listBulletController)
        if (b->Owner().ActiveSelf() && b->damageAmount == DataManager::CurrentFirePower() &&
            b->disableDistance == DataManager::CurrentFireDistance())
            ++armed;
    // The three bullets of the earlier volley still carry their old power and range, so exactly
    // the new volley is counted.
    EXPECT_EQ(armed, 3);
    EXPECT_EQ(DataManager::CurrentFirePower(), 4);
}

TEST_F(TankDrive, SteeringOutwardAtTheRoadEdgeStraightensTheTankInstead) {
    struct EdgeCase {
        const char* name;
        int side;        // -1 left edge, 0 middle, +1 right edge
        float headingX;  // sideways part of the starting heading
        bool straightened;
    };
    const std::vector<EdgeCase> cases{{"middle, heading left", 0, -0.5f, false},
                                      {"left edge, heading left", -1, -0.5f, true},
                                      {"left edge, heading right", -1, 0.5f, false},
                                      {"right edge, heading right", 1, 0.5f, true},
                                      {"right edge, heading left", 1, -0.5f, false}};
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadWithTank(PlainLevel(4));
        StartPlay();
        const glm::vec3 f = glm::normalize(glm::vec3(c.headingX, 0.0f, 1.0f));
        Tank().transform().SetForward(f);
        // The world bounds change with the heading, so the half width is measured after the tank
        // is turned. Measured earlier, it would put the tank's side off the edge.
        const float h = Tank().meshRenderer->WorldBounds().Extents().x;
        // The road reaches from -7 to 7. At 7 - h from the middle, the tank's side just touches
        // the edge.
        const float x0 = static_cast<float>(c.side) * (7.0f - h);
        const glm::vec3 p0{x0, Tank().transform().Position().y, Tank().transform().Position().z};
        Tank().transform().SetPosition(p0);
        // A finger put down and held still: no drag, and no straightening from a lifted finger.
        engine.PushPointerEvent({platform::PointerEvent::Type::Press, {300.0f, 300.0f}});
        // No shots, so the frame holds nothing but the move and the turn.
        Tank().OnSetup(Params(30, 15, 0, 1));
        engine.Tick(kDt);

        const float moved = x0 + f.x * 30.0f * kDt;
        // Left edge, heading left: the move of -0.447 * 0.5 = -0.224 is clamped away, x stays, and
        // the heading eases to -0.342. From the middle the same move is kept in full and the
        // heading stays.
        const float expectedX = std::clamp(moved, -7.0f + h, 7.0f - h);
        const glm::vec3 expectedF = c.straightened ? Straightened(f, 15.0f * kDt) : f;
        const glm::vec3 p = Tank().transform().Position();
        EXPECT_NEAR(p.x, expectedX, 1e-5f);
        EXPECT_NEAR(p.z, p0.z + f.z * 30.0f * kDt, 1e-4f) << "the move uses the heading from before the frame";
        EXPECT_NEAR(Tank().transform().Forward().x, expectedF.x, 1e-5f);
        EXPECT_NEAR(Tank().transform().Forward().z, expectedF.z, 1e-5f);
    }
}

TEST_F(TankDrive, ADragTurnsTheTankAndItsLastDeltaKeepsActingAfterTheFingerLifts) {
    LoadWithTank(PlainLevel(4));
    StartPlay();
    Tank().OnSetup(Params(30, 15, 0, 1));
    engine.PushPointerEvent({platform::PointerEvent::Type::Press, {300.0f, 300.0f}});
    engine.Tick(kDt);
    EXPECT_NEAR(Tank().transform().Forward().x, 0.0f, 1e-6f) << "the press frame only notes the finger";
    engine.PushPointerEvent({platform::PointerEvent::Type::Move, {350.0f, 300.0f}});
    engine.Tick(kDt);
    // 50 pixels of the 540-wide window are 100 canvas units.
    EXPECT_NEAR(Tank().SteeringDir().x, 1.0f, 1e-5f) << "in hundreds of canvas units";
    // The turn adds delta * 15 / 60 = 0.25 to the sideways part before normalising, so straight
    // ahead becomes 0.243.
    glm::vec3 f = glm::normalize(glm::vec3(1.0f * 15.0f * kDt, 0.0f, 1.0f));
    EXPECT_NEAR(Tank().transform().Forward().x, f.x, 1e-5f);
    engine.Tick(kDt);  // held still: the delta is now zero and the heading stays
    EXPECT_NEAR(Tank().SteeringDir().x, 0.0f, 1e-6f);
    EXPECT_NEAR(Tank().transform().Forward().x, f.x, 1e-5f);

    engine.PushPointerEvent({platform::PointerEvent::Type::Move, {400.0f, 300.0f}});
    engine.Tick(kDt);
    // Read after the second drag, about 0.453. The lifted frame starts from this heading.
    f = Tank().transform().Forward();
    engine.PushPointerEvent({platform::PointerEvent::Type::Release, {400.0f, 300.0f}});
    engine.Tick(kDt);
    // Lifted: straightened first, then the kept delta of 1 turns it again.
    const glm::vec3 blended = Straightened(f, 15.0f * kDt);
    // Order matters: straightening brings 0.453 to about 0.347, then the kept delta adds 0.25 and
    // normalising gives about 0.537. The tank therefore turns further although the finger is gone.
    const glm::vec3 expected = glm::normalize(blended + glm::vec3(1.0f * 15.0f * kDt, 0.0f, 0.0f));
    EXPECT_NEAR(Tank().transform().Forward().x, expected.x, 1e-5f);
    EXPECT_GT(Tank().transform().Forward().x, 0.0f);
}

// A portrait window of any size: the canvas is 1080 units across it.
struct WindowCase {
    const char* name;
    // In pixels. The three sizes share the 9:16 shape; one pixel is 2, 1 and 0.75 canvas units
    // wide in turn.
    int width, height;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class TankSteeringWindow : public tankplay::TankScene, public ::testing::WithParamInterface<WindowCase> {};

// The same gesture steers the same on the default window, a phone-sized one and full screen.
TEST_P(TankSteeringWindow, ADragOfAShareOfTheWidthSteersTheSameOnAnyWindow) {
    const WindowCase& c = GetParam();
    // Set before the load, so the scene is built for this window size.
    engine.SetScreenSize(c.width, c.height);
    LoadWithTank(PlainLevel(4));
    StartPlay();
    Tank().OnSetup(Params(30, 15, 0, 1));
    // The gesture is given in shares of the window. From 0.4 to 0.5 of the width is 54 pixels at
    // 540 and 144 at 1440, both 108 canvas units.
    const float w = static_cast<float>(c.width), y = 0.3f * static_cast<float>(c.height);
    engine.PushPointerEvent({platform::PointerEvent::Type::Press, {0.4f * w, y}});
    engine.Tick(kDt);
    engine.PushPointerEvent({platform::PointerEvent::Type::Move, {0.5f * w, y}});
    engine.Tick(kDt);
    // A tenth of 1080 canvas units, over 100.
    EXPECT_NEAR(Tank().SteeringDir().x, 1.08f, 1e-4f);
    const glm::vec3 f = glm::normalize(glm::vec3(1.08f * 15.0f * kDt, 0.0f, 1.0f));
    EXPECT_NEAR(Tank().transform().Forward().x, f.x, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Windows, TankSteeringWindow,
                         ::testing::Values(WindowCase{"Default540", 540, 960}, WindowCase{"Phone1080", 1080, 1920},
                                           WindowCase{"Fullscreen1440", 1440, 2560}),
                         [](const ::testing::TestParamInfo<WindowCase>& p) { return std::string(p.param.name); });

class TankMagnet : public tankplay::TankScene {
protected:
    platform::GameObject& MagnetPanel() {
        return ViewManager::Instance()->IngameViewController()->magnetModePanelTrans->Owner();
    }
    // The share of the mode's time still left: 1 when it starts, falling towards 0.
    float MagnetFill() { return ViewManager::Instance()->IngameViewController()->magnetModeSlider->FillAmount(); }
};

TEST_F(TankMagnet, ASecondMagnetNeitherRestartsNorLengthensTheMode) {
    LoadWithTank(PlainLevel(4));
    // One second, or 60 frames, replaces the default so that the fill can be followed frame by
    // frame.
    Player().magnetModeActiveTime = 1;
    StartPlay();
    Tank().ActiveMagnetMode();
    EXPECT_TRUE(Tank().IsActiveMagnetMode());
    EXPECT_TRUE(MagnetPanel().ActiveSelf());
    EXPECT_FLOAT_EQ(MagnetFill(), 1.0f);
    Ticks(30);
    EXPECT_NEAR(MagnetFill(), 0.5f, 1e-4f);
    // Called with half the time left. A restart would show 59/60 after the next frame; a timer
    // left alone shows 29/60.
    Tank().ActiveMagnetMode();
    engine.Tick(kDt);
    EXPECT_NEAR(MagnetFill(), 29.0f / 60.0f, 1e-4f) << "the running timer goes on";
    const int more = TickUntil([&] { return !Tank().IsActiveMagnetMode(); }, 200);
    // 30 frames before the second call and 1 after it, plus those counted here.
    EXPECT_NEAR(31 + more, 60, 1) << "one second in all";
    EXPECT_FALSE(MagnetPanel().ActiveSelf());
}

TEST_F(TankMagnet, TheModeEndsWhenTheLevelEndsAndAZeroTimeTurnsItOnAndOffAtOnce) {
    LoadWithTank(PlainLevel(4));
    StartPlay();
    Tank().ActiveMagnetMode();
    Ticks(10);
    EXPECT_TRUE(Tank().IsActiveMagnetMode()) << "15 s by default";
    Ingame().GameOver();
    // The mode gets one frame to notice that the level is over; the call to GameOver is not
    // checked on its own.
    engine.Tick(kDt);
    EXPECT_FALSE(Tank().IsActiveMagnetMode());
    EXPECT_FALSE(MagnetPanel().ActiveSelf());

    Player().magnetModeActiveTime = 0;
    // No frame runs between this call and the checks, so with a time of 0 the mode and its panel
    // must be off again when the call returns.
    Tank().ActiveMagnetMode();
    EXPECT_FALSE(Tank().IsActiveMagnetMode());
    EXPECT_FALSE(MagnetPanel().ActiveSelf());
}

}  // namespace
