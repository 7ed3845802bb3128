// The game's command line.
#pragma once

#include <cstdint>
#include <string>

namespace kombrix {

// What the command line asked for.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    long long frames = 600;  // headless frames to run (-1: until interrupted)
    uint64_t seed = 1;
    int level = 0;             // level to play (stored as the saved level first); 0 keeps the stored one
    bool framesGiven = false;  // --frames was on the command line
    bool autoplay = false;     // the bot plays instead of the pointer's owner
    int levelFrom = 0;         // --levels A-B (or --level N as N-N); 0 when neither was given
    int levelTo = 0;
    bool json = false;        // autoplay results as JSON, one object per line
    bool fullscreen = false;  // window: desktop fullscreen
    int windowWidth = 0;      // --window WxH; 0 keeps the default size
    int windowHeight = 0;
    long long snapshotFrame = 0;  // --snapshot N:PATH; 0 when not asked
    std::string snapshotPath;
    bool reportFlushes = false;  // one "flushed {...}" line on stdout per commit of the progress file
    bool keepProgress = false;   // level runs play on the player's own progress, not on a copy
    bool flow = false;           // autoplay: the bot plays the whole app from the home screen on
    bool shop = false;           // the window opens in the character shop instead of at home
    std::string username;        // --flow: the name the bot registers on the leaderboard before play
    bool classicCamera = false;  // the play camera keeps its first framing, so older bot results replay
    std::string frameTracePath;  // --frame-trace PATH: the windowed bot's per-frame timings; empty when not asked
    int msaaSamples = 0;         // --msaa N: a multisampled window on a hardware GL driver (0: off)

    // True when a window option was given explicitly (then a missing display is an error).
    bool WindowAsked() const { return fullscreen || windowWidth > 0 || snapshotFrame > 0 || !frameTracePath.empty(); }
    // True for a level run (a level asked for, the bot, or headless) that plays on a copy of the progress.
    bool PlaysOnCopy() const { return !keepProgress && (level > 0 || levelFrom > 0 || autoplay || headless); }
};

// Parses argv into `out`; false with a message in `error` on a bad argument.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
// The --help text.
const char* UsageText();

}  // namespace kombrix
