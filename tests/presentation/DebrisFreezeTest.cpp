// Loose bricks fallen below every collider are frozen once out of view, and only then.
#include "presentation/DebrisFreeze.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "tests/presentation/PresentationTestSupport.h"

namespace {

using Drovane::DebrisFreeze;

// A camera at the origin looking along +z (60 degrees of view, so its bottom edge runs 30 degrees below
// the horizon) on a 540 × 960 screen, and a small fixed box far off to the side whose bottom (y = -0.5)
// is the floor of every box.
class DebrisFreezeTest : public ::testing::Test {
protected:
    DebrisFreezeTest() {
        scene.engine.SetScreenSize(540, 960);
        scene.engine.CreateObject("Camera")->AddComponent<platform::Camera>(
            [](platform::Camera& c) { c.mainCamera = true; });
        Fixed({500.0f, 0.0f, 0.0f});
    }
    void Fixed(const glm::vec3& at) {
        platform::GameObject* o = scene.engine.CreateObject("Box");
        o->transform().SetPosition(at);
        o->AddComponent<platform::BoxCollider>();
    }
    platform::Rigidbody* Brick(const glm::vec3& at, bool loose) {
        platform::GameObject* o = scene.engine.CreateObject("Brick");
        o->transform().SetPosition(at);
        o->AddComponent<platform::BoxCollider>();
        auto* body = o->AddComponent<platform::Rigidbody>([&](platform::Rigidbody& b) { b.SetKinematic(!loose); });
        o->AddComponent<DebrisFreeze>([&](DebrisFreeze& f) { f.body = body; });
        return body;
    }

    kxtest::PresentationScene scene;
};

TEST_F(DebrisFreezeTest, OnlyALooseBrickBelowEveryBoxAndOutOfViewIsFrozenAndThenStaysPut) {
    struct Case {
        std::string name;
        glm::vec3 at;
        bool loose;
        bool boxBelow;  // a fixed box far under it (but not under it) puts it back within reach
        bool frozen;
    };
    const Case cases[] = {
        {"falling in view far ahead", {0.0f, -10.0f, 40.0f}, true, false, false},
        {"falling under the bottom edge", {0.0f, -30.0f, 10.0f}, true, false, true},
        {"falling behind the camera", {0.0f, -10.0f, -10.0f}, true, false, true},
        {"centre just under the edge, top still in view", {0.0f, -12.5f, 20.0f}, true, false, false},
        {"under the edge but a box lies deeper still", {0.0f, -30.0f, 10.0f}, true, true, false},
        {"standing in its wall under the edge", {0.0f, -30.0f, 10.0f}, false, false, false},
        {"under the edge but not below the floor", {0.0f, -1.0f, 0.5f}, true, false, false},
    };
    for (const Case& c : cases) {
        platform::Rigidbody* brick = Brick(c.at, c.loose);
        if (c.boxBelow) Fixed({-500.0f, -400.0f, 0.0f});
        scene.Tick(2);
        EXPECT_EQ(brick->IsFrozen(), c.frozen) << c.name;
        const DebrisFreeze* watch = brick->Owner().GetComponent<DebrisFreeze>();
        ASSERT_NE(watch, nullptr);
        EXPECT_EQ(watch->Enabled(), !c.frozen) << c.name << ": a frozen brick is watched no more";
        const glm::vec3 was = brick->transform().Position();
        scene.Tick(30);
        if (c.frozen) {
            EXPECT_EQ(brick->transform().Position(), was) << c.name << ": left where it fell";
        } else if (c.loose) {
            EXPECT_LT(brick->transform().Position().y, was.y) << c.name << ": falls on";
        }
        brick->Owner().SetActive(false);
    }
}

}  // namespace
