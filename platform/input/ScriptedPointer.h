// Drives the engine's primary pointer from a test, as a mouse or finger would between frames.
#pragma once

#include <glm/glm.hpp>

namespace platform {

class Engine;

// Queues pointer events on an engine; the next Tick applies them in order. Positions are window
// pixels, origin bottom-left. Several calls between two ticks are all seen by that tick.
class ScriptedPointer {
public:
    explicit ScriptedPointer(Engine& engine) : engine_(engine) {}

    // The finger goes down at (x, y).
    void Press(float x, float y);
    // The pointer moves to (x, y) (a drag while down).
    void MoveTo(float x, float y);
    // The finger lifts at (x, y).
    void Release(float x, float y);
    // Press and release at (x, y) before the next tick.
    void Tap(float x, float y);
    // Press at `from`, then `steps` moves ending at `to`, each applied by its own tick of `dt`,
    // then a release at `to` applied by one more tick.
    void Drag(glm::vec2 from, glm::vec2 to, int steps, float dt);

    // Where the scripted pointer was sent last.
    glm::vec2 Position() const { return position_; }
    // Whether the scripted finger is down after the queued events.
    bool IsDown() const { return down_; }

private:
    Engine& engine_;
    glm::vec2 position_{0.0f};
    bool down_ = false;
};

}  // namespace platform
