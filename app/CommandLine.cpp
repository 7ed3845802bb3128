// Command-line parsing: strict, with a clear message for anything it does not understand.
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace kombrix {

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

const char* UsageText() {
    return "Usage: kombrix [options]\n"
           "\n"
           "  --headless       run without a window (fixed 1/60 s frames, 540 x 960 screen)\n"
           "  --frames N       headless: stop after N frames at the latest (default 600; -1: no limit)\n"
           "  --level N        play level N (stored as the saved level first)\n"
           "  --seed S         seed of the game's random generator (default 1)\n"
           "  --help           show this text\n"
           "  --version        show the version\n"
           "\n"
           "The designer's data is read from KOMBRIX_DATA_DIR when set (else the shipped content/data).\n";
}

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.frames) || out.frames < -1) {
                error = "--frames takes a whole number of frames (or -1), not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--level") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.level) || out.level < 1) {
                error = "--level takes a level number of 1 or more, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.seed)) {
                error = "--seed takes a non-negative whole number, not '" + std::string(v) + "'";
                return false;
            }
        } else {
            error = "unknown argument '" + std::string(arg) + "'";
            return false;
        }
    }
    return true;
}

}  // namespace kombrix
