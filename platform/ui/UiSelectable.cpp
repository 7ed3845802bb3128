// Shared control state: the interactable switch and leaving the UI system's bookkeeping.
#include "platform/ui/UiSelectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void UiSelectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    RefreshVisualState();
}

bool UiSelectable::IsInteractableInHierarchy() const {
    return interactable_ && IsActiveAndEnabled() && UiGroup::StateAt(Owner()).interactable;
}

void UiSelectable::OnEnabled() { RefreshVisualState(); }

void UiSelectable::OnDisabled() {
    if (UiSystem* ui = UiSystem::Find()) ui->ForgetControl(this);
    RefreshVisualState();
}

}  // namespace platform
