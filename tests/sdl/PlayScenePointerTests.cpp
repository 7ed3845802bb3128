// A click in the window lands on the play scene's camera ray where the player sees it.
#include <gtest/gtest.h>

#include "tests/sdl/WindowTestSupport.h"

#include <memory>

#include <glm/gtx/norm.hpp>

#include "content/GameData.h"
#include "content/Scenes.h"
#include "platform/render/Camera.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"

namespace {

class PlayScenePointer : public kxsdl::OffscreenWindow {
protected:
    void SetUp() override {
        OffscreenWindow::SetUp();
        platform::PlayerPrefs::Install(&store);
        auto loaded = Drovane::GameData::Load();
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        Drovane::RegisterGameScenes(engine, std::make_shared<const Drovane::GameData>(loaded.Value()));
        engine.LoadScene("Ingame");
        engine.Tick(1.0f / 60.0f);
    }
    void TearDown() override {
        platform::PlayerPrefs::Install(nullptr);
        OffscreenWindow::TearDown();
    }

    // Where a click at a window position meets the world, 10 units in front of the camera.
    glm::vec3 ClickInWorld(int x, int y) {
        PushButton(true, x, y);
        PushButton(false, x, y);
        window->PollEvents();
        engine.Tick(1.0f / 60.0f);
        EXPECT_TRUE(engine.Pointer().pressed);
        const platform::Camera* camera = platform::Camera::Main();
        return camera->ScreenToWorldPoint(glm::vec3(engine.Pointer().pressPosition, 10.0f));
    }

    platform::MemoryProgressStore store;
};

TEST_F(PlayScenePointer, CentreClickLiesOnTheForwardRayAndEdgeClicksToItsSides) {
    const platform::Camera* camera = platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::ivec2 size = window->WindowSize();
    const glm::vec3 centre = ClickInWorld(size.x / 2, size.y / 2);
    const glm::vec3 left = ClickInWorld(0, size.y / 2);
    const glm::vec3 right = ClickInWorld(size.x - 1, size.y / 2);

    const glm::vec3 eye = camera->transform().Position();
    const glm::vec3 forward = camera->transform().Forward();
    const glm::vec3 side = camera->transform().Right();
    // Half a pixel off the exact centre is a few thousandths of a unit at this depth.
    EXPECT_LT(glm::length(glm::cross(glm::normalize(centre - eye), forward)), 0.01f);
    EXPECT_GT(glm::dot(centre - eye, forward), 9.9f);
    EXPECT_LT(glm::dot(left - eye, side), -1.0f);
    EXPECT_GT(glm::dot(right - eye, side), 1.0f);
    EXPECT_NEAR(glm::dot(left - eye, side), -glm::dot(right - eye, side), 0.05f) << "the edges are symmetric";
}

}  // namespace
