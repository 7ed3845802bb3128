// The share facade: one installed backend, or a private recording one when none is.
#include "platform/os/Share.h"

#include "platform/os/RecordingShareBackend.h"

namespace platform {
namespace {

IShareBackend*& Installed() {
    static IShareBackend* installed = nullptr;
    return installed;
}

}  // namespace

void Share::Install(IShareBackend* backend) { Installed() = backend; }

RecordingShareBackend& Share::Fallback() {
    static RecordingShareBackend fallback;
    return fallback;
}

IShareBackend& Share::Backend() {
    IShareBackend* backend = Installed();
    return backend != nullptr ? *backend : Fallback();
}

void Share::ShareFile(const std::filesystem::path& file, const std::string& subject, const std::string& text) {
    Backend().Share(file, subject, text);
}

bool Share::OpenUrl(const std::string& url) { return Backend().OpenUrl(url); }

}  // namespace platform
