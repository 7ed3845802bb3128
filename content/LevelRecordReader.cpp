// Field tables, frequency lists and range checks of a level band.
#include "content/LevelRecordReader.h"

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "content/SynthesizedSounds.h"

namespace Drovane {
namespace {

using Level = LevelConfiguration;

// Ties a record key to the member it fills. A member pointer belongs to no object, so one table
// can serve any configuration, and Read applies it as config.*member. The key is only a view, so
// it has to point at text that outlives the table, as a literal does.
struct IntField {
    std::string_view key;
    int Level::*member;
};

using Limit = DataField::Limit;

// A drawn range: min must not be above max (equal is allowed and always yields min); min must reach
// `lowest` and max stay within `highest`, beyond which the game cannot run the level or never ends it.
struct RangePair {
    IntField min;
    IntField max;
    // Checked against min alone, as `highest` is against max alone. Because min may not exceed
    // max, the two one-sided checks together hold both ends within both limits.
    Limit lowest;
    Limit highest;
};

// Read also passes it to CheckWithin, to switch off the side that does not concern the end being
// checked.
constexpr Limit kOpen{};  // no limit on that side

// One row drives three steps: KnownKeys accepts both keys, Read fills both members, then Read
// checks them. A new range therefore needs only a row here. Rows are checked in this order, so the
// first bad one is the one reported.
const RangePair kRanges[] = {
    {{"minPlayerJumpingPoints", &Level::minPlayerJumpingPoints},
     {"maxPlayerJumpingPoints", &Level::maxPlayerJumpingPoints},
     {1, "a bounce needs an arc point to move forward"},
     {600, "a bounce lasts a frame per arc point, and 600 is ten seconds"}},
    {{"minWallAmount", &Level::minWallAmount},
     {"maxWallAmount", &Level::maxWallAmount},
     {1, "the finish stands behind the walls, and with none it lies behind the tank"},
     {50, "every wall and its bricks are placed at once; more than 50 no longer keep 60 frames a second"}},
    {{"minWallHealthAmount", &Level::minWallHealthAmount},
     {"maxWallHealthAmount", &Level::maxWallHealthAmount},
     {1, "a wall needs health to stand"},
     kOpen},
    {{"minCoinItemAmount", &Level::minCoinItemAmount},
     {"maxCoinItemAmount", &Level::maxCoinItemAmount},
     {0, "a count cannot be negative"},
     kOpen},
    {{"minPlatformAmount", &Level::minPlatformAmount},
     {"maxPlatformAmount", &Level::maxPlatformAmount},
     {2, "the character starts on the first platform and lands first on the second"},
     {1000, "platforms stand 10 apart and the ground colour reaches only the first 10000 units"}},
    {{"minHorizontalDeviation", &Level::minHorizontalDeviation},
     {"maxHorizontalDeviation", &Level::maxHorizontalDeviation},
     {-100, "a row further aside is far off the screen"},
     {100, "a row further aside is far off the screen"}},
    {{"minGroundAmountPerPlatform", &Level::minGroundAmountPerPlatform},
     {"maxGroundAmountPerPlatform", &Level::maxGroundAmountPerPlatform},
     {1, "a platform needs a tile"},
     {50, "a row of more than 50 tiles reaches far off the screen and costs frames"}},
    // Negative amounts are pickups that take points away; every sum wraps like any game integer.
    {{"minPointAmount", &Level::minPointAmount}, {"maxPointAmount", &Level::maxPointAmount}, kOpen, kOpen},
};

// The float counterpart of IntField, for values that Read holds to 0 to 1.
struct ChanceField {
    std::string_view key;
    float Level::*member;
};

const ChanceField kChances[] = {
    {"magnetItemFrequency", &Level::magnetItemFrequency},
    {"disableGroundFrequency", &Level::disableGroundFrequency},
};
// Keys that the two tables above do not cover. Read handles them one by one, except "note", which
// is accepted and never read. A field newly read by hand in Read has to be added here as well.
const std::string_view kOtherKeys[] = {"note",
                                       "minLevel",
                                       "maxLevel",
                                       "backgroundTopColor",
                                       "backgroundBottomColor",
                                       "backgroundMusicClip",
                                       "listObstacleConfiguration",
                                       "listBoosterConfiguration",
                                       "listTrapConfiguration"};

// The position of a name is cast straight to the enumeration value, so the order must follow the
// enumerators. "ICE_OBSTACLE" stands at index 2 and becomes the kind with value 2.
constexpr std::string_view kObstacleNames[] = {"SPIKE_OBSTACLE", "FIRE_OBSTACLE", "ICE_OBSTACLE", "SAW_OBSTACLE"};
// Same rule as for the obstacles: "X4_POINT" at index 2 becomes value 2. Inserting a name in the
// middle would shift the kinds behind it.
constexpr std::string_view kBoosterNames[] = {"X2_POINT", "X3_POINT", "X4_POINT", "X5_POINT", "X6_POINT"};
// Records have to use these exact spellings, and "REVERSE_POINT" at index 4 becomes value 4.
constexpr std::string_view kTrapNames[] = {"DEVIDE_POINT_BY_2", "DEVIDE_POINT_BY_3", "DEVIDE_POINT_BY_4",
                                           "DEVIDE_POINT_BY_5", "REVERSE_POINT"};

// Joins the 9 keys above with two from each of the 8 ranges and the 2 chances, 27 in all. The
// views point into literals, so they stay valid for as long as the list is kept.
std::vector<std::string_view> KnownKeys() {
    std::vector<std::string_view> keys(std::begin(kOtherKeys), std::end(kOtherKeys));
    for (const RangePair& pair : kRanges) {
        keys.push_back(pair.min.key);
        keys.push_back(pair.max.key);
    }
    for (const ChanceField& chance : kChances) keys.push_back(chance.key);
    return keys;
}

// Weights only compare with each other; far larger ones would overflow the float sum the draw walks.
constexpr float kHighestFrequency = 1000.0f;

// Kinds are written by their enumeration names, so the file reads like the game's own records.
template <class Entry, class Kind, size_t N>
std::vector<Entry> ReadFrequencyList(const DataField& record, std::string_view listKey, std::string_view kindKey,
                                     Kind Entry::*kind, const std::string_view (&names)[N],
                                     std::string_view entryName) {
    std::vector<Entry> entries;
    // A record without the list is no error and yields no entries.
    if (!record.Has(listKey)) return entries;
    for (const DataField& element : record.Member(listKey).Elements()) {
        element.ExpectObject({kindKey, "frequency", "note"}, entryName);
        Entry entry;
        // The member pointer names the field that holds the kind, which lets this one template
        // fill obstacle, booster and trap entries alike.
        entry.*kind = static_cast<Kind>(element.Member(kindKey).IndexIn(names));
        element.Read("frequency", entry.frequency);
        // Sums above 1 are weights and fine; a negative share has no meaning in the draw.
        if (entry.frequency < 0.0f) {
            const DataField frequency = element.Member("frequency");
            frequency.Fail("(" + frequency.Spelled() + ") is negative");
        }
        // The limit itself passes: 1000 is accepted, as is 0 at the other end.
        if (entry.frequency > kHighestFrequency) {
            const DataField frequency = element.Member("frequency");
            frequency.Fail("(" + frequency.Spelled() + ") is above 1000: weights only compare with each other");
        }
        // Entries keep the order of the file, and a kind listed twice stays as two entries.
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace

// Works in three steps: check the record's shape, fill the whole configuration, then check values
// against each other. The comparisons need both ends of a pair, so they have to follow the
// reading. A failure throws, so the caller gets a fully checked level or none.
GameData::Level LevelRecordReader::Read(const DataField& record) {
    // Built on the first call and shared by the later ones, since the tables do not change.
    static const std::vector<std::string_view> known = KnownKeys();
    record.ExpectObject(known, "a level record");

    GameData::Level level;
    LevelConfiguration& config = level.configuration;
    record.Read("minLevel", config.minLevel);
    record.Read("maxLevel", config.maxLevel);
    record.Read("backgroundTopColor", config.backgroundTopColor);
    record.Read("backgroundBottomColor", config.backgroundBottomColor);
    // The music is kept as a name next to the configuration, not inside it, and is matched against
    // the list of synthesized pieces.
    record.ReadName("backgroundMusicClip", SynthesizedSounds::MusicNames(), level.backgroundMusicName);
    // In config.*pair.min.member the dots bind tighter than .*, so the member pointer is looked up
    // first and then applied to config.
    for (const RangePair& pair : kRanges) {
        record.Read(pair.min.key, config.*pair.min.member);
        record.Read(pair.max.key, config.*pair.max.member);
    }
    for (const ChanceField& chance : kChances) record.Read(chance.key, config.*chance.member);
    config.listObstacleConfiguration =
        ReadFrequencyList(record, "listObstacleConfiguration", "obstacleType", &ObstacleConfiguration::obstacleType,
                          kObstacleNames, "an obstacle entry");
    config.listBoosterConfiguration =
        ReadFrequencyList(record, "listBoosterConfiguration", "boosterType", &BoosterConfiguration::boosterType,
                          kBoosterNames, "a booster entry");
    config.listTrapConfiguration = ReadFrequencyList(record, "listTrapConfiguration", "trapType",
                                                     &TrapConfiguration::trapType, kTrapNames, "a trap entry");

    // Equal ends fail too, because the upper end is not counted: 5 to 6 is a band, 5 to 5 is
    // empty.
    if (config.minLevel >= config.maxLevel)
        record.FailAt("minLevel", "(" + std::to_string(config.minLevel) + ") is not below maxLevel (" +
                                      std::to_string(config.maxLevel) + "), so the record serves no level");
    for (const RangePair& pair : kRanges) {
        const int min = config.*pair.min.member;
        const int max = config.*pair.max.member;
        // With 2 and 1000 as platform limits, 5 to 3 fails here, 1 to 10 fails on its min and 10
        // to 1001 on its max, so the error names the key at fault.
        if (min > max)
            record.FailAt(pair.min.key, "(" + std::to_string(min) + ") is above " + std::string(pair.max.key) + " (" +
                                            std::to_string(max) + ")");
        record.CheckWithin(pair.min.key, min, pair.lowest, kOpen);
        record.CheckWithin(pair.max.key, max, kOpen, pair.highest);
    }
    for (const ChanceField& chance : kChances) {
        const float value = config.*chance.member;
        // Both 0 and 1 pass. Unlike the list frequencies, a chance is not a weight and may not
        // exceed 1.
        if (value < 0.0f || value > 1.0f)
            record.FailAt(chance.key,
                          "(" + record.Member(chance.key).Spelled() + ") is a chance and must lie in 0 to 1");
    }
    return level;
}

}  // namespace Drovane
