// Fades a UI subtree as one and switches its interaction and hit-testing.
#pragma once

#include "platform/scene/Component.h"

namespace platform {

// What the enabled groups on an object and its ancestors add up to.
struct UiGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Multiplies the drawn alpha of everything below it (drawing only: a transparent group still
// blocks presses); can make the controls below non-interactable or let presses pass through.
class UiGroup final : public Behaviour<UiGroup> {
public:
    // Drawn opacity, 0..1 (clamped when combined).
    float alpha = 1.0f;
    // False lets presses pass through this subtree to whatever lies below.
    bool blocksRaycasts = true;

    // Whether the controls below may be used.
    bool Interactable() const { return interactable_; }
    // Switches interaction of the subtree and refreshes the controls' tints.
    void SetInteractable(bool interactable);

    // This group's alpha times that of every other enabled group on its object and above it.
    float EffectiveAlpha() const;
    // Product and flags of the enabled groups on `object` and all its ancestors.
    static UiGroupState StateAt(const GameObject& object);

    // A non-interactable group appearing or going refreshes the tints below it.
    void OnEnabled() override;
    void OnDisabled() override;

private:
    static UiGroupState Accumulate(const GameObject& object, const UiGroup* skip);
    void RefreshControlsBelow() const;
    bool interactable_ = true;
};

}  // namespace platform
