// Label text storage.
#include "platform/ui/UiLabel.h"

#include <charconv>

namespace platform {

void UiLabel::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    ++revision_;
}

void UiLabel::SetNumber(long long value) {
    // A 64-bit value needs at most 20 characters, sign included, so the conversion cannot run out
    // of room; no terminator is written.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    SetText(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

}  // namespace platform
