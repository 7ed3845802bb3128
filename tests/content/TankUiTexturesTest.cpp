// The tank section's UI textures are shaped like the painted sprites, so showing them compiles nothing new.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/UiImage.h"
#include "tank/TankPoolManager.h"
#include "tank/WallController.h"
#include "tests/play/PlaySceneFixture.h"

namespace {

using TankUiTextures = kxplay::PlayScene;

bool PowerOfTwo(int side) { return side > 0 && (side & (side - 1)) == 0; }

// A software driver builds a shader variant per texture shape, a power-of-two side being a shape of
// its own; the screens' painted sprites have none, and a wall's bar appears only as the tank is placed.
TEST_F(TankUiTextures, WallBarTexturesHaveNoPowerOfTwoSide) {
    Load();
    Drovane::TankPoolManager* pool = Drovane::TankPoolManager::Instance();
    ASSERT_NE(pool, nullptr);
    ASSERT_TRUE(pool->wallControllerTemplate.Get());
    std::vector<platform::UiImage*> images;
    pool->wallControllerTemplate->Owner().GetComponentsInChildren<platform::UiImage>(images, true);
    ASSERT_FALSE(images.empty());
    for (const platform::UiImage* image : images) {
        ASSERT_TRUE(image->sprite) << image->Owner().Name();
        EXPECT_FALSE(PowerOfTwo(image->sprite->Width())) << image->sprite->Name() << " width " << image->sprite->Width();
        EXPECT_FALSE(PowerOfTwo(image->sprite->Height()))
            << image->sprite->Name() << " height " << image->sprite->Height();
    }
}

}  // namespace
