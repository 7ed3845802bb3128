// The first camera framing still replays the bot's results recorded before the framing changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <regex>
#include <string>

#include "app/AutoplayRun.h"
#include "content/GameData.h"
#include "content/Scenes.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"

namespace {

struct Recorded {
    const char* name;
    uint64_t seed;
    int level;
    const char* json;  // the result line without its CPU times
};

// Lines printed by `--headless --autoplay --levels 1-60 --seed S --json` with the first framing, steering
// included (level 3 moves sideways for its points, level 41 ends at a wall).
constexpr Recorded kRecorded[] = {
    {"seed1_level3", 1, 3,
     R"({"level":3,"result":"completed","how":null,"points_carried":464,"coins_collected":3,"frames":1695,"saved_level_after":4})"},
    {"seed1_level12", 1, 12,
     R"({"level":12,"result":"completed","how":null,"points_carried":169,"coins_collected":9,"frames":1782,"saved_level_after":13})"},
    {"seed3_level41", 3, 41,
     R"({"level":41,"result":"failed","how":"crashed into a wall","points_carried":88,"coins_collected":0,"frames":1377,"saved_level_after":41})"},
};

class ClassicCameraReplay : public ::testing::TestWithParam<Recorded> {
protected:
    void SetUp() override { platform::PlayerPrefs::Install(&store_); }
    void TearDown() override { platform::PlayerPrefs::Install(nullptr); }
    platform::MemoryProgressStore store_;
};

TEST_P(ClassicCameraReplay, GivesTheRecordedResult) {
    auto loaded = Drovane::GameData::Load();
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const kombrix::AutoplayRun run(std::make_shared<const Drovane::GameData>(loaded.Value()), GetParam().seed,
                                   kombrix::AutoplayRun::kDefaultFrameLimit, {}, {.classicCamera = true});
    const std::string line = run.PlayLevel(GetParam().level).Json();
    EXPECT_EQ(std::regex_replace(line, std::regex(R"(,"cpu_ms_[a-z0-9]+":[0-9.]+)"), ""), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(Recorded, ClassicCameraReplay, ::testing::ValuesIn(kRecorded),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
