// The slow turn about the world vertical axis.
#include "presentation/CameraRotator.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Engine.h"

namespace {

TEST(CameraRotatorTest, TurnsTenDegreesASecondAboutWorldUpWithYawDecreasing) {
    platform::Engine engine;
    struct Case {
        const char* name;
        glm::vec3 startEuler;
    };
    // The tilted case tells a turn about world up from one about the object's own up.
    const Case cases[] = {{"level", {0, 0, 0}}, {"tilted down and yawed", {30, 40, 0}}, {"rolled", {0, 90, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GameObject* o = engine.CreateObject(c.name);
        o->transform().SetEulerAngles(c.startEuler);
        const glm::quat start = o->transform().Rotation();
        o->AddComponent<Drovane::CameraRotator>();
        for (int i = 0; i < 60; ++i) engine.Tick(1.0f / 60.0f);
        const glm::quat expected = glm::angleAxis(glm::radians(-10.0f), glm::vec3(0, 1, 0)) * start;
        const glm::quat actual = o->transform().Rotation();
        EXPECT_NEAR(std::fabs(glm::dot(actual, expected)), 1.0f, 1e-6f);
        // The forward's heading has lost 10 degrees; its pitch is untouched.
        const glm::vec3 f0 = start * glm::vec3(0, 0, 1), f1 = actual * glm::vec3(0, 0, 1);
        EXPECT_NEAR(f1.y, f0.y, 1e-5f);
        if (std::hypot(f0.x, f0.z) > 0.1f) {
            const float yaw0 = glm::degrees(std::atan2(f0.x, f0.z)), yaw1 = glm::degrees(std::atan2(f1.x, f1.z));
            EXPECT_NEAR(std::remainder(yaw1 - yaw0, 360.0f), -10.0f, 1e-3f);
        }
        engine.Destroy(o);
    }
}

}  // namespace
