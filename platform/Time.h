// Game-facing facade over the engine's frame clock.
#pragma once

namespace platform {

// Read-only view of the current frame's time; the same values for every reader in a frame.
struct Time {
    // Scaled seconds since the previous frame.
    static float DeltaTime();
    // Unscaled seconds since the previous frame.
    static float UnscaledDeltaTime();
    // Sum of scaled frame times; constant within a frame.
    static double GameTime();
    // Number of frames ticked so far (the current frame's number).
    static long long FrameCount();
    // Multiplier from real to game time.
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Fixed physics step length in seconds.
    static float FixedDeltaTime();
    // Requested frame rate of the windowed loop.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

// The screen the game draws to, in window pixels (fixed 540 × 960 headless).
struct Screen {
    static int Width();
    static int Height();
};

}  // namespace platform
