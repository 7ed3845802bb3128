// Runs the game binary as a user would, capturing its output and exit status.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace kxapp {

// What one run of the binary printed and how it exited.
struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs `kombrix <args>` with `env` assignments in front (e.g. "XDG_DATA_HOME='/tmp/x'").
inline RunResult RunGame(const std::string& args, const std::string& env = "") {
    const std::string cmd = env + " '" KOMBRIX_BINARY "' " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe)) r.output += buf.data();
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace kxapp
