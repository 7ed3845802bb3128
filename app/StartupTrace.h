// Start-up marks: with KOMBRIX_STARTUP_TRACE set, one stderr line per start-up step.
#pragma once

namespace kombrix {

// Each line gives the step, the milliseconds since the process started (its kernel start time, so
// loading the libraries counts; 10 ms granularity), the step's own milliseconds and the resident memory.
class StartupTrace {
public:
    // True when KOMBRIX_STARTUP_TRACE is set and not "0".
    static bool Enabled();
    // Prints the mark for `step` when enabled; otherwise does nothing. Safe from any thread.
    static void Mark(const char* step);
};

}  // namespace kombrix
