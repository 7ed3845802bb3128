// The headless share sheet: keeps every request so runs without a desktop can show what was shared.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/IShareBackend.h"

namespace platform {

// Records shares and opened links in order; opening a link always succeeds.
class RecordingShareBackend final : public IShareBackend {
public:
    // One share request as received.
    struct Request {
        std::filesystem::path file;
        std::string subject;
        std::string text;
    };

    // The backend contract, each call recorded.
    void Share(const std::filesystem::path& file, const std::string& subject, const std::string& text) override;
    bool OpenUrl(const std::string& url) override;

    // Every share so far, oldest first.
    const std::vector<Request>& Shares() const { return shares_; }
    // Every link opened so far, oldest first.
    const std::vector<std::string>& OpenedUrls() const { return urls_; }
    // Forgets both logs.
    void Clear();

private:
    std::vector<Request> shares_;
    std::vector<std::string> urls_;
};

}  // namespace platform
