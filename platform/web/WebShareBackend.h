// Sharing on the page: the browser's share sheet where it has one, else a download and the clipboard.
#pragma once

#include <filesystem>
#include <string>

#include "platform/os/IShareBackend.h"

namespace platform {

// Hands the picture (read from the page's file system) and the text to the browser's share sheet
// when it can share files; otherwise the picture downloads and the text goes on the clipboard.
class WebShareBackend final : public IShareBackend {
public:
    // Offers the picture (skipped when missing), the subject as the title and the text.
    void Share(const std::filesystem::path& file, const std::string& subject, const std::string& text) override;
    // Opens the link in a new tab without handing it this page; false when the browser blocked it.
    bool OpenUrl(const std::string& url) override;
};

}  // namespace platform
