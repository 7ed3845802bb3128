// What the game sends GET requests through: a client moved on by the frame loop, never waited on.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/HttpRequest.h"

namespace platform {

// A backend of the engine's HTTP system. Requests finish only inside Poll, so a caller always sees
// the answer on a later frame than the one that asked.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Starts a GET of `url` that keeps the reply body in memory.
    virtual std::shared_ptr<HttpRequest> Get(const std::string& url) = 0;
    // Moves every transfer on without waiting and finishes the ones that ended.
    virtual void Poll() = 0;
    // Requests started and not yet finished.
    virtual std::size_t InFlight() const = 0;
};

}  // namespace platform
