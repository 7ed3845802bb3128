// The play camera's framing on phone screens: where the character lands on the screen and how far ahead the player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/Camera.h"
#include "tests/play/PlaySceneFixture.h"

namespace {

struct Screen {
    const char* name;
    int width;
    int height;
};

class CameraFraming : public kxplay::PlayScene, public ::testing::WithParamInterface<Screen> {
protected:
    glm::vec3 OnScreen(const glm::vec3& world) const {
        const glm::vec3 s = platform::Camera::Main()->WorldToScreenPoint(world);
        return {s.x / static_cast<float>(GetParam().width), s.y / static_cast<float>(GetParam().height), s.z};
    }
};

TEST_P(CameraFraming, CharacterLandsLowWithTheRowsAheadInView) {
    engine.SetScreenSize(GetParam().width, GetParam().height);
    Load([](Drovane::IngameManager& m) { m.listLevelConfiguration = {kxplay::PlainLevel(30)}; });
    Ticks(240);  // the follow has caught up with the hops
    float lowest = 1.0f, highest = 0.0f, peak = 0.0f;
    int landings = 0;
    for (int frame = 0; frame < 240; ++frame) {
        engine.Tick(kDt);
        ASSERT_EQ(Player().GetPlayerState(), Drovane::PlayerState::Player_Living);
        const glm::vec3 character = Player().transform().Position();
        const float share = OnScreen(character).y;
        peak = std::max(peak, share);
        if (character.y > 0.05f) continue;
        ++landings;
        lowest = std::min(lowest, share);
        highest = std::max(highest, share);
        // The next three rows (every 10 units) show below the top bar, an outer tile of each row included.
        for (float ahead : {10.0f, 20.0f, 30.0f}) {
            const glm::vec3 outer = OnScreen(character + glm::vec3(4.0f, 0.0f, ahead));
            EXPECT_LT(outer.y, 0.9f) << ahead << " units ahead";
            EXPECT_LT(outer.x, 1.0f) << ahead << " units ahead";
        }
    }
    ASSERT_GT(landings, 2);
    EXPECT_GE(lowest, 0.28f) << "share of the screen height from the bottom at a landing";
    EXPECT_LE(highest, 0.38f) << "share of the screen height from the bottom at a landing";
    EXPECT_LT(peak, 0.9f) << "the top of a hop stays on screen";
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, CameraFraming,
                         ::testing::Values(Screen{"w540x960", 540, 960}, Screen{"w1080x2400", 1080, 2400}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
