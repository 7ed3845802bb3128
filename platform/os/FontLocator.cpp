// Font lookup through fontconfig: named patterns first, then any scalable face.
#include "platform/os/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <filesystem>

namespace platform {

namespace {

// The file fontconfig picks for `pattern`, when it is scalable and exists.
std::string Match(FcConfig* config, const char* pattern) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!p) return {};
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    // The configuration's rules and then the defaults must be filled in before FcFontMatch, which
    // expects a completed pattern.
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, p, &result);
    // The match is a pattern of its own, so the request can go now; the match is released
    // separately below.
    FcPatternDestroy(p);
    std::string path;
    FcChar8* file = nullptr;
    FcBool scalable = FcFalse;
    // FcFontMatch returns the nearest font, not necessarily one meeting the request, so
    // scalability is checked again on the result. `file` points into `match`, and is therefore
    // copied into `path` before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(reinterpret_cast<const char*>(file), ec))
            path = reinterpret_cast<const char*>(file);
    }
    if (match) FcPatternDestroy(match);
    return path;
}

// The first scalable face fontconfig lists at all.
std::string AnyScalable(FcConfig* config) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    // Only the file name is requested for each face; the null pointer ends the argument list.
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(config, p, os);
    std::string path;
    // Entries without a usable file are skipped, and the loop stops once a path is set.
    for (int i = 0; set && i < set->nfont && path.empty(); ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(reinterpret_cast<const char*>(file), ec))
                path = reinterpret_cast<const char*>(file);
        }
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(p);
    return path;
}

}  // namespace

std::string FontLocator::FindBoldSans() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    std::string path;
    if (config) {
        // Since a match is the nearest font, the first pattern can succeed with another family
        // when DejaVu is absent. The second is tried only if that result was not scalable or its
        // file was not there.
        for (const char* pattern : {"DejaVu Sans:bold", "sans-serif:bold"}) {
            path = Match(config, pattern);
            if (!path.empty()) break;
        }
        if (path.empty()) path = AnyScalable(config);
        FcConfigDestroy(config);
    }
    if (path.empty()) std::fprintf(stderr, "kombrix: no scalable font found; text will not be drawn\n");
    return path;
}

}  // namespace platform
