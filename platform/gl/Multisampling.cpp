// Tells software GL renderers apart by name, so multisampling stays off on them.
#include "platform/gl/Multisampling.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

bool Multisampling::IsAllowed(int samples) {
    return std::find(std::begin(kAllowedSamples), std::end(kAllowedSamples), samples) != std::end(kAllowedSamples);
}

bool Multisampling::IsSoftwareRenderer(std::string_view renderer) {
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find_first_not_of(" \t") == std::string::npos) return true;
    // Mesa's three, the generic word most others use, and the common ones on other systems.
    for (const std::string_view name :
         {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "gdi generic", "basic render driver"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

int Multisampling::SamplesFor(int requested, std::string_view renderer) {
    if (requested < 2 || IsSoftwareRenderer(renderer)) return 0;
    return requested;
}

}  // namespace platform
