// A windowed start on a machine without sound: one line of the game's own, none of the sound libraries'.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/RunGame.h"
#include "tests/platform/ScratchDir.h"

namespace {

using kxapp::RunGame;
using platform::store_test::ScratchDir;

TEST(SoundStart, NoDeviceAnywhereGivesOneLineOfOursAndNoneOfAlsas) {
    const ScratchDir dir;
    std::ofstream(dir / "asound.conf").flush();  // an ALSA with no cards, whatever this machine has
    // No sound server answers and ALSA knows no card: every driver SDL tries finds nothing, as on a
    // machine with no sound at all (and this test never plays through the speakers).
    const std::string env = "env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen XDG_DATA_HOME='" +
                            (dir / "data").string() + "' XDG_RUNTIME_DIR='" + dir.Path().string() +
                            "' PIPEWIRE_RUNTIME_DIR='" + dir.Path().string() +
                            "' PULSE_SERVER='unix:" + (dir / "none").string() + "' ALSA_CONFIG_PATH='" +
                            (dir / "asound.conf").string() + "'";
    // Two levels, so two engines each open the device.
    const kxapp::RunResult r = RunGame("--autoplay --levels 1-2 --frames 5", env);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
    std::istringstream lines(r.output);
    int soundLines = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find("sound device") != std::string::npos) {
            ++soundLines;
            EXPECT_EQ(line.rfind("kombrix: ", 0), 0u) << line;
            EXPECT_NE(line.find("playing silently"), std::string::npos) << line;
        }
    EXPECT_EQ(soundLines, 1) << r.output;
}

}  // namespace
