// The four eased screen animations: timing, end values, the resting-move rule and cancellation.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "views/BaseViewController.h"

namespace {

using Drovane::BaseViewController;

// Adds nothing of its own: it only makes the base class a component that can be attached, so the
// tests run the base's animations unchanged.
class ProbeView : public platform::Behaviour<ProbeView, BaseViewController> {};

// 1 − (1 − u)⁴ written out here rather than taken from the curve table, u clamped to 1.
float Expected(float elapsed, float duration) {
    // The clamp matters for frames longer than the animation: 0.75 s of a 0.5 s move gives 1.5,
    // and unclamped the curve would fall back to 0.9375 instead of resting at 1.
    const float u = std::fmin(elapsed / duration, 1.0f);
    const float r = 1.0f - u;
    return 1.0f - r * r * r * r;
}

// One object carries the rect, the group and the view, and the engine owns them all, so the raw
// pointers are good only as long as this struct lives.
struct AnimatedView {
    explicit AnimatedView(float frameTime) : dt(frameTime) {
        platform::GameObject* o = engine.CreateObject("View");
        rect = o->AddComponent<platform::UiRect>();
        group = o->AddComponent<platform::UiGroup>();
        view = o->AddComponent<ProbeView>();
        engine.Tick(dt);  // so the animation's first step, taken when it starts, sees this frame time
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }

    float dt;
    platform::Engine engine;
    platform::UiRect* rect = nullptr;
    platform::UiGroup* group = nullptr;
    ProbeView* view = nullptr;
};

TEST(BaseViewAnimation, MoveEasesOutEveryFrameAndRestsExactlyOnTheEnd) {
    // 1/64 is exact in binary, so 32 steps add up to exactly 0.5 s and the end falls on step 32
    // without rounding drift.
    const float dt = 1.0f / 64.0f;
    AnimatedView v(dt);
    const glm::vec2 from{13.0f, 150.0f}, to{-7.0f, -10.0f};
    // Far from both ends, so the move is not skipped as already resting and the first check proves
    // that it starts from the given point.
    v.rect->anchoredPosition = {400.0f, 400.0f};
    v.view->MoveRectTransform(v.rect, from, to, 0.5f);
    // The first step happens as it starts: the start is never drawn, one frame of easing already is.
    for (int step = 1; step <= 32; ++step) {
        // Step 1 has u = 1/32 and f of about 0.119, which puts the element near (10.6, 130.9).
        const float f = Expected(static_cast<float>(step) * dt, 0.5f);
        ASSERT_NEAR(v.rect->anchoredPosition.x, from.x + (to.x - from.x) * f, 1e-4f) << "step " << step;
        ASSERT_NEAR(v.rect->anchoredPosition.y, from.y + (to.y - from.y) * f, 1e-4f) << "step " << step;
        if (step < 32) {
            // Even at step 31 about 0.00015 of y is left, enough for the exact comparison to tell
            // it from the end.
            EXPECT_NE(v.rect->anchoredPosition, to);
            v.Tick();
        }
    }
    EXPECT_EQ(v.rect->anchoredPosition, to);
    v.Tick();
    EXPECT_EQ(v.view->RoutineCount(), 0);
    EXPECT_EQ(v.rect->anchoredPosition, to);
}

TEST(BaseViewAnimation, MoveLeavesAnElementThatRoundsOntoItsEndAlone) {
    struct Case {
        glm::vec2 current;
        bool moves;
    };
    // Rounding is to the nearest whole unit with halves to the even neighbour: −10.5 → −10, 0.5 → 0,
    // but −11.5 → −12 and 1.5 → 2.
    const Case cases[] = {
        {{0.0f, -10.0f}, false}, {{0.4f, -9.6f}, false}, {{0.5f, -10.5f}, false}, {{-0.5f, -9.5f}, false},
        {{1.5f, -10.0f}, true},  {{0.0f, -11.5f}, true}, {{0.0f, -10.6f}, true},
    };
    // Both axes must round onto the end for the move to be skipped: (1.5, -10) differs in x alone
    // and still moves.
    for (const Case& c : cases) {
        AnimatedView v(1.0f / 64.0f);
        v.rect->anchoredPosition = c.current;
        v.view->MoveRectTransform(v.rect, {0.0f, 150.0f}, {0.0f, -10.0f}, 0.5f);
        if (c.moves) {
            // One step from 150 towards -10 lands near 131, so anything above 100 shows the jump
            // to the start was made.
            EXPECT_GT(v.rect->anchoredPosition.y, 100.0f) << c.current.x << "," << c.current.y;
        } else {
            EXPECT_EQ(v.rect->anchoredPosition, c.current) << c.current.x << "," << c.current.y;
            EXPECT_EQ(v.view->RoutineCount(), 0);
        }
    }
}

TEST(BaseViewAnimation, ScaleEasesXAndYAndZeroesTheDepth) {
    const float dt = 1.0f / 64.0f;
    AnimatedView v(dt);
    // A depth of 3 means the zero checked below has to be written by the animation, from its first
    // step on.
    v.rect->localScale = glm::vec3(3.0f);
    v.view->ScaleRectTransform(v.rect, {0.2f, 0.5f}, {1.0f, 1.5f}, 0.25f);
    for (int step = 1; step <= 16; ++step) {
        const float f = Expected(static_cast<float>(step) * dt, 0.25f);
        ASSERT_NEAR(v.rect->localScale.x, 0.2f + 0.8f * f, 1e-5f);
        ASSERT_NEAR(v.rect->localScale.y, 0.5f + 1.0f * f, 1e-5f);
        ASSERT_EQ(v.rect->localScale.z, 0.0f);
        if (step < 16) v.Tick();
    }
    EXPECT_EQ(v.rect->localScale, glm::vec3(1.0f, 1.5f, 0.0f));
}

TEST(BaseViewAnimation, FadeInHoldsAlphaThroughTheDelayThenRisesFromZero) {
    const float dt = 1.0f / 64.0f;
    AnimatedView v(dt);
    // Neither 0 nor 1, so a fade that touched alpha during the delay would show.
    v.group->alpha = 0.6f;
    v.view->FadeInCanvasGroup(v.group, 0.5f, 0.25f);
    // Fifteen ticks make 0.234 s, just short of the delay; the sixteenth reaches 0.25 s and is
    // step 1 of the loop below.
    for (int frame = 1; frame < 16; ++frame) {
        v.Tick();
        ASSERT_EQ(v.group->alpha, 0.6f) << "frame " << frame;
    }
    // At 0.25 s the fade sets 0 and takes its first step in the same frame.
    for (int step = 1; step <= 32; ++step) {
        v.Tick();
        ASSERT_NEAR(v.group->alpha, Expected(static_cast<float>(step) * dt, 0.5f), 1e-6f) << "step " << step;
    }
    EXPECT_EQ(v.group->alpha, 1.0f);
}

TEST(BaseViewAnimation, FadeOutStartsFromOneAndEndsAtZero) {
    const float dt = 1.0f / 64.0f;
    AnimatedView v(dt);
    v.group->alpha = 0.3f;
    v.view->FadeOutCanvasGroup(v.group, 0.5f);
    for (int step = 1; step <= 32; ++step) {
        ASSERT_NEAR(v.group->alpha, 1.0f - Expected(static_cast<float>(step) * dt, 0.5f), 1e-6f) << "step " << step;
        if (step < 32) v.Tick();
    }
    EXPECT_EQ(v.group->alpha, 0.0f);
}

TEST(BaseViewAnimation, AFrameLongerThanTheDurationEndsEachAnimationInOneStep) {
    AnimatedView v(0.75f);
    // The end x of 0.3 is reached unrounded: rounding only decides whether to move.
    v.view->MoveRectTransform(v.rect, {0.0f, 150.0f}, {0.3f, -10.0f}, 0.5f);
    v.view->ScaleRectTransform(v.rect, {0.1f, 0.1f}, {0.9f, 0.7f}, 0.5f);
    v.view->FadeOutCanvasGroup(v.group, 0.5f);
    EXPECT_EQ(v.rect->anchoredPosition, glm::vec2(0.3f, -10.0f));
    EXPECT_EQ(v.rect->localScale, glm::vec3(0.9f, 0.7f, 0.0f));
    EXPECT_EQ(v.group->alpha, 0.0f);
    v.Tick();
    EXPECT_EQ(v.view->RoutineCount(), 0);

    v.view->FadeInCanvasGroup(v.group, 0.5f, 0.0f);
    v.Tick();
    EXPECT_EQ(v.group->alpha, 1.0f);
}

TEST(BaseViewAnimation, DeactivatingTheViewEndsItsAnimationsForGood) {
    AnimatedView v(1.0f / 64.0f);
    v.view->MoveRectTransform(v.rect, {0.0f, 150.0f}, {0.0f, -10.0f}, 0.5f);
    v.view->FadeInCanvasGroup(v.group, 0.5f, 0.25f);
    // The move is now partway, near y = 84, while the fade is still waiting out its delay, so both
    // states get cancelled.
    v.Tick(3);
    const glm::vec2 frozen = v.rect->anchoredPosition;
    const float alpha = v.group->alpha;
    v.view->Owner().SetActive(false);
    v.view->Owner().SetActive(true);
    // A full second outlasts the move and the delayed fade (0.75 s), so a surviving routine would
    // have changed the values.
    v.Tick(64);
    EXPECT_EQ(v.rect->anchoredPosition, frozen);
    EXPECT_EQ(v.group->alpha, alpha);
    EXPECT_EQ(v.view->RoutineCount(), 0);
}

}  // namespace
