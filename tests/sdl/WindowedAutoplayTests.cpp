// The bot in the window: every level's engine is drawn in the one window, the person's pointer is
// ignored, and closing the window stops the run.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "app/AutoplayRun.h"
#include "app/GameWindow.h"
#include "app/WindowedAutoplay.h"
#include "content/GameData.h"
#include "platform/render/RenderWorld.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"

namespace {

// Runs kombrix::WindowedAutoplay against a hidden window, first by calling its hooks by hand and
// then through AutoplayRun. The hooks follow one engine's life: OnEngineMade attaches it to the
// window, BeforeTick and AfterTick surround each tick, and OnEngineDone detaches it while the
// window stays open for the next level. BeforeTick also tells the run whether to go on, so a quit
// event ends a level before it has a frame.
class WindowedAutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        window = std::make_unique<kombrix::GameWindow>(platform::WindowOptions{.hidden = true});
        ASSERT_TRUE(window->Ok()) << window->Error();
        // PlayerPrefs keeps a pointer to the fixture's store, so TearDown must uninstall it before
        // the members are destroyed.
        platform::PlayerPrefs::Install(&store);
        auto loaded = Drovane::GameData::Load();
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        data = std::make_shared<const Drovane::GameData>(loaded.Value());
        // Events left over from creating the window are dropped, so a test sees just the ones it
        // pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { platform::PlayerPrefs::Install(nullptr); }

    void PushLeftButton(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    platform::MemoryProgressStore store;
    std::shared_ptr<const Drovane::GameData> data;
    std::unique_ptr<kombrix::GameWindow> window;
};

TEST_F(WindowedAutoplayTest, LevelsAreDrawnInTheWindowWhileThePersonsPointerIsIgnored) {
    kombrix::WindowedAutoplay hook(*window, {});
    platform::Engine engine;
    hook.OnEngineMade(engine);
    ASSERT_TRUE(hook.Error().empty()) << hook.Error();
    EXPECT_EQ(window->Window().Attached(), &engine);
    // The press is queued before BeforeTick, so it is there to be read in the same frame that must
    // ignore it.
    PushLeftButton(270, 480);
    ASSERT_TRUE(hook.BeforeTick(engine));
    engine.Tick(1.0f / 60.0f);
    hook.AfterTick(engine);
    EXPECT_FALSE(engine.Pointer().pressed) << "the bot owns the pointer";
    EXPECT_EQ(engine.GetSubsystem<platform::RenderWorld>().FramesRendered(), 1);
    hook.OnEngineDone(engine);
    EXPECT_EQ(window->Window().Attached(), nullptr) << "no event may reach an engine that is gone";
}

TEST_F(WindowedAutoplayTest, ClosingTheWindowStopsTheRunAtOnce) {
    kombrix::WindowedAutoplay hook(*window, {});
    // The last argument limits a level to 120 frames, which is where the first level stops when
    // nothing interrupts it.
    const kombrix::AutoplayRun run(data, 1, 120);
    const kombrix::LevelResult first = run.PlayLevel(1, &hook);
    EXPECT_EQ(first.frames, 120);
    EXPECT_FALSE(hook.Stopped());

    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    // The quit is queued between levels, so the second level ends with 0 frames and an unfinished
    // result, and the hook remembers that it was stopped.
    const kombrix::LevelResult second = run.PlayLevel(2, &hook);
    EXPECT_EQ(second.frames, 0);
    EXPECT_EQ(second.result, "unfinished");
    EXPECT_TRUE(hook.Stopped());
}

}  // namespace
