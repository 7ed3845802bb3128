// Fitting one line of UI text into a width, cut with an ellipsis where it is too long.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Cuts text by whole UTF-8 characters, measured with the caller's font, so any renderer (or a test
// with a made-up font) gets the same cut.
class UiTextFit {
public:
    UiTextFit() = delete;

    // Width of one line of UTF-8 text at the caller's size.
    using Measure = std::function<float(std::string_view)>;
    // The mark put in place of what was cut ("…", U+2026).
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

    // `text` itself when it fits in `width`; else the longest prefix of whole characters, trailing
    // spaces dropped, that still fits with "…" after it, written to `out` (just "…" when no character
    // fits). The result views `text` or `out`.
    static std::string_view Ellipsize(std::string_view text, float width, const Measure& measure, std::string& out);
};

}  // namespace platform
