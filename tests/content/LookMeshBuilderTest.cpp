// Lofted solids keep their caps whole and facing out, however the caps are split into triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/LookMeshBuilder.h"

namespace {

using Drovane::LookMeshBuilder;
using Drovane::LookRing;

// A flat outline at height y: `points` corners, every other one pulled in to `inner` (1 keeps it convex).
LookRing Outline(int points, float inner, float y) {
    LookRing ring;
    for (int i = 0; i < points; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? 1.0f : inner;
        ring.emplace_back(r * std::cos(a), y, r * std::sin(a));
    }
    return ring;
}

// The outline's own area in xz (shoelace).
double OutlineArea(const LookRing& ring) {
    double twice = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const glm::vec3& p = ring[i];
        const glm::vec3& q = ring[(i + 1) % ring.size()];
        twice += static_cast<double>(p.x) * q.z - static_cast<double>(q.x) * p.z;
    }
    return std::fabs(twice) / 2.0;
}

struct CapCase {
    const char* name;
    int points;
    float inner;
    size_t capTriangles;  // per cap
};

class LoftCaps : public ::testing::TestWithParam<CapCase> {};

TEST_P(LoftCaps, CoverTheOutlineOnceAndFaceOut) {
    const CapCase& c = GetParam();
    LookMeshBuilder b;
    const LookRing lo = Outline(c.points, c.inner, 0.0f), hi = Outline(c.points, c.inner, 1.0f);
    b.Loft({lo, hi}, {glm::vec4(1.0f)}, glm::vec4(1.0f), glm::vec4(1.0f));
    const auto mesh = b.Build("prism");
    const auto& v = mesh->Vertices();
    const auto& idx = mesh->Indices();
    size_t top = 0, bottom = 0;
    double topArea = 0.0, bottomArea = 0.0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 &a = v[idx[i]], &p = v[idx[i + 1]], &q = v[idx[i + 2]];
        if (a.y != p.y || a.y != q.y) continue;  // a side
        const glm::vec3 n = glm::cross(p - a, q - a);
        const double area = 0.5 * glm::length(n);
        // Every cap triangle faces out: up on the top, down on the bottom; none folds back over another.
        if (a.y > 0.5f) {
            EXPECT_GT(n.y, 0.0f) << "top triangle " << i / 3;
            ++top;
            topArea += area;
        } else {
            EXPECT_LT(n.y, 0.0f) << "bottom triangle " << i / 3;
            ++bottom;
            bottomArea += area;
        }
    }
    EXPECT_EQ(top, c.capTriangles);
    EXPECT_EQ(bottom, c.capTriangles);
    EXPECT_NEAR(topArea, OutlineArea(hi), 1e-4);
    EXPECT_NEAR(bottomArea, OutlineArea(lo), 1e-4);
}

// Convex or not (a star, a dented outline), each cap fans from its centroid, one triangle per corner.
INSTANTIATE_TEST_SUITE_P(Outlines, LoftCaps,
                         ::testing::Values(CapCase{"square", 4, 1.0f, 4}, CapCase{"octagon", 8, 1.0f, 8},
                                           CapCase{"sixteen_sided", 16, 1.0f, 16},
                                           CapCase{"five_pointed_star", 10, 0.4f, 10},
                                           CapCase{"shallow_dent", 8, 0.6f, 8}),
                         [](const ::testing::TestParamInfo<CapCase>& tested) { return std::string(tested.param.name); });

TEST(LookBoxFaces, GivesOnlyTheAskedFacesEachFacingOut) {
    LookMeshBuilder b;
    b.BoxFaces({0, 0, 0}, {1, 2, 3}, glm::vec4(0.5f), glm::vec4(1.0f),
               LookMeshBuilder::kTop | LookMeshBuilder::kFront | LookMeshBuilder::kRight);
    const auto mesh = b.Build("faces");
    const auto& v = mesh->Vertices();
    const auto& idx = mesh->Indices();
    ASSERT_EQ(idx.size(), 3u * 6u);
    int up = 0, front = 0, right = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 n = glm::normalize(glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]));
        up += n.y > 0.99f && v[idx[i]].y == 2.0f;
        front += n.z < -0.99f && v[idx[i]].z == 0.0f;
        right += n.x > 0.99f && v[idx[i]].x == 1.0f;
        // The top takes its own colour, the sides theirs.
        EXPECT_EQ(mesh->Colors()[idx[i]].r, n.y > 0.99f ? 1.0f : 0.5f) << "triangle " << i / 3;
    }
    EXPECT_EQ(up, 2);
    EXPECT_EQ(front, 2);
    EXPECT_EQ(right, 2);
}

}  // namespace
