// The recording share sheet.
#include "platform/os/RecordingShareBackend.h"

namespace platform {

// Each request is appended to one of two in-memory logs that grow until Clear empties both;
// nothing is launched, so OpenUrl has no failure path.
void RecordingShareBackend::Share(const std::filesystem::path& file, const std::string& subject,
                                  const std::string& text) {
    shares_.push_back({file, subject, text});
}

bool RecordingShareBackend::OpenUrl(const std::string& url) {
    urls_.push_back(url);
    return true;
}

void RecordingShareBackend::Clear() {
    shares_.clear();
    urls_.clear();
}

}  // namespace platform
