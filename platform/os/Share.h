// The static entry point through which game code shares and opens links.
#pragma once

#include <filesystem>
#include <string>

#include "platform/os/IShareBackend.h"

namespace platform {

class RecordingShareBackend;

// Routes every call to the installed backend; with none installed a private recording one answers,
// so headless runs and tests can read what was shared.
class Share {
public:
    Share() = delete;

    // Routes later calls to backend (not owned; it must outlive its installation); nullptr restores the private one.
    static void Install(IShareBackend* backend);
    // The backend calls are routed to right now.
    static IShareBackend& Backend();
    // The private recording backend (what was shared while nothing else was installed).
    static RecordingShareBackend& Fallback();

    // Offers the file, subject and text to the system's share sheet.
    static void ShareFile(const std::filesystem::path& file, const std::string& subject, const std::string& text);
    // Opens a link; false when it could not.
    static bool OpenUrl(const std::string& url);
};

}  // namespace platform
