// Finds a bold sans-serif font file on this machine through fontconfig.
#pragma once

#include <string>

namespace platform {

// Asks fontconfig for a bold sans face, then any sans, then any scalable font.
class FontLocator {
public:
    // The font file's path, or empty (with one stderr line) when the machine has none.
    static std::string FindBoldSans();
};

}  // namespace platform
