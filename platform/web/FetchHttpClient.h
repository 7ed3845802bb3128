// The HTTP client of the page: the browser's fetch, many requests in flight, handed out by the frame loop.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/IHttpClient.h"

namespace platform {

// GET through the browser (which follows redirects itself and sends no cookies). A request fails on a
// status outside 2xx, a body above the cap, a network error or its time limit. The browser's callbacks
// only note the outcome; the request finishes in the next Poll, never inside Get. No threads.
class FetchHttpClient final : public IHttpClient {
public:
    // Limits of every request (the desktop client's).
    struct Options {
        double timeoutSeconds = 15.0;                     // whole request
        std::size_t maxBodyBytes = std::size_t{1} << 20;  // 1 MiB; a longer body fails the request
    };

    // A client with the default limits.
    FetchHttpClient();
    // A client with the given limits.
    explicit FetchHttpClient(Options options);
    // Aborts what is still in flight (those requests fail); a page cannot wait for them.
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    std::shared_ptr<HttpRequest> Get(const std::string& url) override;
    void Poll() override;
    std::size_t InFlight() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
