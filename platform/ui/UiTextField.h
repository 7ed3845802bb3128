// A one-line text entry: the window backend types into it while it is focused.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSelectable.h"

namespace platform {

// Text entry. Pressing it selects and focuses it; selecting anything else (or pressing empty
// space) unfocuses it. Lengths count UTF-8 characters, not bytes. While focused, the text label
// shows a caret that blinks (shown 0.5 s, hidden 0.5 s, in real time) and stays lit for a moment
// after each edit. Handlers are not copied by a clone.
class UiTextField final : public Behaviour<UiTextField, UiSelectable> {
public:
    UiTextField() = default;
    // Copies the authored state and text; handlers stay with the original.
    UiTextField(const UiTextField& other);

    // Shown while the text is empty.
    std::string placeholder;
    // Most characters the text may hold; 0 means no limit.
    int characterLimit = 0;
    // Label that shows the text, kept in sync (optional).
    Ref<UiLabel> textLabel;
    // Label that shows the placeholder, switched on only while the text is empty (optional).
    Ref<UiLabel> placeholderLabel;

    // The current text.
    const std::string& Text() const { return text_; }
    // Replaces the text (cut to the limit); changed handlers run when it differs.
    void SetText(std::string_view text);
    // Appends typed text up to the limit (control characters dropped); changed handlers run.
    void AppendText(std::string_view typed);
    // Removes the last character, if any; changed handlers run.
    void Backspace();
    // Ends editing: unfocuses and calls the submit handlers with the text.
    void Submit();
    // Number of UTF-8 characters in the text.
    int CharacterCount() const;

    // True while typed text goes here.
    bool IsFocused() const { return focused_; }

    // Handlers, called in the order added with the new text.
    void AddOnValueChanged(std::function<void(const std::string&)> handler);
    void AddOnSubmit(std::function<void(const std::string&)> handler);
    void RemoveAllListeners();

    // Selection focuses, deselection (or losing interaction) unfocuses; labels sync on creation.
    void OnSelected() override;
    void OnDeselected() override;
    void OnCreated() override { SyncLabels(); }
    void RefreshVisualState() override;
    // Blinks the caret while focused.
    void OnUpdate() override;

    // Seconds the caret stays lit, then dark, in one blink.
    static constexpr float kCaretHalfPeriod = 0.5f;

private:
    void Changed();
    void SyncLabels();
    void SetFocused(bool focused);
    std::string text_;
    bool focused_ = false;
    float caretClock_ = 0.0f;
    std::vector<std::function<void(const std::string&)>> onChanged_;
    std::vector<std::function<void(const std::string&)>> onSubmit_;
};

}  // namespace platform
