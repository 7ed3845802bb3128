// A level band file from the input, one of its levels played by the bot: the level must end, completed
// or failed, within a number of frames that grows only with the size of the course the band allows.
//
// Input: a first line "LEVEL SEED", then the levels file itself.
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/AutoplayRun.h"
#include "content/GameData.h"
#include "core/IngameManager.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Drovane::GameData;
using Drovane::LevelConfiguration;
using kxfuzz::Check;

// Shipped levels take ~50 frames per platform and ~150 per wall; the bound allows several times that
// per tile, so only a level that stalls (or never starts its ending) can exceed it.
constexpr long long kFramesToStart = 1200;
constexpr long long kFramesPerTile = 60;
constexpr long long kFramesPerWall = 300;
// Courses allowed to be longer than this are skipped: the loader target judges their size, and one
// run must stay short enough for the fuzzer to try many.
constexpr long long kLongestCheckedLevel = 30000;

long long FrameBound(const LevelConfiguration& band) {
    const long long tiles = static_cast<long long>(std::max(1, band.maxPlatformAmount)) *
                            static_cast<long long>(std::max(1, band.maxGroundAmountPerPlatform));
    return kFramesToStart + kFramesPerTile * tiles + kFramesPerWall * std::max(1, band.maxWallAmount);
}

bool ParseHeader(std::string_view line, int& level, uint64_t& seed) {
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    const auto [p1, e1] = std::from_chars(line.data(), line.data() + space, level);
    const auto [p2, e2] = std::from_chars(line.data() + space + 1, line.data() + line.size(), seed);
    return e1 == std::errc() && e2 == std::errc() && p1 == line.data() + space && p2 == line.data() + line.size() &&
           level >= 1 && level <= 1000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& dir = kxfuzz::DataCopy(GameData::DefaultDataDir());
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    int level = 0;
    uint64_t seed = 0;
    if (!ParseHeader(input.substr(0, newline), level, seed)) return 0;
    kxfuzz::WriteFile(dir / "levels.json", data + newline + 1, size - newline - 1);

    auto loaded = GameData::Load(dir);
    if (!loaded) return 0;  // the loader target checks rejected files
    const auto game = std::make_shared<const GameData>(std::move(loaded).Value());
    const std::vector<LevelConfiguration> bands = game->LevelConfigurations();
    const LevelConfiguration* band = Drovane::IngameManager::ChooseLevelConfiguration(bands, level);
    Check(band != nullptr, "an accepted file has a band for every level");
    const long long bound = FrameBound(*band);
    if (bound > kLongestCheckedLevel) return 0;

    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    const kombrix::LevelResult result = kombrix::AutoplayRun(game, seed, bound).PlayLevel(level);
    platform::PlayerPrefs::Install(nullptr);

    const std::string seen = result.Text();
    Check(result.result == "completed" || result.result == "failed", "the level ends within its frame bound",
          seen + " (bound " + std::to_string(bound) + " frames)");
    Check(result.savedLevelAfter == (result.result == "completed" ? level + 1 : level),
          "a completed level saves the next one, a failed one keeps it", seen);
    if (result.result == "completed")
        Check(result.pointsCarried >= 0, "a completed level reached the last platform", seen);
    return 0;
}
