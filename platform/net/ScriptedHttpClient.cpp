// The scripted HTTP client: requests are answered from the responder when the frame loop polls.
#include "platform/net/ScriptedHttpClient.h"

namespace platform {

std::shared_ptr<HttpRequest> ScriptedHttpClient::Get(const std::string& url) {
    urls_.push_back(url);
    auto request = std::make_shared<HttpRequest>(url);
    pending_.push_back(request);
    return request;
}

void ScriptedHttpClient::Poll() {
    if (holding_) return;
    // Taken out first: a responder may start requests of its own, which wait for the next poll.
    std::vector<std::shared_ptr<HttpRequest>> due;
    due.swap(pending_);
    for (const auto& request : due) {
        const std::optional<Reply> reply = responder_ ? responder_(request->Url()) : std::nullopt;
        if (!reply) {
            request->Finish(HttpResult::Failure, 0, {});
            continue;
        }
        const bool ok = reply->status >= 200 && reply->status < 300;
        request->Finish(ok ? HttpResult::Success : HttpResult::Failure, reply->status, reply->body);
    }
}

std::size_t ScriptedHttpClient::InFlight() const { return pending_.size(); }

}  // namespace platform
