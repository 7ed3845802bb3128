// A vertical list the finger drags up and down inside its own rectangle.
#pragma once

#include "platform/scene/Handle.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSelectable.h"

namespace platform {

// The viewport control: a press on it (or on anything below it that catches no press itself) grabs
// the content, which then follows the pointer's vertical moves until the release. The content is
// anchored by its top edge; its anchored y runs from 0 (top in view) to how far it is taller than
// the viewport (bottom in view). Pair it with a UiMask on the same object to hide what is outside.
class UiScrollRect final : public Behaviour<UiScrollRect, UiSelectable> {
public:
    // The element that moves.
    Ref<UiRect> content;

    // The farthest the content can move up, in canvas units (0 when it fits the viewport).
    float MaxOffset() const;
    // Moves the content to `offset` canvas units from the top, clamped to [0, MaxOffset()].
    void SetOffset(float offset);

    void OnPointerDown() override;
    void OnPointerUp() override { dragging_ = false; }
    // Follows the held pointer.
    void OnUpdate() override;
    void OnDisabled() override;

private:
    bool dragging_ = false;
    float lastY_ = 0.0f;
};

}  // namespace platform
