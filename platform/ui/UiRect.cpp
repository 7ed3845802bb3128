// Anchor-based layout of UI rectangles.
#include "platform/ui/UiRect.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Engine.h"
#include "platform/ui/UiScaler.h"

namespace platform {

// Works by recursion: Frame asks for the parent's frame, which asks the nearest UiRect above,
// until the climb ends at the whole canvas, and LayoutIn then applies one level at a time on the
// way back down. Nothing is cached, so a query recomputes the ancestor chain from the current
// fields.
UiFrame UiRect::LayoutIn(const UiFrame& parent, bool ownTurn) const {
    const glm::vec2 parentSize = parent.rectMax - parent.rectMin;
    const glm::vec2 aMin = parent.rectMin + parentSize * anchorMin;
    const glm::vec2 aMax = parent.rectMin + parentSize * anchorMax;
    // A parent 1080 wide with anchors 0 and 1 and a sizeDelta of -40 gives 1080 - 40 = 1040; with
    // equal anchors sizeDelta is the whole size.
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    const glm::vec2 pivotInParent = aMin + (aMax - aMin) * pivot + anchoredPosition;
    UiFrame f;
    f.origin = parent.ToCanvas(pivotInParent);
    const glm::mat2 scale(localScale.x, 0.0f, 0.0f, localScale.y);
    // The rotation as the flat canvas sees it: its in-plane part (an identity gives exactly the identity).
    f.axes = ownTurn ? parent.axes * glm::mat2(glm::mat3_cast(Owner().transform().LocalRotation())) * scale
                     : parent.axes * scale;
    f.rectMin = -size * pivot;
    f.rectMax = size * (glm::vec2(1.0f) - pivot);
    return f;
}

UiFrame UiRect::CanvasFrame() {
    const Engine& e = Engine::Current();
    UiFrame f;
    f.rectMax = UiScaler::CanvasSize(e.ScreenWidth(), e.ScreenHeight());
    return f;
}

UiFrame UiRect::ParentFrameOf(const GameObject& object) {
    // Starts at the parent, so a UiRect on `object` itself is passed over; otherwise Frame would
    // call itself without end.
    for (const Transform* t = object.transform().Parent(); t; t = t->Parent())
        if (const UiRect* r = t->Owner().GetComponent<UiRect>()) return r->Frame();
    return CanvasFrame();
}

UiFrame UiRect::Frame() const { return LayoutIn(ParentFrameOf(Owner())); }

glm::vec2 UiRect::RectSize() const {
    const UiFrame f = Frame();
    return f.rectMax - f.rectMin;
}

UiBox UiRect::ScreenRect() const {
    const Engine& e = Engine::Current();
    const float s = UiScaler::Scale(e.ScreenWidth(), e.ScreenHeight());
    const UiBox c = CanvasRect();
    return {c.min * s, c.max * s};
}

}  // namespace platform
