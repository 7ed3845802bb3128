// The follow's smoothing step against hand-computed values, and its settling toward a fixed target.
#include <gtest/gtest.h>

#include <cmath>

#include "presentation/CameraController.h"

namespace {

using Drovane::CameraController;

// Compares the components one at a time with an absolute tolerance. EXPECT rather than ASSERT lets
// one bad vector report x, y and z together, and the message names the index that differs.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tol, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tol) << what << " component " << i;
}

TEST(SmoothDampTest, OneStepMatchesHandComputedValues) {
    // Computed by hand (double precision) from omega = 2 / smoothTime, x = omega·dt,
    // decay = 1 / (1 + x + 0.48x² + 0.235x³).
    struct Case {
        // Reaches SCOPED_TRACE below, so a failure inside the shared loop says which row it came
        // from.
        const char* name;
        glm::vec3 current, target, velocity;
        float smoothTime, maxSpeed, dt;
        glm::vec3 expectedPos, expectedVel;
    };
    // An infinite maxSpeed switches the speed cap off; the one row with a finite cap shows the
    // clamp. There 20 · 0.25 allows an offset of 5, so the offset (30, 40), length 50, shrinks to
    // (3, 4) and keeps its direction.
    const float inf = INFINITY;
    // First row traced: omega = 8 and x = 8/60 = 0.1333, so decay = 0.87533. The offset is -10 and
    // (0 + 8 · -10)/60 = -1.3333, which gives position 10 - 11.3333 · 0.87533 = 0.0796 and
    // velocity 8 · 1.3333 · 0.87533 = 9.337.
    const Case cases[] = {
        {"from rest", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, 0.25f, inf, 1.0f / 60, {0.07957092f, 0, 0}, {9.336874f, 0, 0}},
        {"carried velocity, fixed height",
         {0, 6, -8},
         {2, 6, -3},
         {1, 0, 4},
         0.25f,
         inf,
         1.0f / 60,
         {0.03050305f, 6, -7.901859f},
         {2.625996f, 0, 7.702921f}},
        {"long frame, slow smoothing",
         {0, 0, 0},
         {0, 0, 10},
         {0, 0, 0},
         0.5f,
         inf,
         0.1f,
         {0, 0, 0.6156156f},
         {0, 0, 10.72501f}},
        {"moving away keeps its momentum",
         {0, 0, 0},
         {0, 0, 10},
         {0, 0, -20},
         0.25f,
         inf,
         1.0f / 60,
         {0, 0, -0.2122064f},
         {0, 0, -5.835547f}},
        {"speed cap clamps the vector's length",
         {0, 0, 0},
         {30, 40, 0},
         {0, 0, 0},
         0.25f,
         20.0f,
         1.0f / 60,
         {0.02387128f, 0.03182837f, 0},
         {2.801062f, 3.73475f, 0}},
        {"would overshoot: lands and stops",
         {9.99f, 0, 0},
         {10, 0, 0},
         {50, 0, 0},
         0.25f,
         inf,
         1.0f / 60,
         {10, 0, 0},
         {0, 0, 0}},
        {"already there", {5, 5, 5}, {5, 5, 5}, {0, 0, 0}, 0.25f, inf, 1.0f / 60, {5, 5, 5}, {0, 0, 0}},
        {"no time passed: nothing moves", {0, 0, 0}, {10, 0, 0}, {3, 0, 0}, 0.25f, inf, 0.0f, {0, 0, 0}, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SmoothDamp reads the velocity and writes the new one back through this argument, so it
        // needs a mutable copy of the const row.
        glm::vec3 v = c.velocity;
        const glm::vec3 p = CameraController::SmoothDamp(c.current, c.target, v, c.smoothTime, c.maxSpeed, c.dt);
        ExpectNear(p, c.expectedPos, 2e-5f, "position");
        ExpectNear(v, c.expectedVel, 2e-4f, "velocity");
    }
}

TEST(SmoothDampTest, SettlesLikeACriticallyDampedSpringWithoutOvershoot) {
    // Exact spring from rest: x(t) = target − d·(1 + ωt)·e^(−ωt); the step's decay polynomial stays
    // within a fraction of a percent of it at 60 frames per second.
    const float smoothTime = 0.25f, dt = 1.0f / 60, omega = 2.0f / smoothTime;
    const glm::vec3 start(0, 6, -8), target(4, 6, 12);
    const float d = glm::length(target - start);
    // Both values carry over from frame to frame; resetting vel inside the loop would restart the
    // spring from rest at every step.
    glm::vec3 pos = start, vel(0.0f);
    float lastRemaining = d;
    for (int frame = 1; frame <= 120; ++frame) {
        pos = CameraController::SmoothDamp(pos, target, vel, smoothTime, INFINITY, dt);
        // The state after this step belongs to the end of the frame, hence frame · dt with frames
        // counted from 1.
        const float t = static_cast<float>(frame) * dt;
        const float exactRemaining = d * (1.0f + omega * t) * std::exp(-omega * t);
        const float remaining = glm::length(target - pos);
        // The tolerance scales with the path: d is about 20.4, so 0.004 · d allows about 0.08
        // units.
        ASSERT_NEAR(remaining, exactRemaining, 0.004f * d) << "frame " << frame;
        ASSERT_LE(remaining, lastRemaining + 1e-5f) << "moved away at frame " << frame;
        // The remaining offset points along the original path until the target is passed, when the
        // dot product turns negative. The small slack only absorbs rounding near zero.
        ASSERT_GE(glm::dot(target - pos, target - start), -1e-4f) << "overshot at frame " << frame;
        lastRemaining = remaining;
        if (frame == 15) {
            // At frame 15, t = 0.25 and ωt = 2, so the exact remainder is 3 · e^(−2) = 0.406 of d,
            // just under this limit.
            EXPECT_LT(remaining, 0.45f * d);  // most of the way within about smoothTime
        }
    }
    EXPECT_LT(lastRemaining, 1e-3f * d);
    // Being close is not enough, since a point could be passing through the target; a low speed
    // shows that it has come to rest.
    EXPECT_LT(glm::length(vel), 0.01f * d);
}

}  // namespace
