// What the page's browser checks may read of a person's game: the screen on top and where its buttons are.
#pragma once

#include <string>

namespace platform {
class Engine;
class WebCanvas;
}  // namespace platform

namespace kombrix {

// Reads the game as a player sees it, for a check that then acts only through the browser's touch
// events: the scene and the screen on top, the centre (CSS pixels on the canvas) of each of that
// screen's buttons a finger could tap now (found by the UI's own hit test), the level's end caption,
// and in a level the character, the tiles ahead, the tank and the items ahead of it. It never
// changes the game.
class PageProbe {
public:
    // One JSON object describing `engine` as drawn on `canvas` after `frames` page frames.
    static std::string Json(platform::Engine& engine, const platform::WebCanvas& canvas, long long frames);
};

}  // namespace kombrix
