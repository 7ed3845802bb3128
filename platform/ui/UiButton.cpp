// Buttons: handlers and tint.
#include "platform/ui/UiButton.h"

namespace platform {

UiButton::UiButton(const UiButton& other)
    : Behaviour(other),
      targetImage(other.targetImage),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor) {}

void UiButton::AddOnClick(std::function<void()> handler) {
    if (handler) onClick_.push_back(std::make_shared<const std::function<void()>>(std::move(handler)));
}

void UiButton::RemoveAllOnClick() { onClick_.clear(); }

void UiButton::Click() {
    if (!IsInteractableInHierarchy()) return;
    // Handlers may add or remove handlers, switch screens or destroy this button: call a copy,
    // re-read the list each time, and stop once the button is gone.
    for (size_t i = 0; i < onClick_.size(); ++i) {
        const std::shared_ptr<const std::function<void()>> fn = onClick_[i];  // shared, so no copy of its captures
        (*fn)();
        if (IsDestroyed()) return;
    }
}

void UiButton::OnPointerDown() {
    pressed_ = true;
    RefreshVisualState();
}

void UiButton::OnPointerUp() {
    pressed_ = false;
    RefreshVisualState();
}

void UiButton::RefreshVisualState() {
    UiImage* image = targetImage.Get();
    if (!IsActiveAndEnabled()) {
        // A switched-off button leaves its image as authored.
        pressed_ = false;
        if (image) image->SetTint(normalColor);
        return;
    }
    if (!image) return;
    image->SetTint(!IsInteractableInHierarchy() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

}  // namespace platform
