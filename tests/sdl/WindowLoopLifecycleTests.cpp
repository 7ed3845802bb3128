// The windowed loop and the app's lifecycle: background pauses, return resumes, closing quits.
#include <gtest/gtest.h>

#include "tests/sdl/WindowTestSupport.h"

#include <chrono>
#include <thread>

#include "platform/notify/Notifications.h"
#include "platform/notify/RecordingNotificationBackend.h"
#include "platform/os/LocalClock.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/WindowLoop.h"

namespace {

// Puts platform::WindowLoop on the hidden window and steps it with events pushed into SDL's queue,
// checking when the engine ticks, pauses, flushes its store and quits. The fixture adds nothing to
// kxsdl::OffscreenWindow: the engine, the window, the probe that hears pause and quit, and the
// flush counter all come from there. The tests at the end need no window, so they call the
// notification wait budget and the frame pacer directly.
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
    // Window events must carry the window's id, which PushWindowEvent fills in, while app events
    // are just a type. A case that uses an app event leaves its window event at 0.
    auto push = [&](Uint32 type, Uint8 windowEvent) {
        if (type == SDL_WINDOWEVENT)
            PushWindowEvent(windowEvent);
        else
            PushType(type);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One loop and engine serve the three cases, so each begins with a ticking step to prove
        // the previous case left the loop running. Frame and flush counts are then compared with
        // snapshots, not with fixed numbers.
        ASSERT_TRUE(loop.Step());
        const long long frames = engine.FrameCount();
        const int flushesBefore = flushes;
        probe->pauses.clear();

        push(c.pauseType, c.pauseWindowEvent);
        // The second step has no new event to read, so it shows that the pause lasts and that
        // neither the flush nor the pause callback is repeated.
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
        // The sleep is 0.4 s, twice this bound, so a frame time measured from before the pause
        // would fail here.
        EXPECT_LT(engine.UnscaledDeltaTime(), 0.2f) << "the time away is not a frame";
        EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    }
}

TEST_F(WindowLoopLifecycle, ClosingTheWindowQuitsOnceAndEndsTheRun) {
    platform::WindowLoop loop(engine, *window);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // The close event is already queued when Run starts and is read before the first tick, which
    // is why the run reports 0 frames.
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

TEST_F(WindowLoopLifecycle, APausedLoopShowsAReminderWhenItComesDueWithoutTicking) {
    // Time stands still unless the test advances it, so the reminder's due time is met exactly
    // when the test chooses, with no real waiting.
    platform::FixedLocalClock clock(platform::LocalDateTime{2026, 3, 7, 9, 5, 12, 0});
    platform::LocalClock::Install(&clock);
    platform::RecordingNotificationBackend reminders;
    platform::Notifications::Install(&reminders);
    platform::WindowLoop loop(engine, *window);
    ASSERT_TRUE(loop.Step());
    const long long frames = engine.FrameCount();
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(loop.Step());
    // The reminder is due 30 s from now and is sent after the pause, so it must be the paused
    // steps that show it: not yet at 29.9 s, but once the last 0.1 s has passed.
    reminders.Send({"t", "x", "icon", "icon", clock.Now().Plus(30.0)}, "channel");

    clock.Advance(29.9);
    EXPECT_FALSE(loop.Step());
    EXPECT_TRUE(reminders.Displayed().empty());
    clock.Advance(0.1);
    EXPECT_FALSE(loop.Step());
    EXPECT_EQ(reminders.Displayed().size(), 1u);
    EXPECT_EQ(engine.FrameCount(), frames);
    // The clock and the reminder backend are locals, so both are uninstalled before they go out of
    // scope; otherwise later tests would reach destroyed objects.
    platform::Notifications::Install(nullptr);
    platform::LocalClock::Install(nullptr);
}

TEST(NotificationWaitBudget, APausedWaitEndsByTheNextFireTime) {
    struct Case {
        const char* name;
        bool scheduled;
        double dueIn;  // seconds from now
        int expectedMs;
    };
    // The budget is the time to the next reminder, held between 0 and the paused wait: 50 ms stays
    // 50, an hour is cut to 100, and 5 s overdue gives 0, not a negative wait.
    const Case cases[] = {
        {"nothing scheduled", false, 0.0, 100}, {"due now", true, 0.0, 0},         {"overdue", true, -5.0, 0},
        {"in 50 ms", true, 0.050, 50},          {"in an hour", true, 3600.0, 100},
    };
    platform::FixedLocalClock clock(platform::LocalDateTime{2026, 3, 7, 9, 5, 12, 0});
    platform::LocalClock::Install(&clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new backend for each case keeps the reminders of earlier cases from shortening this
        // one's wait.
        platform::RecordingNotificationBackend reminders;
        platform::Notifications::Install(&reminders);
        if (c.scheduled) reminders.Send({"t", "x", "", "", clock.Now().Plus(c.dueIn)}, "channel");
        // Wall-clock seconds are large doubles, so a millisecond of rounding either way is fine.
        EXPECT_NEAR(platform::Notifications::WaitBudgetMs(platform::WindowLoop::kPausedWaitMs), c.expectedMs, 1);
    }
    platform::Notifications::Install(nullptr);
    platform::LocalClock::Install(nullptr);
}

TEST(FramePacer, FrameTimeIsPositiveAndClampedToAThirdOfASecond) {
    platform::FramePacer pacer;
    pacer.Restart(60);
    // No earlier frame exists to measure from after Restart, so the first time is the nominal one:
    // 1/60 s is about 0.01667, just over the bound below.
    const float first = pacer.Begin();
    EXPECT_GE(first, 0.0166f) << "after a restart the first frame is a normal one";
    // Hardly any time passes between these two calls, yet the result must still be above zero.
    EXPECT_GT(pacer.Begin(), 0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FLOAT_EQ(pacer.Begin(), static_cast<float>(platform::FramePacer::kMaxFrameSeconds));
}

}  // namespace
