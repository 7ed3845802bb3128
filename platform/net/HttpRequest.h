// One GET request as the game reads it: in progress, then succeeded or failed, with its status and body.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace platform {

// Where a request stands. Success is a 2xx status with the whole body within the client's cap.
enum class HttpResult : uint8_t { InProgress, Success, Failure };

// Shared between the client that moves it on and the routine that waits for it; only the frame
// loop's thread touches it.
class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    // The address asked for.
    const std::string& Url() const { return url_; }
    // In progress until the client finishes it.
    HttpResult Result() const { return result_; }
    // True once the request succeeded or failed.
    bool IsDone() const { return result_ != HttpResult::InProgress; }
    // The reply's status code (0 when no reply came).
    long Status() const { return status_; }
    // The reply body (kept only on success).
    const std::string& Body() const { return body_; }

    // Ends the request; later calls change nothing. Called by clients only.
    void Finish(HttpResult result, long status, std::string body) {
        if (IsDone() || result == HttpResult::InProgress) return;
        result_ = result;
        status_ = status;
        if (result == HttpResult::Success) body_ = std::move(body);
    }

private:
    std::string url_;
    HttpResult result_ = HttpResult::InProgress;
    long status_ = 0;
    std::string body_;
};

}  // namespace platform
