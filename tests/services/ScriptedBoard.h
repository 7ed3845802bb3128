// An online board on the HTTP client's scripted twin, for screen and flow tests: usable settings, and
// reads answered with the reply a test chooses (or held, or failed) on the next frame.
#pragma once

#include <optional>
#include <string>

#include "platform/net/HttpSystem.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/scene/Engine.h"
#include "services/LeaderboardSettings.h"

namespace kxtest {

// The board's address and codes: right-shaped, never reached (the scripted client answers instead).
inline Drovane::LeaderboardSettings TestBoard() {
    return {"http://127.0.0.1:9", std::string(44, 'K'), std::string(24, 'f')};
}

// Gives the services `engine` builds from now on the test board and returns the engine's scripted
// client: reads get `reply` (status 200), writes an empty 200; no reply makes every read fail.
inline platform::ScriptedHttpClient& UseScriptedBoard(platform::Engine& engine,
                                                      std::optional<std::string> reply = std::string()) {
    engine.Instances().Value<Drovane::LeaderboardSettings>() = TestBoard();
    platform::ScriptedHttpClient& net = *platform::HttpSystem::Of(engine).Scripted();
    net.SetResponder([reply](const std::string& url) -> std::optional<platform::ScriptedHttpClient::Reply> {
        if (url.find("/add-pipe/") != std::string::npos) return platform::ScriptedHttpClient::Reply{200, ""};
        if (!reply) return std::nullopt;
        return platform::ScriptedHttpClient::Reply{200, *reply};
    });
    return net;
}

}  // namespace kxtest
