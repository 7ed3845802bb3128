// The CPU time the whole process has used, for the loops' run totals.
#pragma once

#include <ctime>

namespace platform {

// Seconds of CPU time of every thread of this process so far.
inline double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace platform
