// The play camera's framing on phone screens: where the character sits and how far ahead the player sees.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/GameData.h"
#include "content/Scenes.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "player/PlayerController.h"

namespace {

struct Screen {
    const char* name;
    int width;
    int height;
};

class CameraFraming : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        platform::PlayerPrefs::Install(&store);
        auto loaded = Drovane::GameData::Load();
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        engine.SetScreenSize(GetParam().width, GetParam().height);
        Drovane::RegisterGameScenes(engine, std::make_shared<const Drovane::GameData>(loaded.Value()));
        engine.LoadScene("Ingame");
        engine.Tick(1.0f / 60.0f);
    }
    void TearDown() override { platform::PlayerPrefs::Install(nullptr); }

    // Height of a world point on the screen, as a share of the screen height from the bottom.
    float ShareFromBottom(const glm::vec3& world) const {
        return platform::Camera::Main()->WorldToScreenPoint(world).y / static_cast<float>(GetParam().height);
    }

    platform::MemoryProgressStore store;
    platform::Engine engine;
};

TEST_P(CameraFraming, CharacterSitsLowWithTheRowsAheadInView) {
    ASSERT_NE(platform::Camera::Main(), nullptr);
    const glm::vec3 character = Drovane::PlayerController::Instance()->transform().Position();
    const float share = ShareFromBottom(character);
    EXPECT_GE(share, 0.28f);
    EXPECT_LE(share, 0.38f);
    // Rows come every 10 units; the next three must show below the top of the screen, sideways tiles included.
    for (float ahead : {10.0f, 20.0f, 30.0f}) {
        const glm::vec3 outer = character + glm::vec3(4.0f, 0.0f, ahead);
        const glm::vec3 screen = platform::Camera::Main()->WorldToScreenPoint(outer);
        EXPECT_LT(screen.y, 0.92f * static_cast<float>(GetParam().height)) << ahead << " units ahead";
        EXPECT_LT(screen.x, static_cast<float>(GetParam().width)) << ahead << " units ahead";
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, CameraFraming,
                         ::testing::Values(Screen{"w540x960", 540, 960}, Screen{"w1080x2400", 1080, 2400}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
