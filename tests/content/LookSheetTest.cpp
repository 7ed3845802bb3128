// Characters, tanks and course pieces drawn through the GL renderer: each shows a solid, multi-shade silhouette.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "content/ProceduralMeshes.h"
#include "content/ProceduralTextures.h"
#include "platform/os/PngFile.h"
#include "platform/render/MeshRenderer.h"
#include "tests/gl/GlTestWorld.h"

namespace {

struct Piece {
    const char* mesh;
    glm::vec4 tint;
    const char* texture;
    float distance;  // how far the camera stands back
};

// Counts the pixels that differ from the empty frame and the distinct shades among them.
struct Coverage {
    int pixels = 0;
    size_t shades = 0;
};

// The index of channel k of pixel (x, y) in rows of `width` RGB pixels.
size_t Texel(int width, int x, int y, int k) { return static_cast<size_t>((y * width + x) * 3 + k); }

Coverage Compare(const platform::FrameImage& empty, const platform::FrameImage& drawn) {
    Coverage c;
    std::set<int> shades;
    for (size_t i = 0; i + 2 < drawn.rgb.size() && i + 2 < empty.rgb.size(); i += 3) {
        const int d = std::abs(drawn.rgb[i] - empty.rgb[i]) + std::abs(drawn.rgb[i + 1] - empty.rgb[i + 1]) +
                      std::abs(drawn.rgb[i + 2] - empty.rgb[i + 2]);
        if (d <= 24) continue;
        ++c.pixels;
        shades.insert((drawn.rgb[i] >> 4) << 8 | (drawn.rgb[i + 1] >> 4) << 4 | drawn.rgb[i + 2] >> 4);
    }
    c.shades = shades.size();
    return c;
}

TEST(LookSheet, PiecesDrawSolidAndShaded) {
    kxgl::GlTestWorld world;
    if (!world.gl.Ok()) GTEST_SKIP() << "no GL context: " << world.gl.Error();
    const Piece pieces[] = {
        {"character_ball", {1.0f, 0.82f, 0.25f, 1}, nullptr, 2.6f},
        {"character_cube", {0.24f, 0.86f, 0.59f, 1}, nullptr, 2.6f},
        {"character_flame", {1.0f, 0.37f, 0.23f, 1}, nullptr, 2.6f},
        {"character_snowball", {0.5f, 0.85f, 1.0f, 1}, nullptr, 2.6f},
        {"character_blob", {0.61f, 0.36f, 0.9f, 1}, nullptr, 2.6f},
        {"character_star", {1.0f, 0.44f, 0.57f, 1}, nullptr, 2.6f},
        {"character_crown", {1.0f, 0.76f, 0.0f, 1}, nullptr, 2.6f},
        {"character_ninja", {0.29f, 0.31f, 0.43f, 1}, nullptr, 2.6f},
        {"tank_basic", {1, 1, 1, 1}, "tex_tank_green", 9.0f},
        {"tank_heavy", {1, 1, 1, 1}, "tex_tank_desert", 9.0f},
        {"tank_armored", {1, 1, 1, 1}, "tex_tank_navy", 9.0f},
        {"tank_titan", {1, 1, 1, 1}, "tex_tank_crimson", 9.0f},
        {"tile", {0.22f, 0.84f, 0.42f, 1}, nullptr, 5.5f},
        {"spike", {0.86f, 0.9f, 0.98f, 1}, nullptr, 4.5f},
        {"fire_0", {1, 1, 1, 1}, nullptr, 4.5f},
        {"ice_0", {1, 1, 1, 1}, nullptr, 4.5f},
        {"saw_blade", {0.92f, 0.94f, 1.0f, 1}, nullptr, 2.6f},
        {"coin", {1.0f, 0.8f, 0.15f, 1}, nullptr, 2.2f},
        {"magnet", {1, 1, 1, 1}, nullptr, 2.2f},
        {"brick", {0.95f, 0.45f, 0.3f, 1}, nullptr, 3.5f},
    };
    const char* sheetDir = std::getenv("KOMBRIX_LOOK_SHEET_DIR");  // set to keep the pictures for a look
    // The sheet: the middle of every frame side by side, four to a row.
    constexpr int kCellW = 270, kCellH = 320, kColumns = 4;
    platform::FrameImage sheet;
    sheet.width = kCellW * kColumns;
    sheet.height = kCellH * 5;
    sheet.rgb.assign(static_cast<size_t>(sheet.width * sheet.height * 3), 0);
    int cell = 0;
    platform::GameObject* object = world.engine->CreateObject("Piece");
    auto* renderer = object->AddComponent<platform::MeshRenderer>();
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.mesh);
        // Seen from behind and above, as the game's camera sees it.
        world.camera->transform().SetPosition({0.0f, 0.55f * p.distance, -p.distance});
        world.camera->transform().SetEulerAngles({28.0f, 0.0f, 0.0f});
        object->transform().SetEulerAngles({0.0f, 25.0f, 0.0f});
        renderer->mesh = nullptr;
        const platform::FrameImage empty = world.Draw();
        auto material = std::make_shared<platform::Material>(platform::ShaderKind::Lit, p.tint);
        if (p.texture) material->mainTexture = Drovane::ProceduralTextures::Get(p.texture);
        renderer->SetSharedMaterial(material);
        renderer->mesh = Drovane::ProceduralMeshes::Get(p.mesh);
        const platform::FrameImage drawn = world.Draw();
        ASSERT_FALSE(drawn.rgb.empty());
        const Coverage c = Compare(empty, drawn);
        // A piece culled inside out, or drawn in one flat colour, fails here.
        EXPECT_GT(c.pixels, drawn.width * drawn.height / 40);
        EXPECT_GE(c.shades, 6u);
        const int x0 = (cell % kColumns) * kCellW, y0 = (cell / kColumns) * kCellH;
        for (int y = 0; y < kCellH; ++y)
            for (int x = 0; x < kCellW; ++x)
                for (int k = 0; k < 3; ++k)
                    sheet.rgb[Texel(sheet.width, x0 + x, y0 + y, k)] = drawn.rgb[Texel(
                        drawn.width, drawn.width / 2 - kCellW / 2 + x, drawn.height / 2 - kCellH / 2 + y, k)];
        ++cell;
    }
    if (sheetDir) platform::PngFile::WriteRgb(std::string(sheetDir) + "/look_sheet.png", sheet);
}

}  // namespace
