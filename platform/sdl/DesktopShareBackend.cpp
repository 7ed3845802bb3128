// Desktop sharing through SDL's clipboard and URL opener.
#include "platform/sdl/DesktopShareBackend.h"

#include <SDL.h>

#include <cstdio>
#include <system_error>

namespace platform {

// Turns a share request into two SDL calls: Share puts the text on the clipboard, then opens the
// picture through the link FileUrl builds. The two halves are independent, so a clipboard failure
// is only logged and the picture is still tried.
std::string DesktopShareBackend::FileUrl(const std::filesystem::path& absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char byte : absolutePath.string()) {
        // char may be signed, and a negative byte would index kHex out of range below. A space,
        // 0x20, becomes %20.
        const auto c = static_cast<unsigned char>(byte);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0x0F];
        }
    }
    return url;
}

void DesktopShareBackend::Share(const std::filesystem::path& file, const std::string& /*subject*/,
                                const std::string& text) {
    // A desktop clipboard has no subject line; the text already carries the link.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) != 0)
        std::fprintf(stderr, "kombrix: cannot put the share text on the clipboard (%s)\n", SDL_GetError());
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) return;
    if (SDL_OpenURL(FileUrl(absolute).c_str()) != 0)
        std::fprintf(stderr, "kombrix: cannot show the screenshot (%s)\n", SDL_GetError());
}

// True means SDL took the request, not that a page opened.
bool DesktopShareBackend::OpenUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace platform
