// Base of every screen: its type, the show/close pair and the eased UI animations the screens share.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "core/GameEnums.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/ui/UiButton.h"

namespace platform {
class UiRect;
class UiGroup;
class UiLabel;
}  // namespace platform

namespace Drovane {

// A screen on its own UI object. The view manager activates it and calls OnShow, and calls OnClose
// when another screen replaces it (and once right after building it). The animations run as timed
// routines owned by this view, so closing the view (deactivating its object) ends all of them.
class BaseViewController : public platform::Component {
public:
    // The screen kind, set on the view's template object.
    Drovane::ViewType viewType = Drovane::HOME_VIEW;

    // The screen kind this view is shown for.
    Drovane::ViewType ViewType() const { return viewType; }

    // Called right after the view's object was activated; nothing in the base.
    virtual void OnShow() {}
    // Resets the view's elements and deactivates it; nothing in the base.
    virtual void OnClose() {}

    // Slides `element`'s anchored position from start to end over movingTime, eased out; does
    // nothing when the element already rests on `end` (rounded to whole units).
    void MoveRectTransform(platform::UiRect* element, glm::vec2 startPos, glm::vec2 endPos, float movingTime);
    // Scales `element` from start to end over scalingTime, eased out; the depth scale becomes 0.
    void ScaleRectTransform(platform::UiRect* element, glm::vec2 startScale, glm::vec2 endScale, float scalingTime);
    // After `delay` seconds, fades `group` from alpha 0 to 1 over fadingTime, eased out.
    void FadeInCanvasGroup(platform::UiGroup* group, float fadingTime, float delay);
    // Fades `group` from alpha 1 to 0 over fadingTime, eased out.
    void FadeOutCanvasGroup(platform::UiGroup* group, float fadingTime);
    // After `delay` seconds, records sceneName as the loading scene's target and loads "Loading";
    // closing this view before then cancels the change.
    void LoadScene(std::string sceneName, float delay);

    // The scene every change passes through.
    static constexpr const char* kLoadingSceneName = "Loading";

    // The eased fraction after `elapsed` of `duration` seconds: EaseOutQuart of min(elapsed / duration, 1).
    static float EasedFraction(float elapsed, float duration);
    // Writes prefix and a decimal number from a stack buffer, so per-frame counters stay off the heap.
    static void SetNumberText(const platform::Ref<platform::UiLabel>& label, std::string_view prefix, int value);

protected:
    // Makes a click on `button` call `handler` on `view` (click handlers are not copied by a clone,
    // so every built view wires its own). The handler holds a reference, not the pointer: a button
    // that outlived its view then does nothing.
    template <class V>
    static void WireButton(V& view, const platform::Ref<platform::UiButton>& button, void (V::*handler)()) {
        platform::UiButton* b = button.Get();
        if (!b) return;
        b->AddOnClick([self = platform::Ref<V>(&view), handler] {
            if (V* v = self.Get()) (v->*handler)();
        });
    }
    // Plays the button click through the sound service, when there is one.
    static void PlayButtonSound();
    // Puts `element` at height y, keeping its x (a closed view's rest position).
    static void PlaceY(const platform::Ref<platform::UiRect>& element, float y);

    platform::Routine CRMoveRect(platform::Ref<platform::UiRect> element, glm::vec2 startPos, glm::vec2 endPos,
                                 float movingTime);
    platform::Routine CRScaleRect(platform::Ref<platform::UiRect> element, glm::vec2 startScale, glm::vec2 endScale,
                                  float scalingTime);
    platform::Routine CRFadeInCanvasGroup(platform::Ref<platform::UiGroup> group, float fadingTime, float delay);
    platform::Routine CRFadeOutCanvasGroup(platform::Ref<platform::UiGroup> group, float fadingTime);
    platform::Routine CRLoadScene(std::string sceneName, float delay);
};

}  // namespace Drovane
