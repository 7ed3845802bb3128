// Command-line parsing: strict, with a clear message for anything it does not understand.
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "core/SavedProgress.h"
#include "platform/gl/Multisampling.h"
#include "views/LeaderboardViewController.h"

namespace kombrix {

namespace {

// The levels a run can play: the saved level is read within the same range.
constexpr int kFirstLevel = Drovane::SavedProgress::kFirstLevel;
// The --help text writes this bound out as 2147483646, while the parser's error messages build it
// from the constant; a change here needs that text changed by hand.
constexpr int kLastLevel = Drovane::SavedProgress::kLastLevel;
// Both sides of the window must lie within these two limits, ends included. The error message for
// --window spells the numbers out, so change them together.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;
// The leaderboard's name field holds at most this many characters.
constexpr int kMaxUsernameLength = 20;

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. For "é", the
// bytes C3 A9, C3 counts and A9 does not, giving 1 where size() gives 2. It does not check that
// the text is well-formed.
int CodePoints(std::string_view text) {
    int count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++count;
    return count;
}

// Succeeds only when the whole text is one number that fits T: "12x" stops before the end, and
// empty text, a leading space or a leading plus yields an error code. `out` is untouched when
// from_chars itself fails, but "12x" leaves 12 in it, so read `out` only after true.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

// Returns a string literal, so the caller never frees it. Defaults and ranges are typed in by hand
// here (600 frames, seed 1, 64-sample-free window sizes aside) and must follow CommandLine and the
// checks in ParseCommandLine.
const char* UsageText() {
    return "Usage: kombrix [options]\n"
           "\n"
           "Without options the game opens its window on the home screen; play it with the mouse.\n"
           "\n"
           "  --window WxH     open the window at W x H (default 540x960)\n"
           "  --fullscreen     open the window fullscreen on the desktop\n"
           "  --snapshot N:PATH  write frame N of the window to PATH as PNG, then quit\n"
           "  --shop           open the window in the character shop instead of at home\n"
           "  --msaa N         smooth edges with N samples per pixel (0, 2, 4, 8 or 16; default 0, off);\n"
           "                   kept only on a graphics chip: off on a software GL renderer\n"
           "  --classic-camera play with the first framing of the camera (the bot's results of older\n"
           "                   builds replay with it)\n"
           "  --headless       run without a window (fixed 1/60 s frames, 540 x 960 screen)\n"
           "  --frames N       stop after N frames at the latest (headless default 600; -1: no limit;\n"
           "                   the window runs until closed); with --autoplay, the limit per level\n"
           "                   (default 36000)\n"
           "  --level N        play level N (stored as the saved level first), 1 to 2147483646\n"
           "  --autoplay       the bot plays (in the window, or with --headless without one); prints\n"
           "                   one result line per level\n"
           "  --levels A-B     autoplay: play levels A to B once each, in order\n"
           "  --json           autoplay: print each level's result as one JSON object per line\n"
           "  --flow           autoplay: the bot plays the whole app as a person would, through the\n"
           "                   screens: from the home screen (claiming a due daily reward) to the\n"
           "                   level, its end screen (claiming the coins) and on (see below)\n"
           "  --username NAME  flow: before play the bot registers NAME on the online leaderboard\n"
           "                   through its screen (2 to 20 characters: a letter, then letters, dots\n"
           "                   and spaces); then every completed level is sent to the board\n"
           "  --frame-trace PATH  autoplay in the window: write each frame's time to PATH as CSV\n"
           "                   (frame,level,wall_ms,cpu_ms,screenshot: the frame's work without the\n"
           "                   wait for the next frame, and 1 where it took a screenshot)\n"
           "  --keep-progress  level runs play on your own progress instead of a copy (see below)\n"
           "  --seed S         seed of the game's random generator (default 1)\n"
           "  --report-flushes print one line per save of the progress file, as soon as it is on disk:\n"
           "                   flushed {\"KEY\":value,...} with the keys and values that save wrote\n"
           "                   (level runs save to it only with --keep-progress)\n"
           "  --help           show this text\n"
           "  --version        show the version\n"
           "\n"
           "Your progress lives in $XDG_DATA_HOME/kombrix/progress.db (else in\n"
           "~/.local/share/kombrix/progress.db). A plain start in the window plays on it. Level runs\n"
           "(--level, --levels, --autoplay, --headless, and the bot a start without a display falls\n"
           "back to) play on a copy of it that is dropped at exit, so they never change your saved\n"
           "level, coins or switches; --keep-progress plays them on your own progress instead.\n"
           "\n"
           "Autoplay stores each level as the saved level before playing it, so a completed level\n"
           "stores the next one; without --level or --levels it plays the stored saved level. Each\n"
           "level runs in a fresh game seeded from S and the level, so a seed replays the same results.\n"
           "Per level it reports the result (completed, or failed and how: fell, spike, fire, ice, saw,\n"
           "crashed into a wall), the points carried to the tank, the coins collected, the frames and\n"
           "the CPU time per frame (median and 99th percentile). The exit status is 0 whatever the\n"
           "levels' outcome. SIGINT or SIGTERM stops the run at the next frame; the level under way is\n"
           "reported unfinished.\n"
           "\n"
           "With --flow one game runs from the home screen, and the bot taps only what is on screen:\n"
           "it opens the daily reward screen and claims a due reward, taps play, plays, claims the\n"
           "coins on the end screen, then taps next after a completed level or replay after a failed\n"
           "one (that line plays the same level again), and home after the last line; before a further\n"
           "play, when the balance covers the cheapest locked character, it opens the shop from the end\n"
           "screen, swipes to that character, buys and selects it, and plays on with it. It prints one\n"
           "line per play, B - A + 1 of them for --levels A-B (one without), storing A as the saved\n"
           "level first; each line adds the stored balance once the claim was counted in (\"balance\")\n"
           "and the coins the daily reward paid since the previous line (\"daily_reward\", or null),\n"
           "and the character played (\"character\", its roster index, and \"characterName\").\n"
           "With --username it first opens the leaderboard from the home screen and types the name in;\n"
           "a name already taken or a board out of reach gives one line and play goes on. The flow\n"
           "sends each completed level to the board when a name is stored; other level runs send nothing.\n"
           "--frames N then limits the frames on any one screen: a bot stuck there longer exits with\n"
           "status 1 and names the screen.\n"
           "\n"
           "When no window can be opened (no display), a plain start lets the bot play the saved level\n"
           "headless instead; with --window, --fullscreen or --snapshot it exits with status 1.\n"
           "\n"
           "The designer's data is read from KOMBRIX_DATA_DIR when set (else the shipped content/data).\n"
           "\n"
           "While the game is in the background it reminds you through the desktop's notifications (the\n"
           "session bus): to come back after 24 hours, and when the daily reward is ready. The game itself\n"
           "shows them at their time, so a reminder cannot outlive the process on a desktop: once the game\n"
           "quits, nothing more is shown.\n";
}

// Works in two passes: the loop reads each argument and checks its value alone, then the tests
// after it check combinations, so the order of options does not matter. A repeated option
// overwrites its earlier value. Fields without an option keep what the caller passed in, so pass a
// fresh CommandLine; after false it may be partly filled.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    // Starts at 1 because argv[0] is by convention the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Fetches the current option's value and moves `i` onto it, so the loop does not read the
        // value as an option of its own. The next argument is taken whatever it looks like, which
        // is what lets "--frames -1" through.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            // The view points into argv itself; text that must be kept is copied into a
            // std::string by the branches below.
            v = argv[++i];
            return true;
        };
        std::string_view v;
        // Parsing goes on after this flag, so an unknown argument later on the line still fails
        // the whole call.
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            // An explicit "--frames 600" leaves `frames` equal to its default, so this flag is the
            // only way to tell the two apart; autoplay's own default per level is a different
            // number.
            out.framesGiven = true;
            // -1 stands for no limit and is the only negative value accepted; 0 passes too.
            if (!ParseNumber(v, out.frames) || out.frames < -1) {
                error = "--frames takes a whole number of frames (or -1), not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--level") {
            if (!value(v)) return false;
            // 0 must not get through: in CommandLine it means that no level was asked for, and the
            // later checks test `level > 0`.
            if (!ParseNumber(v, out.level) || out.level < kFirstLevel || out.level > kLastLevel) {
                error = "--level takes a level number from 1 to " + std::to_string(kLastLevel) + ", not '" +
                        std::string(v) + "'";
                return false;
            }
        } else if (arg == "--autoplay") {
            out.autoplay = true;
        } else if (arg == "--json") {
            out.json = true;
        } else if (arg == "--levels") {
            if (!value(v)) return false;
            // Splits at the first dash: "3-7" gives 3 and 7. A leading dash leaves the first half
            // empty, which does not parse, and "3--7" gives -7 as the second half, which fails `to
            // < from`.
            const size_t dash = v.find('-');
            int from = 0;
            int to = 0;
            // The npos test has to come first: npos + 1 wraps to 0, so substr would otherwise hand
            // the whole text to the second parse.
            if (dash == std::string_view::npos || !ParseNumber(v.substr(0, dash), from) ||
                !ParseNumber(v.substr(dash + 1), to) || from < kFirstLevel || to < from || to > kLastLevel) {
                error = "--levels takes a range A-B of levels with 1 <= A <= B <= " + std::to_string(kLastLevel) +
                        ", not '" + std::string(v) + "'";
                return false;
            }
            // Stored only once both ends have passed, so the range is never half set. A to A is a
            // valid range of one level.
            out.levelFrom = from;
            out.levelTo = to;
        } else if (arg == "--report-flushes") {
            out.reportFlushes = true;
        } else if (arg == "--flow") {
            out.flow = true;
        } else if (arg == "--username") {
            if (!value(v)) return false;
            // The length is measured in characters rather than bytes, so a name with accented
            // letters is not refused early; the leaderboard screen's own rule decides the rest.
            if (CodePoints(v) > kMaxUsernameLength || !Drovane::LeaderboardViewController::IsUsernameAllowed(v)) {
                error = "--username takes a name of 2 to 20 characters: a letter, then letters, dots and spaces, not '" +
                        std::string(v) + "'";
                return false;
            }
            out.username = std::string(v);
        } else if (arg == "--shop") {
            out.shop = true;
        } else if (arg == "--frame-trace") {
            if (!value(v)) return false;
            // An empty frameTracePath means that no trace was asked for, so an empty value would
            // silently drop the option.
            if (v.empty()) {
                error = "--frame-trace takes the path of the file to write";
                return false;
            }
            out.frameTracePath = std::string(v);
        } else if (arg == "--classic-camera") {
            out.classicCamera = true;
        } else if (arg == "--keep-progress") {
            out.keepProgress = true;
        } else if (arg == "--fullscreen") {
            out.fullscreen = true;
        } else if (arg == "--window") {
            if (!value(v)) return false;
            // Only a lower-case x separates the sides: "720x1280" gives 720 and 1280, while
            // "720X1280" is refused.
            const size_t x = v.find('x');
            int w = 0;
            int h = 0;
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide) {
                error = "--window takes a size WxH with sides of 64 to 16384 pixels, such as 720x1280, not '" +
                        std::string(v) + "'";
                return false;
            }
            out.windowWidth = w;
            out.windowHeight = h;
        } else if (arg == "--snapshot") {
            if (!value(v)) return false;
            // Splits at the first colon, so the path may hold more of them: "120:a:b.png" is frame
            // 120 and path "a:b.png". "120:" is refused for its empty path, and frame 0 because
            // snapshotFrame uses 0 for not asked.
            const size_t colon = v.find(':');
            long long frame = 0;
            if (colon == std::string_view::npos || !ParseNumber(v.substr(0, colon), frame) || frame < 1 ||
                colon + 1 >= v.size()) {
                error = "--snapshot takes FRAME:PATH with a frame of 1 or more, such as 120:/tmp/kombrix.png, not '" +
                        std::string(v) + "'";
                return false;
            }
            out.snapshotFrame = frame;
            out.snapshotPath = std::string(v.substr(colon + 1));
        } else if (arg == "--msaa") {
            if (!value(v)) return false;
            // Multisampling decides which sample counts are allowed; the list in the message and
            // in the help text has to match it.
            if (!ParseNumber(v, out.msaaSamples) || !platform::Multisampling::IsAllowed(out.msaaSamples)) {
                error = "--msaa takes 0, 2, 4, 8 or 16 samples per pixel, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            // The seed is an unsigned 64-bit number, so from_chars takes no minus sign and "-1"
            // fails, as does anything above 2^64 - 1.
            if (!ParseNumber(v, out.seed)) {
                error = "--seed takes a non-negative whole number, not '" + std::string(v) + "'";
                return false;
            }
        } else {
            // Options are compared whole, so "--seed=5" and stray words end up here as well.
            error = "unknown argument '" + std::string(arg) + "'";
            return false;
        }
    }
    // Help and version skip the combination checks: "--help --json" succeeds although --json alone
    // would not.
    if (out.help || out.version) return true;
    // At this point levelFrom can only come from --levels, because --level is copied into it at
    // the very end. Doing that copy earlier would make every "--level N --autoplay" fail here.
    if (out.level > 0 && out.levelFrom > 0) {
        error = "--level and --levels cannot be used together";
        return false;
    }
    if (out.levelFrom > 0 && !out.autoplay) {
        error = "--levels needs --autoplay";
        return false;
    }
    if (out.flow && !out.autoplay) {
        error = "--flow needs --autoplay";
        return false;
    }
    // --flow without --autoplay has already been turned down above, so testing `flow` covers both
    // options the message names.
    if (!out.username.empty() && !out.flow) {
        error = "--username needs --autoplay --flow";
        return false;
    }
    if (out.json && !out.autoplay) {
        error = "--json needs --autoplay";
        return false;
    }
    if (!out.frameTracePath.empty() && !out.autoplay) {
        error = "--frame-trace needs --autoplay";
        return false;
    }
    // Tested apart from WindowAsked(), which does not look at the sample count. "--msaa 0" asks
    // for nothing and goes with --headless.
    if (out.headless && out.msaaSamples > 0) {
        error = "--msaa needs the window, not --headless";
        return false;
    }
    // Names the first window option found. The last branch needs no test, since WindowAsked() is
    // true for just these four; an option added there needs its own branch here, or the message
    // would blame --frame-trace.
    if (out.headless && out.WindowAsked()) {
        error = std::string(out.fullscreen                ? "--fullscreen"
                            : out.windowWidth > 0         ? "--window"
                            : out.snapshotFrame > 0       ? "--snapshot"
                                                          : "--frame-trace") +
                " needs the window, not --headless";
        return false;
    }
    // --levels and --flow need no mention: both have been shown to come with --autoplay by now.
    // Window size and fullscreen remain free to combine with --shop.
    if (out.shop && (out.level > 0 || out.autoplay || out.headless)) {
        error = std::string("--shop opens the window for a person, not with ") + (out.level > 0  ? "--level"
                                                                                  : out.autoplay ? "--autoplay"
                                                                                                 : "--headless");
        return false;
    }
    // Turns a single level into a range for the bot: "--level 5 --autoplay" becomes 5 to 5, with
    // `level` still 5. Without --autoplay the range stays 0, and the bot with neither option also
    // keeps 0, meaning the stored level.
    if (out.level > 0 && out.levelFrom == 0 && out.autoplay) out.levelFrom = out.levelTo = out.level;
    return true;
}

}  // namespace kombrix
