// A frame of the real play scene through the GL renderer: the level's backdrop and the character are on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/gl/GlRenderBackend.h"
#include "platform/os/PngFile.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "tests/gl/GlPlaySceneFixture.h"

namespace {

using platform::FrameImage;

glm::ivec3 Pixel(const FrameImage& image, int x, int yFromTop) {
    const uint8_t* p =
        &image.rgb[(static_cast<size_t>(yFromTop) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3];
    return {p[0], p[1], p[2]};
}

int Distance(const glm::ivec3& a, const glm::ivec3& b) {
    const glm::ivec3 d = glm::abs(a - b);
    return d.x + d.y + d.z;
}

glm::vec3 Bytes(const glm::vec4& c) { return glm::round(glm::clamp(glm::vec3(c), 0.0f, 1.0f) * 255.0f); }

class GlPlayFrame : public kxgl::GlPlayScene {};

TEST_F(GlPlayFrame, BackdropCarriesTheLevelColoursAndTheCharacterIsDrawn) {
    Load();
    Ticks(30);
    const FrameImage frame = Redraw();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    Save(frame, "gl3d_play.png");
    EXPECT_GT(backend_->DrawCallsLastFrame(), 2);

    const auto& material = *Ingame().backgroundMaterial;
    const glm::vec3 top = Bytes(material.GetColor("_TopColor"));
    const glm::vec3 bottom = Bytes(material.GetColor("_BottomColor"));
    // At the far left and right columns the backdrop shows above and below the course. The screen UI or the
    // course may cover the very first rows, so the outermost row matching the gradient at its own height must
    // lie in the top (and bottom) quarter, and the gradient runs from "_BottomColor" up to "_TopColor".
    ASSERT_GT(Distance(glm::ivec3(top), glm::ivec3(bottom)), 30)
        << "this level's gradient is too flat to tell its ends apart";
    const int h = frame.height;
    auto gradient = [&](int y) {
        const float t = static_cast<float>(h - 1 - y) / static_cast<float>(h - 1);
        return glm::ivec3(glm::round(glm::mix(glm::vec3(bottom), glm::vec3(top), t)));
    };
    for (int x : {1, frame.width - 2}) {
        int highest = -1;
        for (int y = 0; y < h && highest < 0; ++y)
            if (Distance(Pixel(frame, x, y), gradient(y)) <= 6) highest = y;
        int lowest = -1;
        for (int y = h - 1; y >= 0 && lowest < 0; --y)
            if (Distance(Pixel(frame, x, y), gradient(y)) <= 6) lowest = y;
        EXPECT_TRUE(highest >= 0 && highest < h / 4) << "no top-colour backdrop near the top at x=" << x;
        EXPECT_GE(lowest, h - h / 4) << "no bottom-colour backdrop near the bottom at x=" << x;
    }

    // The same frame without the character: the pixels at its screen point must change.
    platform::MeshRenderer* character = Player().meshRenderer.Get();
    ASSERT_NE(character, nullptr);
    const glm::vec3 screen = platform::Camera::Main()->WorldToScreenPoint(character->transform().Position());
    const int cx = static_cast<int>(screen.x);
    const int cy = frame.height - 1 - static_cast<int>(screen.y);
    ASSERT_TRUE(cx > 2 && cx < frame.width - 3 && cy > 2 && cy < frame.height - 3) << "character off screen";
    character->SetEnabled(false);
    const FrameImage without = Redraw();
    character->SetEnabled(true);
    Save(without, "gl3d_play_without_character.png");
    int changed = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (Distance(Pixel(frame, cx + dx, cy + dy), Pixel(without, cx + dx, cy + dy)) > 40) ++changed;
    EXPECT_GE(changed, 20) << "the character should cover its screen point";
}

}  // namespace
