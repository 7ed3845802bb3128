// The UI's event system: hit-tests the pointer, keeps the selected control, fires clicks, and
// lists the UI in draw order for the renderer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiFrame.h"

namespace platform {

class UiCanvas;
class UiGraphic;
class UiSelectable;
class UiTextField;
class UiWorldCanvas;

// One element of the UI in draw order.
struct UiDrawItem {
    Component* element = nullptr;        // a UiGraphic, or a control without one
    const UiGraphic* graphic = nullptr;  // set when the element draws something
    GameObject* object = nullptr;
    UiBox screenRect;            // window pixels, origin bottom-left (the box around it when turned)
    UiFrame frame;               // the element's layout in canvas units, turns included
    float alpha = 1.0f;          // product of the enabled groups above (drawing only)
    bool raycastTarget = false;  // catches presses
    bool clipped = false;        // inside a UiMask: drawn and hit only within `clip`
    UiBox clip;                  // window pixels, the overlap of the masks above
};

// Draw order: canvases by ascending sortOrder (then creation), within a canvas depth first in
// hierarchy order, parents under their children and later siblings over earlier ones. Presses go
// to the topmost element that catches them; the control it belongs to (on its object or the
// nearest above) becomes the selected one, or nothing is selected when the press found no usable
// control. A click fires on release only over the same control that took the press.
class UiSystem final : public EngineSubsystem {
public:
    // Made by the engine on first use.
    explicit UiSystem(Engine& engine);

    // The UI system of the current engine, made on first use.
    static UiSystem& Get();
    // The UI system of the current engine when it exists (never makes one).
    static UiSystem* Find();

    // Presses, releases and clicks of this frame's pointer, then this frame's keyboard actions.
    void OnInputPhase() override;

    // The selected control (set by presses), or none.
    UiSelectable* CurrentSelected() const;
    // Selects a control (or none); the previous one hears OnDeselected, the new one OnSelected.
    void SetCurrentSelected(UiSelectable* control);
    // The control a press is in progress on, or none.
    UiSelectable* PressedControl() const;
    // The focused text field (the selected control when it is a focused text field), or none.
    UiTextField* FocusedTextField() const;

    // True when the pointer's position lies over an element that catches presses.
    bool IsPointerOverUi();
    // True when a window pixel lies over an element that catches presses.
    bool IsScreenPointOverUi(const glm::vec2& screen);
    // The topmost element catching presses at a window pixel, or none (valid until the next list rebuild).
    const UiDrawItem* RaycastTop(const glm::vec2& screen);
    // The enabled control that a press at this pixel would reach (usable or not), or none.
    UiSelectable* ControlAt(const glm::vec2& screen);

    // Typed input, routed to the focused text field (the input phase feeds the engine's keyboard actions here).
    void TypeText(std::string_view text);
    void TypeBackspace();
    void TypeSubmit();

    // Every UI element in draw order (rebuilt on each call; the storage is reused).
    const std::vector<UiDrawItem>& BuildDrawList();
    // Window pixels per canvas unit, and the canvas size in canvas units.
    float CanvasScale() const;
    glm::vec2 CanvasSize() const;

    // Canvases joining and leaving (called by UiCanvas).
    void Add(UiCanvas* canvas);
    void Remove(UiCanvas* canvas);
    // The active world canvases (drawn by the 3D pass; never in the draw list, never hit).
    const std::vector<UiWorldCanvas*>& WorldCanvases() const { return worldCanvases_; }
    // World canvases joining and leaving (called by UiWorldCanvas).
    void AddWorld(UiWorldCanvas* canvas);
    void RemoveWorld(UiWorldCanvas* canvas);
    // A rising number that orders canvases made with equal sort orders.
    uint64_t NextCreationNumber() { return ++creationCounter_; }
    // A control switched off: forgets its press and its selection (called by UiSelectable).
    void ForgetControl(UiSelectable* control);

private:
    // `clip` is null outside every mask.
    void Walk(GameObject& object, const UiFrame& parentFrame, float alpha, bool blocks, float scale, const UiBox* clip);
    static UiSelectable* ControlOf(GameObject* object);

    Engine& engine_;
    std::vector<UiCanvas*> canvases_;
    std::vector<UiWorldCanvas*> worldCanvases_;
    std::vector<UiDrawItem> items_;
    Ref<UiSelectable> selected_;
    Ref<UiSelectable> pressed_;
    uint64_t creationCounter_ = 0;
};

}  // namespace platform
