// Marks the root of a UI tree and orders it against the other UI trees.
#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace platform {

// A root of UI. Only elements at or below an active canvas are drawn and hit. Canvases draw in
// ascending sortOrder (equal orders: the one made later on top) and are hit-tested top first.
// A canvas below another active canvas is part of that one's tree, not a root of its own.
class UiCanvas final : public Behaviour<UiCanvas> {
public:
    // Higher draws on top and receives presses first.
    int sortOrder = 0;

    // Rising number by creation (ties of sortOrder).
    uint64_t CreationNumber() const { return creationNumber_; }

    // Takes a creation number, then joins and leaves the UI system.
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    uint64_t creationNumber_ = 0;
};

}  // namespace platform
