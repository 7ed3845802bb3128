// Sharing on a desktop: the message goes to the clipboard and the picture opens in the system's viewer.
#pragma once

#include <filesystem>
#include <string>

#include "platform/os/IShareBackend.h"

namespace platform {

// No share sheet exists on a desktop, so the text (with its link) is put on the clipboard for the
// user to paste, and the picture is shown so it can be saved or dragged anywhere. Nothing goes
// through a shell.
class DesktopShareBackend final : public IShareBackend {
public:
    // Clipboard (skipped without the video subsystem), then the picture (skipped when missing).
    void Share(const std::filesystem::path& file, const std::string& subject, const std::string& text) override;
    // Opens the link in the user's browser.
    bool OpenUrl(const std::string& url) override;

    // A file:// link for an absolute path, with every byte outside the unreserved set and "/" percent-encoded.
    static std::string FileUrl(const std::filesystem::path& absolutePath);
};

}  // namespace platform
