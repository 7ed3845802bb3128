// Transform conventions: Euler order, rotation sense, hierarchy and degenerate scales.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Engine.h"

using namespace platform;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Transforms, PositiveAnglesTurnTheWayTheGameExpects) {
    struct Case {
        glm::vec3 euler, input, output;
    };
    const Case cases[] = {
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // +x takes +y towards +z
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},  // +y takes forward towards right
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},  // +z takes right towards up
        // z first, then x, then y: (0,0,1) under x=90 → (0,-1,0); then y=90 leaves it.
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        // right under z=90 → up; x=90 → forward; y=90 → right.
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) ExpectNear(EulerToQuat(c.euler) * c.input, c.output);
}

TEST(Transforms, EulerAnglesRoundTrip) {
    for (const glm::vec3 e :
         {glm::vec3(10, 20, 30), glm::vec3(350, 45, 5), glm::vec3(0, 270, 0), glm::vec3(80, 190, 300)}) {
        const glm::vec3 back = QuatToEuler(EulerToQuat(e));
        ExpectNear(EulerToQuat(back) * glm::vec3(1, 2, 3), EulerToQuat(e) * glm::vec3(1, 2, 3));
        ExpectNear(back, e, 1e-2f);
    }
}

TEST(Transforms, ForwardRightAndSetForward) {
    Engine engine;
    Transform& t = engine.CreateObject("o")->transform();
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    t.SetForward({0, 0, -2});
    ExpectNear(t.Forward(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
    const glm::quat before = t.Rotation();
    t.SetForward({0, 0, 0});  // a zero vector changes nothing
    EXPECT_EQ(t.Rotation(), before);
}

TEST(Transforms, IncrementsAreAppliedAsRotations) {
    Engine engine;
    Transform& t = engine.CreateObject("o")->transform();
    // 360 steps of 1° about y then about x: a decompose/recompose would drift or flip.
    for (int i = 0; i < 360; ++i) t.Rotate({1, 1, 0}, Space::Self);
    const glm::quat expected = [] {
        glm::quat q(1, 0, 0, 0);
        for (int i = 0; i < 360; ++i) q = q * EulerToQuat({1, 1, 0});
        return q;
    }();
    ExpectNear(t.Rotation() * glm::vec3(0, 0, 1), expected * glm::vec3(0, 0, 1));
}

TEST(Transforms, ChildrenFollowAndAttachKeepsWorldOrLocal) {
    Engine engine;
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetPosition({10, 0, 5});
    child->transform().SetParent(&parent->transform(), true);
    ExpectNear(child->transform().Position(), {10, 0, 5});
    ExpectNear(child->transform().LocalPosition(), {-2.5f, 0, 0});
    parent->transform().SetPosition({0, 1, 0});
    ExpectNear(child->transform().Position(), {0, 1, 5});

    GameObject* other = engine.CreateObject("other");
    other->transform().SetLocalPosition({1, 0, 0});
    other->transform().SetParent(&parent->transform(), false);
    ExpectNear(other->transform().LocalPosition(), {1, 0, 0});
    ExpectNear(other->transform().Position(), {0, 1, -2});
    EXPECT_EQ(other->transform().Root(), &parent->transform());
}

// A root's matrix is made only when asked for; every way of reading it after a move must see the move,
// exactly as a transform placed there from the start.
TEST(Transforms, ARootsMatrixFollowsMovesWhetherAskedForOrNot) {
    Engine engine;
    Transform& root = engine.CreateObject("root")->transform();
    Transform& child = engine.CreateObject("child", &root.Owner())->transform();
    child.SetLocalPosition({1, 0, 0});
    Transform& placed = engine.CreateObject("placed")->transform();
    const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    placed.SetPositionAndRotation({4, 5, 6}, turn);
    placed.SetLocalScale({2, 2, 2});

    root.SetLocalScale({2, 2, 2});
    (void)root.LocalToWorld();  // made once at the start
    root.SetPositionAndRotation({1, 1, 1}, glm::quat(1, 0, 0, 0));
    (void)root.Position();  // cleaned without its matrix
    root.SetPositionAndRotation({4, 5, 6}, turn);
    EXPECT_EQ(root.Position(), placed.Position());
    ExpectNear(child.Position(), glm::vec3(4, 5, 6) + turn * glm::vec3(2, 0, 0));
    EXPECT_EQ(root.LocalToWorld(), placed.LocalToWorld());
    EXPECT_EQ(child.LocalToWorld(), placed.LocalToWorld() * glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 0)));
}

TEST(Transforms, ZeroScalesNeverGiveNaN) {
    Engine engine;
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", parent);
    parent->transform().SetLocalScale({0, 0, 0});
    child->transform().SetPosition({3, 4, 5});
    child->transform().SetParent(nullptr, true);
    const glm::vec3 p = child->transform().Position();
    const glm::vec3 s = child->transform().LossyScale();
    for (float v : {p.x, p.y, p.z, s.x, s.y, s.z}) EXPECT_FALSE(std::isnan(v));
    const glm::vec3 local = parent->transform().InverseTransformPoint({1, 1, 1});
    for (float v : {local.x, local.y, local.z}) EXPECT_FALSE(std::isnan(v));
}

TEST(Transforms, RotateAroundAPoint) {
    Engine engine;
    Transform& t = engine.CreateObject("o")->transform();
    t.SetPosition({0, 0, 1});
    t.RotateAround({0, 0, 0}, {1, 0, 0}, -90);  // +x axis, negative: +z goes to +y
    ExpectNear(t.Position(), {0, 1, 0});
    ExpectNear(t.Forward(), {0, 1, 0});
}

TEST(Transforms, ActiveInHierarchyFollowsParents) {
    Engine engine;
    GameObject* a = engine.CreateObject("a");
    GameObject* b = engine.CreateObject("b", a);
    GameObject* c = engine.CreateObject("c", b);
    a->SetActive(false);
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_FALSE(c->ActiveInHierarchy());
    b->transform().SetParent(nullptr);
    EXPECT_TRUE(c->ActiveInHierarchy());
}

}  // namespace
