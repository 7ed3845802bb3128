// One autoplayed level: the bot acts before each fixed 1/60 s tick, the run watches the game's own state.
#include "app/AutoplayLevel.h"

#include "content/Scenes.h"
#include "core/PlayerPrefsKeys.h"
#include "core/SavedProgress.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/store/PlayerPrefs.h"

namespace kombrix {

AutoplayLevel::AutoplayLevel(const std::shared_ptr<const Drovane::GameData>& data, uint64_t engineSeed, int level,
                             long long frameLimit, AutoplayFrameHook* hook, Drovane::SceneOptions options)
    : engine_(std::make_unique<platform::Engine>(platform::EngineConfig{.seed = engineSeed})),
      hook_(hook),
      frameLimit_(frameLimit),
      watch_(level) {
    engine_->SetScreenSize(540, 960);
    // Without a hook nobody ever sees the level, so fades and swings that only change the picture skip
    // themselves; a hook installs its own renderer here.
    if (!hook_) engine_->GetSubsystem<platform::RenderWorld>().SetBackend(std::make_unique<platform::NullRenderBackend>(true));
    if (hook_) hook_->OnEngineMade(*engine_);
    Drovane::RegisterGameScenes(*engine_, data, options);
    platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, level);
    engine_->LoadScene(Drovane::kPlayScene);
    bot_ = std::make_unique<AutoplayBot>(*engine_);
}

AutoplayLevel::~AutoplayLevel() = default;

bool AutoplayLevel::Over() const { return ended_ || watch_.Frames() >= frameLimit_ || engine_->QuitRequested(); }

bool AutoplayLevel::Step() {
    if (!engine_ || Over()) return false;
    if (hook_ && !hook_->BeforeTick(*engine_)) {
        ended_ = true;
        return false;
    }
    bot_->BeforeTick();
    const double start = LevelWatch::ThreadCpuMs();
    engine_->Tick(1.0f / 60.0f);
    watch_.CountFrame(LevelWatch::ThreadCpuMs() - start);
    if (hook_) hook_->AfterTick(*engine_);
    if (watch_.Observe()) ended_ = true;
    return true;
}

LevelResult AutoplayLevel::Finish() {
    if (!engine_) return {};
    LevelResult out = watch_.Result();
    engine_->Quit();  // as the app's exit: components hear it and the store flushes
    if (hook_) hook_->OnEngineDone(*engine_);
    bot_.reset();
    engine_.reset();
    out.savedLevelAfter = Drovane::SavedProgress::SavedLevel();
    return out;
}

}  // namespace kombrix
