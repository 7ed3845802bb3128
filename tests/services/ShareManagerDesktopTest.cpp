// The desktop stand-in for a share sheet: the message on the clipboard, file links that survive any path.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/sdl/DesktopShareBackend.h"
#include "tests/platform/ScopedEnv.h"

namespace {

using platform::DesktopShareBackend;

TEST(ShareManagerDesktop, FileLinksPercentEncodeEverythingButPlainCharactersAndSlashes) {
    const struct {
        const char* path;
        const char* url;
    } cases[] = {
        {"/home/a/.cache/kombrix/Screenshot.png", "file:///home/a/.cache/kombrix/Screenshot.png"},
        {"/tmp/my shots/100%.png", "file:///tmp/my%20shots/100%25.png"},
        {"/tmp/a;b&c$(x)'q'\"#?.png", "file:///tmp/a%3Bb%26c%24%28x%29%27q%27%22%23%3F.png"},
        {"/tmp/\xC3\xA9t\xC3\xA9", "file:///tmp/%C3%A9t%C3%A9"},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopShareBackend::FileUrl(c.path), c.url) << c.path;
}

TEST(ShareManagerDesktop, TheMessageGoesToTheClipboardAndAMissingPictureIsSkipped) {
    DesktopShareBackend share;
    // Without the video subsystem there is no clipboard: nothing happens, nothing fails.
    share.Share("/nonexistent/Screenshot.png", "Share With", "early");

    platform::store_test::ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    share.Share("/nonexistent/Screenshot.png", "Share With", "Can you beat my score!!! https://example.org/k");
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "Can you beat my score!!! https://example.org/k");
    SDL_free(text);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
