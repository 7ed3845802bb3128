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

// A box whose vertex colour, material colour and texture each tint it (0.4 grey all told).
void AddTintedBox(GameObject& o, ShaderKind shader) {
    auto mesh = platform::Mesh::Box(glm::vec3(2.0f));
    mesh->SetColors(std::vector<glm::vec4>(mesh->VertexCount(), glm::vec4(1.0f, 0.5f, 1.0f, 1.0f)));
    auto m = std::make_shared<Material>(shader, glm::vec4(0.8f, 0.8f, 0.4f, 1.0f));
    m->mainTexture = platform::Texture::Solid("tint", 4, 4, {0.5f, 1.0f, 1.0f, 1.0f});
    AddBox(o, m, mesh);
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
     [](GameObject& o) { AddTintedBox(o, ShaderKind::Unlit); },
     {0.4f, 0.4f, 0.4f}},
    // The front face turned to the camera (normal −z) takes the ambient plus the sun by its angle, on all three factors.
    {"lit textured mesh: light times vertex colour times material colour times texture",
     [](GameObject& o) { AddTintedBox(o, ShaderKind::Lit); },
     glm::vec3(0.4f) * (glm::vec3(0.56f, 0.56f, 0.60f) +
                        glm::vec3(0.52f, 0.47f, 0.40f) * glm::normalize(glm::vec3(-0.45f, 1.0f, -0.6f)).z * -1.0f)},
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

// A lit face in one case: the mesh, its pose, and three corners of the face (mesh space) to look at.
struct FaceCase {
    const char* name;
    std::function<std::shared_ptr<platform::Mesh>()> mesh;
    glm::vec3 euler;
    glm::vec3 scale;
    glm::vec3 face[3];
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }

// Every triangle twice, once each way round, so the test needs no care over winding.
std::shared_ptr<platform::Mesh> TwoSided(std::vector<glm::vec3> vertices, std::vector<uint32_t> triangles) {
    const size_t n = triangles.size();
    for (size_t i = 0; i < n; i += 3)
        triangles.insert(triangles.end(), {triangles[i], triangles[i + 2], triangles[i + 1]});
    auto mesh = std::make_shared<platform::Mesh>("two-sided");
    mesh->SetVertices(std::move(vertices));
    mesh->SetIndices(std::move(triangles));
    return mesh;
}

// A cube of eight corners shared by all its faces (no per-face vertices at all).
std::shared_ptr<platform::Mesh> WeldedCube() {
    std::vector<glm::vec3> v;
    for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    return TwoSided(v, {0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                        2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 3, 7, 1, 7, 5});
}

// A square standing on the diagonal x = z, facing the camera obliquely.
std::shared_ptr<platform::Mesh> SlantedSquare() {
    return TwoSided({{-1.0f, -1.0f, -1.0f}, {1.0f, -1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, -1.0f}},
                    {0, 1, 2, 0, 2, 3});
}

const FaceCase kFaces[] = {
    {"FrontOfABox",
     [] { return platform::Mesh::Box(glm::vec3(2.0f)); },
     {0, 0, 0},
     {1, 1, 1},
     {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}}},
    {"TiltedFaceOfAWeldedCube", WeldedCube, {-25, 30, 0}, {1, 1, 1}, {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}}},
    {"TopOfAWeldedCubeSeenFromAbove", WeldedCube, {-60, 15, 0}, {1, 1, 1}, {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}}},
    // Stretched along x, the slant's normal turns the other way from the stretch: a normal moved as a point
    // would face away from the sun here.
    {"StretchedSlant", SlantedSquare, {0, 10, 0}, {2, 1, 1}, {{-1, -1, -1}, {1, -1, 1}, {1, 1, 1}}},
};

class GlLitFace : public ::testing::TestWithParam<FaceCase> {};

// A lit face shows the ambient plus the sun by the angle of its own world-space plane, whatever the
// mesh shares between faces and however its object is turned and stretched.
TEST_P(GlLitFace, IsLitByItsOwnPlane) {
    const FaceCase& c = GetParam();
    kxgl::GlTestWorld w;
    if (!w.gl.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << w.gl.Error();
    GameObject* o = w.engine->CreateObject("Lit");
    o->transform().SetEulerAngles(c.euler);
    o->transform().SetLocalScale(c.scale);
    AddBox(*o, std::make_shared<Material>(ShaderKind::Lit, glm::vec4(1.0f)), c.mesh());
    const platform::FrameImage image = w.Draw();

    const glm::mat4 model = o->transform().LocalToWorld();
    glm::vec3 p[3];
    for (int i = 0; i < 3; ++i) p[i] = glm::vec3(model * glm::vec4(c.face[i], 1.0f));
    glm::vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
    const glm::vec3 centre = (p[0] + p[2]) * 0.5f;  // the middle of the face's diagonal
    if (glm::dot(n, w.camera->transform().Position() - centre) < 0.0f) n = -n;
    // The renderer's sun and ambient.
    const glm::vec3 sun = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.6f));
    const glm::vec3 light =
        glm::vec3(0.56f, 0.56f, 0.60f) + glm::vec3(0.52f, 0.47f, 0.40f) * glm::max(glm::dot(n, sun), 0.0f);
    EXPECT_LE(kxgl::MaxDiff(w.PixelAt(image, centre), kxgl::Bytes(light)), 2);
}

INSTANTIATE_TEST_SUITE_P(Faces, GlLitFace, ::testing::ValuesIn(kFaces),
                         [](const auto& p) { return std::string(p.param.name); });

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

// An outlined mesh darkens the facets seen nearly edge-on (its silhouette) and leaves those facing the eye alone.
TEST(GlOutline, FacetsSeenEdgeOnDarkenOnlyWhenOutlined) {
    for (const bool outlined : {false, true}) {
        kxgl::GlTestWorld w;
        if (!w.gl.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << w.gl.Error();
        GameObject* o = w.engine->CreateObject("Box");
        o->transform().SetEulerAngles({0.0f, 70.0f, 0.0f});  // one face 20° off the eye, its neighbour 70°
        auto material = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1.0f));
        material->outlined = outlined;
        AddBox(*o, material);
        const platform::FrameImage image = w.Draw();
        int bright = 0, dark = 0;
        for (float dx = -120.0f; dx <= 120.0f; dx += 2.0f) {
            const glm::ivec3 p = w.PixelAt(image, glm::vec3(0.0f), {dx, 0.0f});
            const int hi = glm::max(p.x, glm::max(p.y, p.z)), lo = glm::min(p.x, glm::min(p.y, p.z));
            if (lo > 220) ++bright;
            if (hi > 15 && hi < 110) ++dark;
        }
        EXPECT_GT(bright, 10) << (outlined ? "outlined" : "plain") << ": the face turned to the eye stays white";
        if (outlined) {
            EXPECT_GT(dark, 3) << "the face seen edge-on darkens into the outline";
        } else {
            EXPECT_EQ(dark, 0) << "without the outline an unlit box is white all over";
        }
    }
}

// From the second frame on, opaque untextured meshes go through a program of their own without the
// sample and the blob shadow; lit, outlined and fogged, they must look as the first frame drew them,
// beside a textured mesh that stays on the general program.
TEST(GlFlatMeshes, LaterFramesDrawThemAsTheFirstDid) {
    kxgl::GlTestWorld w;
    if (!w.gl.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << w.gl.Error();
    GameObject* lit = w.engine->CreateObject("LitOutlined");
    lit->transform().SetPosition({-2.5f, 2.5f, 0.0f});
    lit->transform().SetEulerAngles({-20.0f, 50.0f, 0.0f});
    auto outlined = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.9f, 0.6f, 0.3f, 1.0f));
    outlined->outlined = true;
    AddBox(*lit, outlined);
    GameObject* far = w.engine->CreateObject("Fogged");
    far->transform().SetPosition({0.0f, -30.0f, 140.0f});
    far->transform().SetLocalScale(glm::vec3(20.0f));
    AddBox(*far, std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(0.2f, 0.8f, 0.4f, 1.0f)));
    AddTintedBox(*w.engine->CreateObject("Textured"), ShaderKind::Lit);
    w.camera->backgroundColor = {0.3f, 0.5f, 0.9f, 1.0f};  // the fog's colour, so fog shows

    const platform::FrameImage first = w.Draw();
    w.Draw();  // builds the program after the first frame
    const platform::FrameImage later = w.Draw();
    ASSERT_EQ(first.rgb.size(), later.rgb.size());
    int differ = 0, drawn = 0;
    for (size_t i = 0; i < first.rgb.size(); ++i) differ += std::abs(first.rgb[i] - later.rgb[i]) > 1 ? 1 : 0;
    EXPECT_EQ(differ, 0) << "channels differing by more than rounding";
    for (const glm::vec3 p : {glm::vec3(-2.5f, 2.5f, 0.0f), glm::vec3(0.0f, -30.0f, 140.0f), glm::vec3(0.0f)})
        drawn += w.PixelAt(later, p) != glm::ivec3(76, 128, 230) ? 1 : 0;
    EXPECT_EQ(drawn, 3) << "all three meshes drawn over the clear colour";
}
