// Dragging a list's content.
#include "platform/ui/UiScrollRect.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace platform {

float UiScrollRect::MaxOffset() const {
    const UiRect* list = content.Get();
    const UiRect* viewport = Owner().GetComponent<UiRect>();
    if (!list || !viewport) return 0.0f;
    // Both in window pixels, so nested scales are taken into account; then back to the content's units.
    const float scale = UiSystem::Get().CanvasScale();
    const float excess = list->ScreenRect().Size().y - viewport->ScreenRect().Size().y;
    return std::max(0.0f, excess / scale);
}

void UiScrollRect::SetOffset(float offset) {
    if (UiRect* list = content.Get()) list->anchoredPosition.y = std::clamp(offset, 0.0f, MaxOffset());
}

void UiScrollRect::OnPointerDown() {
    dragging_ = true;
    lastY_ = Owner().GetEngine().Pointer().position.y;
}

void UiScrollRect::OnUpdate() {
    if (!dragging_) return;
    const PointerState& pointer = Owner().GetEngine().Pointer();
    if (!pointer.down && !pointer.released) {
        dragging_ = false;
        return;
    }
    const UiRect* list = content.Get();
    if (!list) return;
    // A finger moving up carries the content up, bringing later rows into view.
    const float dy = (pointer.position.y - lastY_) / UiSystem::Get().CanvasScale();
    lastY_ = pointer.position.y;
    SetOffset(list->anchoredPosition.y + dy);
}

void UiScrollRect::OnDisabled() {
    dragging_ = false;
    UiSelectable::OnDisabled();
}

}  // namespace platform
