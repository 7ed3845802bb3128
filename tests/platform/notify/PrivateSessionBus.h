// A session bus of the test's own: a dbus-daemon started on a scratch socket and stopped with the test.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/ScratchDir.h"

extern char** environ;

namespace platform::notify_test {

// Starts `dbus-daemon --nofork --print-address` with a configuration that allows everything and
// activates nothing, so no notification service of the machine can answer in place of the test's.
class PrivateSessionBus {
public:
    // The daemon's path on PATH, empty when it is not installed.
    static std::string DaemonBinary() {
        const char* path = getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        std::size_t start = 0;
        while (start <= dirs.size()) {
            const std::size_t end = dirs.find(':', start);
            const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
            const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / "dbus-daemon";
            if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return {};
    }

    PrivateSessionBus() {
        const std::string binary = DaemonBinary();
        if (binary.empty() || dir_.Path().empty()) return;
        const std::filesystem::path config = dir_ / "bus.conf";
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig>\n"
                                 "  <type>session</type>\n"
                                 "  <listen>unix:path="
                              << (dir_ / "bus").string()
                              << "</listen>\n"
                                 "  <auth>EXTERNAL</auth>\n"
                                 "  <policy context=\"default\">\n"
                                 "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                 "    <allow eavesdrop=\"true\"/>\n"
                                 "    <allow own=\"*\"/>\n"
                                 "  </policy>\n"
                                 "</busconfig>\n";
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string configArg = "--config-file=" + config.string();
        char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>(configArg.c_str()),
                        const_cast<char*>("--print-address"), const_cast<char*>("--nofork"), nullptr};
        const int spawned = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            pid_ = -1;
            close(out[0]);
            return;
        }
        // The first line is the address; the pipe closes without one if the daemon fails to start.
        if (FILE* in = fdopen(out[0], "r")) {
            char line[1024] = {};
            if (std::fgets(line, sizeof line, in)) address_ = line;
            std::fclose(in);
        }
        while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
    }
    ~PrivateSessionBus() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // The bus's address, empty when the daemon did not start.
    const std::string& Address() const { return address_; }

private:
    store_test::ScratchDir dir_;
    pid_t pid_ = -1;
    std::string address_;
};

}  // namespace platform::notify_test
