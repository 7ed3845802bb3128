// What the game needs from the system to share a picture with a message and to open links.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The system's share sheet and link opener.
class IShareBackend {
public:
    virtual ~IShareBackend() = default;
    // Offers one attached file (which may be missing), a subject and a text to the user.
    virtual void Share(const std::filesystem::path& file, const std::string& subject, const std::string& text) = 0;
    // Opens a link in the system's handler; false when it could not.
    virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace platform
