// Tiles and pickups: texts, what a landing does to the points, the bounce, and letting go of pickups.
#include "course/GroundController.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/course/CourseTestSupport.h"

namespace {

using Drovane::GroundController;

TEST(GroundControllerTest, PickupTextsReadAsTheGameShowsThem) {
    coursetest::CourseScene scene;
    GroundController* tile = scene.PlaceTile({0, 2, 0});
    struct PointCase {
        int amount;
        const char* text;
    };
    for (const PointCase& c : {PointCase{0, "+0"}, PointCase{7, "+7"}, PointCase{-4, "-4"},
                               PointCase{std::numeric_limits<int>::min(), "-2147483648"}}) {
        tile->pointController.Reset();
        tile->CreatePoint(c.amount);
        ASSERT_TRUE(tile->pointController);
        EXPECT_EQ(tile->pointController->pointText->Text(), c.text);
        EXPECT_EQ(tile->pointController->PointAmount(), c.amount);
    }
    // Raised off the tile along its local y, attached, facing +z.
    const Drovane::PointController* point = tile->pointController.Get();
    EXPECT_EQ(point->transform().Parent(), &tile->transform());
    EXPECT_NEAR(point->transform().Position().y, 2.02f, 1e-5f);

    const std::pair<Drovane::BoosterType, const char*> boosters[] = {
        {Drovane::X2_POINT, "X2 Point"}, {Drovane::X3_POINT, "X3 Point"},
        {Drovane::X4_POINT, "X4 Point"}, {Drovane::X5_POINT, "X5 Point"},
        {Drovane::X6_POINT, "X6 Point"}, {static_cast<Drovane::BoosterType>(9), "X2 Point"}};
    for (const auto& [type, text] : boosters) {
        Drovane::BoosterConfiguration config;
        config.boosterType = type;
        tile->CreateBooster(config);
        EXPECT_EQ(tile->boosterController->boosterText->Text(), text);
    }
    const std::pair<Drovane::TrapType, const char*> traps[] = {
        {Drovane::DEVIDE_POINT_BY_2, "? Point"},   {Drovane::DEVIDE_POINT_BY_3, "? Point"},
        {Drovane::DEVIDE_POINT_BY_4, "? Point"},   {Drovane::DEVIDE_POINT_BY_5, "? Point"},
        {Drovane::REVERSE_POINT, "Reverse Point"}, {static_cast<Drovane::TrapType>(-1), "? Points"}};
    for (const auto& [type, text] : traps) {
        Drovane::TrapConfiguration config;
        config.trapType = type;
        tile->CreateTrap(config);
        EXPECT_EQ(tile->trapController->trapTypeText->Text(), text);
    }
}

TEST(GroundControllerTest, AnEmptyTileTakesNoPointPickup) {
    coursetest::CourseScene scene;
    GroundController* tile = scene.PlaceTile({0, 0, 0}, /*isEmpty=*/true);
    tile->CreatePoint(5);
    EXPECT_FALSE(tile->pointController);
    EXPECT_TRUE(scene.pool->listPointController.empty());
}

TEST(GroundControllerTest, LandingAppliesThePickupToTheCarriedPoints) {
    struct Case {
        const char* name;
        bool isEmpty;
        int pickup;  // 0 none, 1 booster, 2 trap, 3 point
        int kind;    // BoosterType, TrapType or point amount
        int before;
        int after;
    };
    const Case cases[] = {
        {"booster x4", false, 1, Drovane::X4_POINT, 5, 20},
        {"booster x6 wraps", false, 1, Drovane::X6_POINT, 0x40000000, static_cast<int>(0x80000000u)},
        {"unknown booster", false, 1, 7, 5, 5},
        {"divide by 3", false, 2, Drovane::DEVIDE_POINT_BY_3, 10, 3},
        {"reverse", false, 2, Drovane::REVERSE_POINT, 120, 21},
        {"reverse of nothing", false, 2, Drovane::REVERSE_POINT, -5, 0},
        {"point", false, 3, 7, 5, 12},
        {"negative point", false, 3, -4, 5, 1},
        {"point wraps", false, 3, 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()},
        {"bare tile", false, 0, 0, 9, 9},
        {"empty tile", true, 0, 0, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coursetest::CourseScene scene;
        Drovane::PlayerController* player = scene.SpawnPlayer({0, 0, 0});
        player->SetCurrentPoint(c.before);
        GroundController* tile = scene.PlaceTile({0, 1, 10}, c.isEmpty);
        if (c.pickup == 1) tile->CreateBooster({static_cast<Drovane::BoosterType>(c.kind), 1.0f});
        if (c.pickup == 2) tile->CreateTrap({static_cast<Drovane::TrapType>(c.kind), 1.0f});
        if (c.pickup == 3) tile->CreatePoint(c.kind);
        tile->OnPlayerJumped();
        EXPECT_EQ(player->CurrentPoint(), c.after);
        // Every landing shows the square, attached to the tile, and starts the bounce.
        ASSERT_EQ(scene.effects->listSquareFadeController.size(), 1u);
        EXPECT_EQ(scene.effects->listSquareFadeController[0]->transform().Parent(), &tile->transform());
        EXPECT_EQ(tile->RoutineCount(), 1);
        // Nothing is consumed.
        EXPECT_EQ(static_cast<bool>(tile->boosterController), c.pickup == 1);
    }
}

TEST(GroundControllerTest, EachBounceHalfLastsUntilItsFrameTimesReachFifteenHundredths) {
    struct Case {
        float dt;
        int framesPerHalf;
    };
    // 0.15 / (1/64) = 9.6 → 10 frames; 1/60 lands on 0.15 within rounding, so 9 or 10; above 0.15, one frame.
    for (const Case& c : {Case{1.0f / 64.0f, 10}, Case{0.2f, 1}}) {
        SCOPED_TRACE(c.dt);
        coursetest::CourseScene scene(c.dt);
        GroundController* tile = scene.PlaceTile({3, 2, 7});
        tile->CreatePoint(1);
        const platform::Transform& point = tile->pointController->transform();
        scene.Tick();                          // so the routine's first step sees a frame time
        tile->StartRoutine(tile->CRBounce());  // the first step runs at once, with the last frame's time
        int frames = 1;
        float lowest = tile->transform().Position().y;
        while (tile->RoutineCount() > 0 && frames < 100) {
            scene.Tick();
            lowest = std::min(lowest, tile->transform().Position().y);
            ++frames;
        }
        // Two halves, then the frame in which the routine ends.
        EXPECT_EQ(frames, 2 * c.framesPerHalf + 1);
        EXPECT_NEAR(lowest, 1.5f, 1e-5f);
        EXPECT_EQ(tile->transform().Position(), glm::vec3(3, 2, 7));
        EXPECT_NEAR(point.Position().y, 2.02f, 1e-5f);  // the pickup rode along
    }
}

TEST(GroundControllerTest, ATileLeftBehindLetsGoOfItsPickupsWhichLeaveByTheirOwnRule) {
    coursetest::CourseScene scene;
    GroundController* tile = scene.PlaceTile({0, 0, 10});
    tile->CreateBooster({Drovane::X2_POINT, 1.0f});
    Drovane::BoosterController* booster = tile->boosterController.Get();
    GroundController* ahead = scene.PlaceTile({0, 0, 25.5f});

    // Behind a character that is not living, nothing leaves.
    Drovane::PlayerController* waiting = scene.SpawnPlayer({0, 0, 40});
    scene.Tick(2);
    EXPECT_TRUE(tile->Owner().ActiveSelf());
    scene.engine.Destroy(&waiting->Owner());
    scene.SpawnLivingPlayer({0, 0, 40});

    // The tile's own turn: it lets go of the booster, which keeps its place and stays on, so it is not free.
    tile->OnUpdate();
    EXPECT_FALSE(tile->Owner().ActiveSelf());
    EXPECT_FALSE(tile->boosterController);
    EXPECT_EQ(booster->transform().Parent(), nullptr);
    EXPECT_NEAR(booster->transform().Position().z, 10.0f, 1e-5f);
    EXPECT_TRUE(booster->Owner().ActiveInHierarchy());
    Drovane::BoosterController* other = scene.pool->GetBoosterController();
    EXPECT_NE(other, booster);

    // The booster's own rule switches it off on the next frame; then the pool may hand it out again.
    scene.Tick();
    EXPECT_FALSE(booster->Owner().ActiveSelf());
    EXPECT_TRUE(ahead->Owner().ActiveSelf());
    other->Owner().SetActive(true);
    EXPECT_EQ(scene.pool->GetBoosterController(), booster);
}

}  // namespace
