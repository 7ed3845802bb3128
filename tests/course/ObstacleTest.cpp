// Obstacles: set-up offsets, the fire and ice frame cycles, the saw's legs and spin, and leaving the course.
#include "course/ObstacleController.h"

#include <gtest/gtest.h>

#include "platform/Random.h"
#include "tests/course/CourseTestSupport.h"

namespace {

using Drovane::ObstacleController;

// An angle folded into (-180, 180].
float Signed(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees <= -180.0f) degrees += 360.0f;
    // A turn of -30 degrees may read back as 330; both fold to -30 here, so the saw checks can
    // compare the sign of the spin as well as its size.
    return degrees;
}

// The obstacle is made through the tile, as in play, and then looked up in the pool's list. The
// first switched-on one of the type is returned, so a caller must switch off an earlier one before
// putting down another of the same type.
ObstacleController* PutObstacle(coursetest::CourseScene& scene, Drovane::GroundController* tile,
                                Drovane::ObstacleType type) {
    Drovane::ObstacleConfiguration config;
    config.obstacleType = type;
    tile->CreateObstacle(config);
    for (const auto& ref : scene.pool->listObstacleController)
        if (ref->GetObstacleType() == type && ref->Owner().ActiveSelf()) return ref.Get();
    return nullptr;
}

TEST(ObstacleTest, OffsetsApplyToTheTilePositionAndNeverAccumulate) {
    coursetest::CourseScene scene;
    Drovane::GroundController* tile = scene.PlaceTile({4, 2, 10});
    // The tile stands at y 2, so the spike sits 0.01 below it, fire and ice 0.01 above it, and the
    // saw level with it.
    const std::pair<Drovane::ObstacleType, float> cases[] = {{Drovane::SPIKE_OBSTACLE, 1.99f},
                                                             {Drovane::FIRE_OBSTACLE, 2.01f},
                                                             {Drovane::ICE_OBSTACLE, 2.01f},
                                                             {Drovane::SAW_OBSTACLE, 2.0f}};
    for (const auto& [type, y] : cases) {
        SCOPED_TRACE(type);
        // An offset added to the instance's old height would show on the second pass: the spike
        // would stand at 1.98 instead of 1.99.
        for (int use = 0; use < 2; ++use) {  // the second use is the same pooled instance
            ObstacleController* o = PutObstacle(scene, tile, type);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->transform().Parent(), nullptr);  // stands on the tile, not attached to it
            EXPECT_NEAR(o->transform().Position().y, y, 1e-6f);
            EXPECT_EQ(o->transform().Position().x, 4.0f);
            EXPECT_EQ(o->transform().Position().z, 10.0f);
            // Switching it off frees the instance for the second pass, and leaves none of this
            // type for the lookup to confuse with the next one.
            o->Owner().SetActive(false);
        }
    }
    // Eight set-ups leave four instances, one per type, which proves that both passes used the
    // same one.
    EXPECT_EQ(scene.pool->listObstacleController.size(), 4u);
}

TEST(ObstacleTest, AnObstacleLeavesOnlyBehindALivingCharacter) {
    coursetest::CourseScene scene;
    ObstacleController* spike = PutObstacle(scene, scene.PlaceTile({0, 0, 10}), Drovane::SPIKE_OBSTACLE);
    Drovane::PlayerController* player = scene.SpawnPlayer({0, 0, 40});
    scene.Tick(3);
    EXPECT_TRUE(spike->Owner().ActiveSelf());  // the character has not started living
    // The replacement stands at the same spot, 30 past the spike, so being alive is the only thing
    // that changes between the two checks.
    scene.engine.Destroy(&player->Owner());
    scene.SpawnLivingPlayer({0, 0, 40});
    scene.Tick();
    EXPECT_FALSE(spike->Owner().ActiveSelf());
}

TEST(ObstacleTest, FireCyclesItsFramesEveryFifthOfASecondStartingOneFrameAfterSetUp) {
    coursetest::CourseScene scene;  // 1/64 s: 0.2 s is reached after 13 frames
    Drovane::GroundController* tile = scene.PlaceTile({0, 0, 0});
    scene.Tick();
    auto* fire = dynamic_cast<Drovane::FireObstacleController*>(PutObstacle(scene, tile, Drovane::FIRE_OBSTACLE));
    ASSERT_NE(fire, nullptr);
    const auto shown = [&] { return fire->meshFilter->mesh; };
    EXPECT_EQ(shown(), nullptr);  // nothing changes in the set-up frame
    scene.Tick();
    EXPECT_EQ(shown(), scene.fireFrames[0]);
    for (int frame : {1, 2, 0, 1}) {
        // 12 frames are 0.1875 s, just short of the interval; the 13th makes 0.203 s and brings
        // the next frame. The order 1, 2, 0, 1 includes the wrap from the last frame to the first.
        scene.Tick(12);
        EXPECT_NE(shown(), scene.fireFrames[static_cast<size_t>(frame)]);
        scene.Tick();
        EXPECT_EQ(shown(), scene.fireFrames[static_cast<size_t>(frame)]);
    }

    // Reused, it starts over from the first frame.
    fire->Owner().SetActive(false);
    // The loop left frame 1 showing, so seeing frame 0 after the reuse means the cycle restarted
    // and did not carry on.
    ASSERT_EQ(PutObstacle(scene, tile, Drovane::FIRE_OBSTACLE), fire);
    scene.Tick();
    EXPECT_EQ(shown(), scene.fireFrames[0]);

    // A single ice frame keeps showing.
    auto* ice = dynamic_cast<Drovane::IceObstacleController*>(PutObstacle(scene, tile, Drovane::ICE_OBSTACLE));
    ASSERT_NE(ice, nullptr);
    // 60 frames leave time for four changes, enough to show that a list of one wraps onto itself.
    scene.Tick(60);
    EXPECT_EQ(ice->meshFilter->mesh, scene.iceFrames[0]);
    EXPECT_EQ(ice->RoutineCount(), 1);
}

TEST(ObstacleTest, SawOpensTowardsTheDrawnSideThenRunsFullLegsSpinningWithItsDirection) {
    struct Case {
        float value;
        float openingCorner;  // x of the corner the opening leg ends at
    };
    for (const Case& c : {Case{0.5f, -0.7f}, Case{0.7f, 0.7f}}) {
        SCOPED_TRACE(c.value);
        coursetest::CourseScene scene;  // 1/64 s: the opening 0.2 s leg takes 13 frames, each 0.4 s leg 26
        Drovane::GroundController* tile = scene.PlaceTile({0, 0, 0});
        scene.Tick();
        // The saw is fetched while still switched off, so its speeds can be set first; it stays
        // free, and PutObstacle then gets this same instance.
        auto* saw =
            dynamic_cast<Drovane::SawObstacleController*>(scene.pool->GetObstacleController(Drovane::SAW_OBSTACLE));
        ASSERT_NE(saw, nullptr);
        saw->minSawMovementSpeed = 20.0f;
        saw->maxSawMovementSpeed = 20.0f;
        platform::ScriptedRandom draws;
        // Equal speed limits leave one possible speed, so the side draw alone tells the two cases
        // apart: 0.5 still opens to the left, 0.7 to the right.
        draws.ExpectFloat(20.0f, 20.0f, 20.0f).ExpectValue(c.value);
        scene.engine.SetRandomSource(&draws);
        PutObstacle(scene, tile, Drovane::SAW_OBSTACLE);
        EXPECT_EQ(draws.DrawCount(), 0u);  // the draws wait for the frame after set-up
        platform::Transform& blade = saw->sawObjectTrans->transform();
        const float spin = c.openingCorner < 0 ? 1.0f : -1.0f;  // up towards the left, down towards the right

        scene.Tick(12);
        EXPECT_EQ(draws.DrawCount(), 2u);
        EXPECT_LT(std::abs(blade.LocalPosition().x), 0.7f);
        scene.Tick();
        EXPECT_EQ(blade.LocalPosition(), glm::vec3(c.openingCorner, 0, 0));
        // The blade turns 150 degrees a second, so 13 frames of 1/64 s give about 30.47 degrees.
        EXPECT_NEAR(Signed(blade.LocalEulerAngles().z), spin * 150.0f * 13.0f / 64.0f, 1e-2f);

        scene.Tick(25);
        EXPECT_NE(blade.LocalPosition().x, -c.openingCorner);
        scene.Tick();
        EXPECT_EQ(blade.LocalPosition(), glm::vec3(-c.openingCorner, 0, 0));
        // The full leg turns back for 26 frames, about 60.94 degrees. Taken from the opening
        // 30.47, that leaves the same angle with the opposite sign.
        EXPECT_NEAR(Signed(blade.LocalEulerAngles().z), -spin * 150.0f * 13.0f / 64.0f, 1e-2f);
        EXPECT_NEAR(Signed(blade.LocalEulerAngles().x), 0.0f, 1e-3f);
        EXPECT_NEAR(Signed(blade.LocalEulerAngles().y), 0.0f, 1e-3f);

        scene.Tick(26);
        EXPECT_EQ(blade.LocalPosition(), glm::vec3(c.openingCorner, 0, 0));
        // The script is destroyed before the scene at the end of each pass, so the engine must let
        // go of it first.
        scene.engine.SetRandomSource(nullptr);
        EXPECT_TRUE(draws.Failures().empty()) << draws.Failures().front();
    }
}

}  // namespace
