// The autoplay bot: looks at the play scene as a player would and acts only through the primary pointer.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Engine.h"

namespace platform {
class UiButton;
}

namespace kombrix {

// Plays one level of the "Ingame" scene. It reads what is on screen (tiles, pickups, obstacles,
// walls, items, the panel's buttons) and pushes pointer events: drags to steer, taps on buttons.
class AutoplayBot {
public:
    // Most pixels a swipe covers in one frame on a 540-pixel-wide screen (wider ones scale it).
    static constexpr float kMaxSwipePixels = 36.0f;
    // Frames the bot looks at the upgrade panel before its first tap, and between taps.
    static constexpr int kPanelReadFrames = 20;
    static constexpr int kTapGapFrames = 4;

    // A bot that pushes its pointer events into `engine`.
    explicit AutoplayBot(platform::Engine& engine) : engine_(engine) {}
    // Decides this frame's pointer events and pushes them; call once before every Tick.
    void BeforeTick();
    // The character's x the bot is steering for (for tests and tools).
    float TargetX() const { return targetX_; }

private:
    struct Tile {
        glm::vec3 position;
        int kind;  // 0 points, 1 booster, 2 trap
        int value;
        bool last;
    };
    struct Row {
        float z;
        std::vector<Tile> tiles;
    };

    void SteerCharacter();
    void CollectRows(float fromZ);
    float ChooseTileX(float x, int points, float framesToFirst, float framesPerHop);
    void BuyUpgrades();
    void SteerTank();
    void DragCharacterTowards(float targetX, float currentX);
    float Wide() const;      // this screen's width over the 540 pixels the bot's distances are tuned for
    float ThumbY() const;    // where the thumb rests on this screen
    float MaxSwipe() const;  // most pixels a swipe covers in one frame on this screen
    void Press(const glm::vec2& at);
    void MoveTo(const glm::vec2& at);
    void Release();
    void Tap(platform::UiButton& button);

    platform::Engine& engine_;
    std::vector<Row> rows_;
    std::vector<int> plannedTaps_;  // panel button indices still to press
    bool planned_ = false;
    int panelFrames_ = 0;
    int tapPhase_ = 0;
    bool down_ = false;
    bool releaseNext_ = false;
    glm::vec2 pointer_{270.0f, 300.0f};
    float prevZ_ = 0.0f;
    bool hasPrevZ_ = false;
    float targetX_ = 0.0f;
};

}  // namespace kombrix
