// Scripted pointer events.
#include "platform/input/ScriptedPointer.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace platform {

// Each action updates the remembered pointer state and queues the matching event; only Drag also
// ticks the engine.
void ScriptedPointer::Press(float x, float y) {
    position_ = {x, y};
    down_ = true;
    engine_.PushPointerEvent({PointerEvent::Type::Press, position_});
}

void ScriptedPointer::MoveTo(float x, float y) {
    position_ = {x, y};
    engine_.PushPointerEvent({PointerEvent::Type::Move, position_});
}

void ScriptedPointer::Release(float x, float y) {
    position_ = {x, y};
    down_ = false;
    engine_.PushPointerEvent({PointerEvent::Type::Release, position_});
}

void ScriptedPointer::Tap(float x, float y) {
    Press(x, y);
    Release(x, y);
}

void ScriptedPointer::Drag(glm::vec2 from, glm::vec2 to, int steps, float dt) {
    // A count below 1 becomes 1, which also keeps the division below away from zero.
    steps = std::max(1, steps);
    Press(from.x, from.y);
    engine_.Tick(dt);
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps the moves land at 1/4, 2/4, 3/4 and 4/4 of the way, and 6 ticks run
        // counting press and release.
        const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        MoveTo(p.x, p.y);
        engine_.Tick(dt);
    }
    Release(to.x, to.y);
    engine_.Tick(dt);
}

}  // namespace platform
