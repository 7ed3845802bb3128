// The engine's HTTP client: holds the installed backend and moves its requests on once a frame.
#pragma once

#include <memory>
#include <string>

#include "platform/net/IHttpClient.h"
#include "platform/scene/Engine.h"

namespace platform {

class ScriptedHttpClient;

// Owns the backend (a scripted one that fails every request until another is installed, so
// headless runs and tests never reach the network) and polls it after the frame's input, so the
// routines of the same frame see what finished.
class HttpSystem final : public EngineSubsystem {
public:
    // Made by the engine on first use, with a scripted backend installed.
    explicit HttpSystem(Engine& engine);
    ~HttpSystem() override;

    // The HTTP system of `engine`, made on first use.
    static HttpSystem& Of(Engine& engine) { return engine.GetSubsystem<HttpSystem>(); }

    // Starts a GET through the installed backend.
    std::shared_ptr<HttpRequest> Get(const std::string& url) { return backend_->Get(url); }
    // The installed backend.
    IHttpClient& Backend() const { return *backend_; }
    // Installs a backend; nullptr installs a fresh scripted one. Requests of the old one end with it.
    void InstallBackend(std::unique_ptr<IHttpClient> backend);
    // The installed backend when it is the scripted one, else none.
    ScriptedHttpClient* Scripted() const;

    // Polls the backend.
    void OnInputPhase() override { backend_->Poll(); }

private:
    std::unique_ptr<IHttpClient> backend_;
};

}  // namespace platform
