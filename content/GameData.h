// The designer's data files: level bands, tank bands, ground colours, the character roster and the daily reward cycle.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "content/LoadResult.h"
#include "core/DailyRewardConfiguration.h"
#include "core/LevelConfiguration.h"
#include "core/TankParamsConfiguration.h"

namespace Drovane {

// Reads content/data/*.json. Each file is one JSON object holding one list ("levels", "tanks",
// "groundColors", "characters", "dailyRewards"); record fields carry the records' own names, and a field left out keeps
// the record's default. Colours are strings "#RRGGBB" (opaque) or "#RRGGBBAA". Assets (music, tank
// mesh and texture, character look) are given by name, checked against the names the game makes (an
// empty music, tank mesh or texture name means none) and resolved by whoever builds the scene. Any
// record may carry a "note" string for the designer; any other unknown field is an error, so a typo
// cannot silently leave a default in place. Numbers are held to what the game can run and end
// (content/data/README.md lists the limits).
//
// A bad file gives one line "<file>: <field> <problem>", e.g.
// "…/levels.json: levels[3].minWallAmount (12) is above maxWallAmount (10)". Frequencies that add up to
// more than 1 are weights, not an error. Level and tank bands must cover every level from 1 up to the
// highest maxLevel without a gap; levels above it fall back to the last record.
class GameData {
public:
    // A level band and the name of its music.
    struct Level {
        LevelConfiguration configuration;  // backgroundMusicClip stays empty until the name is resolved
        std::string backgroundMusicName;   // "" for no music
    };
    // A tank band and the names of its model and texture.
    struct Tank {
        TankParamsConfiguration configuration;  // tankMesh and tankTexture stay empty until resolved
        std::string tankMeshName;               // "" for none
        std::string tankTextureName;            // "" for none
    };
    // One look of the roster, in roster order; the name is also its unlock key in the progress store.
    struct Character {
        std::string characterName;                        // shown in the shop; unique
        int characterPrice = 0;                           // coins; 0 makes it free
        glm::vec4 lockedColor{1.0f, 1.0f, 1.0f, 1.0f};    // material colour while locked
        glm::vec4 unlockedColor{1.0f, 1.0f, 1.0f, 1.0f};  // material colour once unlocked
        std::string meshName;                             // the look's mesh
        std::string materialName = "material_matte";      // one of kCharacterMaterials
    };
    // The materials a character can wear: shaded by the light, or glowing in its own colours.
    static constexpr std::string_view kCharacterMaterials[] = {"material_matte", "material_glow"};

    // The shipped files relative to the executable: content/data beside it (a build tree), else
    // ../share/kombrix/data (an installed tree).
    static std::filesystem::path DefaultDataDir();

    // levels.json: the level bands in file order (at least one, covering levels from 1 up).
    static LoadResult<std::vector<Level>> LoadLevels(const std::filesystem::path& dataDir = DefaultDataDir());
    // tanks.json: the tank bands in file order (at least one, covering levels from 1 up).
    static LoadResult<std::vector<Tank>> LoadTanks(const std::filesystem::path& dataDir = DefaultDataDir());
    // ground_colors.json: the ground colour cycle (at least one colour).
    static LoadResult<std::vector<glm::vec4>> LoadGroundColors(const std::filesystem::path& dataDir = DefaultDataDir());
    // characters.json: the roster (at least one; the first free; names unique, not empty and clear of the
    // progress keys, since each is its unlock key; prices 0 or more).
    static LoadResult<std::vector<Character>> LoadCharacters(const std::filesystem::path& dataDir = DefaultDataDir());
    // daily_rewards.json: the daily reward cycle (1 to 9 days, entry i being DAY_<i+1>, coins 0 or more).
    static LoadResult<std::vector<DailyRewardConfiguration>> LoadDailyRewards(
        const std::filesystem::path& dataDir = DefaultDataDir());
    // All five files, in the order above; the first bad file's error.
    static LoadResult<GameData> Load(const std::filesystem::path& dataDir = DefaultDataDir());

    // The level bands with their music names.
    const std::vector<Level>& Levels() const;
    // The tank bands with their asset names.
    const std::vector<Tank>& Tanks() const;
    // The ground colour cycle.
    const std::vector<glm::vec4>& GroundColors() const;
    // The character roster.
    const std::vector<Character>& Characters() const;
    // The daily reward cycle, in order.
    const std::vector<DailyRewardConfiguration>& DailyRewards() const;
    // The level records alone, in file order, ready for the in-game manager's list.
    std::vector<LevelConfiguration> LevelConfigurations() const;
    // The tank records alone, in file order, ready for the in-game manager's list.
    std::vector<TankParamsConfiguration> TankParamsConfigurations() const;

private:
    std::vector<Level> levels_;
    std::vector<Tank> tanks_;
    std::vector<glm::vec4> groundColors_;
    std::vector<Character> characters_;
    std::vector<DailyRewardConfiguration> dailyRewards_;
};

}  // namespace Drovane
