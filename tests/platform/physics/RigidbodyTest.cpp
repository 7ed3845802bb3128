// Rigid bodies: impulse and force formulas, kinematic switching, teleports, write-back and determinism.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

namespace platform {
namespace {

using Names = std::vector<std::string>;
// Seconds per physics step. A tick of this length runs exactly one step, which the formulas below
// rely on when they multiply a velocity by kStep to get a displacement.
constexpr float kStep = 0.02f;

// Compares by the length of the difference, so the tolerance bounds the whole vector and not each
// component. A tolerance of 0 demands exact equality, used below where a body must not have moved
// at all. A miss is recorded without ending the test.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << what << ": got (" << actual.x << ", " << actual.y << ", " << actual.z << "), want (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// Adds bodies to the fixture's box colliders. Gravity is set on the world of the current test's
// own engine, so a test that turns it off doesn't affect the next.
class RigidbodyTest : public kxtest::PhysicsFixture {
protected:
    // An object with a box collider and a body on it.
    Rigidbody* Body(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1), float mass = 1,
                    bool kinematic = false, GameObject* parent = nullptr) {
        // The collider goes on first, on layer 0, so the shape is already on the object when the
        // body is added.
        BoxCollider* c = Box(name, position, size, 0, parent);
        return c->Owner().AddComponent<Rigidbody>([&](Rigidbody& rb) {
            rb.SetMass(mass);
            rb.SetKinematic(kinematic);
        });
    }
    // Principal moments of a solid box.
    static glm::vec3 BoxInertia(float m, glm::vec3 s) {
        // Takes full edge lengths, hence the divisor 12. For mass 2 and size (1, 2, 3) this gives
        // 2/12 · (13, 10, 5) ≈ (2.167, 1.667, 0.833). Three different moments make a mixed-up axis
        // show in the results.
        return m / 12.0f * glm::vec3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y);
    }
};

TEST_F(RigidbodyTest, ImpulsesChangeVelocitiesByTheFormulasAndTheStepWritesTheMotionBack) {
    // Without gravity the impulses are the only source of velocity. The bodies stand 20 units
    // apart, so no contact disturbs them either.
    world.SetGravity(glm::vec3(0));
    const glm::vec3 size(1, 2, 3);
    const glm::vec3 inertia = BoxInertia(2, size);
    Rigidbody* plain = Body("plain", {0, 0, 0}, size, 2);
    Rigidbody* turned = Body("turned", {20, 0, 0}, size, 2);
    // Turned after the body was made and with no tick before the impulse, so the impulse must
    // already work with the new rotation. Using the old one would give a spin of 0.5 / 2.167 ≈
    // 0.23 instead of 0.5 / 0.833 = 0.6.
    turned->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Rigidbody* struck = Body("struck", {40, 0, 0}, size, 2);
    Rigidbody* heavier = Body("heavier", {60, 0, 0}, size, 2);

    plain->AddImpulse({1, 0, -2});
    plain->AddAngularImpulse({0.5f, 0, 0});
    // Angular impulses are about world axes: after a quarter turn about y, world x is the box's local z.
    turned->AddAngularImpulse({0.5f, 0, 0});
    // Off-centre: Δv = J/m, Δω = I⁻¹(r × J) with r = (0, 1, 0), J = (0, 0, 1), r × J = (1, 0, 0).
    struck->AddImpulseAtPosition({0, 0, 1}, struck->WorldCenterOfMass() + glm::vec3(0, 1, 0));
    // The mass changes from 2 to 4 before the impulse, so the speed gained is 2 / 4 = 0.5; with
    // the earlier mass it would be 1.
    heavier->SetMass(4);
    heavier->AddImpulse({0, 2, 0});

    const glm::vec3 plainV(0.5f, 0, -1), plainW(0.5f / inertia.x, 0, 0);
    const glm::vec3 turnedW(0.5f / inertia.z, 0, 0), struckV(0, 0, 0.5f), struckW(1 / inertia.x, 0, 0);
    // Read before any tick: impulses must show in the velocities at once, not only after the next
    // step.
    ExpectNear(plain->Velocity(), plainV, 1e-6f, "plain v");
    ExpectNear(plain->AngularVelocity(), plainW, 1e-6f, "plain w");
    ExpectNear(turned->AngularVelocity(), turnedW, 1e-5f, "turned w");
    ExpectNear(struck->Velocity(), struckV, 1e-6f, "struck v");
    ExpectNear(struck->AngularVelocity(), struckW, 1e-6f, "struck w");
    ExpectNear(heavier->Velocity(), {0, 0.5f, 0}, 1e-6f, "heavier v");

    engine.Tick(kStep);
    // The displacements checked below are one step long, so any other step count would make them
    // meaningless; hence the fatal assert.
    ASSERT_EQ(engine.PhysicsStepCount(), 1);
    ExpectNear(plain->Velocity(), plainV, 1e-5f, "plain v after the step");
    ExpectNear(plain->AngularVelocity(), plainW, 1e-4f, "plain w after the step");
    ExpectNear(turned->AngularVelocity(), turnedW, 1e-4f, "turned w after the step");
    ExpectNear(plain->transform().Position(), plainV * kStep, 1e-5f, "plain written back");
    const glm::quat expectedTurn = glm::angleAxis(plainW.x * kStep, glm::vec3(1, 0, 0));
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or −1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::fabs(glm::dot(plain->transform().Rotation(), expectedTurn)), 1.0f, 1e-6f);
    ExpectNear(struck->transform().Position(), glm::vec3(40, 0, 0) + struckV * kStep, 1e-5f, "struck written back");
}

TEST_F(RigidbodyTest, ExplosionForceFallsOffWithDistanceAndPushesAwayFromTheLoweredCentreForOneStep) {
    world.SetGravity(glm::vec3(0));
    // The lift moves only the point the push is directed from; the falloff still uses the distance
    // to the real centre. For the body at (3, 0, 0): d = 3 leaves 70 of the 100 force, directed
    // along (3, 2, 0), so one step at mass 1 adds 70 · 0.02 = 1.4 of speed.
    const float force = 100, radius = 10, up = 2;
    const glm::vec3 centre(0, 0, 0), lowered(0, -up, 0);
    struct Case {
        const char* name;
        glm::vec3 position;
        float mass;
    };
    const Case cases[] = {
        {"near, side", {3, 0, 0}, 1},    {"mid, behind, heavy", {0, 0, -6}, 2},
        {"far, above", {0, 5, 5}, 1},    {"on the lowered centre", {0, -2, 0}, 1},
        {"out of reach", {0, 0, 11}, 1},
    };
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) bodies.push_back(Body(c.name, c.position, glm::vec3(1), c.mass));
    // All forces are added before the tick, while the bodies still stand at the positions the
    // expected values are computed from.
    for (Rigidbody* rb : bodies) rb->AddExplosionForce(force, centre, radius, up);
    engine.Tick(kStep);

    for (size_t i = 0; i < bodies.size(); ++i) {
        const Case& c = cases[i];
        const float d = glm::length(c.position - centre);
        glm::vec3 expected(0);
        if (d <= radius) {
            const glm::vec3 away = c.position - lowered;
            // A body exactly on the lowered centre has no direction away from it, and normalising
            // a zero vector would give NaN. The expected push is then straight up: d = 2, so 80 ·
            // 0.02 = 1.6.
            const glm::vec3 dir = glm::length(away) > 0 ? glm::normalize(away) : glm::vec3(0, 1, 0);
            expected = force * (1 - d / radius) * dir * kStep / c.mass;
        }
        ExpectNear(bodies[i]->Velocity(), expected, 1e-4f, c.name);
    }
    // A force for one step only: the next step adds nothing.
    const glm::vec3 before = bodies[0]->Velocity();
    engine.Tick(kStep);
    ExpectNear(bodies[0]->Velocity(), before, 1e-6f, "second step");
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformsAndSwitchingActsAtOnce) {
    GameObject* carrier = engine.CreateObject("carrier");
    Rigidbody* riding = Body("riding", {0, 0, 0}, glm::vec3(1), 1, true, carrier);
    for (int i = 0; i < 5; ++i) engine.Tick(kStep);
    ExpectNear(riding->transform().Position(), {0, 0, 0}, 0, "kinematic does not fall");
    carrier->transform().SetPosition({0, 0, 10});
    // Found at the carrier's new place before any step, then stays there.
    EXPECT_EQ(Overlap({0, 0, 10}, glm::vec3(0.1f)), (Names{"riding"}));
    engine.Tick(kStep);
    ExpectNear(riding->WorldCenterOfMass(), {0, 0, 10}, 1e-6f, "kinematic body follows its parent");
    // The body was just carried 10 units by its parent, yet reports no velocity: a move through
    // the transform is not turned into speed.
    ExpectNear(riding->Velocity(), {0, 0, 0}, 0, "kinematic velocity");

    Rigidbody* body = Body("body", {20, 0, 0});
    body->SetVelocity({3, 0, 0});
    body->SetAngularVelocity({0, 1, 0});
    // A step in motion first, so that the zeroes checked next come from the switch and not from a
    // velocity that never took effect.
    engine.Tick(kStep);
    ASSERT_GT(body->transform().Position().x, 20.0f);
    body->SetKinematic(true);
    ExpectNear(body->Velocity(), {0, 0, 0}, 0, "zeroed at once");
    ExpectNear(body->AngularVelocity(), {0, 0, 0}, 0, "spin zeroed at once");
    body->SetKinematic(false);  // and back, with no step between: the motion is gone for good
    ExpectNear(body->Velocity(), {0, 0, 0}, 0, "still zero when dynamic again");
    ExpectNear(body->AngularVelocity(), {0, 0, 0}, 0, "still no spin when dynamic again");
    body->SetKinematic(true);
    const glm::vec3 held = body->transform().Position();
    for (int i = 0; i < 3; ++i) engine.Tick(kStep);
    ExpectNear(body->transform().Position(), held, 0, "no write-back while kinematic");

    // Moved while kinematic, made dynamic and struck in the same breath: it starts from the new place.
    body->transform().SetPosition({20, 5, 0});
    body->SetKinematic(false);
    body->AddImpulse({0, 0, 2});
    ExpectNear(body->Velocity(), {0, 0, 2}, 1e-6f, "impulse taken at once");
    engine.Tick(kStep);
    const float g = 9.81f;
    // One step from rest at the new height: the fall is 9.81 · 0.02² ≈ 0.0039 and the impulse
    // carries it 0.04 along z. The unchanged x shows that the earlier speed of 3 did not return.
    ExpectNear(body->transform().Position(), {20, 5 - g * kStep * kStep, 2 * kStep}, 1e-5f, "dynamic again");

    // A kinematic teleport carries no speed: jumping 100 units into a crate nudges it, it does not fling it.
    world.SetGravity(glm::vec3(0));
    Rigidbody* crate = Body("crate", {0, 0, 40});
    Rigidbody* pusher = Body("pusher", {0, 0, -60}, glm::vec3(1), 1, true);
    engine.Tick(kStep);
    // The pusher's front face lands at z = 39.55, 0.05 inside the crate, whose near face is at
    // 39.5. Read as motion, the jump would be 99.05 / 0.02, nearly 5000 units a second; the limit
    // of 3 leaves room only for pushing the overlap apart.
    pusher->transform().SetPosition({0, 0, 39.05f});
    engine.Tick(kStep);
    EXPECT_LT(glm::length(crate->Velocity()), 3.0f);
}

TEST_F(RigidbodyTest, TransformWritesTeleportDynamicBodiesAndKeepTheirVelocity) {
    world.SetGravity(glm::vec3(0));
    GameObject* parent = engine.CreateObject("parent");
    Rigidbody* rb = Body("mover", {0, 0, 0}, glm::vec3(1), 1, false, parent);
    rb->SetVelocity({5, 0, 0});
    engine.Tick(kStep);
    // Written straight after the write-back, before anything read the transform again.
    rb->transform().SetPosition({100, 0, 0});
    EXPECT_EQ(Overlap({100, 0, 0}, glm::vec3(0.1f)), (Names{"mover"}));
    engine.Tick(kStep);
    // The write replaces the 0.1 travelled in the first step, and the next step adds 5 · 0.02 =
    // 0.1 to the new place.
    ExpectNear(rb->transform().Position(), {100.1f, 0, 0}, 1e-4f, "teleported, still moving");
    ExpectNear(rb->Velocity(), {5, 0, 0}, 1e-5f, "velocity kept");

    parent->transform().SetPosition({0, 50, 0});  // through the parent, too
    engine.Tick(kStep);
    ExpectNear(rb->transform().Position(), {100.2f, 50, 0}, 1e-4f, "moved with its parent");
    ExpectNear(rb->Velocity(), {5, 0, 0}, 1e-5f, "velocity kept");
}

// Each resumption records one height, so the length of the list tells how many steps have been
// waited out. The coroutine keeps only the pointers; the body and the list must outlive it.
Routine CRRecordAfterSteps(Rigidbody* rb, std::vector<float>* heights) {
    co_await WaitPhysicsStep{};
    heights->push_back(rb->transform().Position().y);
    co_await WaitPhysicsStep{};
    heights->push_back(rb->transform().Position().y);
}

TEST_F(RigidbodyTest, WaitPhysicsStepResumesAfterTheStepWithTheBodyWrittenBack) {
    Rigidbody* rb = Body("faller", {0, 10, 0});
    std::vector<float> heights;
    rb->StartRoutine(CRRecordAfterSteps(rb, &heights));
    engine.Tick(1.0f / 64);  // not yet a whole step
    EXPECT_TRUE(heights.empty());
    engine.Tick(1.0f / 64);
    ASSERT_EQ(heights.size(), 1u);
    // Semi-implicit Euler: v₁ = −g·Δt, y₁ = y₀ + v₁·Δt.
    const float g = 9.81f;
    EXPECT_NEAR(heights[0], 10 - g * kStep * kStep, 1e-5f);
    // Time left over carries on: two ticks make 0.03125 s, one step with 0.01125 left, and this
    // third brings it to 0.026875, enough for the second step. By then the body has fallen 1 + 2 =
    // 3 times g·Δt².
    engine.Tick(1.0f / 64);
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_NEAR(heights[1], 10 - 3 * g * kStep * kStep, 1e-5f);
}

TEST_F(RigidbodyTest, BodiesLandOnCollidersEvenWhenFastButPassThroughTriggers) {
    // All three floors have their top face at y = 0, so a body at rest has its centre at half its
    // height: 0.5 for the crate, 0.25 for the bullet.
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    Box("trigger floor", {20, -0.5f, 0}, {10, 1, 10})->isTrigger = true;
    Box("thin floor", {-20, -0.1f, 0}, {10, 0.2f, 10});
    Rigidbody* crate = Body("crate", {0, 2, 0});
    Rigidbody* ghost = Body("ghost", {20, 2, 0});
    Rigidbody* bullet = Body("bullet", {-20, 5, 0}, glm::vec3(0.5f));
    // Checked only at step ends, the bullet would go from about y = 2 to about −1 and never
    // overlap the floor, so landing requires testing the path between.
    bullet->SetVelocity({0, -150, 0});  // 3 units a step against a floor 0.2 thick
    for (int i = 0; i < 100; ++i) engine.Tick(kStep);
    EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.02f);
    // 100 steps of free fall take the ghost to about −17.8, well below the limit.
    EXPECT_LT(ghost->transform().Position().y, -10.0f);
    EXPECT_NEAR(bullet->transform().Position().y, 0.25f, 0.02f);
    // Bodies answer queries through their colliders; triggers are found too.
    EXPECT_EQ(Overlap({0, 0.5f, 0}, glm::vec3(0.1f)), (Names{"crate"}));
    EXPECT_EQ(Overlap({20, -0.5f, 0}, glm::vec3(0.1f)), (Names{"trigger floor"}));
}

TEST_F(RigidbodyTest, ASwitchedOffFloorIsGoneForBodiesAndQueriesAndComesBackWhereItIsPutNext) {
    // Pooled floors switch off and on all the time and keep their Bullet box in between.
    BoxCollider* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->Owner().SetActive(false);
    Rigidbody* crate = Body("crate", {0, 2, 0});
    // 60 steps of free fall cover about 7.2 units, to y ≈ −5.2. That also puts the crate outside
    // the query box below, which reaches down only to −1.5.
    for (int i = 0; i < 60; ++i) engine.Tick(kStep);
    EXPECT_LT(crate->transform().Position().y, -3.0f) << "falls through where the floor was";
    EXPECT_TRUE(Overlap({0, -0.5f, 0}, glm::vec3(1.0f)).empty());
    // Moved while inactive, so switching on must use the current transform and not the place where
    // the floor was last active.
    floor->transform().SetPosition({30, -0.5f, 0});
    floor->Owner().SetActive(true);
    EXPECT_EQ(Overlap({30, -0.5f, 0}, glm::vec3(0.1f)), (Names{"floor"}));
    EXPECT_EQ(RayName({30, 5, 0}, {0, -1, 0}), "floor");
    Rigidbody* second = Body("second", {30, 2, 0});
    for (int i = 0; i < 100; ++i) engine.Tick(kStep);
    EXPECT_NEAR(second->transform().Position().y, 0.5f, 0.02f) << "lands on the floor at its new place";
}

TEST_F(RigidbodyTest, ABodyTakesTheColliderOnItsObjectAsItsShapeAndLeavesItBehindWhenRemoved) {
    world.SetGravity(glm::vec3(0));
    GameObject* o = engine.CreateObject("o");
    // Here the body comes before the collider, the reverse of the Body helper; the shape must be
    // taken up when the collider arrives later.
    Rigidbody* rb = o->AddComponent<Rigidbody>();
    EXPECT_EQ(Overlap({0, 0, 0}, glm::vec3(0.5f)), Names{});  // a body alone is not a collider
    o->AddComponent<BoxCollider>([](BoxCollider& c) { c.SetCenter({0, 1, 0}); });
    ExpectNear(rb->WorldCenterOfMass(), {0, 1, 0}, 1e-6f, "centre of mass at the collider's centre");
    EXPECT_EQ(Overlap({0, 1, 0}, glm::vec3(0.1f)), (Names{"o"}));
    rb->AddAngularImpulse({0, 0, 1});
    // Neither mass nor size is set here, so this also pins the defaults of 1: the moment is 1/6
    // and the spin 6.
    ExpectNear(rb->AngularVelocity(), {0, 0, 1 / BoxInertia(1, glm::vec3(1)).z}, 1e-4f, "inertia of the collider box");

    // The spin is cleared because the object's origin lies 1 below the centre of mass and would
    // swing sideways with any turn, spoiling the position check.
    rb->SetAngularVelocity(glm::vec3(0));
    rb->SetVelocity({1, 0, 0});
    engine.Tick(kStep);
    ExpectNear(o->transform().Position(), {kStep, 0, 0}, 1e-5f, "object written back without the centre offset");

    engine.Destroy(rb);
    engine.Tick(kStep);
    ExpectNear(o->transform().Position(), {kStep, 0, 0}, 1e-5f, "no body, no motion");
    EXPECT_EQ(Overlap({kStep, 1, 0}, glm::vec3(0.1f)), (Names{"o"}));
}

TEST(RigidbodyDeterminism, SameInputsGiveBitIdenticalResults) {
    // Each run builds its own engine and scene, so nothing carries over from one to the other.
    auto run = [] {
        Engine engine;
        Rigidbody* last = nullptr;
        GameObject* ground = engine.CreateObject("ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>([](BoxCollider& c) { c.SetSize({20, 1, 20}); });
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 6; ++i) {
            GameObject* o = engine.CreateObject("brick");
            const float f = static_cast<float>(i);
            // Bricks start 0.01 apart in height and each a little further along x and z, so the
            // stack settles through many contacts, where any difference in their order could show.
            o->transform().SetPosition({0.1f * f, 0.5f + 1.01f * f, 0.05f * f});
            o->AddComponent<BoxCollider>();
            last = o->AddComponent<Rigidbody>();
            bodies.push_back(last);
        }
        for (int f = 0; f < 90; ++f) {
            if (f == 30)
                for (Rigidbody* rb : bodies) rb->AddExplosionForce(600, {0, 0, -1}, 10, 1);
            if (f == 40) last->AddAngularImpulse({0.3f, 0.1f, 0});
            // Frames of 1/60 s don't line up with the steps, so the carry-over of time between
            // frames is covered as well.
            engine.Tick(1.0f / 60);
        }
        std::vector<float> out;
        for (Rigidbody* rb : bodies) {
            const glm::vec3 p = rb->transform().Position();
            const glm::quat q = rb->transform().Rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return out;
    };
    const std::vector<float> a = run();
    // Exact comparison without a tolerance, over seven floats for each brick.
    EXPECT_EQ(a, run());
    // The first brick starts at x = 0 and z = 0, so this sum measures its sideways shift; without
    // it, two runs in which nothing happened would pass too.
    EXPECT_GT(std::fabs(a[0]) + std::fabs(a[2]), 0.1f);  // the explosion did move things
}

}  // namespace
}  // namespace platform
