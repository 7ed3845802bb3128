// A pressable UI button with click handlers and an optional tinted target image.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Handle.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSelectable.h"

namespace platform {

// Fires its click handlers when a press that began on it is released over it while it is still
// usable. Handlers are added at run time and are not copied by a clone (a clone's handlers would
// otherwise still point at the original's objects).
class UiButton final : public Behaviour<UiButton, UiSelectable> {
public:
    UiButton() = default;
    // Copies the authored state; click handlers stay with the original.
    UiButton(const UiButton& other);

    // Image tinted by state; a reference inside a cloned tree points at the clone's image.
    Ref<UiImage> targetImage;
    // Tints of the target image: usable, held down, not usable.
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Adds a handler, called in the order added.
    void AddOnClick(std::function<void()> handler);
    // Removes every handler.
    void RemoveAllOnClick();
    // Number of handlers.
    size_t OnClickCount() const { return onClick_.size(); }
    // Calls the handlers as a click would, if the button is usable now.
    void Click();
    // True between a press on this button and its release.
    bool IsPressed() const { return pressed_; }

    // The UI system's calls: tint while held, click handlers on a click.
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override { Click(); }
    void RefreshVisualState() override;

private:
    // Shared, so a click holds each handler alive without copying (and allocating) its captures.
    std::vector<std::shared_ptr<const std::function<void()>>> onClick_;
    bool pressed_ = false;
};

}  // namespace platform
