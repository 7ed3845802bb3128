// The camera's matrices, its screen ↔ world mappings and which camera counts as the main one.
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// Checks a camera from outside, through one headless engine per test that every camera made in it
// shares. Points go from pixel and depth to the world and back, and the expected angles are worked
// out by hand from the field of view and the screen's shape. A parameterised suite puts one change
// on a camera that has already mapped a point and on one that has not, then compares the two
// exactly. The last tests switch cameras on and off to see which is the main one, and clone one to
// see its depth texture flag carried over.
class CameraTest : public ::testing::Test {
protected:
    Engine engine;  // 540 × 960 headless screen
    Camera* MakeCamera(const char* name, bool main = false) {
        return engine.CreateObject(name)->AddComponent<Camera>([&](Camera& c) { c.mainCamera = main; });
    }
};

TEST_F(CameraTest, ScreenPointsMapToTheirPixelRayAtTheViewDepthAndBack) {
    Camera* cam = MakeCamera("cam");
    cam->fieldOfView = 50.0f;
    cam->transform().SetPosition({3, 6, -8});
    cam->transform().SetEulerAngles({25, -30, 0});  // looking down and to the left
    const glm::vec3 eye = cam->transform().Position();
    const glm::vec3 forward = cam->transform().Forward();
    const float halfV = glm::radians(25.0f);
    // The field of view is the vertical one, so the sideways half angle comes from scaling its
    // tangent, not the angle: tan 25° ≈ 0.466, times 540/960 gives 0.262, which is about 14.7°.
    const float halfH = std::atan(std::tan(halfV) * 540.0f / 960.0f);

    struct Case {
        const char* name;
        glm::vec2 pixel;
        // In radians, and without a sign: the top and bottom edges expect the same value, so which
        // side is up is checked apart, after the loop.
        float angleFromForward;  // expected angle between the ray and the forward
    };
    const Case cases[] = {
        {"centre", {270, 480}, 0.0f},
        {"top edge", {270, 960}, halfV},
        {"bottom edge", {270, 0}, halfV},
        {"left edge", {0, 480}, halfH},
        {"right edge", {540, 480}, halfH},
        {"corner", {540, 960}, std::atan(std::hypot(std::tan(halfV), std::tan(halfH)))},
    };
    for (const Case& c : cases) {
        for (float depth : {0.5f, 10.0f, 250.0f}) {
            // Depth is measured along the forward, not along the ray. At a corner the ray leans
            // about 28° away, so the point is farther from the eye than its depth says.
            const glm::vec3 w = cam->ScreenToWorldPoint({c.pixel, depth});
            EXPECT_NEAR(glm::dot(w - eye, forward), depth, 1e-3f * depth) << c.name << " depth is along the forward";
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN and the centre row would fail; the clamp prevents that.
            const float angle = std::acos(glm::clamp(glm::dot(glm::normalize(w - eye), forward), -1.0f, 1.0f));
            EXPECT_NEAR(angle, c.angleFromForward, 1e-3f) << c.name;
            const glm::vec3 back = cam->WorldToScreenPoint(w);
            EXPECT_NEAR(back.x, c.pixel.x, 0.05f) << c.name << " at depth " << depth;
            EXPECT_NEAR(back.y, c.pixel.y, 0.05f) << c.name << " at depth " << depth;
            // The tolerance grows with the depth, from 0.0005 at 0.5 to 0.25 at 250, as float
            // error does.
            EXPECT_NEAR(back.z, depth, 1e-3f * depth) << c.name;
        }
    }
    // Up on the screen is up in the camera's frame, right is right.
    const glm::vec3 top = cam->ScreenToWorldPoint({270, 900, 10});
    const glm::vec3 right = cam->ScreenToWorldPoint({500, 480, 10});
    EXPECT_GT(glm::dot(top - eye, cam->transform().Up()), 0.0f);
    EXPECT_GT(glm::dot(right - eye, cam->transform().Right()), 0.0f);
    EXPECT_LT(cam->WorldToScreenPoint(eye - forward).z, 0.0f) << "behind the camera reads as negative depth";
}

TEST_F(CameraTest, ProjectionIsLeftHandedWithDepthFromZeroToOne) {
    Camera* cam = MakeCamera("cam");
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 200.0f;
    cam->transform().SetPosition({0, 0, -5});
    cam->transform().SetLocalScale({4, 0.5f, 2});  // a scaled camera object must not distort the view
    const glm::mat4 vp = cam->ProjectionMatrix() * cam->ViewMatrix();
    // The camera stands at z = -5, so the near plane at 0.5 lies at z = -4.5 and the far plane at
    // 200 lies at z = 195. After the divide by w these must read 0 and 1.
    const glm::vec4 nearPoint = vp * glm::vec4(0, 0, -4.5f, 1);
    const glm::vec4 farPoint = vp * glm::vec4(0, 0, 195.0f, 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, 0.0f, 1e-5f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-4f);
    EXPECT_GT(nearPoint.w, 0.0f) << "+z is in front";
    EXPECT_NEAR(cam->Aspect(), 0.5625f, 1e-6f);
    // The middle of the screen at depth 10 is ten units ahead of z = -5, thus z = 5. The object's
    // z scale of 2 must not stretch that distance.
    const glm::vec3 p = cam->ScreenToWorldPoint({270, 480, 10});
    EXPECT_NEAR(glm::distance(p, glm::vec3(0, 0, 5)), 0.0f, 1e-4f);

    engine.SetScreenSize(1000, 500);
    EXPECT_NEAR(cam->Aspect(), 2.0f, 1e-6f) << "the aspect follows the window";
    EXPECT_NEAR(cam->WorldToScreenPoint(cam->ScreenToWorldPoint({999, 1, 3})).x, 999.0f, 0.05f);
}

// The camera keeps its matrices between calls; each change of what they are made from must show at once,
// exactly as a camera that never mapped a point before would give it.
struct CameraChange {
    const char* name;
    // A plain function pointer, so rows can only use lambdas without captures. Each one runs twice
    // in a test, once per camera on the same engine, and must leave both cameras in the same
    // state.
    void (*apply)(Camera&, Engine&);
};

class CameraMatricesFollow : public CameraTest, public ::testing::WithParamInterface<CameraChange> {};

TEST_P(CameraMatricesFollow, EveryChangeOfPoseSettingsOrScreen) {
    Camera* cached = MakeCamera("cached");
    const glm::vec3 point{1.5f, 2.0f, 12.0f};
    auto setUp = [](Camera& c) {
        c.transform().SetPosition({0.5f, 4.0f, -6.0f});
        c.transform().SetEulerAngles({20, 10, 0});
    };
    setUp(*cached);
    // Mapping a point before the change is what gives the camera matrices to keep; without this
    // call a stale one could not show up below.
    const glm::vec3 before = cached->WorldToScreenPoint(point);
    const glm::mat4 projectionBefore = cached->ProjectionMatrix();
    GetParam().apply(*cached, engine);
    // Made only after the change, and asked for nothing until its own pose and change are in
    // place, so it has no earlier matrices to fall back on.
    Camera* fresh = MakeCamera("fresh");
    setUp(*fresh);
    GetParam().apply(*fresh, engine);
    const glm::vec3 after = cached->WorldToScreenPoint(point);
    // Guards against a row that changes nothing, which would pass the comparisons below for free.
    // The projection is looked at too because a near or far plane need not move the mapped point,
    // whose z is the view depth.
    EXPECT_TRUE(after != before || cached->ProjectionMatrix() != projectionBefore) << "the change shows";
    // Compared without tolerance: both cameras go through the same steps on the same numbers, so
    // any difference means the first one kept something old.
    EXPECT_EQ(after, fresh->WorldToScreenPoint(point));
    EXPECT_EQ(cached->ViewMatrix(), fresh->ViewMatrix());
    EXPECT_EQ(cached->ProjectionMatrix(), fresh->ProjectionMatrix());
}

INSTANTIATE_TEST_SUITE_P(
    Camera, CameraMatricesFollow,
    ::testing::Values(
        CameraChange{"Moved", [](Camera& c, Engine&) { c.transform().SetPosition({0.5f, 3.0f, -6.0f}); }},
        CameraChange{"Turned", [](Camera& c, Engine&) { c.transform().SetEulerAngles({20, 14, 0}); }},
        CameraChange{"ParentMoved",
                     [](Camera& c, Engine& e) {
                         // Each camera gets a rig of its own on its first call, so the second run
                         // does not move the first camera again.
                         if (!c.transform().Parent()) c.transform().SetParent(&e.CreateObject("rig")->transform(), true);
                         c.transform().Parent()->SetPosition({1.0f, 0.0f, 0.0f});
                     }},
        CameraChange{"FieldOfView", [](Camera& c, Engine&) { c.fieldOfView = 40.0f; }},
        CameraChange{"NearPlane", [](Camera& c, Engine&) { c.nearClipPlane = 1.0f; }},
        CameraChange{"FarPlane", [](Camera& c, Engine&) { c.farClipPlane = 20.0f; }},
        CameraChange{"Screen", [](Camera&, Engine& e) { e.SetScreenSize(960, 540); }}),
    [](const ::testing::TestParamInfo<CameraChange>& change) { return std::string(change.param.name); });

TEST_F(CameraTest, MainPrefersTheFirstActiveTaggedCameraThenTheFirstActiveOne) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera("first");
    Camera* second = MakeCamera("second");
    EXPECT_EQ(Camera::Main(), first);
    Camera* taggedA = MakeCamera("taggedA", true);
    Camera* taggedB = MakeCamera("taggedB", true);
    EXPECT_EQ(Camera::Main(), taggedA);
    // The two tagged cameras leave in different ways, one by its object being switched off and one
    // by its component being disabled; either must pass the role on.
    taggedA->Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), taggedB);
    taggedB->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), first) << "re-enabling keeps creation order, not enable order";
    taggedA->Owner().SetActive(true);
    EXPECT_EQ(Camera::Main(), taggedA);
}

TEST_F(CameraTest, DepthTextureFlagIsKeptAndCloned) {
    Camera* cam = MakeCamera("cam");
    EXPECT_FALSE(cam->DepthTextureEnabled());
    cam->SetDepthTextureEnabled(true);
    EXPECT_TRUE(engine.Instantiate(cam->Owner())->GetComponent<Camera>()->DepthTextureEnabled());
}

}  // namespace
}  // namespace platform
