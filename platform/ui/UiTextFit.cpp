// Ellipsis cut by binary search over character boundaries (text widths only grow with length).
#include "platform/ui/UiTextFit.h"

namespace platform {

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// The character boundary at or before byte i.
size_t BoundaryAtOrBefore(std::string_view s, size_t i) {
    while (i > 0 && i < s.size() && IsContinuation(s[i])) --i;
    return i;
}

// The first character boundary after byte i.
size_t BoundaryAfter(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && IsContinuation(s[i])) ++i;
    return i;
}

void Cut(std::string_view text, size_t bytes, std::string& out) {
    std::string_view kept = text.substr(0, bytes);
    while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
    out.assign(kept);
    out.append(UiTextFit::kEllipsis);
}

}  // namespace

std::string_view UiTextFit::Ellipsize(std::string_view text, float width, const Measure& measure, std::string& out) {
    if (measure(text) <= width) return text;
    // lo: the longest prefix known to fit with the mark (none at first); hi: the shortest known not to.
    size_t lo = 0, hi = text.size();
    while (true) {
        size_t mid = BoundaryAtOrBefore(text, lo + (hi - lo) / 2);
        if (mid <= lo) mid = BoundaryAfter(text, lo);
        if (mid >= hi) break;
        Cut(text, mid, out);
        (measure(out) <= width ? lo : hi) = mid;
    }
    Cut(text, lo, out);
    return out;
}

}  // namespace platform
