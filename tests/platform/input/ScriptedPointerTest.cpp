// The primary pointer as the game reads it, driven frame by frame through the scripted pointer.
#include "platform/input/ScriptedPointer.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {

TEST(ScriptedPointerTest, PressedHeldAndReleasedAcrossFrames) {
    Engine engine;
    ScriptedPointer pointer(engine);
    struct Frame {
        std::function<void()> before;  // events queued before this frame's tick
        bool pressed, held, released;
        glm::vec2 position;
    };
    const Frame frames[] = {
        {[] {}, false, false, false, {0, 0}},
        {[&] { pointer.Press(10, 20); }, true, true, false, {10, 20}},
        {[] {}, false, true, false, {10, 20}},
        {[&] { pointer.MoveTo(30, 40); }, false, true, false, {30, 40}},
        {[&] { pointer.Release(35, 45); }, false, false, true, {35, 45}},
        {[] {}, false, false, false, {35, 45}},
        // A press and a release between two ticks: both are seen, the finger is not held.
        {[&] { pointer.Tap(50, 60); }, true, false, true, {50, 60}},
        {[] {}, false, false, false, {50, 60}},
        // Release, then press again before one tick: seen as both, and down afterwards.
        {[&] { pointer.Press(1, 1); }, true, true, false, {1, 1}},
        {[&] {
             pointer.Release(2, 2);
             pointer.Press(3, 3);
         },
         true,
         true,
         true,
         {3, 3}},
        {[] {}, false, true, false, {3, 3}},
        {[&] { pointer.Release(3, 3); }, false, false, true, {3, 3}},
    };
    int n = 0;
    for (const Frame& f : frames) {
        f.before();
        engine.Tick(1.0f / 64);
        const PointerState& p = engine.Pointer();
        EXPECT_EQ(p.pressed, f.pressed) << "frame " << n;
        EXPECT_EQ(p.held, f.held) << "frame " << n;
        EXPECT_EQ(p.released, f.released) << "frame " << n;
        EXPECT_EQ(p.position, f.position) << "frame " << n;
        EXPECT_EQ(Input::PointerPressed(), f.pressed) << "the facade reads the same";
        EXPECT_EQ(Input::PointerHeld(), f.held);
        EXPECT_EQ(Input::PointerReleased(), f.released);
        ++n;
    }
    EXPECT_FALSE(pointer.IsDown());
}

TEST(ScriptedPointerTest, DragTicksEachStepAndEndsReleased) {
    Engine engine;
    ScriptedPointer pointer(engine);
    const long long before = engine.FrameCount();
    pointer.Drag({0, 0}, {100, 0}, 4, 1.0f / 64);
    EXPECT_EQ(engine.FrameCount() - before, 6) << "press, four moves, release";
    EXPECT_TRUE(engine.Pointer().released);
    EXPECT_EQ(engine.Pointer().position, glm::vec2(100, 0));
}

}  // namespace
}  // namespace platform
