// Each kind of drawn thing shows its colour: meshes (vertex colour × material × texture), blending, sprites, particles.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/gl/GlTestWorld.h"

namespace {

using platform::GameObject;
using platform::Material;
using platform::ShaderKind;

struct DrawCase {
    const char* name;
    std::function<void(GameObject&)> build;  // puts one thing at the origin, facing the camera
    glm::vec3 expected;                      // over the black clear colour
};

void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

void AddBox(GameObject& o, std::shared_ptr<Material> material, std::shared_ptr<platform::Mesh> mesh = nullptr) {
    o.AddComponent<platform::MeshRenderer>([&](platform::MeshRenderer& r) {
        r.mesh = mesh ? mesh : platform::Mesh::Box(glm::vec3(2.0f));
        r.SetSharedMaterial(std::move(material));
    });
}

void AddBurst(GameObject& o, std::shared_ptr<platform::Mesh> particleMesh) {
    auto* e = o.AddComponent<platform::ParticleEffect>([&](platform::ParticleEffect& p) {
        p.burstCount = 16;
        p.startSpeed = 0.0f;
        p.randomness = 0.0f;
        p.startSize = 2.0f;
        p.lifetime = 5.0f;
        p.fadeOut = false;
        p.gravity = glm::vec3(0.0f);
        p.startColor = {0.9f, 0.2f, 0.6f, 1.0f};
        p.particleMesh = std::move(particleMesh);
    });
    e->Play();
}

const DrawCase kCases[] = {
    {"unlit mesh",
     [](GameObject& o) { AddBox(o, std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(0.2f, 0.6f, 0.9f, 1.0f))); },
     {0.2f, 0.6f, 0.9f}},
    {"vertex colour times material colour times texture",
     [](GameObject& o) {
         auto mesh = platform::Mesh::Box(glm::vec3(2.0f));
         mesh->SetColors(std::vector<glm::vec4>(mesh->VertexCount(), glm::vec4(1.0f, 0.5f, 1.0f, 1.0f)));
         auto m = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(0.8f, 0.8f, 0.4f, 1.0f));
         m->mainTexture = platform::Texture::Solid("tint", 4, 4, {0.5f, 1.0f, 1.0f, 1.0f});
         AddBox(o, m, mesh);
     },
     {0.4f, 0.4f, 0.4f}},
    {"transparent mesh blends",
     [](GameObject& o) {
         auto m = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1.0f, 0.4f, 0.0f, 0.5f));
         m->transparent = true;
         AddBox(o, m);
     },
     {0.5f, 0.2f, 0.0f}},
    {"blended sprite",
     [](GameObject& o) {
         o.AddComponent<platform::SpriteRenderer>([](platform::SpriteRenderer& s) {
             s.color = {0.6f, 1.0f, 0.2f, 0.5f};
             s.size = {2.0f, 2.0f};
         });
     },
     {0.3f, 0.5f, 0.1f}},
    {"camera-facing particles", [](GameObject& o) { AddBurst(o, nullptr); }, {0.9f, 0.2f, 0.6f}},
    {"mesh particles", [](GameObject& o) { AddBurst(o, platform::Mesh::Box()); }, {0.9f, 0.2f, 0.6f}},
};

class GlDrawKinds : public ::testing::TestWithParam<DrawCase> {};

TEST_P(GlDrawKinds, ShowsItsColourAtItsPlace) {
    kxgl::GlTestWorld w;
    if (!w.gl.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << w.gl.Error();
    GetParam().build(*w.engine->CreateObject("Thing"));
    const platform::FrameImage image = w.Draw();
    EXPECT_LE(kxgl::MaxDiff(w.PixelAt(image, glm::vec3(0.0f)), kxgl::Bytes(GetParam().expected)), 3);
    EXPECT_EQ(w.PixelAt(image, glm::vec3(0.0f), {150.0f, 0.0f}), glm::ivec3(0)) << "nothing drawn beside it";
}

INSTANTIATE_TEST_SUITE_P(Kinds, GlDrawKinds, ::testing::ValuesIn(kCases), [](const auto& p) {
    std::string name;
    for (const char* c = p.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

// Lit surfaces are flat per face: a box turned 45° shows two evenly lit faces of different brightness.
TEST(GlLighting, TurnedBoxShowsTwoFlatFaces) {
    kxgl::GlTestWorld w;
    if (!w.gl.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << w.gl.Error();
    GameObject* o = w.engine->CreateObject("Box");
    o->transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    AddBox(*o, std::make_shared<Material>(ShaderKind::Lit, glm::vec4(1.0f)));
    const platform::FrameImage image = w.Draw();
    const glm::ivec3 left = w.PixelAt(image, glm::vec3(0.0f), {-25.0f, 0.0f});
    const glm::ivec3 leftFar = w.PixelAt(image, glm::vec3(0.0f), {-60.0f, 40.0f});
    const glm::ivec3 right = w.PixelAt(image, glm::vec3(0.0f), {25.0f, 0.0f});
    const glm::ivec3 rightFar = w.PixelAt(image, glm::vec3(0.0f), {60.0f, -40.0f});
    EXPECT_LE(kxgl::MaxDiff(left, leftFar), 2) << "one face, one shade";
    EXPECT_LE(kxgl::MaxDiff(right, rightFar), 2) << "one face, one shade";
    EXPECT_GT(kxgl::MaxDiff(left, right), 15) << "faces turned differently to the sun differ";
    EXPECT_GT(glm::min(left.x, right.x), 60) << "ambient keeps the shaded face visible";
}

// The renderer keeps GPU copies; edits to a mesh or a texture after they were drawn must show.
TEST(GlUploads, EditedMeshAndTextureShowOnTheNextFrame) {
    kxgl::GlTestWorld w;
    if (!w.gl.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << w.gl.Error();
    auto mesh = platform::Mesh::Box(glm::vec3(2.0f));
    auto material = std::make_shared<Material>(ShaderKind::Unlit);
    material->mainTexture = platform::Texture::Solid("paint", 2, 2, {1.0f, 0.0f, 0.0f, 1.0f});
    AddBox(*w.engine->CreateObject("Box"), material, mesh);
    const glm::vec3 moved{3.0f, 0.0f, 0.0f};
    platform::FrameImage image = w.Draw();
    ASSERT_EQ(w.PixelAt(image, glm::vec3(0.0f)), glm::ivec3(255, 0, 0));

    std::vector<glm::vec3> vertices = mesh->Vertices();
    for (glm::vec3& v : vertices) v += moved;
    mesh->SetVertices(std::move(vertices));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) material->mainTexture->SetPixel(x, y, {0.0f, 1.0f, 0.0f, 1.0f});
    image = w.Draw();
    EXPECT_EQ(w.PixelAt(image, moved), glm::ivec3(0, 255, 0));
    EXPECT_EQ(w.PixelAt(image, glm::vec3(0.0f)), glm::ivec3(0)) << "the old shape is gone";
}

}  // namespace
