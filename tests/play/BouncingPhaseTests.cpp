// The bouncing phase end to end in the real play scene, at a fixed frame time and seed.
#include <cmath>
#include <ostream>
#include <string>

#include "core/PlayerPrefsKeys.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "services/CharacterContainer.h"
#include "services/CharacterInforController.h"
#include "tests/play/PlaySceneFixture.h"
#include "tests/support/SelectionCases.h"
#include "views/ViewManager.h"

using namespace Drovane;
using kxplay::PlainLevel;

namespace {

// Plays the real play scene at a fixed frame time and checks course placement, bounces, deaths,
// revival and level choice. A test adjusts the IngameManager in the callback of Load, and the
// first tick then plans the course and places its beginning. Obstacles and gaps are therefore put
// in after that tick, when there are tiles to change. From there the tests count ticks until a
// state or sound appears; since TickUntil can also give up, the state waited for is often checked
// again afterwards.
class BouncingPhase : public kxplay::PlayScene {};

// Platforms of three or four tiles with boosters and traps: the pools filled when the course was
// planned hold everything the bouncing phase places, so laying the course out in play clones nothing.
TEST_F(BouncingPhase, TheCoursePoolsFilledAtTheBuildHoldEveryPiecePlacedInPlay) {
    LevelConfiguration level = PlainLevel(40);
    // The upper bound is exclusive: 3 and 5 give platforms of three or four tiles.
    level.minGroundAmountPerPlatform = 3;
    level.maxGroundAmountPerPlatform = 5;
    BoosterConfiguration booster;
    booster.boosterType = X2_POINT;
    booster.frequency = 0.3f;
    TrapConfiguration trap;
    trap.trapType = DEVIDE_POINT_BY_2;
    trap.frequency = 0.3f;
    level.listBoosterConfiguration = {booster};
    level.listTrapConfiguration = {trap};
    Load([&](IngameManager& m) { m.listLevelConfiguration = {level}; });
    engine.Tick(kDt);  // planned, pools filled, the first ten platforms placed
    PoolManager& pool = *PoolManager::Instance();
    // Baseline after the planning frame. A piece cloned later would make its list longer, so equal
    // sizes at the end mean that the pools were large enough.
    const size_t platforms = pool.listPlatformController.size(), tiles = pool.listGroundController.size(),
                 points = pool.listPointController.size(), boosters = pool.listBoosterController.size(),
                 traps = pool.listTrapController.size();
    // At most 2400 frames, or 40 s of play. Platforms lie 10 apart, so z 300 is three quarters of
    // the way through a course of 40.
    for (int frame = 0; frame < 60 * 40 && Ingame().NextPlatformPos().z < 300.0f; ++frame) engine.Tick(kDt);
    // A run that ended early would place few pieces, and the unchanged sizes below would then
    // prove nothing.
    ASSERT_GE(Ingame().NextPlatformPos().z, 300.0f) << "the character got through most of the course";
    EXPECT_EQ(pool.listPlatformController.size(), platforms);
    EXPECT_EQ(pool.listGroundController.size(), tiles);
    EXPECT_EQ(pool.listPointController.size(), points);
    EXPECT_EQ(pool.listBoosterController.size(), boosters);
    EXPECT_EQ(pool.listTrapController.size(), traps);
}

// Steps through the placement by hand: ten platforms in the first frame, then one per call, then
// the tank section as one piece.
TEST_F(BouncingPhase, CoursePlacementFollowsTheWorkedExample) {
    Load([](IngameManager& m) { m.listLevelConfiguration = {PlainLevel(15)}; });
    engine.Tick(kDt);  // first frame: plan and place ten platforms
    ASSERT_EQ(Ingame().PlatformPlans().size(), 15u);
    ASSERT_EQ(Ingame().WallPlans().size(), 5u);
    // Bound by reference, so the later size checks see the platforms that the calls below add.
    auto& platforms = PoolManager::Instance()->listPlatformController;
    ASSERT_EQ(platforms.size(), 10u);
    for (size_t i = 0; i < platforms.size(); ++i)
        EXPECT_FLOAT_EQ(platforms[i]->transform().Position().z, 10.0f * static_cast<float>(i));
    for (int i = 0; i < 5; ++i) Ingame().CreateNextPlatform();
    ASSERT_EQ(platforms.size(), 15u);
    // The 15th platform has index 14, and 14 × 10 = 140.
    EXPECT_FLOAT_EQ(platforms.back()->transform().Position().z, 140.0f);
    platform::GameObject* finish = Ingame().finishPlatformTrans.Get();
    EXPECT_FALSE(finish->ActiveSelf()) << "hidden until the course is fully placed";
    // The five planned walls stand 30 apart from 157 to 277, and the finish follows 15 behind the
    // last one.
    Ingame().CreateNextPlatform();  // the tank section: walls at 157 … 277, finish at 292
    EXPECT_TRUE(finish->ActiveSelf());
    EXPECT_FLOAT_EQ(finish->transform().Position().z, 292.0f);
    // A further call after the finish is placed must be harmless and add no platform.
    Ingame().CreateNextPlatform();  // nothing more
    EXPECT_EQ(platforms.size(), 15u);
}

// Records the position per frame over one bounce. An arc of 55 steps has 56 points, and the extra
// frame comes from the next arc starting where this one ended.
TEST_F(BouncingPhase, ABounceTakesOneFramePerArcPointPlusOneAndTurnsOnce) {
    Load([](IngameManager& m) { m.listLevelConfiguration = {PlainLevel(12, 55)}; });
    const int waited = TickUntil([&] { return Player().GetPlayerState() == PlayerState::Player_Living; });
    // 0.15 s are 9 frames at 1/60 s, and the first frame comes before the wait begins, which makes
    // 10.
    EXPECT_EQ(waited, 10) << "play starts 0.15 s after the first frame (at 1/60 s)";
    // The first arc point (the start itself) was set in this frame; 55 more follow, one per frame.
    std::vector<float> z{Player().transform().Position().z};
    glm::vec3 upAfterTheArc{0.0f};
    // Entry 0 is already in the list, so pass i fills z[i + 1]. The landing at z[55] belongs to
    // pass 54, where the upright direction is taken, and 57 passes are needed to see the next arc
    // move in z[57].
    for (int i = 0; i < 57; ++i) {
        engine.Tick(kDt);
        z.push_back(Player().transform().Position().z);
        if (i == 54) upAfterTheArc = Player().meshRenderer->transform().Up();
    }
    EXPECT_FLOAT_EQ(z[55], 10.0f);
    EXPECT_FLOAT_EQ(z[56], 10.0f) << "the next arc's first frame repeats the landing position";
    EXPECT_GT(z[57], 10.0f);
    EXPECT_LT(z[54], 10.0f);
    // 56 turns of 360/56 degrees: a full somersault, back upright as the arc ends.
    EXPECT_NEAR(upAfterTheArc.y, 1.0f, 1e-3f);
}

// A bounce lasts 56 frames, so whole multiples of 56 stop just after a landing.
TEST_F(BouncingPhase, LandingsPlayTheJumpSoundAddPointsAndSaveTheTile) {
    Load([](IngameManager& m) { m.listLevelConfiguration = {PlainLevel(12, 55, 3)}; });
    TickUntil([&] { return Player().GetPlayerState() == PlayerState::Player_Living; });
    // Landings at z = 10, 20 (empty platforms: no points) and 30 (worth 3).
    Ticks(56 * 3);
    EXPECT_FLOAT_EQ(Player().SavedLastPos().z, 30.0f);
    EXPECT_EQ(Player().CurrentPoint(), 3);
    Ticks(56);
    // The fourth landing, at z 40, adds another 3 points to those of the third.
    EXPECT_EQ(Player().CurrentPoint(), 6);
    // One sound per landing at z 10, 20, 30 and 40; the first take-off from the start adds none.
    EXPECT_EQ(Audio().CountOf(platform::AudioEvent::Type::OneShot, "playerJumped"), 4u);
}

// One manner of dying and what must follow it. A delay of 0 means that the character is already
// dead in the frame of the hit.
struct DeathCase {
    const char* name;
    ObstacleType type;
    std::vector<std::string> soundsAtTheHit;  // one-shots in the frame of the landing check
    int framesUntilDead;                      // after that frame
};

// GoogleTest finds this overload through the namespace of DeathCase, so failures show the case
// name instead of the raw bytes of the struct.
void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

// PlayScene already brings in the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class DeathByObstacle : public kxplay::PlayScene, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathByObstacle, SoundsStatesAndDelayFollowTheManner) {
    const DeathCase& c = GetParam();
    Load([](IngameManager& m) { m.listLevelConfiguration = {PlainLevel(12)}; });
    engine.Tick(kDt);
    // Placed after the first tick, once the tile at z 10 exists, and before the character comes
    // down on it.
    PlaceObstacle(c.type, 10.0f);
    // The first sound marks the frame of the landing check. A deadly landing plays no jump sound,
    // so the list must match the table exactly.
    TickUntil([&] { return !OneShots().empty(); });
    EXPECT_EQ(OneShots(), c.soundsAtTheHit);
    EXPECT_TRUE(Player().IsStopControl());
    EXPECT_FLOAT_EQ(Player().transform().Position().z, 10.0f);
    // Spike and saw burst the character at once, while fire and ice keep it visible for half a
    // second.
    const bool bursts = c.framesUntilDead == 0;
    EXPECT_EQ(Player().meshRenderer->Enabled(), !bursts) << "a burst hides the visual";
    if (c.type == ObstacleType::FIRE_OBSTACLE) {
        EXPECT_EQ(Player().meshRenderer->Material().color, Player().burnedColor);
    }
    if (c.type == ObstacleType::ICE_OBSTACLE) {
        EXPECT_EQ(Player().meshRenderer->Material().color, Player().freezedColor);
    }
    // Only an ice death shows the character inside its block of ice.
    const platform::GameObject* iceBlock = nullptr;
    for (const platform::Transform* child : Player().freezedEffect->transform().Children())
        if (child->Owner().Name() == "IceBlock") iceBlock = &child->Owner();
    // The pointer is used on the next line, and a missing or renamed child would otherwise crash
    // the test instead of failing it.
    ASSERT_NE(iceBlock, nullptr);
    EXPECT_EQ(iceBlock->ActiveInHierarchy(), c.type == ObstacleType::ICE_OBSTACLE);
    const int frames = TickUntil([&] { return Player().GetPlayerState() == PlayerState::Player_Died; });
    EXPECT_EQ(frames, c.framesUntilDead) << "0.5 s at 1/60 for fire and ice";
    EXPECT_EQ(Ingame().GetIngameState(), IngameState::Ingame_GameOver) << "no video ready: the level fails";
    // A burst has played its full list in the hit frame. Fire and ice add the explosion and the
    // failure sound when the delay ends.
    std::vector<std::string> expected = c.soundsAtTheHit;
    if (!bursts) {
        expected.push_back("playerExploded");
        expected.push_back("levelFailed");
    }
    EXPECT_EQ(OneShots(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Manners, DeathByObstacle,
    ::testing::Values(
        DeathCase{"spike", ObstacleType::SPIKE_OBSTACLE, {"playerExploded", "playerExploded", "levelFailed"}, 0},
        DeathCase{"saw", ObstacleType::SAW_OBSTACLE, {"playerExploded", "playerExploded", "levelFailed"}, 0},
        DeathCase{"fire", ObstacleType::FIRE_OBSTACLE, {"playerBurned"}, 30},
        DeathCase{"ice", ObstacleType::ICE_OBSTACLE, {"playerFreezed"}, 30}),
    [](const auto& p) { return std::string(p.param.name); });

// With no tile under the landing, physics takes over the body; the death follows on a timer and
// not on hitting something.
TEST_F(BouncingPhase, NoGroundMeansAFallThenDeathHalfASecondLater) {
    Load([](IngameManager& m) { m.listLevelConfiguration = {PlainLevel(12)}; });
    engine.Tick(kDt);
    RemoveTilesAt(10.0f);
    TickUntil([&] { return !OneShots().empty(); });
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"playerFalled"}));
    platform::Rigidbody* body = Player().playerRigidbody.Get();
    // While kinematic, the body is moved by the bounce code; it has to be released for the fall to
    // happen.
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_EQ(Player().GetPlayerState(), PlayerState::Player_Living) << "still living while it falls";
    const float zBefore = Player().transform().Position().z;
    const int frames = TickUntil([&] { return Player().GetPlayerState() == PlayerState::Player_Died; });
    // Half a second is 30 frames, with one frame of tolerance on either side.
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_GT(Player().transform().Position().z, zBefore) << "thrown forward and down";
    EXPECT_LT(Player().transform().Position().y, 0.0f);
    EXPECT_EQ(Ingame().GetIngameState(), IngameState::Ingame_GameOver);
}

// Needs an advert provider that reports ready; without one, a death leads straight to the
// game-over state, as in the tests above.
TEST_F(BouncingPhase, AReviveReturnsToTheLastTileAndASecondDeathEndsTheLevel) {
    Load([](IngameManager& m) { m.listLevelConfiguration = {PlainLevel(12)}; });
    AdManager* ads = ServicesManager::Instance()->GetAdManager();
    auto* ready = ServicesManager::Instance()->Owner().AddComponent<kxplay::ReadyAdProvider>();
    // Set before play begins, so that the provider is in place when the first death decides
    // between offer and game over.
    ads->admobController = platform::Ref<AdProvider>(ready);
    engine.Tick(kDt);
    RemoveTilesAt(20.0f);  // land on z = 10, then fall at 20
    TickUntil([&] { return Ingame().GetIngameState() == IngameState::Ingame_Revive; });
    ASSERT_EQ(Ingame().GetIngameState(), IngameState::Ingame_Revive);
    EXPECT_EQ(Player().GetPlayerState(), PlayerState::Player_Died);
    // One second is 60 frames, plus one for the view to be active.
    Ticks(61);
    EXPECT_EQ(ViewManager::Instance()->ActiveViewType(), ViewType::REVIVE_VIEW) << "the offer shows 1 s later";

    Ingame().SetContinueGame();  // what a paid-out rewarded video does
    TickUntil([&] { return Player().GetPlayerState() == PlayerState::Player_Living; });
    EXPECT_TRUE(Ingame().IsRevived());
    const glm::vec3 p = Player().transform().Position();
    EXPECT_FLOAT_EQ(p.z, 10.0f);
    // The tile's position was saved just after its bounce took its first step down.
    EXPECT_FLOAT_EQ(p.y, Player().SavedLastPos().y);
    // The tile sinks towards 0.5 over 0.15 s, and one frame of 1/60 s is a ninth of that: about
    // -0.0556.
    EXPECT_NEAR(p.y, -0.5f * (1.0f / 60.0f) / 0.15f, 1e-5f);
    EXPECT_TRUE(Player().playerRigidbody->IsKinematic());
    EXPECT_EQ(Player().playerRigidbody->Velocity(), glm::vec3(0.0f)) << "tumbling stops at once";
    EXPECT_EQ(Player().transform().Up(), glm::vec3(0, 1, 0));
    // The pause is 30 frames: after 29 the character still rests on the tile, and after 31 it has
    // moved on.
    Ticks(29);
    EXPECT_FLOAT_EQ(Player().transform().Position().z, 10.0f) << "half a second before the bouncing resumes";
    Ticks(2);
    EXPECT_GT(Player().transform().Position().z, 10.0f);

    // The tiles at z 20 are still missing, so the next landing kills again. The provider is still
    // ready, which leaves the used revive as the reason for the game over.
    TickUntil([&] { return Player().GetPlayerState() == PlayerState::Player_Died; });
    EXPECT_EQ(Ingame().GetIngameState(), IngameState::Ingame_GameOver) << "no second offer";
}

// Four platforms lie at z 0 to 30, so the third landing is the last. The wait may run out, which
// is why the flag is checked once more.
TEST_F(BouncingPhase, LandingOnTheLastPlatformEndsTheBouncingPhase) {
    Load([](IngameManager& m) { m.listLevelConfiguration = {PlainLevel(4)}; });
    TickUntil([&] { return Player().LandedOnLastPlatform(); });
    EXPECT_TRUE(Player().LandedOnLastPlatform());
    EXPECT_FLOAT_EQ(Player().SavedLastPos().z, 30.0f);
    EXPECT_TRUE(Player().IsStopControl());
    EXPECT_EQ(Player().CurrentPoint(), 3) << "one non-empty platform of 3";
}

TEST_F(BouncingPhase, LevelChoiceFallsBackToTheLastRecordAndTestingLevelWins) {
    // Stored before Load, so that the scene finds level 5 when it picks its configuration.
    store.SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 5);
    Load([](IngameManager& m) {
        LevelConfiguration a = PlainLevel(4), b = PlainLevel(6);
        a.minLevel = 1;
        a.maxLevel = 5;
        b.minLevel = 5;
        b.maxLevel = 10;
        m.listLevelConfiguration = {a, b};
    });
    engine.Tick(kDt);
    EXPECT_EQ(Ingame().CurrentLevel(), 5);
    // Level 5 is the upper end of the first range and the lower end of the second. The six
    // platforms show that the second was chosen.
    EXPECT_EQ(Ingame().PlatformPlans().size(), 6u) << "ranges are half-open";

    std::vector<LevelConfiguration> list{PlainLevel(4), PlainLevel(7)};
    list[0].maxLevel = 3;
    list[1].minLevel = 3;
    list[1].maxLevel = 6;
    EXPECT_EQ(IngameManager::ChooseLevelConfiguration(list, 40), &list[1])
        << "an uncovered level plays the last record";
    // An empty list has no last record to fall back on, so the result is null.
    EXPECT_EQ(IngameManager::ChooseLevelConfiguration({}, 1), nullptr);
}

// Everything observable, in order: states, sounds and landing points.
std::vector<std::string> PlayOnce(uint64_t seed, int level) {
    // Lives outside the block that holds the engine, so it is still there while the engine shuts
    // down.
    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    store.SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, level);
    std::vector<std::string> log;
    {
        platform::Engine engine(platform::EngineConfig{.seed = seed});
        auto data = std::make_shared<const GameData>(GameData::Load().Value());
        RegisterGameScenes(engine, data);
        // Subscribed before the scene loads, so the first state changes are logged too.
        auto a = IngameManager::IngameStateChanged(engine).Subscribe(
            [&](IngameState s) { log.push_back("ingame " + std::to_string(int(s))); });
        auto b = PlayerController::PlayerStateChanged(engine).Subscribe(
            [&](PlayerState s) { log.push_back("player " + std::to_string(int(s))); });
        engine.LoadScene("Ingame");
        // An upper limit of 50 s of play; the loop normally ends earlier, at a death or on the
        // last platform.
        for (int i = 0; i < 3000; ++i) {
            engine.Tick(1.0f / 60.0f);
            // Fetched anew after the tick and checked before use, as there may be no player at
            // that moment.
            PlayerController* p = PlayerController::Instance();
            if (i % 7 == 0) {
                // A scripted drag: press, then sway.
                const float x = 270.0f + 120.0f * std::sin(static_cast<float>(i) * 0.05f);
                // Pushed after the tick, so it takes effect in the following one. The press comes
                // once, at i = 0, and the later moves sway x between 150 and 390.
                engine.PushPointerEvent(
                    {i == 0 ? platform::PointerEvent::Type::Press : platform::PointerEvent::Type::Move, {x, 300.0f}});
            }
            if (p) {
                const glm::vec3 pos = p->transform().Position();
                if (i % 30 == 0)
                    log.push_back("pos " + std::to_string(pos.x) + " " + std::to_string(pos.z) + " pts " +
                                  std::to_string(p->CurrentPoint()));
                if (p->GetPlayerState() == PlayerState::Player_Died || p->LandedOnLastPlatform()) break;
            }
        }
        // Has to happen inside the block, because the subscriptions are reached through the
        // engine.
        IngameManager::IngameStateChanged(engine).Unsubscribe(a);
        PlayerController::PlayerStateChanged(engine).Unsubscribe(b);
    }
    // The installed pointer refers to a local store, so it must be cleared before the function
    // returns.
    platform::PlayerPrefs::Install(nullptr);
    return log;
}

// Runs the same script twice and compares complete logs, so a single differing state, sound or
// position shows up.
TEST(BouncingReplay, TwoRunsWithTheSameSeedAndInputAreIdentical) {
    for (int level : {4, 25}) {
        const auto first = PlayOnce(7, level);
        const auto second = PlayOnce(7, level);
        // Two empty logs would also be equal; this makes sure that something was played.
        EXPECT_GT(first.size(), 5u);
        EXPECT_EQ(first, second) << "level " << level;
    }
    // Without this check, a game that ignored its seed would pass the comparison above.
    EXPECT_NE(PlayOnce(7, 25), PlayOnce(8, 25)) << "the seed matters";
}

}  // namespace

namespace {

// Reuses the play scene with stored selections as the parameter, some of which may lie outside the
// roster.
class CharacterLook : public kxplay::PlayScene, public ::testing::WithParamInterface<kxtest::SelectionCase> {};

// The character plays in the selected roster record's mesh and material; a selection outside the
// roster wears the nearest record instead of reading past its end.
TEST_P(CharacterLook, PlaysInTheSelectedLookLimitedToTheRoster) {
    // The choice is stored before the scene loads, the same way a saved choice would be waiting
    // for it.
    store.SetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, GetParam().stored);
    Load([](IngameManager& m) { m.listLevelConfiguration = {PlainLevel(15)}; });
    engine.Tick(kDt);
    const auto& roster = ServicesManager::Instance()->GetCharacterContainer()->CharacterInforControllers();
    ASSERT_GE(roster.size(), 3u);
    // The parameter works out which record a roster of this size should show, so the test does not
    // depend on the exact number of characters.
    const size_t worn = GetParam().ShownIn(roster.size());
    EXPECT_EQ(Player().meshRenderer->mesh, roster[worn]->CharacterMesh());
    EXPECT_EQ(Player().meshRenderer->SharedMaterial(), roster[worn]->CharacterMaterial());
}

INSTANTIATE_TEST_SUITE_P(Selections, CharacterLook, ::testing::ValuesIn(kxtest::kSelectionCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
