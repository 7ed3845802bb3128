// One designer data file (named by KOMBRIX_FUZZ_DATA_FILE) replaced by the input, read by the loader,
// and for level bands the courses planned from what it accepted.
#include <cstdint>
#include <string>
#include <vector>

#include "content/GameData.h"
#include "core/IngameManager.h"
#include "core/PlayerParams.h"
#include "platform/scene/Engine.h"
#include "tests/fuzz/FuzzSupport.h"

#ifndef KOMBRIX_FUZZ_DATA_FILE
#error "KOMBRIX_FUZZ_DATA_FILE names the data file this target replaces"
#endif

namespace {

using Drovane::GameData;
using Drovane::IngameManager;
using Drovane::LevelConfiguration;
using kxfuzz::Check;

// A drawn value lies in [min, max), or is min when the bounds are equal.
bool Drawn(int value, int min, int max) { return min == max ? value == min : min <= value && value < max; }

// The test is written as a negated "in range" so that NaN, which fails every comparison, is
// refused as well.
bool UnitColor(const glm::vec4& c) {
    for (int i = 0; i < 4; ++i)
        if (!(c[i] >= 0.0f && c[i] <= 1.0f)) return false;
    return true;
}

// The levels a check visits: level 1, every band's edges, and some beyond the last band.
std::vector<int> LevelsToVisit(const std::vector<LevelConfiguration>& bands) {
    // Bands 1 to 5 and 5 to 10 give 1, 1, 4, 5, 9 and then 10. Repeated levels are harmless, they
    // only plan another course.
    std::vector<int> levels = {1};
    int highest = 1;
    for (const LevelConfiguration& band : bands) {
        // maxLevel counts as the first level past the band, so its last level is one less. The cap
        // of 16 bounds the work for a file with many bands.
        for (const int level : {band.minLevel, band.maxLevel - 1})
            if (level >= 1 && levels.size() < 16) levels.push_back(level);
        // Tracked for every band, even once the list is full, so the level past the highest band
        // is still visited.
        highest = std::max(highest, band.maxLevel);
    }
    levels.push_back(highest);
    return levels;
}

// A course drawn from an accepted band has the band's counts and exactly one last platform, at the end.
void CheckCoursePlans(const std::vector<LevelConfiguration>& bands) {
    // The seed is fixed so that a failing input can be replayed. The engine is built before the
    // first course is planned and outlives the last.
    platform::Engine engine(platform::EngineConfig{.seed = 7});
    for (const int level : LevelsToVisit(bands)) {
        const LevelConfiguration* band = IngameManager::ChooseLevelConfiguration(bands, level);
        // Check aborts on failure, so the pointer can be dereferenced below.
        Check(band != nullptr, "every level from 1 up has a band", "level " + std::to_string(level));
        // Fresh for each level, so the counts checked below belong to this course alone.
        Drovane::PlayerParams player;
        std::vector<Drovane::PlatformParams> platforms;
        std::vector<Drovane::WallParams> walls;
        IngameManager::PlanCourse(*band, player, platforms, walls);
        const std::string where = "level " + std::to_string(level);
        Check(Drawn(player.PlayerJumpingPoints(), band->minPlayerJumpingPoints, band->maxPlayerJumpingPoints),
              "jumping points lie in the band's range", where);
        // With a minimum of 3 and a maximum of 6, counts of 3, 4 and 5 pass; with 4 and 4, only 4
        // does.
        Check(Drawn(static_cast<int>(platforms.size()), band->minPlatformAmount, band->maxPlatformAmount),
              "the platform count lies in the band's range", where);
        Check(Drawn(static_cast<int>(walls.size()), band->minWallAmount, band->maxWallAmount),
              "the wall count lies in the band's range", where);
        for (size_t i = 0; i < platforms.size(); ++i) {
            // The equality works both ways: of three platforms, the one at index 2 must be marked
            // last and those at 0 and 1 must not.
            Check(platforms[i].IsLastPlatform() == (i + 1 == platforms.size()), "only the final platform is last",
                  where);
            Check(
                Drawn(platforms[i].GroundAmount(), band->minGroundAmountPerPlatform, band->maxGroundAmountPerPlatform),
                "a platform's tile count lies in the band's range", where);
        }
        // Empty walls count towards the wall total above but are exempt from the health rule.
        for (const Drovane::WallParams& wall : walls)
            if (!wall.IsEmptyWall()) Check(wall.WallHealthAmount() >= 1, "a standing wall has health", where);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The copy is made on the first run only. Later runs overwrite just the one file, so the
    // others keep their shipped content.
    const std::filesystem::path& dir = kxfuzz::DataCopy(GameData::DefaultDataDir());
    const std::filesystem::path file = dir / KOMBRIX_FUZZ_DATA_FILE;
    kxfuzz::WriteFile(file, data, size);

    const auto loaded = GameData::Load(dir);
    if (!loaded) {
        // A rejected file stops start-up with one line that names the file.
        Check(kxfuzz::OneLine(loaded.Error()), "a load error is one line", loaded.Error());
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. The path must be spelled exactly as built above from the folder given to
        // the loader.
        Check(loaded.Error().rfind(file.string() + ": ", 0) == 0, "a load error starts with the file", loaded.Error());
        return 0;
    }
    // Refers to the value held by `loaded`, which has to stay alive for the rest of the run.
    const GameData& game = loaded.Value();
    Check(!game.Levels().empty() && !game.Tanks().empty(), "accepted bands are not empty");
    Check(!game.GroundColors().empty(), "an accepted colour cycle is not empty");
    // The emptiness test comes first because front() on an empty list is undefined.
    Check(!game.Characters().empty() && game.Characters().front().characterPrice == 0,
          "an accepted roster starts with a free character");
    for (const glm::vec4& color : game.GroundColors()) Check(UnitColor(color), "colours are in 0..1");
    for (size_t i = 0; i < game.Characters().size(); ++i) {
        const GameData::Character& c = game.Characters()[i];
        Check(!c.characterName.empty() && !c.meshName.empty(), "characters have a name and a look", c.characterName);
        Check(c.characterPrice >= 0, "prices are not negative", c.characterName);
        Check(UnitColor(c.lockedColor) && UnitColor(c.unlockedColor), "character colours are in 0..1", c.characterName);
        // Comparing with the earlier characters only covers each pair once and never sets a
        // character against itself.
        for (size_t j = 0; j < i; ++j)
            Check(game.Characters()[j].characterName != c.characterName, "character names are unique", c.characterName);
    }
    const std::vector<Drovane::TankParamsConfiguration> tanks = game.TankParamsConfigurations();
    // The strict comparison rules out a band such as 5 to 5, which would hold no level.
    for (const auto& tank : tanks)
        Check(tank.minLevel < tank.maxLevel && tank.tankMovementSpeed >= 1 && tank.tankSteeringSpeed >= 1,
              "an accepted tank band serves a level and moves");
    // Comes last because planning needs bands that the loader has accepted; a rejected file has
    // already returned above.
    CheckCoursePlans(game.LevelConfigurations());
    return 0;
}
