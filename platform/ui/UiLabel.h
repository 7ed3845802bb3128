// A line (or block) of UI text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/UiGraphic.h"

namespace platform {

// Where text sits in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// What a line too long for the rectangle does.
enum class TextOverflow {
    Wrap,      // breaks between words onto further lines
    Ellipsis,  // stays one line, cut at a character with "…" in place of the rest
};

// Text drawn in its UiRect. Labels do not catch presses unless asked (raycastTarget).
// The text buffer is reused: setting the same text is free and new text only allocates when it
// outgrows the buffer, so counters updated every frame stay off the heap.
class UiLabel final : public Behaviour<UiLabel, UiGraphic> {
public:
    UiLabel() { raycastTarget = false; }

    // Font size in canvas units.
    float fontSize = 48.0f;
    // Placement of the text in the rectangle.
    TextAlignment alignment = TextAlignment::MiddleCenter;
    // Wrapping or cutting of text wider than the rectangle.
    TextOverflow overflow = TextOverflow::Wrap;

    // The current text.
    const std::string& Text() const { return text_; }
    // Replaces the text; copies only when it differs.
    void SetText(std::string_view text);
    // Replaces the text with a decimal integer, without a temporary string.
    void SetNumber(long long value);
    // Bumped whenever the text changes (the renderer lays text out again then).
    uint64_t Revision() const { return revision_; }
    // Whether a text caret is drawn right after the text (a text field blinks it while focused).
    bool CaretShown() const { return caretShown_; }
    void SetCaretShown(bool shown) { caretShown_ = shown; }

private:
    std::string text_;
    uint64_t revision_ = 0;
    bool caretShown_ = false;
};

}  // namespace platform
