// A level played once by the autoplay bot, headless, with the pointer as it stood after every frame,
// so the same level can be replayed frame for frame elsewhere (drawn, say) without the bot's cost.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/AutoplayRun.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchClocks.h"
#include "content/GameData.h"
#include "content/Scenes.h"
#include "core/IngameManager.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/input/Input.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "views/EndGameViewController.h"
#include "views/ViewManager.h"

namespace kxbench {

// One recorded level: its engine seed, the pointer after each frame, and what one frame cost headless.
struct BotRecording {
    int level = 0;
    uint64_t engineSeed = 0;
    std::vector<platform::PointerState> pointer;  // after frame i
    std::vector<double> tickCpuMs;                // thread CPU of frame i's Tick (the bot not included)
    std::vector<int> tickAllocations;             // heap allocations made during frame i's Tick
    std::vector<bool> tickGrewPool;               // frame i's Tick added scene objects (a pool cloned)
    std::string result = "unfinished";            // completed, failed or unfinished
};

// "completed" or "failed" once the level's end screen shows, else "unfinished".
inline std::string LevelEnd(bool played) {
    using namespace Drovane;
    const IngameManager* ingame = IngameManager::Instance();
    const ViewManager* views = ViewManager::Instance();
    const EndGameViewController* end = views ? views->EndGameViewController() : nullptr;
    if (!played || !ingame || !end || !end->Owner().ActiveInHierarchy()) return "unfinished";
    if (ingame->GetIngameState() == IngameState::Ingame_CompleteLevel) return "completed";
    if (ingame->GetIngameState() == IngameState::Ingame_GameOver) return "failed";
    return "unfinished";
}

// True once the play scene has reached its playing state.
inline bool Playing() {
    const Drovane::IngameManager* ingame = Drovane::IngameManager::Instance();
    return ingame && ingame->GetIngameState() == Drovane::IngameState::Ingame_Playing;
}

// The bot records on the headless loop's screen; a replay on a larger one scales the pointer to it.
constexpr int kRecordedWidth = 540;
constexpr int kRecordedHeight = 960;

// Which part of a level a frame shows: the bouncing course, the tank's drive, or anything else (menus, end screen).
enum class LevelPhase { Other, Bounce, Tank };

// The phase of `engine`'s current frame.
inline LevelPhase PhaseOf(platform::Engine& engine) {
    const auto* player = dynamic_cast<const Drovane::PlayerController*>(Drovane::Character::Find(engine));
    if (!Playing() || !player) return LevelPhase::Other;
    return player->LandedOnLastPlatform() ? LevelPhase::Tank : LevelPhase::Bounce;
}

// A fresh engine on the play scene of `level` (loaded by name, as level runs load it), seeded as the
// autoplay run seeds it; the installed store receives the saved level. `beforeScene` (if any) sees the engine before
// the scene is built.
inline std::unique_ptr<platform::Engine> LevelEngine(const std::shared_ptr<const Drovane::GameData>& data, int level,
                                                     uint64_t engineSeed,
                                                     const std::function<void(platform::Engine&)>& beforeScene = {},
                                                     glm::ivec2 screen = {kRecordedWidth, kRecordedHeight}) {
    auto engine = std::make_unique<platform::Engine>(platform::EngineConfig{.seed = engineSeed});
    engine->SetScreenSize(screen.x, screen.y);
    if (beforeScene) beforeScene(*engine);
    Drovane::RegisterGameScenes(*engine, data);
    platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, level);
    engine->LoadScene(Drovane::kPlayScene);
    return engine;
}

// A level's first second fills its pools and caches; its frames after that are its steady ones.
constexpr size_t kLevelWarmFrames = 60;

// Plays `level` with the bot until its end screen shows (or `frameLimit` frames).
inline BotRecording RecordBotLevel(const std::shared_ptr<const Drovane::GameData>& data, int level, uint64_t seed = 1,
                                   long long frameLimit = kombrix::AutoplayRun::kDefaultFrameLimit) {
    BotRecording rec;
    rec.level = level;
    rec.engineSeed = kombrix::AutoplayRun::LevelSeed(seed, level);
    rec.tickCpuMs.reserve(4096);
    rec.tickAllocations.reserve(4096);
    rec.pointer.reserve(4096);
    // Recorded as the headless run plays it: nobody sees these frames.
    auto engine = LevelEngine(data, level, rec.engineSeed, [](platform::Engine& e) {
        e.GetSubsystem<platform::RenderWorld>().SetBackend(std::make_unique<platform::NullRenderBackend>(true));
    });
    kombrix::AutoplayBot bot(*engine);
    bool played = false;
    for (long long frame = 0; frame < frameLimit; ++frame) {
        bot.BeforeTick();
        const size_t objects = engine->ObjectCount();
        const long long allocations = AllocationCount();
        MarkAllocationSites();
        RecordAllocationSites(static_cast<size_t>(frame) >= kLevelWarmFrames);
        const double start = ThreadCpuMs();
        engine->Tick(1.0f / 60.0f);
        rec.tickCpuMs.push_back(ThreadCpuMs() - start);
        RecordAllocationSites(false);
        rec.tickAllocations.push_back(static_cast<int>(AllocationCount() - allocations));
        rec.tickGrewPool.push_back(engine->ObjectCount() > objects);
        if (rec.tickGrewPool.back()) ForgetAllocationSitesSinceMark();
        rec.pointer.push_back(engine->Pointer());
        played = played || Playing();
        rec.result = LevelEnd(played);
        if (rec.result != "unfinished") break;
    }
    return rec;
}

// Queues the events that take the pointer from `before` to `after` (the state after the next frame),
// with positions multiplied by `scale` (the replay's screen over the recording's).
inline void PushRecordedFrame(platform::Engine& engine, const platform::PointerState& before,
                              const platform::PointerState& after, float scale = 1.0f) {
    using Type = platform::PointerEvent::Type;
    glm::vec2 at = before.position;  // where the queued events leave the pointer
    auto push = [&](Type type, glm::vec2 position) {
        engine.PushPointerEvent({type, position * scale});
        at = position;
    };
    if (after.pressed && after.released) {
        if (after.down) {  // up, then down again
            push(Type::Release, after.releasePosition);
            push(Type::Press, after.pressPosition);
        } else {  // a tap
            push(Type::Press, after.pressPosition);
            push(Type::Release, after.releasePosition);
        }
    } else if (after.pressed) {
        push(Type::Press, after.pressPosition);
    } else if (after.released) {
        if (after.releasePosition != at) push(Type::Move, after.releasePosition);
        push(Type::Release, after.releasePosition);
    }
    if (after.position != at) push(Type::Move, after.position);
}

}  // namespace kxbench
