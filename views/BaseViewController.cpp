// The shared screen animations: each runs as a routine of the view and eases out with a quartic curve.
#include "views/BaseViewController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/EasyType.h"
#include "platform/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"
#include "views/LoadingManager.h"

namespace Drovane {

// The cap at 1 absorbs the last frame's overshoot, and the move and scale routines test for that 1
// to detect the end. Halfway through, the result is 1 - 0.5^4 = 0.9375. The duration must be above
// zero, which the routines below ensure by calling only while their time was still less than it.
float BaseViewController::EasedFraction(float elapsed, float duration) {
    return EasyType::EaseOutQuart(std::min(elapsed / duration, 1.0f));
}

void BaseViewController::SetNumberText(const platform::Ref<platform::UiLabel>& label, std::string_view prefix,
                                       int value) {
    platform::UiLabel* l = label.Get();
    if (!l) return;
    // An int takes at most 11 characters, as in -2147483648, so the prefix may be up to 37 long.
    // No terminator is written; the view passed on carries the length.
    char buffer[48];
    prefix.copy(buffer, prefix.size());
    char* end = std::to_chars(buffer + prefix.size(), buffer + sizeof buffer, value).ptr;
    l->SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

void BaseViewController::PlaceY(const platform::Ref<platform::UiRect>& element, float y) {
    if (platform::UiRect* e = element.Get()) e->anchoredPosition = glm::vec2(e->anchoredPosition.x, y);
}

void BaseViewController::PlayButtonSound() {
    if (ServicesManager* services = ServicesManager::Instance())
        if (SoundManager* sound = services->GetSoundManager()) sound->PlaySound(sound->Button());
}

// The raw pointer becomes a Ref parameter held by the routine, so the element can be looked up
// anew after each wait. The scale and fade starters below work the same way.
void BaseViewController::MoveRectTransform(platform::UiRect* element, glm::vec2 startPos, glm::vec2 endPos,
                                           float movingTime) {
    StartRoutine(CRMoveRect(element, startPos, endPos, movingTime));
}

void BaseViewController::ScaleRectTransform(platform::UiRect* element, glm::vec2 startScale, glm::vec2 endScale,
                                            float scalingTime) {
    StartRoutine(CRScaleRect(element, startScale, endScale, scalingTime));
}

void BaseViewController::FadeInCanvasGroup(platform::UiGroup* group, float fadingTime, float delay) {
    StartRoutine(CRFadeInCanvasGroup(group, fadingTime, delay));
}

void BaseViewController::FadeOutCanvasGroup(platform::UiGroup* group, float fadingTime) {
    StartRoutine(CRFadeOutCanvasGroup(group, fadingTime));
}

// The name is moved into the routine's own parameter, so it lasts through the delay whatever the
// caller does with its string.
void BaseViewController::LoadScene(std::string sceneName, float delay) {
    StartRoutine(CRLoadScene(std::move(sceneName), delay));
}

// Every step below applies the end value itself once the fraction reaches 1: start + (end − start) · 1
// is not always exactly `end` in floats, and the screens rely on elements resting exactly there.

platform::Routine BaseViewController::CRMoveRect(platform::Ref<platform::UiRect> element, glm::vec2 startPos,
                                                 glm::vec2 endPos, float movingTime) {
    platform::UiRect* rect = element.Get();
    if (!rect) co_return;
    // nearbyint rounds halves to even under the default rounding mode. An element already at rest on
    // its end is left alone, so a repeated slide never snaps it back to the start.
    const glm::vec2 rounded{std::nearbyint(rect->anchoredPosition.x), std::nearbyint(rect->anchoredPosition.y)};
    // With x matching, an element at y -149.7 counts as resting on an end of -150 and stays at
    // -149.7. Only whole-number ends can match, so a slide to 100.5 always runs.
    if (rounded == endPos) co_return;
    rect->anchoredPosition = startPos;
    float t = 0.0f;
    while (t < movingTime) {
        // Time is added before the step, so the first pass already leaves the start. With frames
        // of 1/64 s and a movingTime of 0.5, the 32nd pass reaches a fraction of 1 and writes
        // endPos.
        t += platform::Time::DeltaTime();
        const float f = EasedFraction(t, movingTime);
        // The element may have been destroyed during the wait, so it is looked up again on every
        // pass and the routine ends once it is gone.
        rect = element.Get();
        if (!rect) co_return;
        rect->anchoredPosition = f >= 1.0f ? endPos : startPos + (endPos - startPos) * f;
        co_await platform::WaitFrame{};
    }
}

platform::Routine BaseViewController::CRScaleRect(platform::Ref<platform::UiRect> element, glm::vec2 startScale,
                                                  glm::vec2 endScale, float scalingTime) {
    platform::UiRect* rect = element.Get();
    if (!rect) co_return;
    // Unlike the move, there is no check for an element already at its end: each call restarts
    // from startScale.
    rect->localScale = glm::vec3(startScale, 0.0f);
    float t = 0.0f;
    while (t < scalingTime) {
        t += platform::Time::DeltaTime();
        const float f = EasedFraction(t, scalingTime);
        rect = element.Get();
        if (!rect) co_return;
        rect->localScale = glm::vec3(f >= 1.0f ? endScale : startScale + (endScale - startScale) * f, 0.0f);
        co_await platform::WaitFrame{};
    }
}

platform::Routine BaseViewController::CRFadeInCanvasGroup(platform::Ref<platform::UiGroup> group, float fadingTime,
                                                          float delay) {
    // The alpha keeps its earlier value until the delay is over, and only then drops to 0.
    co_await platform::WaitSeconds(delay);
    platform::UiGroup* g = group.Get();
    if (!g) co_return;
    g->alpha = 0.0f;
    float t = 0.0f;
    while (t < fadingTime) {
        t += platform::Time::DeltaTime();
        g = group.Get();
        if (!g) co_return;
        // The alpha is the fraction itself, so it ends at exactly 1 without a separate end case.
        g->alpha = EasedFraction(t, fadingTime);
        co_await platform::WaitFrame{};
    }
}

platform::Routine BaseViewController::CRFadeOutCanvasGroup(platform::Ref<platform::UiGroup> group, float fadingTime) {
    platform::UiGroup* g = group.Get();
    if (!g) co_return;
    g->alpha = 1.0f;
    float t = 0.0f;
    while (t < fadingTime) {
        t += platform::Time::DeltaTime();
        g = group.Get();
        if (!g) co_return;
        g->alpha = 1.0f - EasedFraction(t, fadingTime);
        co_await platform::WaitFrame{};
    }
}

platform::Routine BaseViewController::CRLoadScene(std::string sceneName, float delay) {
    co_await platform::WaitSeconds(delay);
    // The target is recorded first so that it is already in place when the loading scene starts.
    LoadingManager::SetTargetScene(Owner().GetEngine(), sceneName);
    Owner().GetEngine().LoadScene(kLoadingSceneName);
}

}  // namespace Drovane
