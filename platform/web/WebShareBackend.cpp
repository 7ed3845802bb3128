// The page's share backend: a thin call into the page's share script (web/share.js).
#include "platform/web/WebShareBackend.h"

#include <system_error>

extern "C" {
// Provided by web/share.js, linked into the page with --js-library.
void kombrix_web_share(const char* file, const char* title, const char* text);
int kombrix_web_open_url(const char* url);
}

namespace platform {

void WebShareBackend::Share(const std::filesystem::path& file, const std::string& subject, const std::string& text) {
    std::error_code ec;
    const bool present = !file.empty() && std::filesystem::is_regular_file(file, ec);
    kombrix_web_share(present ? file.c_str() : "", subject.c_str(), text.c_str());
}

bool WebShareBackend::OpenUrl(const std::string& url) { return kombrix_web_open_url(url.c_str()) != 0; }

}  // namespace platform
