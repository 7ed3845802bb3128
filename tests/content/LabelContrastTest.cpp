// Every tile label reads against every ground colour of the data: the text on its plate, the plate on the ground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameData.h"
#include "content/LabelLooks.h"
#include "content/ProceduralMeshes.h"
#include "views/UiBuilders.h"

namespace {

using Drovane::LabelLooks;

TEST(LabelContrast, RatioFollowsTheLuminanceFormula) {
    struct Case {
        glm::vec4 a, b;
        float ratio;
    };
    const Case cases[] = {
        {{0, 0, 0, 1}, {1, 1, 1, 1}, 21.0f},           // the extremes
        {{1, 1, 1, 1}, {1, 1, 1, 1}, 1.0f},            // equal colours
        {{1, 0, 0, 1}, {1, 1, 1, 1}, 3.998f},          // pure red on white
        {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, 5.281f},  // mid grey on black
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LabelLooks::ContrastRatio(c.a, c.b), c.ratio, 0.01f);
        EXPECT_NEAR(LabelLooks::ContrastRatio(c.b, c.a), c.ratio, 0.01f) << "the order of the two does not matter";
    }
    const glm::vec4 half = LabelLooks::Over({0, 0, 0, 0.5f}, {1, 1, 1, 1});
    EXPECT_NEAR(half.r, 0.5f, 1e-6f);
    EXPECT_EQ(half.a, 1.0f);
}

TEST(LabelContrast, EveryLabelReadsOnEveryGroundColour) {
    auto grounds = Drovane::GameData::LoadGroundColors();
    ASSERT_TRUE(grounds.Ok()) << grounds.Error();
    ASSERT_FALSE(grounds.Value().empty());
    for (const Drovane::LabelLook& look : LabelLooks::All())
        for (const glm::vec4& ground : grounds.Value()) {
            const glm::vec4 behind = LabelLooks::Over(look.plate, ground);
            const std::string where = std::string(look.kind) + " label on ground (" + std::to_string(ground.r) + ", " +
                                      std::to_string(ground.g) + ", " + std::to_string(ground.b) + ")";
            EXPECT_GE(LabelLooks::ContrastRatio(look.text, behind), 3.0f) << where;
            // The plate itself must stand out from the ground, or the kinds do not read apart at a glance.
            EXPECT_GE(LabelLooks::ContrastRatio(behind, ground), 1.5f) << where;
        }
}

TEST(LabelContrast, EveryHazardOutlinesItselfDarkOnEveryGroundColour) {
    // Steel points or pale crystals alone vanish on a light tile; each hazard's darkest part (a plate's sides,
    // a rim, stripes) must read on every ground.
    auto grounds = Drovane::GameData::LoadGroundColors();
    ASSERT_TRUE(grounds.Ok()) << grounds.Error();
    struct Case {
        const char* mesh;
        glm::vec4 tint;  // its template's material colour
    };
    const Case cases[] = {{"spike", {0.86f, 0.9f, 0.98f, 1.0f}}, {"fire_0", glm::vec4(1.0f)},
                          {"fire_1", glm::vec4(1.0f)},           {"fire_2", glm::vec4(1.0f)},
                          {"ice_0", glm::vec4(1.0f)},            {"ice_1", glm::vec4(1.0f)},
                          {"saw_base", glm::vec4(1.0f)}};
    for (const Case& c : cases) {
        float darkest = 1.0f;
        glm::vec4 outline{1.0f};
        for (const glm::vec4& colour : Drovane::ProceduralMeshes::Get(c.mesh)->Colors())
            if (const float l = LabelLooks::RelativeLuminance(colour * c.tint); l < darkest) {
                darkest = l;
                outline = colour * c.tint;
            }
        for (const glm::vec4& ground : grounds.Value())
            EXPECT_GE(LabelLooks::ContrastRatio(outline, ground), 3.0f)
                << c.mesh << " on ground (" << ground.r << ", " << ground.g << ", " << ground.b << ")";
    }
}

TEST(LabelContrast, KindsDifferInHue) {
    // A trap must never look like a plain point or a booster: their plates differ clearly, on a neutral ground.
    const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.0f};
    const auto kinds = LabelLooks::All();
    for (size_t i = 0; i < kinds.size(); ++i)
        for (size_t j = i + 1; j < kinds.size(); ++j) {
            const glm::vec4 a = LabelLooks::Over(kinds[i].plate, grey), b = LabelLooks::Over(kinds[j].plate, grey);
            const glm::vec4 d = a - b;
            EXPECT_GT(std::abs(d.r) + std::abs(d.g) + std::abs(d.b), 0.25f) << kinds[i].kind << " vs " << kinds[j].kind;
        }
}

TEST(LabelContrast, HudTextReadsOnItsPillOverAnySky) {
    // The play screen's level and points sit on translucent pills; white and black skies are the extremes.
    for (const glm::vec4& sky : {glm::vec4(1, 1, 1, 1), glm::vec4(0, 0, 0, 1), glm::vec4(1, 0.85f, 0.2f, 1)})
        EXPECT_GE(LabelLooks::ContrastRatio({1, 1, 1, 1}, LabelLooks::Over(Drovane::kBarTrack, sky)), 3.0f)
            << sky.r << ", " << sky.g << ", " << sky.b;
}

TEST(LabelContrast, TheTankPhasesTopBarReadsOverTheRoadTheBricksAndEverySky) {
    // On tall windows the far road, the walls and their flying bricks reach up behind the top bar: its texts
    // stay readable on their pills, and the wall's health fill stays apart from its emptied track, over each.
    struct Behind {
        std::string what;
        glm::vec4 colour;
    };
    std::vector<Behind> behind = {{"white", glm::vec4(1.0f)}, {"black", {0.0f, 0.0f, 0.0f, 1.0f}}};
    for (const glm::vec4& c : Drovane::ProceduralMeshes::Get("road")->Colors()) behind.push_back({"road", c});
    // The wall's two brick tints over its mesh colours, lit at full strength.
    for (const glm::vec4 tint : {glm::vec4(0.95f, 0.45f, 0.3f, 1.0f), glm::vec4(0.86f, 0.36f, 0.26f, 1.0f)})
        for (const glm::vec4& c : Drovane::ProceduralMeshes::Get("brick")->Colors())
            behind.push_back({"brick", c * tint});
    auto levels = Drovane::GameData::LoadLevels();
    ASSERT_TRUE(levels.Ok()) << levels.Error();
    for (const Drovane::GameData::Level& level : levels.Value()) {
        behind.push_back({"sky top", level.configuration.BackgroundTopColor()});
        behind.push_back({"sky bottom", level.configuration.BackgroundBottomColor()});
    }
    for (const Behind& b : behind) {
        const glm::vec4 pill = LabelLooks::Over(Drovane::kBarTrack, b.colour);
        const glm::vec4 track = LabelLooks::Over(Drovane::kWallHealthTrack, b.colour);
        const std::string where = b.what + " (" + std::to_string(b.colour.r) + ", " + std::to_string(b.colour.g) +
                                  ", " + std::to_string(b.colour.b) + ")";
        EXPECT_GE(LabelLooks::ContrastRatio(Drovane::kWhite, pill), 3.0f) << "level and points over " << where;
        EXPECT_GE(LabelLooks::ContrastRatio(Drovane::kWallHealthFill, track), 3.0f) << "wall health over " << where;
    }
}

}  // namespace
