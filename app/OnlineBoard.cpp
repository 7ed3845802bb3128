// The online board for a person's play: settings checked once, the libcurl client installed.
#include "app/OnlineBoard.h"

#include <cstdio>
#include <memory>

#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttpSystem.h"

namespace kombrix {

Drovane::LeaderboardSettings OnlineBoard::Resolve() {
    Drovane::LeaderboardSettings settings = Drovane::LeaderboardSettings::FromBuildAndEnvironment();
    // A build without a board says nothing; one set wrongly says what to fix.
    if (settings.IsConfigured() && !settings.IsUsable())
        std::fprintf(stderr, "kombrix: the online leaderboard is off: %s\n", settings.Problem().c_str());
    return settings;
}

void OnlineBoard::Connect(platform::Engine& engine, const Drovane::LeaderboardSettings& settings,
                          double timeoutSeconds) {
    platform::CurlHttpClient::Options options;
    options.timeoutSeconds = timeoutSeconds;
    platform::HttpSystem::Of(engine).InstallBackend(std::make_unique<platform::CurlHttpClient>(options));
    engine.Instances().Value<Drovane::LeaderboardSettings>() = settings;
}

}  // namespace kombrix
