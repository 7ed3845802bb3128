// The engine's HTTP system: the scripted backend by default, polled once a frame.
#include "platform/net/HttpSystem.h"

#include "platform/net/ScriptedHttpClient.h"

namespace platform {

HttpSystem::HttpSystem(Engine&) : backend_(std::make_unique<ScriptedHttpClient>()) {}

HttpSystem::~HttpSystem() = default;

void HttpSystem::InstallBackend(std::unique_ptr<IHttpClient> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<ScriptedHttpClient>();
}

ScriptedHttpClient* HttpSystem::Scripted() const { return dynamic_cast<ScriptedHttpClient*>(backend_.get()); }

}  // namespace platform
