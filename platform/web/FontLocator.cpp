// The page's font: the bold sans face that ships inside the page's data (the browser has no fontconfig).
#include "platform/os/FontLocator.h"

#include <cstdio>
#include <filesystem>

namespace platform {

std::string FontLocator::FindBoldSans() {
    std::error_code error;
    if (std::filesystem::is_regular_file(KOMBRIX_WEB_FONT, error)) return KOMBRIX_WEB_FONT;
    std::fprintf(stderr, "kombrix: the page's data holds no font at %s; text is not drawn\n", KOMBRIX_WEB_FONT);
    return {};
}

}  // namespace platform
