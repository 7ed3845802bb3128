// Drives the engine's keyboard actions from a test or the bot, as a typing player would between frames.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Engine;

// Queues keyboard actions on an engine; the next Tick hands them, in order, to the focused text
// field. Holds a clipboard of its own, so a paste behaves as the window's Ctrl+V does.
class ScriptedKeyboard {
public:
    explicit ScriptedKeyboard(Engine& engine) : engine_(engine) {}

    // Types UTF-8 text (as one text-input event).
    void Type(std::string_view text);
    // Presses backspace once.
    void Backspace();
    // Presses return.
    void Submit();
    // Puts text on this keyboard's clipboard.
    void SetClipboard(std::string text) { clipboard_ = std::move(text); }
    // Presses Ctrl+V: the clipboard's text arrives as typed text; an empty clipboard sends nothing.
    void Paste();

private:
    Engine& engine_;
    std::string clipboard_;
};

}  // namespace platform
