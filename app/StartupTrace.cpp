// Start-up marks against the process's start time, read from /proc.
#include "app/StartupTrace.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace kombrix {

namespace {

// Seconds from boot to this process's start (field 22 of /proc/self/stat, in clock ticks); < 0 if unknown.
double ProcessStartSinceBoot() {
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1.0;
    char line[1024] = {};
    const size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    line[n] = '\0';
    // The command name may hold spaces and parentheses; the fields start after the last ')'.
    const char* p = std::strrchr(line, ')');
    if (!p) return -1.0;
    // After ')' come fields 3 (state) onwards; the start time is field 22.
    for (int field = 2; field < 22 && p; ++field) p = std::strchr(p + 1, ' ');
    if (!p) return -1.0;
    const double ticks = std::strtod(p + 1, nullptr);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double BootNow() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A "Vm...:" line of /proc/self/status in KiB (0 if absent).
long StatusKiB(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long value = 0;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, keyLength) == 0) {
            value = std::strtol(line + keyLength, nullptr, 10);
            break;
        }
    std::fclose(f);
    return value;
}

}  // namespace

bool StartupTrace::Enabled() {
    static const bool enabled = [] {
        const char* v = std::getenv("KOMBRIX_STARTUP_TRACE");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return enabled;
}

void StartupTrace::Mark(const char* step) {
    if (!Enabled()) return;
    using Clock = std::chrono::steady_clock;
    // The progress store marks its opening from its worker while the window opens.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    static Clock::time_point last = Clock::now();
    static const double start = ProcessStartSinceBoot();
    const Clock::time_point now = Clock::now();
    const double sinceStart = start < 0.0 ? -1.0 : (BootNow() - start) * 1000.0;
    const double own = std::chrono::duration<double, std::milli>(now - last).count();
    last = now;
    std::fprintf(stderr, "kombrix startup: %-24s at %7.1f ms  step %6.1f ms  rss %6ld KiB  peak %6ld KiB\n", step,
                 sinceStart, own, StatusKiB("VmRSS:"), StatusKiB("VmHWM:"));
}

}  // namespace kombrix
