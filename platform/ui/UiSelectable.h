// Base of the UI controls the pointer can press and the UI system can select (buttons, text fields).
#pragma once

#include "platform/scene/Component.h"

namespace platform {

// A control. It is hit through its object's UiRect (and the graphics on or below it) and used only
// while active, enabled, interactable itself and not inside a non-interactable group. Switching it
// off forgets a press in progress and drops it from the selection.
class UiSelectable : public Component {
public:
    // The control's own interaction switch.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Active, enabled, interactable, and no enabled group above forbids it.
    bool IsInteractableInHierarchy() const;

    // The UI system's calls, in this order for a click: down, up, click (click only when the
    // release is over this same control and it is still usable).
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
    // Became, or stopped being, the UI system's selected control.
    virtual void OnSelected() {}
    virtual void OnDeselected() {}
    // Brings tints and such in line with the current state.
    virtual void RefreshVisualState() {}

    // Refresh the visual state; switching off also leaves the UI system's press and selection.
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool interactable_ = true;
};

}  // namespace platform
