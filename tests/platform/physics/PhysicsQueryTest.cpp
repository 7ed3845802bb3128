// Box and ray queries: layer masks, creation order, exact boxes, and seeing the scene as it is right now.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

namespace platform {
namespace {

using kxtest::PhysicsFixture;
using Names = std::vector<std::string>;

glm::quat AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

TEST_F(PhysicsFixture, OverlapFiltersByLayerAndListsInCreationOrderEvenAfterSlotReuse) {
    BoxCollider* a = Box("a", {0, 0, 0}, glm::vec3(1), 1);
    Box("b", {0.2f, 0, 0}, glm::vec3(1), 2);
    a->SetEnabled(false);
    Box("c", {0.4f, 0, 0}, glm::vec3(1), 1);  // reuses a's slot in the world
    a->SetEnabled(true);
    Box("far", {10, 0, 0}, glm::vec3(1), 1);

    EXPECT_EQ(Overlap({0, 0, 0}, glm::vec3(1)), (Names{"a", "b", "c"}));
    EXPECT_EQ(Overlap({0, 0, 0}, glm::vec3(1), LayerMask::Of(1)), (Names{"a", "c"}));
    EXPECT_EQ(Overlap({0, 0, 0}, glm::vec3(1), LayerMask::Of(2)), (Names{"b"}));
    EXPECT_EQ(Overlap({0, 0, 0}, glm::vec3(1), LayerMask::Of(1) | LayerMask::Of(2)), (Names{"a", "b", "c"}));
    EXPECT_EQ(Overlap({0, 0, 0}, glm::vec3(1), LayerMask::Nothing()), Names{});
    // Touching counts: the far box's face is exactly at x = 9.5.
    EXPECT_EQ(Overlap({9, 0, 0}, glm::vec3(0.5f)), (Names{"far"}));
    EXPECT_EQ(Overlap({8.99f, 0, 0}, glm::vec3(0.5f)), Names{});

    // The layer is read at the moment of the query.
    a->layer = 2;
    EXPECT_EQ(Overlap({0, 0, 0}, glm::vec3(1), LayerMask::Of(2)), (Names{"a", "b"}));
    // The static shorthand goes to the same world.
    std::vector<BoxCollider*> out;
    EXPECT_EQ(Physics::OverlapBox({10, 0, 0}, glm::vec3(0.1f), glm::quat(1, 0, 0, 0), LayerMask::Of(1), out), 1u);
}

TEST_F(PhysicsFixture, RayFindsTheNearestColliderOnTheMaskWithPointNormalAndDistance) {
    Box("near", {0, 0, 5}, glm::vec3(1), 3);
    Box("far", {0, 0, 10}, glm::vec3(1), 4);
    Box("behind", {0, 0, -5}, glm::vec3(1), 3);

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 2}, 100, LayerMask::Everything(), hit));  // direction is normalised
    EXPECT_EQ(hit.collider->Owner().Name(), "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit.point, glm::vec3(0, 0, 4.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 0, -1)), 0.0f, 1e-5f);

    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Of(4)), "far");
    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}, 4.4f), "");
    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, -1}), "behind");
    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 0}), "");
    // A ray that starts inside a box passes out of it and meets the next one.
    EXPECT_EQ(RayName({0, 0, 5}, {0, 0, 1}), "far");
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, INFINITY, LayerMask::Everything(), hit));
}

TEST_F(PhysicsFixture, EqualRayDistancesGoToTheEarlierCreatedCollider) {
    BoxCollider* first = Box("first", {0, 0, 5});
    Box("second", {0, 0, 5});
    first->SetEnabled(false);
    Box("third", {0, 0, 5});  // takes first's old slot, so slot order no longer matches creation order
    first->SetEnabled(true);
    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "first");
    first->SetEnabled(false);
    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "second");
    // A nearer box still wins over an earlier one.
    Box("nearer", {0, 0, 4.9f});
    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "nearer");
}

TEST_F(PhysicsFixture, QueriesSeeMovesAndSwitchesMadeSinceTheLastQuery) {
    GameObject* parent = engine.CreateObject("parent");
    BoxCollider* box = Box("box", {0, 0, 0}, glm::vec3(1), 0, parent);
    EXPECT_EQ(Overlap({0, 0, 0}, glm::vec3(0.1f)), (Names{"box"}));

    box->transform().SetPosition({5, 0, 0});
    EXPECT_EQ(Overlap({0, 0, 0}, glm::vec3(0.1f)), Names{});
    EXPECT_EQ(Overlap({5, 0, 0}, glm::vec3(0.1f)), (Names{"box"}));

    parent->transform().SetPosition({0, 0, 20});  // children follow their parents
    EXPECT_EQ(Overlap({5, 0, 20}, glm::vec3(0.1f)), (Names{"box"}));
    parent->transform().RotateAround({0, 0, 20}, {0, 1, 0}, 90);  // +x turns to -z
    EXPECT_EQ(Overlap({0, 0, 15}, glm::vec3(0.1f)), (Names{"box"}));
    parent->transform().SetLocalScale(glm::vec3(2));
    EXPECT_EQ(Overlap({0, 0, 10.1f}, glm::vec3(0.1f)), (Names{"box"}));  // centre at z = 10, half size 1

    box->SetSize({1, 1, 3});  // local z runs along world x after the turn; scaled, half size 3
    EXPECT_EQ(Overlap({2.9f, 0, 10}, glm::vec3(0.05f)), (Names{"box"}));
    box->SetCenter({0, 5, 0});
    EXPECT_EQ(Overlap({0, 10, 10}, glm::vec3(0.1f)), (Names{"box"}));

    parent->SetActive(false);
    EXPECT_EQ(Overlap({0, 10, 10}, glm::vec3(0.1f)), Names{});
    parent->SetActive(true);
    box->SetEnabled(false);
    EXPECT_EQ(Overlap({0, 10, 10}, glm::vec3(0.1f)), Names{});
    box->SetEnabled(true);
    EXPECT_EQ(Overlap({0, 10, 10}, glm::vec3(0.1f)), (Names{"box"}));

    // Inside a frame: moved, then switched off, by earlier code of the same frame.
    Names seen;
    auto* script = engine.CreateObject("script")->AddComponent<kxtest::FrameScript>();
    script->update = [&] {
        parent->transform().SetPosition({0, 0, 100});
        seen = Overlap({0, 10, 90}, glm::vec3(0.1f));
        box->Owner().SetActive(false);
        if (!Overlap({0, 10, 90}, glm::vec3(0.1f)).empty()) seen.push_back("still there");
    };
    engine.Tick(1.0f / 64);
    EXPECT_EQ(seen, (Names{"box"}));
}

TEST_F(PhysicsFixture, TurnedCollidersAreTestedAsOrientedBoxes) {
    BoxCollider* turned = Box("turned", {0, 0, 0});
    turned->transform().SetRotation(AboutY(45));
    // Near the corner of its bounding box, but off the diamond itself.
    EXPECT_EQ(Overlap({0.6f, 0, 0.6f}, glm::vec3(0.1f)), Names{});
    EXPECT_EQ(Overlap({0.3f, 0, 0.3f}, glm::vec3(0.1f)), (Names{"turned"}));
    // A turned query box against an upright collider.
    Box("upright", {10, 0, 0});
    EXPECT_EQ(Overlap({11.1f, 0, 1.1f}, glm::vec3(0.5f), LayerMask::Everything(), AboutY(45)), Names{});
    EXPECT_EQ(Overlap({10.9f, 0, 0}, glm::vec3(0.5f), LayerMask::Everything(), AboutY(45)), (Names{"upright"}));
    // Rays too: turned about z the box is a diamond across the ray; this ray crosses its bounds only.
    turned->transform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    EXPECT_EQ(RayName({0.6f, 0.6f, -5}, {0, 0, 1}), "");
    EXPECT_EQ(RayName({0.3f, 0.3f, -5}, {0, 0, 1}), "turned");
}

TEST_F(PhysicsFixture, DisabledInactiveDestroyedAndTemplateCollidersAreNeverFound) {
    Box("kept", {0, 0, 0});
    Box("off", {0, 0, 0})->SetEnabled(false);
    GameObject* hidden = engine.CreateObject("hidden");
    hidden->SetActive(false);
    Box("under hidden", {0, 0, 0}, glm::vec3(1), 0, hidden);
    Box("destroyed", {0, 0, 0});
    engine.Destroy(engine.Find("destroyed"));
    BoxCollider* lost = Box("lost component", {0, 0, 0});
    engine.Destroy(lost);

    GameObject* tmpl = engine.CreateTemplate("template");
    tmpl->AddComponent<BoxCollider>();
    EXPECT_EQ(Overlap({0, 0, 0}, glm::vec3(0.5f)), (Names{"kept"}));
    EXPECT_EQ(RayName({0, 0, -5}, {0, 0, 1}), "kept");
    EXPECT_EQ(world.ColliderCount(), 1u);

    // A clone registers at its own place; creation order puts it after everything made before it.
    Box("older", {0, 0, 3});
    engine.Instantiate(*tmpl, {0, 0, 3}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(Overlap({0, 0, 3}, glm::vec3(0.1f)), (Names{"older", "template"}));
    hidden->SetActive(true);
    EXPECT_EQ(Overlap({0, 0, 0}, glm::vec3(0.1f)), (Names{"kept", "under hidden"}));
    engine.Tick(1.0f / 64);  // memory reclaim of the destroyed ones changes nothing
    EXPECT_EQ(world.ColliderCount(), 4u);
}

// Boxes laid one after another along a line, each flushed on its own by a query (as a course laid out
// piece by piece reaches the broadphase). Returns the deepest leaf afterwards.
int LayLineOneByOne(Engine& engine, PhysicsWorld& world, int count) {
    RaycastHit hit;
    for (int i = 0; i < count; ++i) {
        GameObject* o = engine.CreateObject("b" + std::to_string(i));
        o->transform().SetPosition({0, 0, 2.0f * static_cast<float>(i)});
        o->AddComponent<BoxCollider>();
        world.Raycast({0, 5, 2.0f * static_cast<float>(i)}, {0, -1, 0}, 10, LayerMask::Everything(), hit);
    }
    return world.BroadphaseDepth();
}

TEST_F(PhysicsFixture, BroadphaseStaysShallowWhenBoxesArriveOneByOneAlongALine) {
    constexpr int kBoxes = 1500;
    const int balanced = LayLineOneByOne(engine, world, kBoxes);
    EXPECT_LE(balanced, 22);  // about twice log2(1500); a chain would be ~1500

    // Every box is still found where it is after the rebuilds.
    for (int i : {0, 1, 1234, kBoxes - 1}) {
        const float z = 2.0f * static_cast<float>(i);
        EXPECT_EQ(Overlap({0, 0, z}, glm::vec3(0.1f)), (Names{"b" + std::to_string(i)}));
        EXPECT_EQ(RayName({0, 5, z + 0.4f}, {0, -1, 0}), "b" + std::to_string(i));
    }
    EXPECT_EQ(RayName({0, 0, -10}, {0, 0, 1}), "b0");
    EXPECT_EQ(RayName({0, 0, 2.0f * static_cast<float>(kBoxes) + 10}, {0, 0, -1}), "b" + std::to_string(kBoxes - 1));

    // The same arrivals in a world left to Bullet alone make the chain the balancing exists to prevent.
    Engine other;
    PhysicsWorld& plain = other.GetSubsystem<PhysicsWorld>();
    plain.SetBroadphaseBalancing(false);
    EXPECT_GT(LayLineOneByOne(other, plain, kBoxes), kBoxes / 2);
}

TEST_F(PhysicsFixture, BulkRegistrationOfALineStaysShallowToo) {
    for (int i = 0; i < 4000; ++i) Box("b" + std::to_string(i), {0, 0, 2.0f * static_cast<float>(i)});
    EXPECT_LE(world.BroadphaseDepth(), 26);  // about twice log2(4000)
    engine.Tick(0.02f);                      // a step moves settled boxes into Bullet's other tree
    engine.Tick(0.02f);
    EXPECT_LE(world.BroadphaseDepth(), 26);  // about twice log2(4000)
    EXPECT_EQ(Overlap({0, 0, 2.0f * 2500}, glm::vec3(0.1f)), (Names{"b2500"}));
}

}  // namespace
}  // namespace platform
