// The game binary's command line, run as a user would run it.
#include <gtest/gtest.h>

#include "tests/app/RunGame.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using kxapp::RunGame;
using kxapp::RunResult;

TEST(AppCommandLine, HelpVersionAndBadArguments) {
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"--help", 0, "Usage: kombrix"},
        {"--version", 0, "kombrix "},
        {"--bogus", 2, "unknown argument '--bogus'"},
        {"--frames", 2, "--frames needs a value"},
        {"--frames ten", 2, "--frames takes a whole number"},
        {"--seed -3", 2, "--seed takes a non-negative whole number"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunGame(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(AppCommandLine, HeadlessRunEndsByItselfAndKeepsItsProgressFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kombrix-app-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const RunResult r = RunGame("--headless --frames 30", "XDG_DATA_HOME='" + dir.string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("30 frames"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "kombrix" / "progress.db"));
    std::filesystem::remove_all(dir);
}

TEST(AppCommandLine, BadDesignerDataStopsStartUpNamingTheFileAndField) {
    const RunResult r = RunGame("--headless --frames 5", "KOMBRIX_DATA_DIR='" KOMBRIX_FIXTURES_DIR "/data/min_above_max'");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("levels.json"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line: " << r.output;
}

}  // namespace
