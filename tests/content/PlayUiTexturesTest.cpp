// The UI textures drawn in play are shaped like the painted screen sprites, so showing them compiles nothing new.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiWorldCanvas.h"
#include "tank/TankPoolManager.h"
#include "tank/WallController.h"
#include "tests/play/PlaySceneFixture.h"

namespace {

using PlayUiTextures = kxplay::PlayScene;

bool PowerOfTwo(int side) { return side > 0 && (side & (side - 1)) == 0; }

// A software driver builds a shader variant per texture shape, a power-of-two side being a shape of
// its own; the screens' painted sprites have none.
void ExpectNoPowerOfTwoSide(const std::vector<platform::UiImage*>& images) {
    ASSERT_FALSE(images.empty());
    for (const platform::UiImage* image : images) {
        ASSERT_TRUE(image->sprite) << image->Owner().Name();
        EXPECT_FALSE(PowerOfTwo(image->sprite->Width())) << image->sprite->Name() << " width " << image->sprite->Width();
        EXPECT_FALSE(PowerOfTwo(image->sprite->Height()))
            << image->sprite->Name() << " height " << image->sprite->Height();
    }
}

// The wall's bar first shows as the tank section is placed, mid-play.
TEST_F(PlayUiTextures, WallBarTexturesHaveNoPowerOfTwoSide) {
    Load();
    Drovane::TankPoolManager* pool = Drovane::TankPoolManager::Instance();
    ASSERT_NE(pool, nullptr);
    ASSERT_TRUE(pool->wallControllerTemplate.Get());
    std::vector<platform::UiImage*> images;
    pool->wallControllerTemplate->Owner().GetComponentsInChildren<platform::UiImage>(images, true);
    ExpectNoPowerOfTwoSide(images);
}

// The tiles' label plates are the first world UI a level draws.
TEST_F(PlayUiTextures, TileLabelPlatesHaveNoPowerOfTwoSide) {
    Load();
    Ticks(1);
    std::vector<platform::UiImage*> images;
    for (platform::UiWorldCanvas* canvas : platform::UiSystem::Find()->WorldCanvases())
        canvas->Owner().GetComponentsInChildren<platform::UiImage>(images, true);
    ExpectNoPowerOfTwoSide(images);
}

}  // namespace
