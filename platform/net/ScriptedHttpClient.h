// The HTTP client's headless twin: records every request and answers it from a script on the next poll.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/IHttpClient.h"

namespace platform {

// With no responder every request fails (as with no network). A responder's answer is a status
// and a body; 2xx succeeds, anything else fails. While holding, requests stay in progress.
class ScriptedHttpClient final : public IHttpClient {
public:
    // A scripted reply.
    struct Reply {
        long status = 200;
        std::string body;
    };
    // Answers one address; nullopt fails the request as an unreachable server does.
    using Responder = std::function<std::optional<Reply>(const std::string& url)>;

    std::shared_ptr<HttpRequest> Get(const std::string& url) override;
    void Poll() override;
    std::size_t InFlight() const override;

    // Sets how requests are answered (empty: every request fails).
    void SetResponder(Responder responder) { responder_ = std::move(responder); }
    // While true, Poll answers nothing and requests stay in progress.
    void SetHolding(bool holding) { holding_ = holding; }
    // Every address asked for, in order.
    const std::vector<std::string>& Requests() const { return urls_; }

private:
    Responder responder_;
    bool holding_ = false;
    std::vector<std::string> urls_;
    std::vector<std::shared_ptr<HttpRequest>> pending_;
};

}  // namespace platform
