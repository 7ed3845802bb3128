// The window's pointer: window positions to bottom-left drawable pixels, and each press seen once.
#include <gtest/gtest.h>

#include "tests/sdl/WindowTestSupport.h"

#include <vector>

namespace {

using platform::PointerEvent;
using platform::SdlWindow;

// ToDrawable is called without a window, so the mapping can be checked at drawable sizes the test
// machine's display may not offer.
TEST(SdlWindowMapping, WindowPositionsBecomeBottomLeftPixelCentresScaledToTheDrawable) {
    struct Case {
        glm::ivec2 window, drawable, at;
        glm::vec2 expected;
    };
    // Half a pixel is added before scaling, and y is then flipped. In the last row, x = 270.5 · 2
    // = 541 and y = 1920 - 480.5 · 2 = 959.
    const Case cases[] = {
        {{540, 960}, {540, 960}, {0, 0}, {0.5f, 959.5f}},        // top-left corner
        {{540, 960}, {540, 960}, {539, 959}, {539.5f, 0.5f}},    // bottom-right corner
        {{540, 960}, {540, 960}, {270, 480}, {270.5f, 479.5f}},  // centre
        {{540, 960}, {1080, 1920}, {0, 0}, {1.0f, 1919.0f}},     // high-DPI: twice the pixels
        {{540, 960}, {1080, 1920}, {270, 480}, {541.0f, 959.0f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 p = SdlWindow::ToDrawable(c.at.x, c.at.y, c.window, c.drawable);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.at.x << "," << c.at.y << " drawable " << c.drawable.x;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.at.x << "," << c.at.y << " drawable " << c.drawable.x;
    }
}

// Adds nothing to the shared window fixture; it only gives these tests their own suite name.
class SdlWindowInput : public kxsdl::OffscreenWindow {};

TEST_F(SdlWindowInput, OpensPortraitAndGivesTheEngineItsDrawableSizeAtStartAndOnResize) {
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(540, 960));
    EXPECT_EQ(engine.ScreenWidth(), 540);
    EXPECT_EQ(engine.ScreenHeight(), 960);
    // Goes through SDL's window id to resize from outside the wrapper. The engine's size is
    // checked after PollEvents, which has to pass the change on.
    SDL_SetWindowSize(SDL_GetWindowFromID(window->WindowId()), 600, 1000);
    window->PollEvents();
    EXPECT_EQ(engine.ScreenWidth(), 600);
    EXPECT_EQ(engine.ScreenHeight(), 1000);
}

TEST_F(SdlWindowInput, MouseAtCentreAndEdgesReachesThePointerAtBottomLeftPixels) {
    // Each stage takes three steps in this order: the push only queues an event, PollEvents hands
    // it to the engine, and Tick makes it visible in Pointer().
    PushButton(true, 270, 480);
    window->PollEvents();
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(engine.Pointer().pressed);
    EXPECT_EQ(engine.Pointer().pressPosition, glm::vec2(270.5f, 479.5f));

    PushMotion(0, 0);
    window->PollEvents();
    engine.Tick(1.0f / 60.0f);
    // The button has not been released yet, so the move must keep the press held while the
    // position follows to the top-left corner.
    EXPECT_TRUE(engine.Pointer().held);
    EXPECT_EQ(engine.Pointer().position, glm::vec2(0.5f, 959.5f));

    PushButton(false, 539, 959);
    window->PollEvents();
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(engine.Pointer().released);
    EXPECT_EQ(engine.Pointer().releasePosition, glm::vec2(539.5f, 0.5f));

    // Other buttons are not the pointer.
    SDL_Event right{};
    // Only the fields that matter here are filled in; the braces above zero the rest.
    // SDL_PushEvent copies the event into its queue, so a local variable is enough.
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    right.button.x = 10;
    right.button.y = 10;
    SDL_PushEvent(&right);
    window->PollEvents();
    engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(engine.Pointer().pressed);
}

TEST_F(SdlWindowInput, EachPressArrivesOnceFromTheMouseAndFromATouch) {
    std::vector<PointerEvent::Type> seen;
    // The sink records events as PollEvents delivers them, so these checks need no engine tick and
    // see every event, even two of the same type in one poll.
    window->SetPointerSink([&](const PointerEvent& e) { seen.push_back(e.type); });
    const std::vector<PointerEvent::Type> pressAndRelease{PointerEvent::Type::Press, PointerEvent::Type::Release};

    PushButton(true, 100, 200);
    PushButton(false, 100, 200);
    window->PollEvents();
    EXPECT_EQ(seen, pressAndRelease) << "mouse";

    // A touch arrives twice from SDL: the finger and the mouse event synthesised from it.
    seen.clear();
    // SDL gives finger positions as fractions of the window: 0.2 · 540 = 108 and 0.2 · 960 = 192,
    // the same point as the mouse events below.
    PushFinger(SDL_FINGERDOWN, 0.2f, 0.2f);
    // SDL_TOUCH_MOUSEID marks a mouse event as made from a touch, which is how it can be told
    // apart from a real click.
    PushButton(true, 108, 192, SDL_TOUCH_MOUSEID);
    PushFinger(SDL_FINGERUP, 0.2f, 0.2f);
    PushButton(false, 108, 192, SDL_TOUCH_MOUSEID);
    window->PollEvents();
    // Comparing the whole list checks both count and order: letting both sources through would
    // give four entries, and dropping both would give none.
    EXPECT_EQ(seen, pressAndRelease) << "touch";
}

}  // namespace
