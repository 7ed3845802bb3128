// The HTTP client on libcurl's multi interface: many requests in flight, moved on by the frame loop.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/IHttpClient.h"

namespace platform {

// GET over http and https (system certificates, always verified), redirects not followed. A request
// fails on a status outside 2xx, a body above the cap, a refused connection or its time limit. Poll
// never waits. Dropping the client gives requests in flight up to `quitGraceSeconds` to finish.
class CurlHttpClient final : public IHttpClient {
public:
    // Limits of every request.
    struct Options {
        double timeoutSeconds = 15.0;                   // whole request, connection included
        std::size_t maxBodyBytes = std::size_t{1} << 20;  // 1 MiB; a longer body fails the request
        double quitGraceSeconds = 3.0;                  // time in-flight requests get when the client goes
    };

    // A client with the default limits.
    CurlHttpClient();
    // A client with the given limits; if libcurl cannot start, every request fails (one stderr line).
    explicit CurlHttpClient(Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpRequest> Get(const std::string& url) override;
    void Poll() override;
    std::size_t InFlight() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
