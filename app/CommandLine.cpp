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
           "  --frames N       headless: stop after N frames at the latest (default 600; -1: no limit);\n"
           "                   with --autoplay, the limit per level (default 36000)\n"
           "  --level N        play level N (stored as the saved level first)\n"
           "  --autoplay       headless only: the bot plays; prints one result line per level\n"
           "  --levels A-B     autoplay: play levels A to B once each, in order\n"
           "  --json           autoplay: print each level's result as one JSON object per line\n"
           "  --seed S         seed of the game's random generator (default 1)\n"
           "  --help           show this text\n"
           "  --version        show the version\n"
           "\n"
           "Autoplay stores each level as the saved level before playing it, so a completed level\n"
           "stores the next one; without --level or --levels it plays the stored saved level. Each\n"
           "level runs in a fresh game seeded from S and the level, so a seed replays the same results.\n"
           "Per level it reports the result (completed, or failed and how: fell, spike, fire, ice, saw,\n"
           "crashed into a wall), the points carried to the tank, the coins collected, the frames and\n"
           "the CPU time per frame (median and 99th percentile). The exit status is 0 whatever the\n"
           "levels' outcome.\n"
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
            out.framesGiven = true;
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
        } else if (arg == "--autoplay") {
            out.autoplay = true;
        } else if (arg == "--json") {
            out.json = true;
        } else if (arg == "--levels") {
            if (!value(v)) return false;
            const size_t dash = v.find('-');
            int from = 0;
            int to = 0;
            if (dash == std::string_view::npos || !ParseNumber(v.substr(0, dash), from) ||
                !ParseNumber(v.substr(dash + 1), to) || from < 1 || to < from) {
                error = "--levels takes a range A-B of levels with 1 <= A <= B, not '" + std::string(v) + "'";
                return false;
            }
            out.levelFrom = from;
            out.levelTo = to;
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
    if (out.help || out.version) return true;
    if (out.level > 0 && out.levelFrom > 0) {
        error = "--level and --levels cannot be used together";
        return false;
    }
    if (out.levelFrom > 0 && !out.autoplay) {
        error = "--levels needs --autoplay";
        return false;
    }
    if (out.json && !out.autoplay) {
        error = "--json needs --autoplay";
        return false;
    }
    if (out.autoplay && !out.headless) {
        error = "--autoplay needs --headless (the window is not built yet)";
        return false;
    }
    if (out.level > 0 && out.levelFrom == 0 && out.autoplay) out.levelFrom = out.levelTo = out.level;
    return true;
}

}  // namespace kombrix
