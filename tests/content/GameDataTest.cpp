// The designer's data files: the shipped set loads and covers every level, a minimal set reads as
// written, values up to the game's limits load, and each kind of bad file or value gives its one error
// line naming the file and the field.
#include "content/GameData.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "content/DataFile.h"
#include "content/ProceduralTextures.h"

namespace Drovane {
namespace {

// KOMBRIX_FIXTURES_DIR is a macro that must be defined when this is compiled. Each subfolder of
// kFixtures acts as a data folder of its own, so a test picks its input by appending a folder
// name.
const std::filesystem::path kFixtures = std::filesystem::path(KOMBRIX_FIXTURES_DIR) / "data";

// The in-game manager's rule: the first record in list order whose half-open range holds the level.
template <class Record>
const Record* FirstCovering(const std::vector<Record>& records, int level) {
    // The upper end is exclusive: with bands 1 to 5 and 5 to 9, level 5 belongs to the second.
    // Where bands overlap, the earlier record wins, so the order of the list matters and must not
    // be sorted away here.
    for (const Record& record : records)
        if (record.MinLevel() <= level && level < record.MaxLevel()) return &record;
    // A null result means a gap between the bands. The returned pointer otherwise points into the
    // caller's vector and is good only while that vector lives unchanged.
    return nullptr;
}

// Probes each level from 1 to 1000 with the game's own lookup rule rather than comparing the ends
// of neighbouring bands, so overlapping bands pass and only a real gap fails.
TEST(GameDataTest, ShippedDataLoadsAndCoversEveryLevelFromOneToAThousand) {
    // Called without a folder, Load reads the shipped set. The tests that pass a folder read
    // fixtures instead.
    const LoadResult<GameData> data = GameData::Load();
    ASSERT_TRUE(data.Ok()) << data.Error();
    // Held in local vectors because FirstCovering returns pointers into the list it is given.
    const std::vector<LevelConfiguration> levels = data.Value().LevelConfigurations();
    const std::vector<TankParamsConfiguration> tanks = data.Value().TankParamsConfigurations();
    for (int level = 1; level <= 1000; ++level) {
        // The fatal form stops at the first uncovered level. One missing band would otherwise
        // print a failure for each level it should hold.
        ASSERT_NE(FirstCovering(levels, level), nullptr) << "no level band for level " << level;
        ASSERT_NE(FirstCovering(tanks, level), nullptr) << "no tank band for level " << level;
    }
    // The loop above has already found a band, so the list is not empty and back() has an element.
    // This looks at the last record in list order, which must therefore be the one that reaches
    // furthest.
    EXPECT_GE(levels.back().MaxLevel(), 1000000) << "the last band stays open-ended";
}

// Holds the shipped numbers to design promises that the loader itself does not demand, such as
// obstacle-free early levels. Retuning the data files may rightly need a change here.
TEST(GameDataTest, ShippedDataStartsGentleAndKeepsItsPromises) {
    const LoadResult<GameData> loaded = GameData::Load();
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const GameData& data = loaded.Value();
    const std::vector<LevelConfiguration> levels = data.LevelConfigurations();
    for (int level = 1; level <= 3; ++level) {
        // Dereferenced without a check because a successful load leaves no level uncovered: the
        // loader refuses a gap, as the level_gap fixture shows.
        const LevelConfiguration& band = *FirstCovering(levels, level);
        EXPECT_TRUE(band.ListObstacleConfiguration().empty()) << "no obstacles on level " << level;
        EXPECT_FALSE(band.ListBoosterConfiguration().empty()) << "boosters early on level " << level;
        // Checking the upper bound is enough, since a wall's health range cannot run past it.
        EXPECT_LE(band.MaxWallHealthAmount(), 8) << "early walls stay weak on level " << level;
    }
    // A set, so a kind listed twice in a band counts once and cannot hide a missing one.
    std::set<ObstacleType> laterObstacles;
    // Only the band that holds level 100 is read, so that single band must list all four kinds. An
    // obstacle that appears in an earlier band and is dropped later does not count.
    for (const ObstacleConfiguration& entry : FirstCovering(levels, 100)->ListObstacleConfiguration())
        laterObstacles.insert(entry.ObstacleType());
    EXPECT_EQ(laterObstacles.size(), 4u) << "every obstacle kind appears by level 100";
    // Goes through Levels() and not LevelConfigurations(), because the music name is kept beside
    // the configuration as text and not inside it.
    for (const GameData::Level& level : data.Levels()) {
        // A floor on the minimum and a ceiling on the maximum together keep the whole range within
        // 50 to 65 for each band.
        EXPECT_GE(level.configuration.MinPlayerJumpingPoints(), 50);
        EXPECT_LE(level.configuration.MaxPlayerJumpingPoints(), 65);
        EXPECT_FALSE(level.backgroundMusicName.empty());
    }
    // Two tanks with the same model collapse into one entry, which makes the set smaller than the
    // list. An empty name counts as an entry too, so at most one tank could go without a model.
    std::set<std::string> tankModels;
    for (const GameData::Tank& tank : data.Tanks()) tankModels.insert(tank.tankMeshName);
    EXPECT_EQ(tankModels.size(), data.Tanks().size()) << "each tank band has its own model";
    EXPECT_GE(data.GroundColors().size(), 6u);
    EXPECT_GE(data.Characters().size(), 6u);
    // The size check above does not stop the test, but front() still has an element, since the
    // loader refuses an empty roster. The price of 0 is also a loader rule: a new player owns the
    // first character from the start.
    EXPECT_EQ(data.Characters().front().characterPrice, 0);
}

// Compares the minimal fixture field by field with what the loader returns, so the expected values
// here and the JSON in that folder have to change together.
TEST(GameDataTest, MinimalFilesReadAsWrittenWithDefaultsForOmittedFields) {
    const LoadResult<GameData> loaded = GameData::Load(kFixtures / "minimal");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const GameData& data = loaded.Value();

    // The size checks in this test are fatal because the lines after them index into the list, and
    // a short list would be read past its end.
    ASSERT_EQ(data.Levels().size(), 2u);
    const GameData::Level& first = data.Levels()[0];
    EXPECT_EQ(first.backgroundMusicName, "music_night");
    EXPECT_EQ(first.configuration.BackgroundMusicClip(), nullptr) << "resolved later by the scene";
    // Each colour byte is divided by 255, so 128 becomes about 0.502. The comparison is exact,
    // which means the loader has to arrive at the same float as this division does.
    EXPECT_EQ(first.configuration.BackgroundTopColor(), glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    // Alpha is scaled like the other channels: 128 gives a half-transparent black, not an opaque
    // one.
    EXPECT_EQ(first.configuration.BackgroundBottomColor(), glm::vec4(0.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_EQ(first.configuration.MinWallAmount(), 3);
    EXPECT_EQ(first.configuration.MaxWallAmount(), 3) << "equal bounds are allowed";
    EXPECT_EQ(first.configuration.MinWallHealthAmount(), 10) << "omitted fields keep the record default";
    EXPECT_EQ(first.configuration.MinPointAmount(), -3) << "a negative pickup takes points away";
    EXPECT_EQ(first.configuration.MaxPointAmount(), 2);
    const auto& obstacles = first.configuration.ListObstacleConfiguration();
    ASSERT_EQ(obstacles.size(), 2u);
    // The entries are compared by position, so the loader must keep the order in which the file
    // lists them.
    EXPECT_EQ(obstacles[0].ObstacleType(), SAW_OBSTACLE);
    EXPECT_EQ(obstacles[0].Frequency(), 2.0f) << "weights above 1 are fine";
    EXPECT_EQ(obstacles[1].ObstacleType(), ICE_OBSTACLE);
    ASSERT_EQ(first.configuration.ListTrapConfiguration().size(), 1u);
    EXPECT_EQ(first.configuration.ListTrapConfiguration()[0].TrapType(), REVERSE_POINT);
    // 0.1 has no exact binary form, so this allows for rounding. The weight of 2 above is exact
    // and can be compared with plain equality.
    EXPECT_FLOAT_EQ(first.configuration.ListTrapConfiguration()[0].Frequency(), 0.1f);
    EXPECT_TRUE(first.configuration.ListBoosterConfiguration().empty());
    // An empty name is how a level without music reads. It is a valid value and not an error, as
    // the NoMusic case below also checks.
    EXPECT_TRUE(data.Levels()[1].backgroundMusicName.empty());
    EXPECT_EQ(data.Levels()[1].configuration.MinHorizontalDeviation(), -5);

    ASSERT_EQ(data.Tanks().size(), 1u);
    EXPECT_EQ(data.Tanks()[0].tankMeshName, "tank_heavy");
    EXPECT_EQ(data.Tanks()[0].tankTextureName, "");
    EXPECT_EQ(data.Tanks()[0].configuration.PointToUpgradeTripleShot(), 0);
    EXPECT_EQ(data.Tanks()[0].configuration.PointToUpgradeDoubleShot(), 15);

    ASSERT_EQ(data.GroundColors().size(), 2u);
    EXPECT_EQ(data.GroundColors()[1], glm::vec4(16.0f / 255.0f, 32.0f / 255.0f, 48.0f / 255.0f, 1.0f));

    ASSERT_EQ(data.Characters().size(), 2u);
    EXPECT_EQ(data.Characters()[0].characterName, "Alpha");
    EXPECT_EQ(data.Characters()[0].unlockedColor, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(data.Characters()[1].characterPrice, 250);
    ASSERT_EQ(data.DailyRewards().size(), 2u);
    // The cycle is stored in day order, so index 0 is DAY_1 and index 1 is DAY_2.
    EXPECT_EQ(data.DailyRewards()[1].DayType(), Drovane::DAY_2);
    EXPECT_EQ(data.DailyRewards()[0].CoinAmount(), 5);
    // A day that pays nothing is allowed; only a negative amount is refused.
    EXPECT_EQ(data.DailyRewards()[1].CoinAmount(), 0);
    // The one-argument form fills all four components, so this is opaque white.
    EXPECT_EQ(data.Characters()[1].lockedColor, glm::vec4(1.0f));
    EXPECT_EQ(data.Characters()[1].meshName, "character_cube");
}

// A data folder of its own for one test, removed afterwards.
class ScratchDataDir {
public:
    // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs a
    // writable buffer. For the same reason dir_ is set only after the call, when the string holds
    // the real name.
    ScratchDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kombrix-data-XXXXXX").string();
        // ADD_FAILURE is used because the fatal assertions return from the function, which a
        // constructor does not allow.
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a scratch folder";
        dir_ = pattern;
    }
    ~ScratchDataDir() {
        // The overload with an error code reports trouble without throwing. An exception leaving a
        // destructor would end the whole test run. Symbolic links in the folder are removed
        // themselves and not followed, which matters for the link to /dev/zero made below.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // A copy would own the same folder, and the first of the two to be destroyed would delete it
    // under the other.
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    const std::filesystem::path& Path() const { return dir_; }
    // The stream is a temporary that is flushed and closed at the end of the statement, so the
    // loader called next sees the complete text. An existing file of that name is replaced.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(dir_ / file) << text; }

private:
    std::filesystem::path dir_;
};

// Calls the loader of one file instead of GameData::Load, which would stop at another file absent
// from a folder that holds just the one under test. A name that matches none of the four goes to
// the character loader, so a new data file needs its own line here. The text is empty when the
// load succeeds.
std::string LoadError(const std::filesystem::path& dir, const std::string& file) {
    if (file == "levels.json") return GameData::LoadLevels(dir).Error();
    if (file == "tanks.json") return GameData::LoadTanks(dir).Error();
    if (file == "ground_colors.json") return GameData::LoadGroundColors(dir).Error();
    if (file == "daily_rewards.json") return GameData::LoadDailyRewards(dir).Error();
    return GameData::LoadCharacters(dir).Error();
}

// The error is exactly "<file>: <expected>" (or starts so, for messages partly worded by the JSON
// parser), on one line.
void ExpectErrorLine(const std::string& error, const std::filesystem::path& file, const std::string& expected,
                     bool prefixOnly = false) {
    // The path is expected just as the loader received it, folder included, so callers must pass
    // the same directory to the loader and to this check.
    const std::string line = file.string() + ": " + expected;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // substr shortens its count to what the error holds, so an error shorter than the expected
    // text fails as unequal and does not throw.
    if (prefixOnly)
        EXPECT_EQ(error.substr(0, line.size()), line);
    else
        EXPECT_EQ(error, line);
}

// Readable test names from the cases' own names.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& p) {
    // GoogleTest accepts only letters, digits and underscores here and needs each name to be
    // unique within its suite, so the name fields in the tables must keep to that.
    return p.param.name;
}

// One row of the fixture table: a folder under kFixtures, the file in it to load, and the error
// that must come back.
struct BadFile {
    const char* folder;
    const char* file;
    const char* error;        // what follows "<file>: "
    bool prefixOnly = false;  // for messages partly worded by the JSON parser
};

// GoogleTest finds this by argument lookup when it describes a parameter. Without it a failing
// case would be shown as the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.folder << "/" << c.file; }

class GameDataBadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(GameDataBadFileTest, GivesOneLineNamingTheFileAndTheField) {
    const BadFile& c = GetParam();
    // The same dir goes to the loader and into the expected line, since the error repeats the path
    // it was given.
    const std::filesystem::path dir = kFixtures / c.folder;
    ExpectErrorLine(LoadError(dir, c.file), dir / c.file, c.error, c.prefixOnly);
}

// Indexes in the messages count from zero, so levels[3] is the fourth record. A check across
// records names both sides: characters[2] repeats characters[0]. The price of 3000000000 is a
// proper whole number but lies above 2147483647, the largest 32-bit integer, so it must be refused
// and not wrapped to a negative one. Texts are compared in full, so rewording a loader message
// means editing its row.
const BadFile kBadFiles[] = {
    {"no_such_folder", "levels.json", "is missing"},
    {"no_such_folder", "characters.json", "is missing"},
    {"not_json", "levels.json", "is not valid JSON: parse error at line 1, column 29:", true},
    {"not_an_object", "levels.json", "must hold a JSON object with \"levels\""},
    {"wrong_type", "levels.json", "levels[0].minWallAmount must be a whole number, not the string \"5\""},
    {"fraction_for_count", "levels.json", "levels[0].maxPlatformAmount must be a whole number, not 12.5"},
    {"min_above_max", "levels.json", "levels[3].minWallAmount (12) is above maxWallAmount (10)"},
    {"empty_range", "levels.json", "levels[1].minLevel (5) is not below maxLevel (5), so the record serves no level"},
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

// The folder alone would not be unique, since no_such_folder appears twice. Adding the file's stem
// gives no_such_folder_levels and no_such_folder_characters. Folder names must therefore be free
// of hyphens and dots.
INSTANTIATE_TEST_SUITE_P(Fixtures, GameDataBadFileTest, ::testing::ValuesIn(kBadFiles), [](const auto& p) {
    return std::string(p.param.folder) + "_" + std::filesystem::path(p.param.file).stem().string();
});

// Something other than a readable data file where one is expected: refused at once, never read from.
struct OddFile {
    const char* name;
    // Creates the odd entry at the exact path it is given. A plain function pointer is enough
    // because the lambdas in the table capture nothing. The void return also matters: ASSERT_EQ
    // inside a lambda needs it, and there it leaves only the lambda, not the test.
    void (*make)(const std::filesystem::path& file);
    const char* error;
};

void PrintTo(const OddFile& c, std::ostream* os) { *os << c.name; }

class GameDataOddFileTest : public ::testing::TestWithParam<OddFile> {};

// The entry always takes the name levels.json, because the refusal depends on what kind of thing
// stands there and not on which data file it is.
TEST_P(GameDataOddFileTest, IsRefusedInOneLine) {
    const ScratchDataDir scratch;
    const std::filesystem::path file = scratch.Path() / "levels.json";
    GetParam().make(file);
    ExpectErrorLine(GameData::LoadLevels(scratch.Path()).Error(), file, GetParam().error);
}

// The loop is a link whose target is its own file name, resolved in its own folder, so following
// it leads back to itself. The text after "cannot be read" there is the system's wording for that
// failure. The oversized file is a short valid object followed by kMaxBytes spaces, so it passes
// the cap by exactly the length of the object, and trailing spaces are legal JSON.
const OddFile kOddFiles[] = {
    {"Directory", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
     "is a directory, not a regular file"},
    {"SymlinkLoop", [](const std::filesystem::path& f) { std::filesystem::create_symlink(f.filename(), f); },
     "cannot be read: Too many levels of symbolic links"},
    // Opening a pipe for reading would wait for a writer that never comes.
    {"PipeWithoutWriter", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
     "is a pipe, not a regular file"},
    // An endless device would be read until memory runs out.
    {"EndlessDevice", [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
     "is a device, not a regular file"},
    {"LargerThanTheCap",
     [](const std::filesystem::path& f) {
         // Valid JSON, so only the size can be what refuses it.
         std::ofstream(f) << R"({"levels": [{"minLevel": 1, "maxLevel": 9}]})" << std::string(DataFile::kMaxBytes, ' ');
     },
     "is larger than 4 MiB: a data file is a few KiB of JSON"},
};

INSTANTIATE_TEST_SUITE_P(Files, GameDataOddFileTest, ::testing::ValuesIn(kOddFiles), CaseName<OddFile>);

// A whole data file, written inline: one record whose fields follow the record's range and name.
std::string Levels(const std::string& fields) {
    // The fields are raw JSON, joined with a comma only when there are any. Passing
    // "minWallAmount": 0 gives one record with minLevel, maxLevel and that field. The range starts
    // at 1 and ends far up, so the coverage check is satisfied and the field under test is what
    // decides the result.
    return R"({"levels": [{"minLevel": 1, "maxLevel": 1000000)" + (fields.empty() ? "" : ", " + fields) + "}]}";
}
// Built like Levels, with the record in the tanks list.
std::string Tanks(const std::string& fields) {
    return R"({"tanks": [{"minLevel": 1, "maxLevel": 1000000)" + (fields.empty() ? "" : ", " + fields) + "}]}";
}
// A daily reward cycle of `days` in order, each paying `coins`, with `extra` appended as raw entries.
std::string DailyRewards(int days, int coins = 10, const std::string& extra = "") {
    // DailyRewards(2, -5) yields DAY_1 and DAY_2, each with a coinAmount of -5. With 0 days and no
    // extra the list is empty, which is how the NoDay case is made.
    std::string list;
    for (int i = 1; i <= days; ++i)
        list += (i > 1 ? ", " : "") + std::string(R"({"dayType": "DAY_)") + std::to_string(i) + R"(", "coinAmount": )" +
                std::to_string(coins) + "}";
    // The separator is added only when days come before it. After 9 days the extra entry lands at
    // index 9 as the tenth; after 0 days it stands alone at index 0.
    if (!extra.empty()) list += (list.empty() ? "" : ", ") + extra;
    return R"({"dailyRewards": [)" + list + "]}";
}
std::string Characters(const std::string& fields) {
    // The comma after the name is fixed, so the fields must not be empty here: a trailing comma
    // would make the text invalid JSON and hide the error being tested.
    return R"({"characters": [{"characterName": "Solo", )" + fields + "}]}";
}
// A roster of a free first character and a second one named `name` at `price`.
std::string SecondCharacter(const std::string& name, int price = 100) {
    // The first character leaves out its price and so gets the free default that the loader
    // requires of it. The name is pasted in unescaped, so a quote or backslash in it would have to
    // be escaped by the caller.
    return R"({"characters": [{"characterName": "Bouncy", "meshName": "character_ball"}, {"characterName": ")" + name +
           R"(", "characterPrice": )" + std::to_string(price) + R"(, "meshName": "character_cube"}]})";
}

// One row of the value table: a complete file text written inline, where BadFile points to a
// fixture on disk.
struct ValueCase {
    const char* name;
    const char* file;
    // Owns its text, since the helpers above build it when the table is initialised and a plain
    // pointer would outlive the temporary string.
    std::string text;
    // Absence stands for a load that must succeed, which keeps those rows distinct from rows that
    // expect an error text.
    std::optional<std::string> error;  // what follows "<file>: "; none when the file must load
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class GameDataValueTest : public ::testing::TestWithParam<ValueCase> {};

// Serves accepted and refused values alike, so the rows just inside a limit and those beyond it go
// through the same steps.
TEST_P(GameDataValueTest, IsJudgedAsTheGameCanRunIt) {
    const ValueCase& c = GetParam();
    const ScratchDataDir scratch;
    // The folder holds only this file, which suffices because LoadError reads just the file it is
    // asked for.
    scratch.Write(c.file, c.text);
    const std::string error = LoadError(scratch.Path(), c.file);
    if (c.error)
        ExpectErrorLine(error, scratch.Path() / c.file, *c.error);
    else
        EXPECT_EQ(error, "") << "this value runs and must load";
}

// These two strings are built at start-up and are read while kValues is built. Within one source
// file that happens in order of definition, so they must stay above the table. The order of the
// names is part of the expected message.
const std::string kTankModels = "is not one of tank_basic, tank_heavy, tank_armored, tank_titan";
const std::string kLooks =
    "is not one of character_ball, character_cube, character_flame, character_snowball, character_blob, "
    "character_star, character_crown, character_ninja";

const ValueCase kValues[] = {
    // A name is echoed with its control characters escaped, so the error stays one line.
    {"FieldNameWithALineBreak", "levels.json", Levels(R"("m\nGroundAmountPerPlatform": 3)"),
     "levels[0].m\\u000aGroundAmountPerPlatform is not a field of a level record"},
    {"HugeNumberUnderANameWithALineBreak", "levels.json", Levels(R"("a\nb": 1e999)"),
     "levels[0].a\\u000ab (1e999) is beyond the range of any number"},
    // The daily reward cycle: 1 to 9 days in order, none taking coins.
    {"OneDayCycle", "daily_rewards.json", DailyRewards(1), std::nullopt},
    {"NineDayCycleOfFreeDays", "daily_rewards.json", DailyRewards(9, 0), std::nullopt},
    {"NoDay", "daily_rewards.json", DailyRewards(0), "dailyRewards is empty: the cycle needs at least one day"},
    {"TenDays", "daily_rewards.json", DailyRewards(9, 10, R"({"dayType": "DAY_1", "coinAmount": 1})"),
     "dailyRewards[9] is one day too many: the cycle has at most 9 days"},
    {"DaysOutOfOrder", "daily_rewards.json", DailyRewards(1, 10, R"({"dayType": "DAY_3", "coinAmount": 1})"),
     "dailyRewards[1].dayType (\"DAY_3\") must be \"DAY_2\": the days of the cycle come in order"},
    {"UnknownDay", "daily_rewards.json", DailyRewards(0, 0, R"({"dayType": "DAY_10", "coinAmount": 1})"),
     "dailyRewards[0].dayType (\"DAY_10\") is not one of DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7, DAY_8, "
     "DAY_9"},
    {"DayTakingCoins", "daily_rewards.json", DailyRewards(2, -5),
     "dailyRewards[0].coinAmount (-5) is negative: a reward cannot take coins"},

    // Numbers a double cannot hold would escape the parser; they are named like any bad value.
    {"ChanceBeyondAnyNumber", "levels.json", Levels(R"("magnetItemFrequency": 1e999)"),
     "levels[0].magnetItemFrequency (1e999) is beyond the range of any number"},
    {"CountBeyondAnyNumber", "levels.json", Levels(R"("maxPlatformAmount": 1e400)"),
     "levels[0].maxPlatformAmount (1e400) is beyond the range of any number"},
    {"NestedNumberBeyondAnyNumber", "levels.json", Levels(R"("listTrapConfiguration": [{"trapType": "REVERSE_POINT"},
                                         {"trapType": "REVERSE_POINT", "frequency": -1e999}])"),
     "levels[0].listTrapConfiguration[1].frequency (-1e999) is beyond the range of any number"},
    {"ColourBeyondAnyNumber", "ground_colors.json", R"({"groundColors": ["#FFFFFF", 1e400]})",
     "groundColors[1] (1e400) is beyond the range of any number"},

    // Counts and sizes the game cannot run, or never ends.
    {"BounceOfEveryInteger", "levels.json", Levels(R"("maxPlayerJumpingPoints": 2147483647)"),
     "levels[0].maxPlayerJumpingPoints (2147483647) is above 600: a bounce lasts a frame per arc point, and 600 is "
     "ten seconds"},
    {"NoWall", "levels.json", Levels(R"("minWallAmount": 0, "maxWallAmount": 0)"),
     "levels[0].minWallAmount (0) is below 1: the finish stands behind the walls, and with none it lies behind the "
     "tank"},
    {"ThousandWalls", "levels.json", Levels(R"("minWallAmount": 1000, "maxWallAmount": 1000)"),
     "levels[0].maxWallAmount (1000) is above 50: every wall and its bricks are placed at once; more than 50 no "
     "longer keep 60 frames a second"},
    {"OnePlatform", "levels.json", Levels(R"("minPlatformAmount": 1, "maxPlatformAmount": 1)"),
     "levels[0].minPlatformAmount (1) is below 2: the character starts on the first platform and lands first on the "
     "second"},
    {"PlatformsOfEveryInteger", "levels.json", Levels(R"("maxPlatformAmount": 2147483647)"),
     "levels[0].maxPlatformAmount (2147483647) is above 1000: platforms stand 10 apart and the ground colour reaches "
     "only the first 10000 units"},
    {"TenThousandTiles", "levels.json", Levels(R"("maxGroundAmountPerPlatform": 10000)"),
     "levels[0].maxGroundAmountPerPlatform (10000) is above 50: a row of more than 50 tiles reaches far off the "
     "screen and costs frames"},
    {"RowsFarLeft", "levels.json", Levels(R"("minHorizontalDeviation": -101)"),
     "levels[0].minHorizontalDeviation (-101) is below -100: a row further aside is far off the screen"},
    {"RowsFarRight", "levels.json", Levels(R"("maxHorizontalDeviation": 101)"),
     "levels[0].maxHorizontalDeviation (101) is above 100: a row further aside is far off the screen"},
    {"HugeWeight", "levels.json", Levels(R"("listObstacleConfiguration": [{"obstacleType": "SAW_OBSTACLE",
                                                                          "frequency": 3e38}])"),
     "levels[0].listObstacleConfiguration[0].frequency (3e+38) is above 1000: weights only compare with each other"},
    {"TankOfEverySpeed", "tanks.json", Tanks(R"("tankMovementSpeed": 2147483647)"),
     "tanks[0].tankMovementSpeed (2147483647) is above 90: bullets fly at 100, so a faster tank reaches the walls "
     "before its shots do"},
    // Losses are pickups too, but a range still runs from min to max.
    {"LossesReversed", "levels.json", Levels(R"("minPointAmount": -2, "maxPointAmount": -5)"),
     "levels[0].minPointAmount (-2) is above maxPointAmount (-5)"},

    // Asset names: an unknown one is a typo, and a known one of another kind has the wrong size.
    {"UnknownMusic", "levels.json", Levels(R"("backgroundMusicClip": "music_jazz")"),
     "levels[0].backgroundMusicClip (\"music_jazz\") is not one of music_sunny, music_breezy, music_drive, "
     "music_night"},
    {"UnknownTankModel", "tanks.json", Tanks(R"("tankMesh": "tank_test")"),
     "tanks[0].tankMesh (\"tank_test\") " + kTankModels},
    {"CharacterAsTankModel", "tanks.json", Tanks(R"("tankMesh": "character_ball")"),
     "tanks[0].tankMesh (\"character_ball\") " + kTankModels},
    {"UnknownTankPaint", "tanks.json", Tanks(R"("tankTexture": "tex_tank_pink")"),
     "tanks[0].tankTexture (\"tex_tank_pink\") is not one of tex_tank_green, tex_tank_desert, tex_tank_navy, "
     "tex_tank_crimson"},
    {"UnknownLook", "characters.json", Characters(R"("meshName": "character_robot")"),
     "characters[0].meshName (\"character_robot\") " + kLooks},
    {"TileAsLook", "characters.json", Characters(R"("meshName": "tile")"),
     "characters[0].meshName (\"tile\") " + kLooks},
    // Each name is its unlock key, stored beside the progress: no name may land on a progress key.
    {"EmptyRoster", "characters.json", R"({"characters": []})", "characters is empty: the roster needs a character"},
    {"EmptyName", "characters.json", SecondCharacter(""),
     "characters[1].characterName is empty: the name is the character's unlock key"},
    {"RepeatedName", "characters.json", SecondCharacter("Bouncy"),
     "characters[1].characterName (\"Bouncy\") repeats characters[0]: each name is its own unlock key"},
    {"NameOfTheCoinTotal", "characters.json", SecondCharacter("KOMBRIX_TOTAL_COINS"),
     "characters[1].characterName (\"KOMBRIX_TOTAL_COINS\") is a progress key: its unlock flag would overwrite "
     "that progress"},
    {"NameOfTheSelection", "characters.json", SecondCharacter("KOMBRIX_CURRENT_CHARACTER_INDEX"),
     "characters[1].characterName (\"KOMBRIX_CURRENT_CHARACTER_INDEX\") is a progress key: its unlock flag would "
     "overwrite that progress"},
    {"NameWithTheProgressPrefix", "characters.json", SecondCharacter("KOMBRIX_ROBOT"),
     "characters[1].characterName (\"KOMBRIX_ROBOT\") starts with KOMBRIX_, the progress keys' prefix: its unlock "
     "flag could overwrite progress"},
    {"NegativePrice", "characters.json", SecondCharacter("Minty", -1), "characters[1].characterPrice (-1) is negative"},
    {"NameMerelyHoldingThePrefix", "characters.json", SecondCharacter("kombrix_Minty"), std::nullopt},
    {"FreeSecondCharacter", "characters.json", SecondCharacter("Minty", 0), std::nullopt},
    {"GlowingLook", "characters.json", Characters(R"("meshName": "character_ball", "materialName": "material_glow")"),
     std::nullopt},
    {"UnknownMaterial", "characters.json",
     Characters(R"("meshName": "character_ball", "materialName": "material_gold")"),
     "characters[0].materialName (\"material_gold\") is not one of material_matte, material_glow"},

    // What the game runs loads, up to each limit and including it.
    {"NegativePickups", "levels.json", Levels(R"("minPointAmount": -2, "maxPointAmount": 3)"), std::nullopt},
    {"OnlyLosses", "levels.json", Levels(R"("minPointAmount": -2147483648, "maxPointAmount": -1)"), std::nullopt},
    {"NoMusic", "levels.json", Levels(R"("backgroundMusicClip": "")"), std::nullopt},
    {"NoTankModelOrPaint", "tanks.json", Tanks(R"("tankMesh": "", "tankTexture": "")"), std::nullopt},
    {"HighestLevelLimits", "levels.json",
     Levels(R"("minPlayerJumpingPoints": 600, "maxPlayerJumpingPoints": 600, "minWallAmount": 50,
               "maxWallAmount": 50, "minPlatformAmount": 1000, "maxPlatformAmount": 1000,
               "minGroundAmountPerPlatform": 50, "maxGroundAmountPerPlatform": 50, "minHorizontalDeviation": 100,
               "maxHorizontalDeviation": 100,
               "listBoosterConfiguration": [{"boosterType": "X6_POINT", "frequency": 1000}])"),
     std::nullopt},
    {"LowestLevelLimits", "levels.json",
     Levels(R"("minPlayerJumpingPoints": 1, "maxPlayerJumpingPoints": 1, "minWallAmount": 1, "maxWallAmount": 1,
               "minPlatformAmount": 2, "maxPlatformAmount": 2, "minGroundAmountPerPlatform": 1,
               "maxGroundAmountPerPlatform": 1, "minHorizontalDeviation": -100, "maxHorizontalDeviation": -100)"),
     std::nullopt},
    {"FastestAndSlowestTanks", "tanks.json",
     R"({"tanks": [{"minLevel": 1, "maxLevel": 2, "tankMovementSpeed": 90, "tankSteeringSpeed": 2147483647},
                   {"minLevel": 2, "maxLevel": 1000000, "tankMovementSpeed": 1, "tankSteeringSpeed": 1}]})",
     std::nullopt},
};

// Registers a test per row, named after its name field, so a single value can be run through the
// test filter.
INSTANTIATE_TEST_SUITE_P(Values, GameDataValueTest, ::testing::ValuesIn(kValues), CaseName<ValueCase>);

TEST(GameDataTest, LimitFixturesLoadForTheBotToPlay) {
    // The bot plays these (KOMBRIX_DATA_DIR) to show the game runs and ends at every limit.
    for (const char* folder : {"highest_bounds", "lowest_bounds"}) {
        // Loads the complete set from each folder, not one file. The check below is non-fatal, so
        // a problem in the first folder does not keep the second from being tried.
        const LoadResult<GameData> data = GameData::Load(kFixtures / folder);
        EXPECT_TRUE(data.Ok()) << data.Error();
    }
}

TEST(GameDataTest, EveryTextureTheLoaderCanNameIsPainted) {
    // Goes through the painter's own list of names, so a texture added there is covered without a
    // change here. A null from Get means the name has no picture, and the failure prints which
    // one.
    for (std::string_view name : ProceduralTextures::Names()) EXPECT_NE(ProceduralTextures::Get(name), nullptr) << name;
}

// This folder is used above for its bad characters.json, yet the full load must report the absent
// levels.json. That pins two things: levels are judged before characters, and only one error comes
// back, not a list.
TEST(GameDataTest, LoadingEverythingReportsTheFirstBadFile) {
    const LoadResult<GameData> data = GameData::Load(kFixtures / "first_character_for_sale");
    // Fatal, because the next line reads the error and has nothing to compare if the load
    // succeeded.
    ASSERT_FALSE(data.Ok());
    EXPECT_EQ(data.Error(), (kFixtures / "first_character_for_sale" / "levels.json").string() + ": is missing");
}

}  // namespace
}  // namespace Drovane
