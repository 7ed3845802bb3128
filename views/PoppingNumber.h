// A counter text that pops when its number changes: the points, the level's coins and the coin balances.
#pragma once

#include <string_view>

#include "platform/scene/Handle.h"

namespace platform {
class UiLabel;
}  // namespace platform

namespace Drovane {

// Written every frame by the screen that owns the label; only a change of the number pops it, so a screen
// opening on a balance earned elsewhere stays still.
class PoppingNumber {
public:
    // A change pops the text to this scale, easing back to 1 over kPopSeconds.
    static constexpr float kPopScale = 1.3f;
    static constexpr float kPopSeconds = 0.25f;

    // Writes prefix and value into the label and scales its rect by the pop left after a frame of dt.
    void Write(const platform::Ref<platform::UiLabel>& label, std::string_view prefix, int value, float dt);
    // Forgets the last number, so the next one is written without a pop.
    void Reset() { *this = PoppingNumber{}; }

private:
    int shown_ = 0;
    bool written_ = false;  // no pop for the first number written
    float popLeft_ = 0.0f;
};

}  // namespace Drovane
