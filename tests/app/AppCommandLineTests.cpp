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

using kxapp::kNoDisplay;
using kxapp::kOffscreen;
using kxapp::RunGame;
using kxapp::RunResult;

// A progress folder of its own for one test, removed afterwards.
struct ScratchData {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kombrix-cl-" + std::to_string(::getpid()));
    ScratchData() { std::filesystem::remove_all(dir); }
    ~ScratchData() { std::filesystem::remove_all(dir); }
    std::string Env() const { return "XDG_DATA_HOME='" + dir.string() + "'"; }
};

TEST(AppCommandLine, HelpVersionAndBadArguments) {
    struct Case {
        std::string args;
        int status;
        std::string says;
        std::string env = "";
    };
    const Case cases[] = {
        {"--help", 0, "Usage: kombrix"},
        {"--version", 0, "kombrix "},
        {"--bogus", 2, "unknown argument '--bogus'"},
        {"--frames", 2, "--frames needs a value"},
        {"--frames ten", 2, "--frames takes a whole number"},
        {"--seed -3", 2, "--seed takes a non-negative whole number"},
        {"--window 720", 2, "--window takes a size WxH"},
        {"--window 0x960", 2, "--window takes a size WxH"},
        {"--window 720x1280x2", 2, "--window takes a size WxH"},
        {"--snapshot 120", 2, "--snapshot takes FRAME:PATH"},
        {"--snapshot 0:/tmp/k.png", 2, "--snapshot takes FRAME:PATH"},
        {"--snapshot 5:", 2, "--snapshot takes FRAME:PATH"},
        {"--headless --window 720x1280", 2, "--window needs the window, not --headless"},
        {"--headless --snapshot 5:/tmp/k.png", 2, "--snapshot needs the window, not --headless"},
        {"--frame-trace /tmp/t.csv", 2, "--frame-trace needs --autoplay"},
        {"--headless --autoplay --frame-trace /tmp/t.csv", 2, "--frame-trace needs the window, not --headless"},
        {"--autoplay --frame-trace /no/such/dir/t.csv", 1, "cannot write the frame trace to /no/such/dir/t.csv",
         kOffscreen},
        {"--autoplay --frame-trace /tmp/t.csv", 1, "no display", kNoDisplay},
        {"--msaa", 2, "--msaa needs a value"},
        {"--msaa 3", 2, "--msaa takes 0, 2, 4, 8 or 16 samples"},
        {"--msaa four", 2, "--msaa takes 0, 2, 4, 8 or 16 samples"},
        {"--headless --msaa 4", 2, "--msaa needs the window, not --headless"},
        // No display: a plain start falls back to the headless bot; asking for the window is an error.
        {"--frames 30", 0, "level 1: unfinished", kNoDisplay},
        {"--frames 30", 0, "no window (no display", kNoDisplay},
        {"--window 720x1280", 1, "no display", kNoDisplay},
        {"--fullscreen", 1, "no display", kNoDisplay},
        {"--snapshot 5:/tmp/k.png", 1, "no display", kNoDisplay},
        {"--window 720x1280", 1, "cannot start SDL video", "SDL_VIDEODRIVER=bogus"},
        // With a (offscreen) window the game runs paced until closed, or here for a few frames.
        {"--frames 20", 0, "20 frames in", kOffscreen},
        {"--window 720x1280 --frames 5", 0, "5 frames in", kOffscreen},
        // Multisampling asked for on this software GL gives way to the plain window, saying so once.
        {"--msaa 4 --frames 5", 0, "multisampling off", kOffscreen},
        {"--msaa 4 --frames 5", 0, "5 frames in", kOffscreen},
        // A sample count the driver cannot give at all still opens the plain window.
        {"--msaa 16 --frames 5", 0, "5 frames in", kOffscreen},
        // The shop opens for a person in the window; runs of levels have no shop to open.
        {"--shop --frames 5", 0, "5 frames in", kOffscreen},
        {"--shop --level 3", 2, "--shop opens the window for a person, not with --level"},
        {"--shop --autoplay", 2, "--shop opens the window for a person, not with --autoplay"},
        {"--shop --headless", 2, "--shop opens the window for a person, not with --headless"},
        // A leaderboard name is for the flow bot, and is refused before anything plays when the board's
        // name check or the name field's 20 characters would refuse it.
        {"--username Ann", 2, "--username needs --autoplay --flow"},
        {"--autoplay --headless --username Ann", 2, "--username needs --autoplay --flow"},
        {"--autoplay --flow --headless --username", 2, "--username needs a value"},
        {"--autoplay --flow --headless --username A", 2, "--username takes a name of 2 to 20 characters"},
        {"--autoplay --flow --headless --username 1ann", 2, "--username takes a name of 2 to 20 characters"},
        {"--autoplay --flow --headless --username 'Ann|Lee'", 2, "--username takes a name of 2 to 20 characters"},
        {"--autoplay --flow --headless --username 'Ann Lée'", 2, "--username takes a name of 2 to 20 characters"},
        {"--autoplay --flow --headless --username Abcdefghijklmnopqrstu", 2,
         "--username takes a name of 2 to 20 characters"},
    };
    for (const Case& c : cases) {
        const ScratchData data;
        const RunResult r = RunGame(c.args, c.env + " " + data.Env());
        EXPECT_EQ(r.status, c.status) << c.env << " " << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.env << " " << c.args << "\n" << r.output;
    }
}

TEST(AppCommandLine, HeadlessRunEndsByItselfAndKeepsItsProgressFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kombrix-app-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const RunResult r = RunGame("--headless --frames 30", "XDG_DATA_HOME='" + dir.string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("30 frames"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "kombrix" / "progress.db"));
    std::filesystem::remove_all(dir);
}

TEST(AppCommandLine, BadDesignerDataStopsStartUpNamingTheFileAndField) {
    const RunResult r =
        RunGame("--headless --frames 5", "KOMBRIX_DATA_DIR='" KOMBRIX_FIXTURES_DIR "/data/min_above_max'");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("levels.json"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line: " << r.output;
}

TEST(AppCommandLine, WindowedAutoplayPlaysAsHeadlessDoes) {
    const ScratchData data;
    const std::string args = "--autoplay --level 2 --seed 5 --frames 90 --json";
    const RunResult windowed = RunGame(args, kOffscreen + " " + data.Env());
    const RunResult headless = RunGame("--headless " + args, data.Env());
    ASSERT_EQ(windowed.status, 0) << windowed.output;
    ASSERT_EQ(headless.status, 0) << headless.output;
    // The same level, frame for frame; only the CPU times differ.
    auto game = [](const std::string& output) {
        const size_t from = output.find("{\"level\"");
        return from == std::string::npos ? output : output.substr(from, output.find("\"cpu_ms_median\"", from) - from);
    };
    EXPECT_EQ(game(windowed.output), game(headless.output));
    EXPECT_NE(windowed.output.find("\"frames\":90"), std::string::npos) << windowed.output;
}

TEST(AppCommandLine, SnapshotWritesThatFrameAsPngAndQuits) {
    const ScratchData data;
    const std::filesystem::path png = data.dir / "frame.png";
    std::filesystem::create_directories(data.dir);
    const RunResult r = RunGame("--window 270x480 --snapshot 3:'" + png.string() + "'", kOffscreen + " " + data.Env());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("frame 3 written"), std::string::npos) << r.output;
    std::FILE* f = std::fopen(png.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::array<unsigned char, 24> head{};
    EXPECT_EQ(std::fread(head.data(), 1, head.size(), f), head.size());
    std::fclose(f);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(head.data()) + 1, 3), "PNG");
    // The picture has the window's drawable size (big-endian width and height in the header chunk).
    const auto be32 = [&](size_t at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    EXPECT_EQ(be32(16), 270);
    EXPECT_EQ(be32(20), 480);
}

}  // namespace
