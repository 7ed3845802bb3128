// Platform assembly: slot layout, the exact order of every draw, the frequency choice and the colour fade.
#include "course/PlatformController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/Random.h"
#include "tests/course/CourseTestSupport.h"

namespace {

using Drovane::GroundController;
using Drovane::PlatformController;
using Drovane::PlatformParams;

// The tiles switched on in the pool, keyed by their x.
std::map<float, GroundController*> LiveTilesByX(const Drovane::PoolManager& pool) {
    // Tiles that share an x would collapse into one entry, so the size checks in the tests also
    // catch two tiles laid on one slot. Looking up exact floats works because the slot positions
    // used here are small whole numbers.
    std::map<float, GroundController*> out;
    for (const auto& ref : pool.listGroundController)
        if (GroundController* g = ref.Get())
            if (g->Owner().ActiveSelf()) out[g->transform().Position().x] = g;
    return out;
}

TEST(PlatformControllerTest, SlotsAlternateLeftThenRightFromTheCentre) {
    struct Case {
        int groundAmount;
        std::vector<float> xs;  // by slot index
    };
    // Amounts below one still give the centre slot. After it, odd slots go left and even slots
    // right, 4 apart: slot 3 lies at -8 and slot 4 at 8.
    const Case cases[] = {
        {-1, {0}}, {0, {0}}, {1, {0}}, {2, {0, -4}}, {3, {0, -4, 4}}, {4, {0, -4, 4, -8}}, {5, {0, -4, 4, -8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groundAmount);
        ASSERT_EQ(PlatformController::SlotCount(c.groundAmount), static_cast<int>(c.xs.size()));
        // The offsets are added to a centre that is not the origin, so slot 3 must come out at x
        // -7 with y and z untouched.
        for (size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_EQ(PlatformController::SlotPosition({1.0f, 2.0f, 30.0f}, static_cast<int>(i)),
                      glm::vec3(1.0f + c.xs[i], 2.0f, 30.0f));

        // Laid out by a platform, every slot of an empty plan gets a bare tile sharing the platform's material.
        coursetest::CourseScene scene;
        // Each case has its own scene, so tiles from a larger or smaller layout cannot enter the
        // count.
        PlatformController* platform = scene.PlacePlatform({1.0f, 2.0f, 30.0f});
        PlatformParams plan;
        plan.SetEmptyPlatform(true);
        plan.SetGroundAmount(c.groundAmount);
        platform->OnSetup(plan);
        const auto tiles = LiveTilesByX(*scene.pool);
        ASSERT_EQ(tiles.size(), c.xs.size());
        for (float x : c.xs) {
            // The assertion ends the test when a slot has no tile; otherwise the lookup below
            // would throw.
            ASSERT_TRUE(tiles.count(1.0f + x)) << x;
            GroundController* tile = tiles.at(1.0f + x);
            EXPECT_TRUE(tile->IsEmptyGround());
            EXPECT_FALSE(tile->pointController);
            // The materials are compared as the same object, not by equal colour, so a colour
            // change on the platform's material shows on all its tiles.
            EXPECT_EQ(tile->MeshRenderer()->SharedMaterial(), platform->Material());
        }
    }
}

// A level's candidate lists for the draw-order tests.
struct Candidates {
    // Each list has a single entry with a frequency below one, so a scripted draw can either pick
    // that entry or pick nothing.
    std::vector<Drovane::ObstacleConfiguration> obstacles{{Drovane::SPIKE_OBSTACLE, 0.5f}};
    std::vector<Drovane::BoosterConfiguration> boosters{{Drovane::X3_POINT, 0.4f}};
    std::vector<Drovane::TrapConfiguration> traps{{Drovane::REVERSE_POINT, 0.3f}};

    PlatformParams Plan(int groundAmount, bool isEmpty) const {
        PlatformParams plan;
        plan.SetEmptyPlatform(isEmpty);
        plan.SetLastPlatform(true);
        plan.SetHorizontalDeviation(2);
        plan.SetGroundAmount(groundAmount);
        plan.SetDisableGroundFrequency(0.5f);
        plan.SetMinPointAmount(1);
        plan.SetMaxPointAmount(9);
        // The plan is given the addresses of these lists, so the Candidates object must stay alive
        // until set-up has finished with the plan.
        plan.SetListObstacleConfiguration(&obstacles);
        plan.SetListBoosterConfiguration(&boosters);
        plan.SetListTrapConfiguration(&traps);
        return plan;
    }
};

TEST(PlatformControllerTest, OneSetUpDrawsGapObstacleBoosterTrapThenPointsInThatOrder) {
    coursetest::CourseScene scene;
    Candidates candidates;
    platform::ScriptedRandom draws;
    // The script fixes the order and bounds of the calls as well as their results. Of five slots,
    // the gap, spike, booster and trap take 2, 0, 4 and 1, which leaves slot 3 for points and so
    // one point draw at the end. An added, dropped or swapped draw in set-up breaks this test.
    draws
        .ExpectValue(0.2f)              // gap value, ≤ 0.5: one gap
        .ExpectInt(0, 5, 2)             // the gap is slot 2 (right 4)
        .ExpectFloat(0.0f, 1.0f, 0.1f)  // obstacle choice: spike
        .ExpectInt(0, 5, 2)             // slot 2 is taken: drawn again
        .ExpectInt(0, 5, 0)             // spike on the centre
        .ExpectFloat(0.0f, 1.0f, 0.3f)  // booster choice: X3
        .ExpectInt(0, 5, 4)             // booster on right 8
        .ExpectFloat(0.0f, 1.0f, 0.2f)  // trap choice: reverse
        .ExpectInt(0, 5, 1)             // trap on left 4
        .ExpectInt(1, 9, 7);            // the one point tile left, slot 3 (left 8)
    scene.engine.SetRandomSource(&draws);
    PlatformController* platform = scene.PlacePlatform({0.0f, 0.0f, 20.0f});
    platform->OnSetup(candidates.Plan(5, false));
    scene.engine.SetRandomSource(nullptr);
    // A wrong call shows up as a failure, while a call that was never made shows up only as a draw
    // left over, so both are checked. The message's front() is evaluated only when the check
    // fails, so an empty list is no problem.
    EXPECT_TRUE(draws.Failures().empty()) << draws.Failures().front();
    EXPECT_EQ(draws.Remaining(), 0u);

    // Shifted by the deviation; the gap at right 4 has no tile.
    EXPECT_EQ(platform->transform().Position(), glm::vec3(2.0f, 0.0f, 20.0f));
    // With the centre moved to x 2, slots 0 to 4 lie at 2, -2, 6, -6 and 10; the keys used below
    // are these shifted positions.
    const auto tiles = LiveTilesByX(*scene.pool);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_FALSE(tiles.count(6.0f));
    for (const auto& [x, tile] : tiles) {
        EXPECT_TRUE(tile->IsLastGround()) << x;
        EXPECT_EQ(tile->MeshRenderer()->SharedMaterial(), platform->Material()) << x;
    }
    ASSERT_EQ(scene.pool->listObstacleController.size(), 1u);
    const Drovane::ObstacleController* spike = scene.pool->listObstacleController[0].Get();
    EXPECT_TRUE(spike->Owner().ActiveSelf());
    // The spike landed on slot 0 after its first slot draw hit the gap, so it stands at the
    // shifted centre, and its tile gets no points.
    EXPECT_NEAR(spike->transform().Position().x, 2.0f, 1e-6f);
    EXPECT_FALSE(tiles.at(2.0f)->pointController);
    ASSERT_TRUE(tiles.at(10.0f)->boosterController);
    EXPECT_EQ(tiles.at(10.0f)->boosterController->GetBoosterType(), Drovane::X3_POINT);
    ASSERT_TRUE(tiles.at(-2.0f)->trapController);
    EXPECT_EQ(tiles.at(-2.0f)->trapController->GetTrapType(), Drovane::REVERSE_POINT);
    // Slot 3 lies at 2 - 8 = -6, and its 7 points come from the last draw of the script.
    ASSERT_TRUE(tiles.at(-6.0f)->pointController);
    EXPECT_EQ(tiles.at(-6.0f)->pointController->PointAmount(), 7);
}

TEST(PlatformControllerTest, AnEmptyPlanStillDrawsTheThreeChoicesAndOnePointAmountPerTile) {
    coursetest::CourseScene scene;
    Candidates candidates;
    platform::ScriptedRandom draws;
    // No gap value; each choice would pick its entry, but an empty plan places none of them.
    draws.ExpectFloat(0.0f, 1.0f, 0.0f).ExpectFloat(0.0f, 1.0f, 0.0f).ExpectFloat(0.0f, 1.0f, 0.0f);
    // Three tiles ask for three amounts although no point is placed. Skipping these draws for an
    // empty plan would shift every later draw from the same source.
    draws.ExpectInt(1, 9, 3).ExpectInt(1, 9, 4).ExpectInt(1, 9, 5);
    scene.engine.SetRandomSource(&draws);
    PlatformController* platform = scene.PlacePlatform({0.0f, 0.0f, 0.0f});
    platform->OnSetup(candidates.Plan(3, true));
    scene.engine.SetRandomSource(nullptr);
    EXPECT_TRUE(draws.Failures().empty()) << draws.Failures().front();
    EXPECT_EQ(draws.Remaining(), 0u);

    EXPECT_EQ(platform->transform().Position(), glm::vec3(0.0f));  // no shift
    const auto tiles = LiveTilesByX(*scene.pool);
    ASSERT_EQ(tiles.size(), 3u);
    for (const auto& [x, tile] : tiles) {
        EXPECT_TRUE(tile->IsEmptyGround()) << x;
        EXPECT_FALSE(tile->pointController || tile->boosterController || tile->trapController) << x;
    }
    // The lists also hold switched-off instances, so empty lists mean that none was even requested
    // from the pool.
    EXPECT_TRUE(scene.pool->listObstacleController.empty());
    EXPECT_TRUE(scene.pool->listPointController.empty());
}

TEST(PlatformControllerTest, FrequenciesAreChancesUpToOneAndWeightsAbove) {
    platform::Engine engine;
    // A fixed seed makes the measured shares the same on each run with the same generator.
    engine.SeedRandom(20261222);
    // The sum is 0.3, below one, so the remaining 0.7 of the draws choose nothing.
    const std::vector<Drovane::ObstacleConfiguration> chances{{Drovane::SPIKE_OBSTACLE, 0.1f},
                                                              {Drovane::FIRE_OBSTACLE, 0.2f}};
    // The sum is 8, above one, so the values act as weights: the first entry gets 2 / 8 = 0.25 and
    // some entry is chosen each time.
    const std::vector<Drovane::ObstacleConfiguration> weights{{Drovane::ICE_OBSTACLE, 2.0f},
                                                              {Drovane::SAW_OBSTACLE, 6.0f}};
    const std::vector<Drovane::ObstacleConfiguration> zero{{Drovane::SPIKE_OBSTACLE, 0.0f}};
    // With this many draws the tolerances below are each more than four standard deviations wide,
    // yet narrow enough to tell the expected shares apart.
    constexpr int kDraws = 20000;
    int none = 0, first = 0, second = 0, heavyFirst = 0, zeroChosen = 0;
    for (int i = 0; i < kDraws; ++i) {
        const auto* c = PlatformController::GetObstacleConfiguration(chances);
        if (!c)
            ++none;
        else if (c == &chances[0])
            ++first;
        else
            ++second;
        const auto* w = PlatformController::GetObstacleConfiguration(weights);
        ASSERT_NE(w, nullptr);
        if (w == &weights[0]) ++heavyFirst;
        if (PlatformController::GetObstacleConfiguration(zero)) ++zeroChosen;
    }
    const auto share = [](int n) { return static_cast<double>(n) / kDraws; };
    EXPECT_NEAR(share(none), 0.70, 0.015);
    EXPECT_NEAR(share(first), 0.10, 0.01);
    EXPECT_NEAR(share(second), 0.20, 0.012);
    EXPECT_NEAR(share(heavyFirst), 0.25, 0.015);
    EXPECT_EQ(zeroChosen, 0);
    EXPECT_EQ(PlatformController::GetObstacleConfiguration({}), nullptr);

    // At the edges: a draw equal to an entry's frequency passes it by, so frequency 0 is never chosen.
    const std::vector<Drovane::ObstacleConfiguration> edges{
        {Drovane::SPIKE_OBSTACLE, 0.0f}, {Drovane::FIRE_OBSTACLE, 0.25f}, {Drovane::ICE_OBSTACLE, 0.25f}};
    platform::ScriptedRandom draws;
    // The running totals of the edge list are 0, 0.25 and 0.5. A draw of 0 passes the spike and
    // picks fire, 0.25 passes fire and picks ice, and 0.5 passes them all and gives none.
    draws.ExpectFloat(0.0f, 1.0f, 0.0f).ExpectFloat(0.0f, 1.0f, 0.25f).ExpectFloat(0.0f, 1.0f, 0.5f);
    engine.SetRandomSource(&draws);
    EXPECT_EQ(PlatformController::GetObstacleConfiguration(edges), &edges[1]);
    EXPECT_EQ(PlatformController::GetObstacleConfiguration(edges), &edges[2]);
    EXPECT_EQ(PlatformController::GetObstacleConfiguration(edges), nullptr);
    engine.SetRandomSource(nullptr);
    EXPECT_TRUE(draws.Failures().empty());
}

TEST(PlatformControllerTest, ColourChangeWaitsItsDelayThenFadesOverAFifthOfASecond) {
    coursetest::CourseScene scene;  // 1/64 s frames
    PlatformController* platform = scene.PlacePlatform({0, 0, 0});
    const glm::vec4 from{1.0f, 0.0f, 0.0f, 1.0f};
    const glm::vec4 to{0.0f, 0.0f, 1.0f, 0.5f};
    platform->SetColor(from);
    platform->ChangeColor(to, 0.3f);
    // The delay of 0.3 s is first passed on frame 20, at 0.3125 s, so after 19 frames the colour
    // must be exactly the old one.
    scene.Tick(19);  // 0.297 s
    EXPECT_EQ(platform->Material()->color, from);
    scene.Tick(7);  // part-way
    const glm::vec4 mid = platform->Material()->color;
    EXPECT_GT(mid.b, 0.0f);
    EXPECT_LT(mid.b, 1.0f);
    // Red falls from 1 to 0 while blue rises from 0 to 1, so a sum of 1 shows that both follow the
    // same linear fraction.
    EXPECT_NEAR(mid.r + mid.b, 1.0f, 1e-5f);
    scene.Tick(7);  // 0.2 s after the delay, plus a frame
    // The comparison is exact and includes alpha, so the fade has to finish on the target itself
    // and not merely close to it.
    EXPECT_EQ(platform->Material()->color, to);
}

TEST(PlatformControllerTest, APlatformFarBehindTheLivingCharacterSwitchesItselfOff) {
    coursetest::CourseScene scene;
    // With the character at z 30 these lie 15.1 and exactly 15 behind it. Only a distance greater
    // than 15 retires a platform, so the second must stay.
    PlatformController* behind = scene.PlacePlatform({0, 0, 14.9f});
    PlatformController* edge = scene.PlacePlatform({0, 0, 15.0f});
    scene.Tick();
    EXPECT_TRUE(behind->Owner().ActiveSelf());  // no character: nothing is left behind

    Drovane::PlayerController* player = scene.SpawnLivingPlayer({0, 0, 30.0f});
    // Without a living character nothing would retire, and the checks below would say nothing
    // about the distance.
    ASSERT_EQ(player->GetPlayerState(), Drovane::Player_Living);
    scene.Tick();
    EXPECT_FALSE(behind->Owner().ActiveSelf());
    EXPECT_TRUE(edge->Owner().ActiveSelf());
}

TEST(PlatformControllerTest, EachRetiredPlatformAsksTheInGameManagerForOneMorePlacement) {
    coursetest::CourseScene scene;
    Drovane::PlayerController* player = scene.SpawnPlayer({0, 0, 0});
    Drovane::IngameManager* ingame =
        scene.engine.CreateObject("Ingame")->AddComponent<Drovane::IngameManager>([](Drovane::IngameManager& m) {
            Drovane::LevelConfiguration level;
            level.minLevel = 1;
            level.maxLevel = 100;
            // Equal limits fix the level's platform amount, so the counts below do not depend on a
            // random draw.
            level.minPlatformAmount = 14;
            level.maxPlatformAmount = 14;
            m.listLevelConfiguration = {level};
            m.listGroundColors = {glm::vec4(0.2f, 0.4f, 0.6f, 1.0f)};
            m.groundMaterial = std::make_shared<platform::Material>();
            m.initialPlatformAmount = 10;
        });
    scene.Tick(12);  // the course is laid out, and 0.15 s later play starts and the character lives
    ASSERT_EQ(player->GetPlayerState(), Drovane::Player_Living);
    player->StopAllRoutines();  // hold it still; this test moves it by hand
    // The pool's list keeps retired platforms too, so only the switched-on ones are counted.
    const auto livePlatforms = [&] {
        int n = 0;
        for (const auto& ref : scene.pool->listPlatformController) n += ref->Owner().ActiveSelf() ? 1 : 0;
        return n;
    };
    ASSERT_EQ(livePlatforms(), 10);
    // Ten platforms 10 apart fill z 0 to 90, which puts the next one at 100.
    ASSERT_EQ(ingame->NextPlatformPos().z, 100.0f);

    // Two platforms (z 0 and 10) fall more than 15 behind: each retires and places exactly one more.
    player->transform().SetPosition({0, 0, 30});
    scene.Tick();
    // Two went off and two came on, so the total is unchanged; the next position, moved on from
    // 100 to 120, is what shows the two placements.
    EXPECT_EQ(livePlatforms(), 10);
    EXPECT_EQ(ingame->NextPlatformPos().z, 120.0f);
    // Ten entries also show the order of steps: a platform that asked for its successor before
    // switching off would find none free, and an eleventh would be cloned.
    EXPECT_EQ(scene.pool->listPlatformController.size(), 10u);  // each new placement reused a retired platform
    // The platform at z 20 is only 10 behind, so further frames must retire nothing and must not
    // repeat the earlier requests.
    scene.Tick(3);
    EXPECT_EQ(ingame->NextPlatformPos().z, 120.0f);
}

}  // namespace
