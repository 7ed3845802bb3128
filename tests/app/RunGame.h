// Runs the game binary as a user would, capturing its output and exit status.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

namespace kxapp {

// Environment prefixes: no display at all, whatever the machine running the tests has; and the
// offscreen GL driver with no sound device.
inline const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
inline const std::string kOffscreen = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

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

// The binary started as `kombrix <args>` (with `env` assignments, as for RunGame) and left running, so a
// test can read its output as it comes and signal it.
class RunningGame {
public:
    RunningGame(const std::string& args, const std::string& env = "") {
        // exec, so the pid is the game's own and signals reach it, not a shell's.
        const std::string cmd = "exec env " + env + " '" KOMBRIX_BINARY "' " + args;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        out_ = fdopen(fds[0], "r");
    }
    ~RunningGame() {
        if (pid_ > 0 && status_ == kRunning) {
            kill(pid_, SIGKILL);
            Finish();
        }
        if (out_) std::fclose(out_);
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // The next line of output (without its newline); false once the output has ended.
    bool ReadLine(std::string& line) {
        line.clear();
        std::array<char, 512> buf{};
        while (out_ && std::fgets(buf.data(), static_cast<int>(buf.size()), out_)) {
            line += buf.data();
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
                return true;
            }
        }
        return !line.empty();
    }
    // Sends `sig` to the game.
    void Signal(int sig) const {
        if (pid_ > 0) kill(pid_, sig);
    }
    // Reads the rest of the output and waits for the exit; the status is -1 when a signal ended it.
    RunResult Finish() {
        RunResult r;
        std::string line;
        while (ReadLine(line)) r.output += line + "\n";
        int raw = 0;
        if (pid_ > 0 && waitpid(pid_, &raw, 0) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.status = status_;
        return r;
    }

private:
    static constexpr int kRunning = -2;
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    int status_ = kRunning;
};

}  // namespace kxapp
