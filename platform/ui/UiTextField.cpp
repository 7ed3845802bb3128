// Text entry editing, UTF-8 aware.
#include "platform/ui/UiTextField.h"

#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {
// Edits a UTF-8 string by whole characters, telling them apart by their continuation bytes, and
// counts the limit the same way. SetText, AppendText and Backspace go through Changed once the
// text differs; it relights the caret, syncs the labels and only then runs the handlers, which
// thus find the labels up to date. Focus is switched in SetFocused, and OnUpdate blinks the caret
// only while it is on.
bool IsContinuation(unsigned char c) { return (c & 0xC0u) == 0x80u; }

int CountCharacters(std::string_view s) {
    int n = 0;
    for (char c : s)
        if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
    return n;
}

// Byte length of the first `chars` characters of s.
size_t PrefixBytes(std::string_view s, int chars) {
    size_t i = 0;
    int seen = 0;
    while (i < s.size()) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            // Stops at the lead byte of the next character, so the last one counted keeps its
            // continuation bytes: a 1-byte and a 2-byte character with `chars` = 2 give 3.
            if (seen == chars) break;
            ++seen;
        }
        ++i;
    }
    return i;
}
}  // namespace

// Focus and the caret clock keep their defaults, so a clone of a focused field starts unfocused.
UiTextField::UiTextField(const UiTextField& other)
    : Behaviour(other),
      placeholder(other.placeholder),
      characterLimit(other.characterLimit),
      textLabel(other.textLabel),
      placeholderLabel(other.placeholderLabel),
      text_(other.text_) {}

int UiTextField::CharacterCount() const { return CountCharacters(text_); }

void UiTextField::SetText(std::string_view text) {
    if (characterLimit > 0) text = text.substr(0, PrefixBytes(text, characterLimit));
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    Changed();
}

void UiTextField::AppendText(std::string_view typed) {
    // Negative when characterLimit was lowered below the current count; the loop then adds nothing
    // and the text stays as it is.
    int room = characterLimit > 0 ? characterLimit - CharacterCount() : 1 << 30;
    bool any = false;
    size_t i = 0;
    while (i < typed.size() && room > 0) {
        // One whole character at a time, so the limit never splits a multi-byte sequence.
        size_t end = i + 1;
        while (end < typed.size() && IsContinuation(static_cast<unsigned char>(typed[end]))) ++end;
        const auto lead = static_cast<unsigned char>(typed[i]);
        // A dropped character uses up no room: with two places left, a tab followed by "ab" still
        // adds both letters.
        if (lead >= 0x20u && lead != 0x7Fu && !IsContinuation(lead)) {
            text_.append(typed.substr(i, end - i));
            --room;
            any = true;
        }
        i = end;
    }
    if (any) Changed();
}

void UiTextField::Backspace() {
    if (text_.empty()) return;
    size_t end = text_.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
    text_.erase(end);
    Changed();
}

void UiTextField::Submit() {
    SetFocused(false);
    for (size_t i = 0; i < onSubmit_.size(); ++i) {
        // Called through a copy, since the handler may add others or clear the list, destroying
        // the stored function while it runs. The index and the size read on each pass cope with
        // both.
        auto fn = onSubmit_[i];
        fn(text_);
        if (IsDestroyed()) return;
    }
}

void UiTextField::AddOnValueChanged(std::function<void(const std::string&)> handler) {
    if (handler) onChanged_.push_back(std::move(handler));
}

void UiTextField::AddOnSubmit(std::function<void(const std::string&)> handler) {
    if (handler) onSubmit_.push_back(std::move(handler));
}

void UiTextField::RemoveAllListeners() {
    onChanged_.clear();
    onSubmit_.clear();
}

void UiTextField::OnSelected() {
    if (IsInteractableInHierarchy()) SetFocused(true);
}

void UiTextField::OnDeselected() { SetFocused(false); }

void UiTextField::RefreshVisualState() {
    if (!IsInteractableInHierarchy()) SetFocused(false);
}

void UiTextField::SetFocused(bool focused) {
    focused_ = focused;
    caretClock_ = 0.0f;
    if (UiLabel* l = textLabel.Get()) l->SetCaretShown(focused);
}

void UiTextField::OnUpdate() {
    if (!focused_) return;
    // Real time, so the caret keeps blinking while the game is slowed or stopped.
    caretClock_ = std::fmod(caretClock_ + Owner().GetEngine().UnscaledDeltaTime(), 2.0f * kCaretHalfPeriod);
    // The clock wraps at 1 s: 0.3 is lit, 0.7 is dark, and 1.2 becomes 0.2, lit again.
    if (UiLabel* l = textLabel.Get()) l->SetCaretShown(caretClock_ < kCaretHalfPeriod);
}

void UiTextField::Changed() {
    // An edit relights the caret, so it never hides where the player is typing.
    caretClock_ = 0.0f;
    if (focused_)
        if (UiLabel* l = textLabel.Get()) l->SetCaretShown(true);
    SyncLabels();
    for (size_t i = 0; i < onChanged_.size(); ++i) {
        auto fn = onChanged_[i];
        fn(text_);
        if (IsDestroyed()) return;
    }
}

void UiTextField::SyncLabels() {
    if (UiLabel* l = textLabel.Get()) l->SetText(text_);
    if (UiLabel* p = placeholderLabel.Get()) {
        p->SetText(placeholder);
        p->SetEnabled(text_.empty());
    }
}

}  // namespace platform
