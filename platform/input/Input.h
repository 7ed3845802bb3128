// The one primary pointer (mouse or finger) as the game reads it each frame.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace platform {

// One change of the pointer reported by a backend between two frames.
struct PointerEvent {
    enum class Type { Press, Move, Release };
    Type type;
    glm::vec2 position;  // window pixels, origin bottom-left
};

// One keyboard action a backend reports between two frames; the UI hands it to the focused text field.
struct TextEvent {
    enum class Type { Text, Backspace, Submit };
    Type type = Type::Text;
    std::string text;  // UTF-8 typed or pasted (Text only)
};

// The pointer as seen in the current frame.
struct PointerState {
    bool pressed = false;             // went down this frame
    bool held = false;                // down during this frame (press frame included, release frame not)
    bool released = false;            // went up this frame
    bool down = false;                // physical state after this frame's events
    glm::vec2 position{0.0f};         // latest position
    glm::vec2 pressPosition{0.0f};    // where this frame's press happened (valid when pressed)
    glm::vec2 releasePosition{0.0f};  // where this frame's release happened (valid when released)
};

// Game-facing facade over the engine's pointer state.
struct Input {
    static bool PointerPressed();
    static bool PointerHeld();
    static bool PointerReleased();
    // Window pixels, origin bottom-left.
    static glm::vec2 PointerPosition();
};

}  // namespace platform
