// The online board for a person's play: settings checked once, the platform's HTTP client installed.
#include "app/OnlineBoard.h"

#include <cstdio>
#include <memory>

#include "platform/net/HttpSystem.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/FetchHttpClient.h"
#else
#include "platform/net/CurlHttpClient.h"
#endif

namespace kombrix {

namespace {
#ifdef __EMSCRIPTEN__
// The browser's fetch. A page has no environment, and its address is no place for the write code
// (history, logs, shared links): the page takes the build's settings only.
using BoardClient = platform::FetchHttpClient;
Drovane::LeaderboardSettings Configured() { return Drovane::LeaderboardSettings::Build(); }
#else
using BoardClient = platform::CurlHttpClient;
Drovane::LeaderboardSettings Configured() { return Drovane::LeaderboardSettings::FromBuildAndEnvironment(); }
#endif
}  // namespace

Drovane::LeaderboardSettings OnlineBoard::Resolve() {
    Drovane::LeaderboardSettings settings = Configured();
    // A build without a board says nothing; one set wrongly says what to fix.
    if (settings.IsConfigured() && !settings.IsUsable())
        std::fprintf(stderr, "kombrix: the online leaderboard is off: %s\n", settings.Problem().c_str());
    return settings;
}

void OnlineBoard::Connect(platform::Engine& engine, const Drovane::LeaderboardSettings& settings,
                          double timeoutSeconds) {
    BoardClient::Options options;
    options.timeoutSeconds = timeoutSeconds;
    platform::HttpSystem::Of(engine).InstallBackend(std::make_unique<BoardClient>(options));
    engine.Instances().Value<Drovane::LeaderboardSettings>() = settings;
}

}  // namespace kombrix
