// Uploaded meshes keep every triangle's corners but store each distinct corner once.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/gl/GlMeshCache.h"
#include "tests/gl/GlTestContext.h"

namespace {

// Two triangles over the same four corners, optionally in colours of their own.
std::shared_ptr<platform::Mesh> TwoTriangleQuad(bool colourPerTriangle) {
    auto mesh = std::make_shared<platform::Mesh>("quad");
    if (colourPerTriangle) {
        // The shared edge appears twice with different colours, so it cannot be shared.
        mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}});
        mesh->SetColors({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}});
        mesh->SetIndices({0, 1, 2, 3, 4, 5});
    } else {
        mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
        mesh->SetIndices({0, 1, 2, 0, 2, 3});
    }
    return mesh;
}

struct UploadCase {
    const char* name;
    std::shared_ptr<platform::Mesh> (*make)();
    int indices;
    int vertices;
};
void PrintTo(const UploadCase& c, std::ostream* os) { *os << c.name; }

class GlMeshUpload : public ::testing::TestWithParam<UploadCase> {};

TEST_P(GlMeshUpload, StoresEachDistinctCornerOnce) {
    const UploadCase& c = GetParam();
    kxgl::GlTestContext gl;
    if (!gl.Ok()) GTEST_SKIP() << "no GL context: " << gl.Error();
    platform::GlMeshCache cache;
    const platform::GlMesh* gpu = cache.Get(c.make(), 1);
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(gpu->count, c.indices);
    EXPECT_EQ(gpu->vertexCount, c.vertices);
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, GlMeshUpload,
    ::testing::Values(
        // Each face's two triangles share two corners with the same face normal; faces share none.
        UploadCase{"Box", [] { return platform::Mesh::Box(glm::vec3(2.0f)); }, 36, 24},
        UploadCase{"FlatQuad", [] { return TwoTriangleQuad(false); }, 6, 4},
        UploadCase{"QuadInTwoColours", [] { return TwoTriangleQuad(true); }, 6, 6}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
