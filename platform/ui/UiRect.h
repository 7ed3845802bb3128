// A UI element's rectangle: anchors in its parent, pivot, anchored position, size and scale.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/UiFrame.h"

namespace platform {

// Layout of one UI element in canvas units, relative to the nearest ancestor with a UiRect (or to
// the whole canvas when there is none). The anchors pick two points of the parent rectangle;
// the rectangle spans them plus sizeDelta; anchoredPosition places the pivot relative to the point
// between the anchors at the pivot's fraction; the scale works about the pivot and carries over to
// children. Of the object's Transform only the local rotation counts: it turns the rectangle about
// its pivot in the parent's space (seen along the depth axis), and children turn with it.
class UiRect final : public Behaviour<UiRect> {
public:
    // Anchors as fractions of the parent rectangle, pivot as a fraction of this one, the pivot's
    // offset from its anchor point, and the size beyond the anchors' span, all in canvas units.
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // Only x and y count; the depth part of a scale is ignored.
    glm::vec3 localScale{1.0f, 1.0f, 1.0f};

    // This element's frame given its parent's frame; without `ownTurn` its Transform's rotation is
    // left out (the root of a world canvas, whose rotation already places the whole plane).
    UiFrame LayoutIn(const UiFrame& parent, bool ownTurn = true) const;
    // This element's frame on the current canvas (walks the UiRect ancestors).
    UiFrame Frame() const;
    // The frame children of `object` without a UiRect of their own are laid out in: the frame of
    // the nearest UiRect at or above `object`'s parent, or the whole canvas.
    static UiFrame ParentFrameOf(const GameObject& object);
    // The frame of the whole canvas of the current engine's screen.
    static UiFrame CanvasFrame();

    // The rectangle's size in its own (unscaled) units.
    glm::vec2 RectSize() const;
    // The rectangle in canvas units (the box around it when turned).
    UiBox CanvasRect() const { return Frame().CanvasBox(); }
    // The rectangle in window pixels, origin bottom-left.
    UiBox ScreenRect() const;
    // True when a window pixel lies inside the rectangle.
    bool ContainsScreenPoint(const glm::vec2& screen) const { return ScreenRect().Contains(screen); }
};

}  // namespace platform
