// The page's entry: reads the address's options and the page's data, opens the browser's progress store,
// then plays in the canvas (a person from Home, or the autoplay bot through the asked levels).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AutoplayFrameHook.h"
#include "app/AutoplayLevel.h"
#include "app/AutoplayRun.h"
#include "app/FlushReport.h"
#include "app/LevelRun.h"
#include "app/OnlineBoard.h"
#include "app/RunProgress.h"
#include "content/GameData.h"
#include "content/Scenes.h"
#include "core/SavedProgress.h"
#include "platform/audio/AudioSystem.h"
#include "platform/gl/GlRenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/os/Share.h"
#include "platform/scene/Engine.h"
#include "platform/web/WebAudioBackend.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebProgressStore.h"
#include "platform/web/WebShareBackend.h"
#include "player/PlayerController.h"
#include "web/PageProbe.h"

namespace {

using DataPtr = std::shared_ptr<const Drovane::GameData>;

// What the address asks for: ?autoplay=1&levels=A-B&seed=N&json=1&keep=1&level=N&fixed=1
struct PageOptions {
    bool autoplay = false;
    bool fixedStep = false;  // a person's game ticks 1/60 s a frame, however slowly the browser draws
    int levelFrom = 0, levelTo = 0;
    int level = 0;
    unsigned long long seed = 1;
    bool json = false;
    bool keepProgress = false;
};

// The value of `name` in a query string "?a=1&b=2", or empty.
std::string QueryValue(const std::string& query, const std::string& name) {
    size_t at = 0;
    while (at < query.size()) {
        const size_t start = query[at] == '?' || query[at] == '&' ? at + 1 : at;
        const size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (pair.substr(0, eq) == name) return eq == std::string::npos ? std::string("1") : pair.substr(eq + 1);
        at = end;
    }
    return {};
}

PageOptions ReadOptions() {
    const std::string query = emscripten_run_script_string("location.search");
    PageOptions o;
    o.autoplay = QueryValue(query, "autoplay") == "1";
    o.json = QueryValue(query, "json") == "1";
    o.keepProgress = QueryValue(query, "keep") == "1";
    o.fixedStep = QueryValue(query, "fixed") == "1";
    if (const std::string seed = QueryValue(query, "seed"); !seed.empty())
        o.seed = std::strtoull(seed.c_str(), nullptr, 10);
    o.level = std::max(0, std::atoi(QueryValue(query, "level").c_str()));
    const std::string levels = QueryValue(query, "levels");
    if (!levels.empty()) {
        o.levelFrom = std::max(1, std::atoi(levels.c_str()));
        const size_t dash = levels.find('-');
        o.levelTo =
            dash == std::string::npos ? o.levelFrom : std::max(o.levelFrom, std::atoi(levels.c_str() + dash + 1));
    }
    return o;
}

// The renderer and the sound output on one engine, both on the page's canvas.
void Equip(platform::Engine& engine, platform::WebCanvas& canvas) {
    canvas.Attach(&engine);
    engine.GetSubsystem<platform::RenderWorld>().SetBackend(std::make_unique<platform::GlRenderBackend>([] {}));
    engine.GetSubsystem<platform::AudioSystem>().InstallBackend(std::make_unique<platform::WebAudioBackend>());
}

// Each autoplayed level's engine drawn in the canvas; the person's touches are ignored (the bot owns the pointer).
class CanvasAutoplay final : public kombrix::AutoplayFrameHook {
public:
    explicit CanvasAutoplay(platform::WebCanvas& canvas) : canvas_(canvas) {}
    void OnEngineMade(platform::Engine& engine) override {
        Equip(engine, canvas_);
        canvas_.SetPointerSink([](const platform::PointerEvent&) {});
    }
    bool BeforeTick(platform::Engine&) override { return !canvas_.QuitReceived(); }
    void AfterTick(platform::Engine&) override {}
    void OnEngineDone(platform::Engine&) override {
        canvas_.SetPointerSink({});
        canvas_.Attach(nullptr);
    }

private:
    platform::WebCanvas& canvas_;
};

// Everything the page keeps between its frames.
struct Page {
    PageOptions options;
    DataPtr data;
    platform::WebProgressStore store;
    kombrix::RunProgress progress{store};
    platform::WebCanvas canvas;
    platform::WebShareBackend share;
    std::unique_ptr<platform::Engine> engine;  // a person's game
    std::unique_ptr<kombrix::LevelRun> levelRun;
    CanvasAutoplay autoplayHook{canvas};
    std::unique_ptr<kombrix::AutoplayLevel> autoplay;
    int nextLevel = 0;
    long long frames = 0;  // frames shown so far, so a check can wait for the page to have moved on
    bool firstFrameReported = false;

    // One display frame; false ends the page's loop.
    bool Frame(double seconds);
    bool AutoplayFrame();
};

std::unique_ptr<Page> g_page;

bool Page::AutoplayFrame() {
    canvas.SyncSize();
    if (autoplay && autoplay->Step()) return true;
    if (autoplay) {
        const kombrix::LevelResult result = autoplay->Finish();
        autoplay.reset();
        std::printf("%s\n", options.json ? result.Json().c_str() : result.Text().c_str());
        if (result.level >= options.levelTo || canvas.QuitReceived()) {
            std::printf("kombrix: autoplay done\n");
            return false;
        }
    }
    const uint64_t seed = kombrix::AutoplayRun::LevelSeed(options.seed, nextLevel);
    autoplay = std::make_unique<kombrix::AutoplayLevel>(data, seed, nextLevel, kombrix::AutoplayRun::kDefaultFrameLimit,
                                                        &autoplayHook);
    ++nextLevel;
    return true;
}

bool Page::Frame(double seconds) {
    const bool go = options.autoplay ? AutoplayFrame() : [&] {
        canvas.SyncSize();
        if (canvas.QuitReceived() || engine->QuitRequested()) return false;
        // Time in a hidden tab is not game time; a long gap is clamped as the desktop's loop does.
        const double dt = options.fixedStep ? 1.0 / 60.0 : std::min(seconds, 1.0 / 3.0);
        if (!canvas.Paused()) engine->Tick(static_cast<float>(dt));
        return true;
    }();
    ++frames;
    if (!firstFrameReported) {
        firstFrameReported = true;
        std::printf("kombrix: first frame at %.0f ms\n", emscripten_get_now());
    }
    return go;
}

}  // namespace

// For the page's checks: the stored saved level, and where the character stands across the course.
extern "C" EMSCRIPTEN_KEEPALIVE int kombrix_saved_level() { return Drovane::SavedProgress::SavedLevel(); }

extern "C" EMSCRIPTEN_KEEPALIVE double kombrix_character_x() {
    if (!g_page || !g_page->engine) return NAN;
    const Drovane::PlayerController* player = g_page->engine->Instances().Get<Drovane::PlayerController>();
    return player ? static_cast<double>(player->transform().Position().x) : NAN;
}

// For the finger check: the person's game as a player sees it (see PageProbe), as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kombrix_probe() {
    static std::string json;
    json = g_page && g_page->engine ? kombrix::PageProbe::Json(*g_page->engine, g_page->canvas, g_page->frames) : "{}";
    return json.c_str();
}

int main() {
    auto loaded = Drovane::GameData::Load("/data");
    if (!loaded.Ok()) {
        std::fprintf(stderr, "kombrix: %s\n", loaded.Error().c_str());
        return 2;
    }
    g_page = std::make_unique<Page>();
    Page& page = *g_page;
    page.options = ReadOptions();
    page.data = std::make_shared<const Drovane::GameData>(loaded.Value());
    page.store.SetFlushListener(kombrix::PrintFlushed);
    if (!page.canvas.Ok()) {
        std::fprintf(stderr, "kombrix: %s\n", page.canvas.Error().c_str());
        return 1;
    }
    platform::Share::Install(&page.share);
    if (page.options.autoplay) {
        // Like the desktop's bot runs, the bot plays on a copy unless asked to keep what it stores.
        if (!page.options.keepProgress) page.progress.PlayOnCopy();
        if (page.options.levelFrom == 0)
            page.options.levelFrom = page.options.levelTo = Drovane::SavedProgress::SavedLevel();
        page.nextLevel = page.options.levelFrom;
    } else {
        page.engine = std::make_unique<platform::Engine>(platform::EngineConfig{.seed = page.options.seed});
        Equip(*page.engine, page.canvas);
        // As on the desktop, only a person's game from Home reaches the online board.
        if (page.options.level == 0) kombrix::OnlineBoard::Connect(*page.engine, kombrix::OnlineBoard::Resolve());
        Drovane::RegisterGameScenes(*page.engine, page.data);
        page.levelRun = std::make_unique<kombrix::LevelRun>(*page.engine);
        page.levelRun->Prepare(page.options.level);
        // A person starts at home; a level asked for in the address is played straight away.
        page.engine->LoadScene(page.options.level > 0 ? Drovane::kPlayScene : Drovane::kFirstScene);
    }
    platform::WebCanvas::RunFrames([](double seconds) { return g_page->Frame(seconds); });
    return 0;
}
