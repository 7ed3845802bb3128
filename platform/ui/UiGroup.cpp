// Group alpha and interaction flags.
#include "platform/ui/UiGroup.h"

#include <algorithm>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/UiSelectable.h"

namespace platform {

// Walks from the object itself up to the root; one disabling group anywhere on the way turns a
// flag off for good, and with no groups the defaults stand.
UiGroupState UiGroup::Accumulate(const GameObject& object, const UiGroup* skip) {
    UiGroupState s;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        for (const auto& c : t->Owner().Components()) {
            if (c->IsDestroyed() || !c->Enabled()) continue;
            if (const auto* g = dynamic_cast<const UiGroup*>(c.get()); g && g != skip) {
                // Each alpha is clamped before multiplying, so a parent at 2.0 cannot brighten a
                // child at 0.5: the result stays 0.5.
                s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
                s.interactable = s.interactable && g->interactable_;
                s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            }
        }
    }
    return s;
}

UiGroupState UiGroup::StateAt(const GameObject& object) { return Accumulate(object, nullptr); }

// Passing itself as skip keeps its alpha from counting twice; it counts here even while this group
// is disabled.
float UiGroup::EffectiveAlpha() const { return std::clamp(alpha, 0.0f, 1.0f) * Accumulate(Owner(), this).alpha; }

void UiGroup::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    // Stored before the refresh, so controls that look the flag up see the new value.
    interactable_ = interactable;
    RefreshControlsBelow();
}

void UiGroup::RefreshControlsBelow() const {
    // Rare (a screen toggling its buttons): a temporary list is fine here.
    std::vector<UiSelectable*> controls;
    Owner().GetComponentsInChildren<UiSelectable>(controls);
    for (UiSelectable* s : controls) s->RefreshVisualState();
}

void UiGroup::OnEnabled() {
    // An interactable group restricts nothing, so its arrival needs no refresh.
    if (!interactable_) RefreshControlsBelow();
}

void UiGroup::OnDisabled() {
    if (!interactable_) RefreshControlsBelow();
}

}  // namespace platform
