// Typing in the window reaches the focused text field, and text input runs only while one is focused.
#include <gtest/gtest.h>

#include "tests/sdl/WindowTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTextField.h"

namespace {

class SdlWindowTextInput : public kxsdl::OffscreenWindow {
protected:
    void PushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window->WindowId();
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window->WindowId();
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void Frame() {
        window->PollEvents();
        engine.Tick(1.0f / 60.0f);
        window->PollEvents();  // text input follows the focus the frame left
    }
};

TEST_F(SdlWindowTextInput, TypingBackspaceAndReturnGoToTheFocusedFieldOnly) {
    platform::UiSystem& ui = engine.GetSubsystem<platform::UiSystem>();
    platform::GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::UiCanvas>();
    // A field in the middle of the 540 × 960 window (the reference canvas is twice that).
    platform::GameObject* o = engine.CreateObject("Name", canvas);
    o->AddComponent<platform::UiRect>([](platform::UiRect& r) {
        r.anchorMin = r.anchorMax = {0.0f, 0.0f};
        r.anchoredPosition = {540.0f, 960.0f};
        r.sizeDelta = {400.0f, 100.0f};
    });
    o->AddComponent<platform::UiImage>();
    auto* field = o->AddComponent<platform::UiTextField>();
    std::vector<std::string> submits;
    field->AddOnSubmit([&](const std::string& s) { submits.push_back(s); });

    PushText("lost");
    Frame();
    EXPECT_EQ(field->Text(), "") << "nothing focused";
    EXPECT_FALSE(SDL_IsTextInputActive());

    PushButton(true, 270, 480);
    PushButton(false, 270, 480);
    Frame();
    ASSERT_EQ(ui.FocusedTextField(), field);
    EXPECT_TRUE(SDL_IsTextInputActive());

    PushText("Ann");
    PushKey(SDLK_BACKSPACE);
    PushText("a");
    Frame();
    EXPECT_EQ(field->Text(), "Ana");

    // Ctrl+V types what the clipboard holds; a plain "v" key press types nothing (its text event would).
    ASSERT_EQ(SDL_SetClipboardText("Zoë"), 0) << SDL_GetError();
    PushKey(SDLK_v, KMOD_LCTRL);
    PushKey(SDLK_v);
    Frame();
    EXPECT_EQ(field->Text(), "AnaZoë");

    PushKey(SDLK_RETURN);
    Frame();
    EXPECT_EQ(submits, std::vector<std::string>{"AnaZoë"});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(SDL_IsTextInputActive()) << "text input ends with the focus";
}

}  // namespace
