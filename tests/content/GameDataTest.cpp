// The designer's data files: the shipped set loads and covers every level, a minimal set reads as
// written, and each kind of bad file gives its one error line naming the file and the field.
#include "content/GameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace Drovane {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(KOMBRIX_FIXTURES_DIR) / "data";

// The in-game manager's rule: the first record in list order whose half-open range holds the level.
template <class Record>
const Record* FirstCovering(const std::vector<Record>& records, int level) {
    for (const Record& record : records)
        if (record.MinLevel() <= level && level < record.MaxLevel()) return &record;
    return nullptr;
}

TEST(GameDataTest, ShippedDataLoadsAndCoversEveryLevelFromOneToAThousand) {
    const LoadResult<GameData> data = GameData::Load();
    ASSERT_TRUE(data.Ok()) << data.Error();
    const std::vector<LevelConfiguration> levels = data.Value().LevelConfigurations();
    const std::vector<TankParamsConfiguration> tanks = data.Value().TankParamsConfigurations();
    for (int level = 1; level <= 1000; ++level) {
        ASSERT_NE(FirstCovering(levels, level), nullptr) << "no level band for level " << level;
        ASSERT_NE(FirstCovering(tanks, level), nullptr) << "no tank band for level " << level;
    }
    EXPECT_GE(levels.back().MaxLevel(), 1000000) << "the last band stays open-ended";
}

TEST(GameDataTest, ShippedDataStartsGentleAndKeepsItsPromises) {
    const LoadResult<GameData> loaded = GameData::Load();
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const GameData& data = loaded.Value();
    const std::vector<LevelConfiguration> levels = data.LevelConfigurations();
    for (int level = 1; level <= 3; ++level) {
        const LevelConfiguration& band = *FirstCovering(levels, level);
        EXPECT_TRUE(band.ListObstacleConfiguration().empty()) << "no obstacles on level " << level;
        EXPECT_FALSE(band.ListBoosterConfiguration().empty()) << "boosters early on level " << level;
        EXPECT_LE(band.MaxWallHealthAmount(), 8) << "early walls stay weak on level " << level;
    }
    std::set<ObstacleType> laterObstacles;
    for (const ObstacleConfiguration& entry : FirstCovering(levels, 100)->ListObstacleConfiguration())
        laterObstacles.insert(entry.ObstacleType());
    EXPECT_EQ(laterObstacles.size(), 4u) << "every obstacle kind appears by level 100";
    for (const GameData::Level& level : data.Levels()) {
        EXPECT_GE(level.configuration.MinPlayerJumpingPoints(), 50);
        EXPECT_LE(level.configuration.MaxPlayerJumpingPoints(), 65);
        EXPECT_FALSE(level.backgroundMusicName.empty());
    }
    std::set<std::string> tankModels;
    for (const GameData::Tank& tank : data.Tanks()) tankModels.insert(tank.tankMeshName);
    EXPECT_EQ(tankModels.size(), data.Tanks().size()) << "each tank band has its own model";
    EXPECT_GE(data.GroundColors().size(), 6u);
    EXPECT_GE(data.Characters().size(), 6u);
    EXPECT_EQ(data.Characters().front().characterPrice, 0);
}

TEST(GameDataTest, MinimalFilesReadAsWrittenWithDefaultsForOmittedFields) {
    const LoadResult<GameData> loaded = GameData::Load(kFixtures / "minimal");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const GameData& data = loaded.Value();

    ASSERT_EQ(data.Levels().size(), 2u);
    const GameData::Level& first = data.Levels()[0];
    EXPECT_EQ(first.backgroundMusicName, "music_test");
    EXPECT_EQ(first.configuration.BackgroundMusicClip(), nullptr) << "resolved later by the scene";
    EXPECT_EQ(first.configuration.BackgroundTopColor(), glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(first.configuration.BackgroundBottomColor(), glm::vec4(0.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_EQ(first.configuration.MinWallAmount(), 3);
    EXPECT_EQ(first.configuration.MaxWallAmount(), 3) << "equal bounds are allowed";
    EXPECT_EQ(first.configuration.MinWallHealthAmount(), 10) << "omitted fields keep the record default";
    const auto& obstacles = first.configuration.ListObstacleConfiguration();
    ASSERT_EQ(obstacles.size(), 2u);
    EXPECT_EQ(obstacles[0].ObstacleType(), SAW_OBSTACLE);
    EXPECT_EQ(obstacles[0].Frequency(), 2.0f) << "weights above 1 are fine";
    EXPECT_EQ(obstacles[1].ObstacleType(), ICE_OBSTACLE);
    ASSERT_EQ(first.configuration.ListTrapConfiguration().size(), 1u);
    EXPECT_EQ(first.configuration.ListTrapConfiguration()[0].TrapType(), REVERSE_POINT);
    EXPECT_FLOAT_EQ(first.configuration.ListTrapConfiguration()[0].Frequency(), 0.1f);
    EXPECT_TRUE(first.configuration.ListBoosterConfiguration().empty());
    EXPECT_TRUE(data.Levels()[1].backgroundMusicName.empty());
    EXPECT_EQ(data.Levels()[1].configuration.MinHorizontalDeviation(), -5);

    ASSERT_EQ(data.Tanks().size(), 1u);
    EXPECT_EQ(data.Tanks()[0].tankMeshName, "tank_test");
    EXPECT_EQ(data.Tanks()[0].tankTextureName, "");
    EXPECT_EQ(data.Tanks()[0].configuration.PointToUpgradeTripleShot(), 0);
    EXPECT_EQ(data.Tanks()[0].configuration.PointToUpgradeDoubleShot(), 15);

    ASSERT_EQ(data.GroundColors().size(), 2u);
    EXPECT_EQ(data.GroundColors()[1], glm::vec4(16.0f / 255.0f, 32.0f / 255.0f, 48.0f / 255.0f, 1.0f));

    ASSERT_EQ(data.Characters().size(), 2u);
    EXPECT_EQ(data.Characters()[0].characterName, "Alpha");
    EXPECT_EQ(data.Characters()[0].unlockedColor, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(data.Characters()[1].characterPrice, 250);
    EXPECT_EQ(data.Characters()[1].lockedColor, glm::vec4(1.0f));
    EXPECT_EQ(data.Characters()[1].meshName, "look_b");
}

struct BadFile {
    const char* folder;
    const char* file;
    const char* error;  // what follows "<file>: "
    bool prefixOnly = false;  // for messages partly worded by the JSON parser
};

std::string LoadError(const std::filesystem::path& dir, const std::string& file) {
    if (file == "levels.json") return GameData::LoadLevels(dir).Error();
    if (file == "tanks.json") return GameData::LoadTanks(dir).Error();
    if (file == "ground_colors.json") return GameData::LoadGroundColors(dir).Error();
    return GameData::LoadCharacters(dir).Error();
}

TEST(GameDataTest, EachBadFileGivesOneLineNamingTheFileAndTheField) {
    const BadFile cases[] = {
        {"no_such_folder", "levels.json", "is missing"},
        {"no_such_folder", "characters.json", "is missing"},
        {"not_json", "levels.json", "is not valid JSON: parse error at line 1, column 29:", true},
        {"not_an_object", "levels.json", "must hold a JSON object with \"levels\""},
        {"wrong_type", "levels.json", "levels[0].minWallAmount must be a whole number, not the string \"5\""},
        {"fraction_for_count", "levels.json", "levels[0].maxPlatformAmount must be a whole number, not 12.5"},
        {"min_above_max", "levels.json", "levels[3].minWallAmount (12) is above maxWallAmount (10)"},
        {"empty_range", "levels.json",
         "levels[1].minLevel (5) is not below maxLevel (5), so the record serves no level"},
        {"negative_frequency", "levels.json", "levels[0].listTrapConfiguration[1].frequency (-0.5) is negative"},
        {"unknown_type", "levels.json",
         "levels[0].listTrapConfiguration[0].trapType (\"DIVIDE_BY_7\") is not one of DEVIDE_POINT_BY_2, "
         "DEVIDE_POINT_BY_3, DEVIDE_POINT_BY_4, DEVIDE_POINT_BY_5, REVERSE_POINT"},
        {"level_gap", "levels.json", "levels leave level 5 uncovered: no record has minLevel <= 5 < maxLevel"},
        {"no_level", "levels.json", "levels is empty: at least one level record is needed"},
        {"unknown_field", "levels.json", "levels[0].minWalAmount is not a field of a level record"},
        {"chance_above_one", "levels.json", "levels[0].magnetItemFrequency (1.5) is a chance and must lie in 0 to 1"},
        {"wall_without_health", "levels.json",
         "levels[0].minWallHealthAmount (0) is below 1: a wall needs health to stand"},
        {"no_ground_colour", "ground_colors.json", "groundColors is empty: the ground needs at least one colour"},
        {"bad_colour", "ground_colors.json",
         "groundColors[1] (\"#12345G\") must be a colour written \"#RRGGBB\" or \"#RRGGBBAA\""},
        {"no_tank", "tanks.json", "tanks is empty: at least one tank record is needed"},
        {"tanks_start_late", "tanks.json", "tanks leave level 1 uncovered: no record has minLevel <= 1 < maxLevel"},
        {"price_beyond_32_bits", "tanks.json",
         "tanks[0].pointToUpgradeTripleShot (3000000000) is outside the 32-bit integer range"},
        {"no_character", "characters.json", "characters is empty: the roster needs a character"},
        {"repeated_character", "characters.json",
         "characters[2].characterName (\"Bouncy\") repeats characters[0]: each name is its own unlock key"},
        {"first_character_for_sale", "characters.json",
         "characters[0].characterPrice (100) must be 0: a new player starts with the first character"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + "/" + c.file);
        const std::filesystem::path dir = kFixtures / c.folder;
        const std::string error = LoadError(dir, c.file);
        const std::string expected = (dir / c.file).string() + ": " + c.error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        if (c.prefixOnly)
            EXPECT_EQ(error.substr(0, expected.size()), expected);
        else
            EXPECT_EQ(error, expected);
    }
}

TEST(GameDataTest, LoadingEverythingReportsTheFirstBadFile) {
    const LoadResult<GameData> data = GameData::Load(kFixtures / "first_character_for_sale");
    ASSERT_FALSE(data.Ok());
    EXPECT_EQ(data.Error(), (kFixtures / "first_character_for_sale" / "levels.json").string() + ": is missing");
}

}  // namespace
}  // namespace Drovane
