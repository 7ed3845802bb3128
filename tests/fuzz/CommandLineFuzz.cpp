// Arguments from the input (split at NUL bytes) through the command-line parser: an accepted line
// leaves a consistent request, a refused one says why on one line, and the same line always parses alike.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using kombrix::CommandLine;
using kxfuzz::Check;

// The program name takes one of these places, so at most 63 arguments come from the input.
constexpr size_t kMostArguments = 64;

// Everything one parse produces, kept together so that two parses can be compared whole.
struct Parsed {
    bool ok = false;
    CommandLine line;
    std::string error;
};

// Takes the arguments by value, so each parse works on its own copy and a write through argv
// cannot leak into the next one. The pointers in argv are good only until this function returns.
Parsed Parse(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    // As in main, argv ends with a null pointer that the count passed below leaves out.
    argv.push_back(nullptr);
    Parsed p;
    p.ok = kombrix::ParseCommandLine(static_cast<int>(args.size()), argv.data(), p.line, p.error);
    return p;
}

// Compares field by field, so a field added to CommandLine goes unchecked until it is listed here
// too.
bool Same(const CommandLine& a, const CommandLine& b) {
    return a.help == b.help && a.version == b.version && a.headless == b.headless && a.frames == b.frames &&
           a.seed == b.seed && a.level == b.level && a.framesGiven == b.framesGiven && a.autoplay == b.autoplay &&
           a.levelFrom == b.levelFrom && a.levelTo == b.levelTo && a.json == b.json && a.fullscreen == b.fullscreen &&
           a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight && a.snapshotFrame == b.snapshotFrame &&
           a.snapshotPath == b.snapshotPath;
}

void CheckAccepted(const CommandLine& c) {
    if (c.help || c.version) return;  // those print and exit before anything else is read
    Check(c.frames >= -1, "frames are -1 or more");
    // Works one way only: an explicit 600 also passes, with framesGiven set.
    Check(c.framesGiven || c.frames == 600, "frames keep their default unless given");
    Check(c.level >= 0, "the level is 0 (stored) or a level");
    Check((c.levelFrom == 0) == (c.levelTo == 0), "a level range has both ends or none");
    // Zero means no range, and the check above has then already made levelTo zero as well. A range
    // 3 to 5 passes, 5 to 3 does not.
    Check(c.levelFrom == 0 || (c.levelFrom >= 1 && c.levelFrom <= c.levelTo), "a level range runs upwards from 1");
    Check(c.levelFrom == 0 || c.autoplay, "a level range comes with autoplay");
    Check(!c.json || c.autoplay, "JSON results come with autoplay");
    // With autoplay, level 7 must come out as the range 7 to 7, while level 0 leaves the range to
    // the checks above.
    Check(!(c.autoplay && c.level > 0) || (c.levelFrom == c.level && c.levelTo == c.level),
          "an autoplayed single level is a range of one");
    Check((c.windowWidth == 0) == (c.windowHeight == 0), "a window size has both sides or none");
    Check(c.windowWidth == 0 ||
              (c.windowWidth >= 64 && c.windowWidth <= 16384 && c.windowHeight >= 64 && c.windowHeight <= 16384),
          "window sides lie in 64..16384");
    // Frame 0 stands for no snapshot and needs an empty path; a frame without a path fails, and so
    // does a path without a frame.
    Check(c.snapshotFrame >= 0 && (c.snapshotFrame > 0) == !c.snapshotPath.empty(),
          "a snapshot has a frame of 1 or more and a path");
    Check(!(c.headless && c.WindowAsked()), "headless never comes with a window option");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = {"kombrix"};
    std::string current;
    for (size_t i = 0; i < size && args.size() < kMostArguments; ++i) {
        if (data[i] == 0) {
            // Two NUL bytes in a row give an empty argument, so the parser meets those too.
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    // The last argument needs no closing NUL: "a" and "a" followed by NUL give the same list.
    if (!current.empty() && args.size() < kMostArguments) args.push_back(current);

    const Parsed first = Parse(args);
    const Parsed again = Parse(args);
    // Holds for refused lines too: whatever was filled in before the refusal must match as well.
    Check(first.ok == again.ok && first.error == again.error && Same(first.line, again.line),
          "the same arguments parse the same way twice");
    if (first.ok) {
        Check(first.error.empty(), "an accepted line leaves no error");
        CheckAccepted(first.line);
    } else {
        Check(!first.error.empty(), "a refused line says why");
        // The message is printed as one line; it may only break where it quotes an argument's line break.
        const bool inputBreaks =
            std::string_view(reinterpret_cast<const char*>(data), size).find('\n') != std::string_view::npos;
        Check(first.error.find('\n') == std::string::npos || inputBreaks, "a refusal is one line", first.error);
    }
    return 0;
}
