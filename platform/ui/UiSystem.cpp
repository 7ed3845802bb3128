// Hit-testing, selection and clicks of the UI, and its draw order.
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiMask.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScaler.h"
#include "platform/ui/UiSelectable.h"
#include "platform/ui/UiTextField.h"

namespace platform {

// Flattens the object trees under the outermost canvases into one list, back to front, and
// hit-tests against that same list, so draw order also decides which element takes a press. The
// input phase turns the frame's press and release into selection and down, up and click calls,
// then passes text events to the focused field. Press and selection are kept as Ref handles and
// looked up again at each use; list items hold raw pointers and last until the next rebuild.
UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    canvases_.reserve(16);
    items_.reserve(512);
}

UiSystem& UiSystem::Get() { return Engine::Current().GetSubsystem<UiSystem>(); }

UiSystem* UiSystem::Find() { return Engine::HasCurrent() ? Engine::Current().FindSubsystem<UiSystem>() : nullptr; }

void UiSystem::OnInputPhase() {
    const PointerState& p = engine_.Pointer();
    if (p.pressed) {
        UiSelectable* hit = ControlAt(p.pressPosition);
        // An unusable control still counts as the hit: it shields what lies beneath, and the press
        // clears the selection.
        UiSelectable* target = hit && hit->IsInteractableInHierarchy() ? hit : nullptr;
        SetCurrentSelected(target);
        pressed_ = Ref<UiSelectable>(target);
        if (target) target->OnPointerDown();
    }
    // A test of its own, not an else, so a press and release within one frame still give down, up
    // and click.
    if (p.released) {
        UiSelectable* pressed = pressed_.Get();
        // Cleared before the calls, so if OnPointerUp switches its own control off, ForgetControl
        // finds no press and sends no second up.
        pressed_.Reset();
        if (pressed) {
            pressed->OnPointerUp();
            // Hit again at the release: the click needs the same control, still usable, on top there.
            if (ControlAt(p.releasePosition) == pressed && pressed->IsInteractableInHierarchy())
                pressed->OnPointerClick();
        }
    }
    // After the pointer, so a tap on a field and the text typed behind it in one frame both land.
    for (const TextEvent& e : engine_.TextEvents()) {
        switch (e.type) {
            case TextEvent::Type::Text: TypeText(e.text); break;
            case TextEvent::Type::Backspace: TypeBackspace(); break;
            case TextEvent::Type::Submit: TypeSubmit(); break;
        }
    }
}

UiSelectable* UiSystem::CurrentSelected() const { return selected_.Get(); }

void UiSystem::SetCurrentSelected(UiSelectable* control) {
    UiSelectable* old = selected_.Get();
    if (old == control) return;
    // Stored before either call, so a handler that asks for the current selection already gets the
    // new one.
    selected_ = Ref<UiSelectable>(control);
    if (old) old->OnDeselected();
    // OnDeselected may itself change the selection; the new control hears OnSelected only if it is
    // still the selected one.
    if (control && selected_.Get() == control) control->OnSelected();
}

UiSelectable* UiSystem::PressedControl() const { return pressed_.Get(); }

UiTextField* UiSystem::FocusedTextField() const {
    auto* field = dynamic_cast<UiTextField*>(selected_.Get());
    return field && field->IsFocused() ? field : nullptr;
}

void UiSystem::ForgetControl(UiSelectable* control) {
    if (pressed_.Get() == control) {
        // Each handle is reset before its callback, so a callback that leads back here finds
        // nothing left to forget.
        pressed_.Reset();
        control->OnPointerUp();
    }
    if (selected_.Get() == control) {
        selected_.Reset();
        control->OnDeselected();
    }
}

bool UiSystem::IsPointerOverUi() { return IsScreenPointOverUi(engine_.Pointer().position); }

bool UiSystem::IsScreenPointOverUi(const glm::vec2& screen) { return RaycastTop(screen) != nullptr; }

const UiDrawItem* UiSystem::RaycastTop(const glm::vec2& screen) {
    // Rebuilt for each query, so a hit reflects the layout of this moment, and a pointer returned
    // by an earlier query must not be used after this.
    const std::vector<UiDrawItem>& items = BuildDrawList();
    // Runs from the end because later items lie on top; comparing before the decrement handles an
    // empty list and keeps the unsigned index in range.
    for (size_t i = items.size(); i-- > 0;)
        if (items[i].raycastTarget && items[i].screenRect.Contains(screen) &&
            (!items[i].clipped || items[i].clip.Contains(screen)))
            return &items[i];
    return nullptr;
}

UiSelectable* UiSystem::ControlAt(const glm::vec2& screen) {
    const UiDrawItem* top = RaycastTop(screen);
    return top ? ControlOf(top->object) : nullptr;
}

UiSelectable* UiSystem::ControlOf(GameObject* object) {
    // Climbs from the hit object, so a press on a label inside a button reaches the button.
    // Disabled controls are passed over and the climb goes on.
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->Parent()) {
        for (const auto& c : t->Owner().Components()) {
            if (c->IsDestroyed() || !c->Enabled()) continue;
            if (auto* s = dynamic_cast<UiSelectable*>(c.get())) return s;
        }
    }
    return nullptr;
}

void UiSystem::TypeText(std::string_view text) {
    if (UiTextField* f = FocusedTextField()) f->AppendText(text);
}

void UiSystem::TypeBackspace() {
    if (UiTextField* f = FocusedTextField()) f->Backspace();
}

void UiSystem::TypeSubmit() {
    if (UiTextField* f = FocusedTextField()) f->Submit();
}

float UiSystem::CanvasScale() const { return UiScaler::Scale(engine_.ScreenWidth(), engine_.ScreenHeight()); }

glm::vec2 UiSystem::CanvasSize() const { return UiScaler::CanvasSize(engine_.ScreenWidth(), engine_.ScreenHeight()); }

void UiSystem::Add(UiCanvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::Remove(UiCanvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

void UiSystem::AddWorld(UiWorldCanvas* canvas) {
    if (std::find(worldCanvases_.begin(), worldCanvases_.end(), canvas) == worldCanvases_.end())
        worldCanvases_.push_back(canvas);
}

void UiSystem::RemoveWorld(UiWorldCanvas* canvas) {
    worldCanvases_.erase(std::remove(worldCanvases_.begin(), worldCanvases_.end(), canvas), worldCanvases_.end());
}

const std::vector<UiDrawItem>& UiSystem::BuildDrawList() {
    items_.clear();
    // Sort orders are plain fields and may change at any time, so order at use. An insertion sort:
    // a handful of canvases, almost always in order already, and unlike std::stable_sort it never
    // asks the heap for a buffer.
    auto below = [](const UiCanvas* a, const UiCanvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->CreationNumber() < b->CreationNumber();
    };
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && below(canvases_[j], canvases_[j - 1]); --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    const float scale = CanvasScale();
    for (UiCanvas* canvas : canvases_) {
        GameObject& root = canvas->Owner();
        // A canvas inside another active canvas is drawn as part of that one.
        bool nested = false;
        // A disabled canvas above does not count, so a canvas inside it still gets a walk of its
        // own.
        for (Transform* t = root.transform().Parent(); t && !nested; t = t->Parent())
            if (UiCanvas* outer = t->Owner().GetComponent<UiCanvas>()) nested = outer->IsActiveAndEnabled();
        if (nested) continue;
        const Transform* parent = root.transform().Parent();
        // Walk applies only the groups it passes, so those above the canvas are gathered here. The
        // state is taken at the parent because Walk handles groups on the canvas object itself,
        // whose alpha would otherwise count twice.
        const UiGroupState above = parent ? UiGroup::StateAt(parent->Owner()) : UiGroupState{};
        Walk(root, UiRect::ParentFrameOf(root), above.alpha, above.blocksRaycasts, scale, nullptr);
    }
    return items_;
}

void UiSystem::Walk(GameObject& object, const UiFrame& parentFrame, float alpha, bool blocks, float scale,
                    const UiBox* clip) {
    if (!object.ActiveInHierarchy()) return;
    const UiRect* rect = object.GetComponent<UiRect>();
    // An object without a UiRect passes the incoming frame through, so its children are laid out
    // against the nearest rectangle above.
    const UiFrame frame = rect ? rect->LayoutIn(parentFrame) : parentFrame;
    const auto& components = object.Components();
    // Groups get a pass of their own before items are added, so they affect this object's graphics
    // whatever the component order. Alphas multiply, 0.5 under 0.5 giving 0.25, and once a group
    // stops blocking, nothing further down can restore it.
    for (const auto& c : components) {
        if (c->IsDestroyed() || !c->Enabled()) continue;
        if (const auto* g = dynamic_cast<const UiGroup*>(c.get())) {
            alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            blocks = blocks && g->blocksRaycasts;
        }
    }
    UiBox childClip;
    const UiBox* below = clip;
    if (rect) {
        const UiBox canvasBox = frame.CanvasBox();
        const UiBox screen{canvasBox.min * scale, canvasBox.max * scale};
        const UiBox ownClip = clip ? *clip : UiBox{};
        for (const auto& c : components) {
            if (c->IsDestroyed() || !c->Enabled()) continue;
            if (const auto* g = dynamic_cast<const UiGraphic*>(c.get())) {
                items_.push_back(
                    {c.get(), g, &object, screen, frame, alpha, blocks && g->raycastTarget, clip != nullptr, ownClip});
            } else if (dynamic_cast<const UiSelectable*>(c.get())) {
                // A control catches presses over its own rectangle even without a graphic.
                items_.push_back({c.get(), nullptr, &object, screen, frame, alpha, blocks, clip != nullptr, ownClip});
            }
            if (dynamic_cast<const UiMask*>(c.get())) {
                childClip = screen;
                if (clip) {
                    childClip.min = glm::max(childClip.min, clip->min);
                    // Masks that do not overlap would put max below min, so max is raised to min,
                    // leaving no area: x ranges 0 to 100 and 200 to 300 give min 200 and max(200,
                    // 100) = 200.
                    childClip.max = glm::max(childClip.min, glm::min(childClip.max, clip->max));
                }
                below = &childClip;
            }
        }
    }
    const auto& children = object.transform().Children();
    // `below` may point at this call's childClip, which outlives the recursion; items copy the
    // box, so none keeps that pointer. Children come after this object's own items and so draw
    // over them.
    for (size_t i = 0; i < children.size(); ++i) Walk(children[i]->Owner(), frame, alpha, blocks, scale, below);
}

}  // namespace platform
