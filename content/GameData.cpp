// Reading and checking the designer's data files, one error line per bad file.
#include "content/GameData.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/DataField.h"
#include "content/DataFile.h"
#include "content/LevelRecordReader.h"
#include "content/ProceduralMeshes.h"
#include "content/ProceduralTextures.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/os/Paths.h"

// Where the data files sit relative to the executable's folder: the build tree keeps a copy beside the
// binaries, an installed tree keeps them under its share folder (both set by the build).
#ifndef KOMBRIX_BUILD_DATA_DIR
#define KOMBRIX_BUILD_DATA_DIR "content/data"
#endif
#ifndef KOMBRIX_INSTALLED_DATA_DIR
#define KOMBRIX_INSTALLED_DATA_DIR "../share/kombrix/data"
#endif

namespace Drovane {
namespace {

using nlohmann::json;

using TankRecord = TankParamsConfiguration;

using Limit = DataField::Limit;

// Each row ties a JSON key to one int member of the record through a pointer to member, plus the
// limits its value must respect. ReadTank walks the same rows three times: to accept keys, to read
// values and to check them.
struct TankField {
    std::string_view key;
    int TankRecord::*member;
    Limit lowest;
    Limit highest;
};

// Has no effect as a limit because its reason is empty; the value 0 it carries is not compared
// against.
constexpr Limit kOpen{};  // no limit on that side
// As a lowest value this still lets a cost of 0 through; -1 is the first value refused.
constexpr Limit kNoRefund{0, "an upgrade cannot pay points"};

// A new int field needs only a row here to be accepted, read and checked by ReadTank. Row order
// decides which error appears when several limits are broken, since the first failing check
// throws.
const TankField kTankFields[] = {
    {"minLevel", &TankRecord::minLevel, kOpen, kOpen},
    {"maxLevel", &TankRecord::maxLevel, kOpen, kOpen},
    {"tankMovementSpeed",
     &TankRecord::tankMovementSpeed,
     {1, "a tank that cannot move never reaches the finish"},
     {90, "bullets fly at 100, so a faster tank reaches the walls before its shots do"}},
    {"tankSteeringSpeed", &TankRecord::tankSteeringSpeed, {1, "a tank that cannot steer cannot dodge"}, kOpen},
    {"pointToUpgradeSingleShot", &TankRecord::pointToUpgradeSingleShot, kNoRefund, kOpen},
    {"pointToUpgradeDoubleShot", &TankRecord::pointToUpgradeDoubleShot, kNoRefund, kOpen},
    {"pointToUpgradeTripleShot", &TankRecord::pointToUpgradeTripleShot, kNoRefund, kOpen},
    {"pointToUpgradeFireRate", &TankRecord::pointToUpgradeFireRate, kNoRefund, kOpen},
    {"pointToUpgradeFirePower", &TankRecord::pointToUpgradeFirePower, kNoRefund, kOpen},
    {"pointToUpgradeFireDistance", &TankRecord::pointToUpgradeFireDistance, kNoRefund, kOpen},
};

// The meshes and textures made for one use, by the prefix their maker gives them: a tank model is
// fitted to the tank's box and a character to the character's, which the rules read as colliders.
std::vector<std::string_view> NamesStartingWith(const std::vector<std::string_view>& names, std::string_view prefix) {
    // Holds views, not copies of the text, so the characters behind `names` must outlive the
    // result. The order of `names` is kept, which lets a position found by IndexIn be used
    // directly on the returned list.
    std::vector<std::string_view> chosen;
    for (std::string_view name : names)
        if (name.starts_with(prefix)) chosen.push_back(name);
    return chosen;
}

// The one list of a data file: the file must be an object holding `listKey` (and at most a note),
// every element is read by `readItem`, and `checkAll` then judges the whole list.
template <class Item, class ReadItem, class CheckAll>
LoadResult<std::vector<Item>> LoadList(const std::filesystem::path& dataDir, const char* fileName,
                                       std::string_view listKey, ReadItem readItem, CheckAll checkAll) {
    // Item cannot be deduced from the arguments, so each caller names it explicitly.
    const std::filesystem::path file = dataDir / fileName;
    try {
        // Must stay alive for the whole block: every DataField made below is a view into this
        // document.
        const json document = DataFile::Parse(file);
        // Tested before the root field exists so that a file holding, say, a bare array is told
        // which key it needs to hold.
        if (!document.is_object())
            throw DataField::Invalid("must hold a JSON object with \"" + std::string(listKey) + "\"");
        // The empty path makes member paths start at the key itself, such as "levels[3]", with no
        // leading dot.
        const DataField root(document, "");
        root.ExpectObject({listKey, "note"}, "this file");
        const DataField list = root.Member(listKey);
        std::vector<Item> items;
        // `items` holds the elements accepted so far, so inside readItem its size is the index of
        // the current element. ReadCharacter uses it to find repeated names and ReadDailyReward to
        // know which day is due.
        for (const DataField& element : list.Elements()) items.push_back(readItem(element, items));
        // Runs once every element has been read, so an error inside an element is reported ahead
        // of one about the list as a whole.
        checkAll(list, items);
        return LoadResult<std::vector<Item>>::Success(std::move(items));
    } catch (const DataField::Invalid& invalid) {
        // Only DataField::Invalid becomes a failed result; any other exception passes through to
        // the caller.
        return LoadResult<std::vector<Item>>::Failure(file.string() + ": " + invalid.what());
    }
}

// Records are chosen first-in-list by level, so overlaps are fine; a gap is not, because the levels in
// it would quietly borrow the last record. `records` is non-empty.
template <class Entry, class GetRange>
void CheckCoverage(const DataField& list, const std::vector<Entry>& records, GetRange range) {
    // Sorts a copy, because the order of `records` itself carries meaning: the first match in the
    // list wins.
    std::vector<std::pair<int, int>> bands;
    for (const Entry& record : records) bands.push_back(range(record));
    std::sort(bands.begin(), bands.end());
    // The lowest level from 1 upward not yet covered. Each band includes its min and excludes its
    // max, so bands (1, 5), (5, 10) and (12, 20) move this from 1 to 5 to 10; then 12 > 10 ends
    // the loop and level 10 is reported.
    int firstUncovered = 1;
    for (const auto& [min, max] : bands) {
        if (min > firstUncovered) break;
        // The max matters for nested bands: after (1, 10), a band (2, 5) must not pull the mark
        // back to 5.
        firstUncovered = std::max(firstUncovered, max);
    }
    // Needs its own pass because the loop above may stop at a gap before seeing the largest max.
    // Levels from this value upward lie beyond every band and are not counted as a gap.
    int highest = 1;
    for (const auto& band : bands) highest = std::max(highest, band.second);
    if (firstUncovered >= highest) return;
    list.Fail("leave level " + std::to_string(firstUncovered) +
              " uncovered: no record has minLevel <= " + std::to_string(firstUncovered) + " < maxLevel");
}

// Works in order: refuse unknown keys, read what is present over the defaults, then check the
// finished record. Checking last means that defaults are judged as well as values from the file.
GameData::Tank ReadTank(const DataField& record) {
    std::vector<std::string_view> known = {"note", "tankMesh", "tankTexture"};
    // Taken from the table so that the accepted keys cannot drift from the fields that are read.
    for (const TankField& field : kTankFields) known.push_back(field.key);
    record.ExpectObject(known, "a tank record");

    GameData::Tank tank;
    TankParamsConfiguration& config = tank.configuration;
    for (const TankField& field : kTankFields) record.Read(field.key, config.*field.member);
    // Built on the first call and reused for every later record.
    static const std::vector<std::string_view> meshes = NamesStartingWith(ProceduralMeshes::Names(), "tank_");
    static const std::vector<std::string_view> textures = NamesStartingWith(ProceduralTextures::Names(), "tex_tank_");
    record.ReadName("tankMesh", meshes, tank.tankMeshName);
    record.ReadName("tankTexture", textures, tank.tankTextureName);

    // maxLevel is exclusive, so equal values such as 5 and 5 serve nothing and are refused too.
    // When the file gives only one of the two, it is compared with the other's default.
    if (config.minLevel >= config.maxLevel)
        record.FailAt("minLevel", "(" + std::to_string(config.minLevel) + ") is not below maxLevel (" +
                                      std::to_string(config.maxLevel) + "), so the record serves no level");
    // Limits are inclusive: a tankMovementSpeed of 90 passes and 91 fails with the reason from its
    // row.
    for (const TankField& field : kTankFields)
        record.CheckWithin(field.key, config.*field.member, field.lowest, field.highest);
    return tank;
}

// characterName and meshName are required, since Member fails when they are absent; the price,
// colours and material keep the struct's defaults when left out.
GameData::Character ReadCharacter(const DataField& field, const std::vector<GameData::Character>& earlier) {
    field.ExpectObject(
        {"note", "characterName", "characterPrice", "lockedColor", "unlockedColor", "meshName", "materialName"},
        "a character");
    GameData::Character character;
    // The field is kept beside its string so that each failure below carries the path of the name.
    const DataField name = field.Member("characterName");
    character.characterName = name.String();
    if (character.characterName.empty()) name.Fail("is empty: the name is the character's unlock key");
    // The unlock flag is stored under the bare name, beside the game's own progress keys.
    for (std::string_view key : PlayerPrefsKeys::kAll)
        if (character.characterName == key)
            name.Fail("(" + name.Spelled() + ") is a progress key: its unlock flag would overwrite that progress");
    // Catches names that share the prefix without being in kAll; the exact matches above go first
    // because their message is more definite.
    if (character.characterName.starts_with(PlayerPrefsKeys::kPrefix))
        name.Fail("(" + name.Spelled() + ") starts with " + std::string(PlayerPrefsKeys::kPrefix) +
                  ", the progress keys' prefix: its unlock flag could overwrite progress");
    // `i` is also the position in the file, since LoadList appends each accepted element in order.
    // The comparison is exact, so names differing only in case count as different.
    for (size_t i = 0; i < earlier.size(); ++i)
        if (earlier[i].characterName == character.characterName)
            name.Fail("(" + name.Spelled() + ") repeats characters[" + std::to_string(i) +
                      "]: each name is its own unlock key");
    // The checks here apply only to a price the file gives.
    if (field.Has("characterPrice")) {
        const DataField price = field.Member("characterPrice");
        character.characterPrice = price.Int();
        if (character.characterPrice < 0) price.Fail("(" + price.Spelled() + ") is negative");
        // An empty `earlier` means this is the first element of the list.
        if (earlier.empty() && character.characterPrice != 0)
            price.Fail("(" + price.Spelled() + ") must be 0: a new player starts with the first character");
    }
    field.Read("lockedColor", character.lockedColor);
    field.Read("unlockedColor", character.unlockedColor);
    static const std::vector<std::string_view> looks = NamesStartingWith(ProceduralMeshes::Names(), "character_");
    const DataField mesh = field.Member("meshName");
    // IndexIn would refuse an empty name as well, but only with the list of choices; this gives
    // the reason.
    if (mesh.String().empty()) mesh.Fail("is empty: the character needs a look");
    // IndexIn throws for a name outside `looks`, so the index is within range here.
    character.meshName = looks[mesh.IndexIn(looks)];
    if (field.Has("materialName"))
        character.materialName =
            GameData::kCharacterMaterials[field.Member("materialName").IndexIn(GameData::kCharacterMaterials)];
    return character;
}

// The day's label shows its number, so entry i must be day i + 1: a cycle cannot skip or repeat a day.
DailyRewardConfiguration ReadDailyReward(const DataField& field, const std::vector<DailyRewardConfiguration>& earlier) {
    // The position in this array is cast to DayType below, so its order must match the enum's
    // values.
    static constexpr std::string_view kDays[] = {"DAY_1", "DAY_2", "DAY_3", "DAY_4", "DAY_5",
                                                 "DAY_6", "DAY_7", "DAY_8", "DAY_9"};
    field.ExpectObject({"note", "dayType", "coinAmount"}, "a daily reward");
    // Must come before the mismatch message below, which reads kDays[earlier.size()]: on a tenth
    // element that index would be 9, one past the end.
    if (earlier.size() >= std::size(kDays)) field.Fail("is one day too many: the cycle has at most 9 days");
    DailyRewardConfiguration reward;
    const DataField day = field.Member("dayType");
    const size_t index = day.IndexIn(kDays);
    // For the third element earlier.size() is 2, so only "DAY_3" (index 2) passes; "DAY_4" gives 3
    // and fails naming DAY_3.
    if (index != earlier.size())
        day.Fail("(" + day.Spelled() + ") must be \"" + std::string(kDays[earlier.size()]) +
                 "\": the days of the cycle come in order");
    reward.dayType = static_cast<DayType>(index);
    const DataField coins = field.Member("coinAmount");
    reward.coinAmount = coins.Int();
    // A reward of 0 coins is accepted.
    if (reward.coinAmount < 0) coins.Fail("(" + coins.Spelled() + ") is negative: a reward cannot take coins");
    return reward;
}

}  // namespace

std::filesystem::path GameData::DefaultDataDir() {
    // Relative to the executable, so a build tree or an installed tree works wherever it is moved.
    const std::filesystem::path bin = platform::Paths::ExecutableDir();
    // If the macro holds an absolute path, path's operator/ drops `bin` and uses that path alone.
    const std::filesystem::path beside = bin / KOMBRIX_BUILD_DATA_DIR;
    // Folds the ".." by text alone, without touching the disk, so error lines show a plain path:
    // /opt/game/bin with the default macro becomes /opt/game/share/kombrix/data.
    const std::filesystem::path installed = (bin / KOMBRIX_INSTALLED_DATA_DIR).lexically_normal();
    // Selects the overloads that do not throw; a folder that cannot be examined simply counts as
    // absent. When both folders exist, the one beside the binaries wins.
    std::error_code error;
    if (!std::filesystem::is_directory(beside, error) && std::filesystem::is_directory(installed, error))
        return installed;
    return beside;  // also when neither exists, so the error names where the build puts them
}

LoadResult<std::vector<GameData::Level>> GameData::LoadLevels(const std::filesystem::path& dataDir) {
    return LoadList<Level>(
        dataDir, "levels.json", "levels",
        [](const DataField& element, const std::vector<Level>&) { return LevelRecordReader::Read(element); },
        [](const DataField& list, const std::vector<Level>& levels) {
            // Must precede CheckCoverage, which relies on at least one record.
            if (levels.empty()) list.Fail("is empty: at least one level record is needed");
            CheckCoverage(list, levels, [](const Level& level) {
                return std::pair(level.configuration.minLevel, level.configuration.maxLevel);
            });
        });
}

LoadResult<std::vector<GameData::Tank>> GameData::LoadTanks(const std::filesystem::path& dataDir) {
    return LoadList<Tank>(
        dataDir, "tanks.json", "tanks",
        [](const DataField& element, const std::vector<Tank>&) { return ReadTank(element); },
        [](const DataField& list, const std::vector<Tank>& tanks) {
            // Same order as for levels: the empty list is refused before the bands are examined.
            if (tanks.empty()) list.Fail("is empty: at least one tank record is needed");
            CheckCoverage(list, tanks, [](const Tank& tank) {
                return std::pair(tank.configuration.minLevel, tank.configuration.maxLevel);
            });
        });
}

LoadResult<std::vector<glm::vec4>> GameData::LoadGroundColors(const std::filesystem::path& dataDir) {
    // Elements here are bare colour strings rather than objects, so they take no "note" of their
    // own.
    return LoadList<glm::vec4>(
        dataDir, "ground_colors.json", "groundColors",
        [](const DataField& element, const std::vector<glm::vec4>&) { return element.Color(); },
        [](const DataField& list, const std::vector<glm::vec4>& colors) {
            if (colors.empty()) list.Fail("is empty: the ground needs at least one colour");
        });
}

LoadResult<std::vector<GameData::Character>> GameData::LoadCharacters(const std::filesystem::path& dataDir) {
    // ReadCharacter is passed as it is because it needs the earlier characters that LoadList hands
    // to each read.
    return LoadList<Character>(dataDir, "characters.json", "characters", ReadCharacter,
                               [](const DataField& list, const std::vector<Character>& characters) {
                                   if (characters.empty()) list.Fail("is empty: the roster needs a character");
                               });
}

LoadResult<std::vector<DailyRewardConfiguration>> GameData::LoadDailyRewards(const std::filesystem::path& dataDir) {
    return LoadList<DailyRewardConfiguration>(
        dataDir, "daily_rewards.json", "dailyRewards", ReadDailyReward,
        [](const DataField& list, const std::vector<DailyRewardConfiguration>& days) {
            // Together with the cap in ReadDailyReward this keeps the cycle between 1 and 9 days.
            if (days.empty()) list.Fail("is empty: the cycle needs at least one day");
        });
}

// Reads the files one after another and stops at the first that fails, so the caller gets a single
// error line even when several files are bad.
LoadResult<GameData> GameData::Load(const std::filesystem::path& dataDir) {
    GameData data;
    auto levels = LoadLevels(dataDir);
    if (!levels) return LoadResult<GameData>::Failure(levels.Error());
    auto tanks = LoadTanks(dataDir);
    if (!tanks) return LoadResult<GameData>::Failure(tanks.Error());
    auto colors = LoadGroundColors(dataDir);
    if (!colors) return LoadResult<GameData>::Failure(colors.Error());
    auto characters = LoadCharacters(dataDir);
    if (!characters) return LoadResult<GameData>::Failure(characters.Error());
    auto dailyRewards = LoadDailyRewards(dataDir);
    if (!dailyRewards) return LoadResult<GameData>::Failure(dailyRewards.Error());
    // Filled only after all five lists have loaded, so a partly loaded GameData is never returned.
    // The results are moved from and must not be read after this.
    data.levels_ = std::move(levels).Value();
    data.tanks_ = std::move(tanks).Value();
    data.groundColors_ = std::move(colors).Value();
    data.characters_ = std::move(characters).Value();
    data.dailyRewards_ = std::move(dailyRewards).Value();
    return LoadResult<GameData>::Success(std::move(data));
}

// Like the accessors below, returns a reference into this object, valid only while the object
// lives and is not assigned to or moved from.
const std::vector<GameData::Level>& GameData::Levels() const { return levels_; }

const std::vector<GameData::Tank>& GameData::Tanks() const { return tanks_; }

const std::vector<glm::vec4>& GameData::GroundColors() const { return groundColors_; }

const std::vector<GameData::Character>& GameData::Characters() const { return characters_; }

const std::vector<DailyRewardConfiguration>& GameData::DailyRewards() const { return dailyRewards_; }

// Builds a new list of copies on each call. Entry i belongs to Levels()[i], and keeping that order
// matters because the first matching record is the one chosen.
std::vector<LevelConfiguration> GameData::LevelConfigurations() const {
    std::vector<LevelConfiguration> list;
    list.reserve(levels_.size());
    for (const Level& level : levels_) list.push_back(level.configuration);
    return list;
}

// Entry i likewise belongs to Tanks()[i]; the mesh and texture names are left behind.
std::vector<TankParamsConfiguration> GameData::TankParamsConfigurations() const {
    std::vector<TankParamsConfiguration> list;
    list.reserve(tanks_.size());
    for (const Tank& tank : tanks_) list.push_back(tank.configuration);
    return list;
}

}  // namespace Drovane
