// Resting bodies fall asleep, cost nothing until woken, and every outside change of their motion wakes them;
// bodies out of every box's reach fly on as they would in the world; frozen bodies stay where they were left.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

namespace platform {
namespace {

constexpr float kStep = 0.02f;

class SleepingBodyTest : public kxtest::PhysicsFixture {
protected:
    Rigidbody* Body(const std::string& name, glm::vec3 position, bool kinematic = false) {
        BoxCollider* c = Box(name, position);
        return c->Owner().AddComponent<Rigidbody>([&](Rigidbody& rb) { rb.SetKinematic(kinematic); });
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kStep);
    }
    // Steps until the body sleeps, at most 10 s of them; true once it does.
    bool SleepsWithin10s(Rigidbody* body) {
        for (int i = 0; i < 500 && !body->IsSleeping(); ++i) engine.Tick(kStep);
        return body->IsSleeping();
    }
};

TEST_F(SleepingBodyTest, ABodyAtRestFallsAsleepOnlyOnceItHasRestedAndKeepsItsPose) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* crate = Body("crate", {0, 0.5f, 0});
    Rigidbody* standing = Body("standing", {5, 3, 0}, true);
    Steps(10);
    EXPECT_FALSE(crate->IsSleeping()) << "not after a fifth of a second";
    ASSERT_TRUE(SleepsWithin10s(crate));
    EXPECT_TRUE(SleepsWithin10s(standing)) << "a kinematic body nobody moves sleeps too";
    const glm::vec3 rest = crate->transform().Position();
    EXPECT_NEAR(rest.y, 0.5f, 0.02f);
    Steps(100);
    EXPECT_TRUE(crate->IsSleeping());
    EXPECT_EQ(crate->transform().Position(), rest);
    EXPECT_EQ(crate->Velocity(), glm::vec3(0));
    // A falling body never rests, so it never sleeps.
    Rigidbody* falling = Body("falling", {30, 0, 0});
    Steps(300);
    EXPECT_FALSE(falling->IsSleeping());
}

// Far below every box a falling body stops its swept test; a box put under it later is still met, however fast.
TEST_F(SleepingBodyTest, ABodyFallenBelowEveryBoxStillLandsOnAThinFloorPutUnderItLater) {
    Box("floor", {0, -0.5f, 0}, {4, 1, 4});
    Rigidbody* stone = Body("stone", {10, 0, 0});
    Steps(500);  // ten seconds of free fall: far below the floor, some 2 units a step
    ASSERT_LT(stone->transform().Position().y, -400.0f);
    ASSERT_LT(stone->Velocity().y, -95.0f);
    // Just under it: the very next step would carry it through without a swept test.
    const float below = stone->transform().Position().y - 0.5f - 1.0f;
    Box("thin floor", {10, below, 0}, {10, 0.2f, 10});
    Steps(100);
    EXPECT_NEAR(stone->transform().Position().y, below + 0.1f + 0.5f, 0.05f) << "rests on the thin floor";
}

// High above every box a body stops its swept test too, and takes it up again in time to meet a thin floor
// on its way down, however fast it comes.
TEST_F(SleepingBodyTest, ABodyThrownFarAboveEveryBoxStillLandsOnAThinFloorComingDown) {
    Box("thin floor", {0, 0, 0}, {60, 0.2f, 10});
    // Five units a step on the way back, more than floor, stone and clearance together; thrown from
    // several heights, so that its last step before coming within reach ends at every point of a step.
    const float starts[] = {3.0f, 4.0f, 5.0f, 6.0f, 7.0f};
    for (size_t k = 0; k < std::size(starts); ++k) {
        const float x = 12.0f * static_cast<float>(k) - 24.0f;
        Rigidbody* stone = Body("stone", {x, starts[k], 0});
        stone->SetVelocity({0, 250, 0});
        float highest = 0.0f;
        for (int i = 0; i < 3000; ++i) {
            engine.Tick(kStep);
            highest = std::max(highest, stone->transform().Position().y);
        }
        ASSERT_GT(highest, 3000.0f);
        EXPECT_NEAR(stone->transform().Position().y, 0.1f + 0.5f, 0.05f) << "thrown from " << starts[k];
        engine.Destroy(&stone->Owner());
    }
}

// Out of every box's reach (under the lowest here) a body flies on by itself exactly as the world would
// step it: gravity once a step, then the pose, its spin kept; a push brings it back and takes effect.
TEST_F(SleepingBodyTest, ABodyOutOfEveryBoxsReachFallsSpinsAndTakesPushesAsInTheWorld) {
    Box("floor", {0, -0.5f, 0}, {4, 1, 4});
    Rigidbody* stone = Body("stone", {30, -10, 0});
    stone->SetAngularVelocity({0, 0, 1});
    const int n = 50;
    Steps(n);
    // Semi-implicit steps: v_k = g·k·dt, y_n = y_0 + g·dt²·n(n+1)/2.
    const float g = -9.81f;
    EXPECT_NEAR(stone->Velocity().y, g * kStep * n, 1e-3f);
    EXPECT_NEAR(stone->transform().Position().y, -10.0f + g * kStep * kStep * n * (n + 1) / 2.0f, 1e-3f);
    EXPECT_NEAR(stone->transform().Position().x, 30.0f, 1e-5f);
    EXPECT_NEAR(glm::angle(stone->transform().Rotation()), 1.0f * kStep * n, 1e-3f);
    EXPECT_NEAR(stone->AngularVelocity().z, 1.0f, 1e-5f);
    EXPECT_FALSE(stone->IsSleeping());

    // An uneven box tumbling about a tilted axis turns as one still in the world does (here beside the
    // floor, falling, but not yet out of reach).
    auto brick = [&](const char* name, glm::vec3 at) {
        BoxCollider* c = Box(name, at, {2.0f, 1.5f, 1.0f});
        return c->Owner().AddComponent<Rigidbody>();
    };
    Rigidbody* flying = brick("flying brick", {-30, -10, 0});
    Rigidbody* inWorld = brick("brick in the world", {30, 0.5f, 0});
    for (Rigidbody* b : {flying, inWorld}) b->SetAngularVelocity({3, 5, 1});
    Steps(30);
    ASSERT_GT(inWorld->transform().Position().y, -2.5f) << "still within reach of the floor";
    const glm::quat a = flying->transform().Rotation(), b = inWorld->transform().Rotation();
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(flying->AngularVelocity() - inWorld->AngularVelocity()), 0.0f, 1e-3f);

    const float before = stone->Velocity().y;
    stone->AddImpulse({0, 100, 0});
    EXPECT_NEAR(stone->Velocity().y, before + 100.0f, 1e-3f);
    Steps(1);
    EXPECT_NEAR(stone->Velocity().y, before + 100.0f + g * kStep, 1e-3f);
}

// Each row does one thing to a crate asleep on a floor (a kinematic body rests on the floor beside it)
// and says where the crate must be one second later: woken, it must have moved as it would awake.
struct WakeCase {
    const char* name;
    std::function<void(Rigidbody& crate, BoxCollider& floor, Rigidbody& kinematic, PhysicsWorld& world)> act;
    std::function<bool(const glm::vec3& crate)> movedAsAwake;
};

class SleepingBodyWakes : public SleepingBodyTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(SleepingBodyWakes, AndMovesAsAnAwakeBodyWould) {
    BoxCollider* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* crate = Body("crate", {0, 0.5f, 0});
    Rigidbody* kinematic = Body("pusher", {-3, 0.5f, 0}, true);
    ASSERT_TRUE(SleepsWithin10s(crate));
    ASSERT_TRUE(SleepsWithin10s(kinematic));
    GetParam().act(*crate, *floor, *kinematic, world);
    Steps(50);
    const glm::vec3 p = crate->transform().Position();
    EXPECT_TRUE(GetParam().movedAsAwake(p)) << "crate at (" << p.x << ", " << p.y << ", " << p.z << ")";
}

const WakeCase kWakeCases[] = {
    {"Impulse", [](Rigidbody& c, BoxCollider&, Rigidbody&, PhysicsWorld&) { c.AddImpulse({0, 8, 0}); },
     [](const glm::vec3& p) { return p.y > 1.0f || p.y < 0.45f; }},
    {"Force", [](Rigidbody& c, BoxCollider&, Rigidbody&, PhysicsWorld&) { c.AddForce({0, 2000, 0}); },
     [](const glm::vec3& p) { return p.y > 1.0f || p.y < 0.45f; }},
    {"ExplosionForce",
     [](Rigidbody& c, BoxCollider&, Rigidbody&, PhysicsWorld&) { c.AddExplosionForce(3500, {0, 0.5f, -1}, 10, 2); },
     [](const glm::vec3& p) { return p.z > 2.0f; }},
    {"Velocity", [](Rigidbody& c, BoxCollider&, Rigidbody&, PhysicsWorld&) { c.SetVelocity({0, 0, 4}); },
     [](const glm::vec3& p) { return p.z > 0.5f; }},
    {"AngularVelocity", [](Rigidbody& c, BoxCollider&, Rigidbody&, PhysicsWorld&) { c.SetAngularVelocity({0, 0, 30}); },
     [](const glm::vec3& p) { return std::abs(p.x) > 0.05f || p.y > 0.55f; }},
    {"FloorSwitchedOff", [](Rigidbody&, BoxCollider& f, Rigidbody&, PhysicsWorld&) { f.SetEnabled(false); },
     [](const glm::vec3& p) { return p.y < -3.0f; }},
    {"FloorMovedAway",
     [](Rigidbody&, BoxCollider& f, Rigidbody&, PhysicsWorld&) { f.transform().SetPosition({40, -0.5f, 0}); },
     [](const glm::vec3& p) { return p.y < -3.0f; }},
    {"FloorPushedUpUnderIt",
     [](Rigidbody&, BoxCollider& f, Rigidbody&, PhysicsWorld&) { f.transform().SetPosition({0, 0.2f, 0}); },
     [](const glm::vec3& p) { return p.y > 1.0f; }},
    {"KinematicBodyDrivenIntoIt",
     [](Rigidbody&, BoxCollider&, Rigidbody& k, PhysicsWorld&) { k.transform().SetPosition({-0.6f, 0.5f, 0}); },
     [](const glm::vec3& p) { return p.x > 0.2f; }},
    {"GravityTurned", [](Rigidbody&, BoxCollider&, Rigidbody&, PhysicsWorld& w) { w.SetGravity({0, 9.81f, 0}); },
     [](const glm::vec3& p) { return p.y > 2.0f; }},
    {"Teleported", [](Rigidbody& c, BoxCollider&, Rigidbody&, PhysicsWorld&) { c.transform().SetPosition({0, 5, 0}); },
     [](const glm::vec3& p) { return p.y < 0.6f; }},
    {"HitByAnAwakeBody",
     [](Rigidbody& c, BoxCollider&, Rigidbody&, PhysicsWorld&) {
         Rigidbody* ball = c.Owner().GetEngine().CreateObject("ball")->AddComponent<BoxCollider>()->Owner()
                               .AddComponent<Rigidbody>();
         ball->transform().SetPosition({0, 0.5f, -3});
         ball->SetVelocity({0, 0, 12});
     },
     [](const glm::vec3& p) { return p.z > 0.5f; }},
    {"MadeKinematicAndBackWhileFloorGoes",
     [](Rigidbody& c, BoxCollider& f, Rigidbody&, PhysicsWorld&) {
         c.SetKinematic(true);
         f.SetEnabled(false);
         c.SetKinematic(false);
     },
     [](const glm::vec3& p) { return p.y < -3.0f; }},
};

INSTANTIATE_TEST_SUITE_P(Causes, SleepingBodyWakes, ::testing::ValuesIn(kWakeCases),
                         [](const ::testing::TestParamInfo<WakeCase>& row) { return std::string(row.param.name); });

// The same causes on a crate frozen in mid-air over the floor: none of them moves it, except a teleport,
// which places it (and there it stays, frozen).
class FrozenBodyStays : public SleepingBodyTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(FrozenBodyStays, WhereverItWasLeft) {
    BoxCollider* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* crate = Body("crate", {0, 0.5f, 0});
    Rigidbody* kinematic = Body("pusher", {-3, 0.5f, 0}, true);
    ASSERT_TRUE(SleepsWithin10s(crate));
    crate->transform().SetPosition({0, 3, 0});
    crate->SetVelocity({0, -5, 0});
    Steps(3);
    crate->SetFrozen(true);
    const glm::vec3 left = crate->transform().Position();
    ASSERT_GT(left.y, 2.0f);
    GetParam().act(*crate, *floor, *kinematic, world);
    Steps(50);
    const bool teleported = std::string(GetParam().name) == "Teleported";
    EXPECT_EQ(crate->transform().Position(), teleported ? glm::vec3(0, 5, 0) : left);
    EXPECT_TRUE(crate->IsFrozen());
    EXPECT_TRUE(crate->IsSleeping());
    EXPECT_EQ(crate->Velocity(), glm::vec3(0));
    EXPECT_EQ(crate->AngularVelocity(), glm::vec3(0));
}

INSTANTIATE_TEST_SUITE_P(Causes, FrozenBodyStays, ::testing::ValuesIn(kWakeCases),
                         [](const ::testing::TestParamInfo<WakeCase>& row) { return std::string(row.param.name); });

// Nothing meets a frozen body or finds it; let go, it takes up again at rest from where it was left,
// and switching it off and on keeps it frozen.
TEST_F(SleepingBodyTest, AFrozenBodyMeetsNothingAndLetGoFallsOnFromRest) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* shelf = Body("shelf", {0, 2, 0});
    Steps(10);
    shelf->SetFrozen(true);
    const float shelfY = shelf->transform().Position().y;
    Rigidbody* crate = Body("crate", {0, 5, 0});
    EXPECT_EQ(Overlap({0, shelfY, 0}, glm::vec3(0.4f)), Names{}) << "queries do not find it";
    Steps(100);
    EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.02f) << "falls through the frozen shelf onto the floor";
    EXPECT_EQ(shelf->transform().Position().y, shelfY);

    shelf->SetEnabled(false);
    shelf->SetEnabled(true);
    Steps(10);
    EXPECT_TRUE(shelf->IsFrozen());
    EXPECT_EQ(shelf->transform().Position().y, shelfY);

    shelf->transform().SetPosition({4, 6, 0});
    shelf->SetFrozen(false);
    EXPECT_EQ(shelf->Velocity(), glm::vec3(0)) << "let go at rest";
    Steps(1);
    EXPECT_NEAR(shelf->Velocity().y, -9.81f * kStep, 1e-3f);
    Steps(150);
    EXPECT_NEAR(shelf->transform().Position().y, 0.5f, 0.02f) << "falls on from where it was placed";
}

// Below every fixed box and falling: nothing is left for the body to land on. Rows say where the body
// starts, how it moves, and whether it counts as below every box after one step.
TEST_F(SleepingBodyTest, BelowEveryBoxOnlyWhileWhollyUnderTheLowestOneAndFalling) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});  // bottom at -1
    struct Row {
        const char* name;
        glm::vec3 at;
        glm::vec3 velocity;
        bool kinematic;
        bool below;
    };
    const Row rows[] = {
        {"on the floor", {0, 0.5f, 0}, {0, 0, 0}, false, false},
        {"just under the floor", {20, -2.0f, 0}, {0, -1, 0}, false, false},
        {"well under it, falling", {20, -5.0f, 0}, {0, -1, 0}, false, true},
        {"well under it, thrown up", {20, -5.0f, 0}, {0, 30, 0}, false, false},
        {"well under it but kinematic", {20, -5.0f, 0}, {0, 0, 0}, true, false},
    };
    for (const Row& r : rows) {
        Rigidbody* body = Body(r.name, r.at, r.kinematic);
        body->SetVelocity(r.velocity);
        Steps(1);
        EXPECT_EQ(body->IsBelowEveryBox(), r.below) << r.name;
        body->SetFrozen(true);
        EXPECT_FALSE(body->IsBelowEveryBox()) << r.name << ": frozen, it is not falling any more";
        engine.Destroy(&body->Owner());
    }
    // A lower box later puts the bodies above it back within reach.
    Rigidbody* stone = Body("stone", {30, -5.0f, 0});
    Steps(1);
    ASSERT_TRUE(stone->IsBelowEveryBox());
    Box("deep floor", {0, -50, 0}, {100, 1, 100});
    Steps(1);
    EXPECT_FALSE(stone->IsBelowEveryBox());
}

}  // namespace
}  // namespace platform
