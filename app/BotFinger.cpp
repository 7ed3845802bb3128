// Tapping a button the way a finger does: wait until it is there and still, press, lift.
#include "app/BotFinger.h"

#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace kombrix {

namespace {

// Below this the button is still fading in: a player would not tap what is hardly drawn.
constexpr float kShownAlpha = 0.99f;

bool SameBox(const platform::UiBox& a, const platform::UiBox& b) { return a.min == b.min && a.max == b.max; }

}  // namespace

bool BotFinger::Busy() {
    if (down_) {
        down_ = false;
        engine_.PushPointerEvent({platform::PointerEvent::Type::Release, at_});
        return true;
    }
    if (patience_ > 0) {
        --patience_;
        return true;
    }
    return false;
}

bool BotFinger::Reachable(const platform::UiButton& button) const {
    if (!button.IsInteractableInHierarchy()) return false;
    const platform::UiRect* rect = button.Owner().GetComponent<platform::UiRect>();
    if (!rect || platform::UiGroup::StateAt(button.Owner()).alpha < kShownAlpha) return false;
    const glm::vec2 centre = rect->ScreenRect().Center();
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > static_cast<float>(engine_.ScreenWidth()) ||
        centre.y > static_cast<float>(engine_.ScreenHeight()))
        return false;
    platform::UiSystem* ui = platform::UiSystem::Find();
    return ui && ui->ControlAt(centre) == &button;
}

bool BotFinger::Tap(const platform::Ref<platform::UiButton>& buttonRef, bool mustRest) {
    const platform::UiButton* button = buttonRef.Get();
    if (!button || down_ || patience_ > 0) return false;
    const platform::UiRect* rect = button->Owner().GetComponent<platform::UiRect>();
    if (!rect) return false;
    const platform::UiBox box = rect->ScreenRect();
    if (button != watched_ || !SameBox(box, lastRect_)) {
        watched_ = button;
        lastRect_ = box;
        restFrames_ = 0;
    } else {
        ++restFrames_;
    }
    if ((mustRest && restFrames_ < kRestFrames) || !Reachable(*button)) return false;
    at_ = box.Center();
    down_ = true;
    patience_ = kPatienceFrames;
    engine_.PushPointerEvent({platform::PointerEvent::Type::Press, at_});
    return true;
}

void BotFinger::Forget() {
    watched_ = nullptr;
    restFrames_ = 0;
    patience_ = 0;  // the tap has done its work: the new screen's buttons may be tapped once ready
}

}  // namespace kombrix
