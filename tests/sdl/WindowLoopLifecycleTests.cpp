// The windowed loop and the app's lifecycle: background pauses, return resumes, closing quits.
#include <gtest/gtest.h>

#include "tests/sdl/WindowTestSupport.h"

#include <chrono>
#include <thread>

#include "platform/sdl/FramePacer.h"
#include "platform/sdl/WindowLoop.h"

namespace {

class WindowLoopLifecycle : public kxsdl::OffscreenWindow {};

TEST_F(WindowLoopLifecycle, BackgroundPausesWithoutTicksAndReturnResumesWithANormalFrameTime) {
    struct Case {
        const char* name;
        Uint32 pauseType;  // SDL_WINDOWEVENT (with the window event below) or an app event
        Uint8 pauseWindowEvent;
        Uint32 resumeType;
        Uint8 resumeWindowEvent;
    };
    const Case cases[] = {
        {"focus", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED},
        {"minimise", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED},
        {"background", SDL_APP_WILLENTERBACKGROUND, 0, SDL_APP_DIDENTERFOREGROUND, 0},
    };
    platform::WindowLoop loop(engine, *window);
    auto push = [&](Uint32 type, Uint8 windowEvent) {
        if (type == SDL_WINDOWEVENT)
            PushWindowEvent(windowEvent);
        else
            PushType(type);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loop.Step());
        const long long frames = engine.FrameCount();
        const int flushesBefore = flushes;
        probe->pauses.clear();

        push(c.pauseType, c.pauseWindowEvent);
        EXPECT_FALSE(loop.Step());
        EXPECT_FALSE(loop.Step());
        EXPECT_TRUE(engine.IsPaused());
        EXPECT_EQ(engine.FrameCount(), frames) << "no tick while paused";
        EXPECT_EQ(flushes, flushesBefore + 1) << "the store flushes once on pause";
        EXPECT_EQ(probe->pauses, std::vector<bool>{true});

        // Long enough in the background that a frame time measured across it would show.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        push(c.resumeType, c.resumeWindowEvent);
        EXPECT_TRUE(loop.Step());
        EXPECT_FALSE(engine.IsPaused());
        EXPECT_EQ(engine.FrameCount(), frames + 1);
        EXPECT_GT(engine.UnscaledDeltaTime(), 0.0f);
        EXPECT_LT(engine.UnscaledDeltaTime(), 0.2f) << "the time away is not a frame";
        EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    }
}

TEST_F(WindowLoopLifecycle, ClosingTheWindowQuitsOnceAndEndsTheRun) {
    platform::WindowLoop loop(engine, *window);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    const platform::WindowRunStats stats = loop.Run();
    EXPECT_EQ(stats.frames, 0);
    EXPECT_TRUE(window->QuitReceived());
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(probe->quits, 1);
    EXPECT_EQ(flushes, 1);
}

TEST_F(WindowLoopLifecycle, RunEndsOnItsPredicateOrFrameLimitAndThenQuitsTheApp) {
    platform::WindowLoop loop(engine, *window);
    engine.SetTargetFrameRate(0);  // no pacing: the test need not wait
    EXPECT_EQ(loop.Run(5).frames, 5);
    EXPECT_EQ(probe->quits, 1);
    EXPECT_EQ(flushes, 1);
    EXPECT_TRUE(engine.QuitRequested());
}

TEST(FramePacer, FrameTimeIsPositiveAndClampedToAThirdOfASecond) {
    platform::FramePacer pacer;
    pacer.Restart(60);
    const float first = pacer.Begin();
    EXPECT_GE(first, 0.0166f) << "after a restart the first frame is a normal one";
    EXPECT_GT(pacer.Begin(), 0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FLOAT_EQ(pacer.Begin(), static_cast<float>(platform::FramePacer::kMaxFrameSeconds));
}

}  // namespace
