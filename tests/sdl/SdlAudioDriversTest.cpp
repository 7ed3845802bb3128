// The order SDL is asked to try its sound drivers in: sound servers first, nothing that never reaches a speaker.
#include "platform/sdl/SdlAudioDrivers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct OrderCase {
    const char* name;
    std::vector<std::string> available;  // SDL's compiled-in drivers, in SDL's order
    const char* tried;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class SdlAudioDriverOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SdlAudioDriverOrder, SoundServersComeFirstAndSilentDriversAreNeverTried) {
    EXPECT_EQ(platform::SdlAudioDrivers::PreferredOrder(GetParam().available), GetParam().tried);
}

INSTANTIATE_TEST_SUITE_P(
    Builds, SdlAudioDriverOrder,
    ::testing::Values(
        // SDL 2.26 as Debian 12 builds it: without a server running, ALSA started and then found no card.
        OrderCase{"debian12",
                  {"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"},
                  "pulseaudio,pipewire,alsa,sndio,dsp"},
        OrderCase{"pipewireWithoutPulse", {"alsa", "pipewire", "disk"}, "pipewire,alsa"},
        OrderCase{"noServer", {"alsa", "dsp", "dummy"}, "alsa,dsp"},
        // A "dummy" in the list would start, count as a device and swallow every sound.
        OrderCase{"onlySilentDrivers", {"disk", "dummy"}, ""}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
