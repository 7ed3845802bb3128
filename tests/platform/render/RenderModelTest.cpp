// Headless render model: mesh shapes and bounds, renderer world bounds, material instancing, the render lists.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {

// Exercises what a renderer knows without a graphics device, from single meshes up to a whole
// frame. Mesh shapes are checked first, by bounds and winding, since world bounds are built on
// them. Renderers are then placed, turned and scaled under parents, and their boxes compared with
// hand-worked ones to within this tolerance. The material tests follow one shared material through
// the copies renderers make of it. The last test changes which renderers are active, reads the
// world's list after each change, and ticks the engine to see what the headless backend counted.
constexpr float kEps = 1e-4f;

void ExpectVecNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
    EXPECT_NEAR(a.z, b.z, kEps) << what;
}

// Every triangle must wind so that cross(b − a, c − a) points the way its vertex normals do, or
// the renderer's face culling would eat the visible side.
void ExpectOutwardWinding(const Mesh& m, const char* name) {
    // The loop reads normals by vertex index, so the sizes are checked first. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(m.Normals().size(), m.VertexCount()) << name;
    ASSERT_EQ(m.Indices().size() % 3, 0u) << name;
    for (size_t t = 0; t < m.Indices().size(); t += 3) {
        const uint32_t a = m.Indices()[t], b = m.Indices()[t + 1], c = m.Indices()[t + 2];
        // Checked before the three vertices are read, as an index past the end would read outside
        // the arrays.
        ASSERT_LT(std::max({a, b, c}), m.VertexCount()) << name;
        const glm::vec3 face = glm::cross(m.Vertices()[b] - m.Vertices()[a], m.Vertices()[c] - m.Vertices()[a]);
        // The sum stands in for the average: only the sign of the dot product matters, so its
        // length need not be 1. On a sphere the three normals differ, which is why one corner is
        // not enough.
        const glm::vec3 n = m.Normals()[a] + m.Normals()[b] + m.Normals()[c];
        // Strictly greater, so a triangle with no area, whose cross product is zero, fails as
        // well.
        EXPECT_GT(glm::dot(face, n), 0.0f) << name << " triangle " << t / 3;
    }
}

TEST(MeshTest, ProceduralShapesHaveTheirBoundsAndWindOutward) {
    auto box = Mesh::Box({2, 4, 6});
    EXPECT_EQ(box->LocalBounds(), (Bounds{{-1, -2, -3}, {1, 2, 3}}));
    // Six faces of two triangles each.
    EXPECT_EQ(box->TriangleCount(), 12u);
    ExpectOutwardWinding(*box, "box");

    auto quad = Mesh::Quad({3, 1});
    EXPECT_EQ(quad->LocalBounds(), (Bounds{{-1.5f, -0.5f, 0}, {1.5f, 0.5f, 0}}));
    ExpectOutwardWinding(*quad, "quad");
    EXPECT_EQ(quad->Normals()[0], glm::vec3(0, 0, -1)) << "a quad faces a camera looking along +z";

    auto sphere = Mesh::Sphere(2.0f, 12, 6);  // 12 segments put vertices on the ±x and ±z extremes
    ExpectVecNear(sphere->LocalBounds().max, {2, 2, 2}, "sphere max");
    ExpectVecNear(sphere->LocalBounds().min, {-2, -2, -2}, "sphere min");
    ExpectOutwardWinding(*sphere, "sphere");

    // Recomputed normals must come out the same way round as the authored ones.
    auto recomputed = Mesh::Box({1, 1, 1});
    // Copied out, because the recalculation overwrites the mesh's own normals and a reference
    // would compare them with themselves.
    const std::vector<glm::vec3> authored = recomputed->Normals();
    recomputed->RecalculateNormals();
    for (size_t i = 0; i < authored.size(); ++i)
        ExpectVecNear(recomputed->Normals()[i], authored[i], "recalculated normal");
}

TEST(MeshTest, BoundsFollowNewVerticesAndEveryChangeBumpsTheRevision) {
    Mesh m;
    EXPECT_EQ(m.LocalBounds(), Bounds{});
    const uint64_t r0 = m.Revision();
    // Neither vertex is a corner of the box: the least x and z come from the first and the least y
    // from the second, so each axis must be taken by itself.
    m.SetVertices({{1, 5, -2}, {3, -1, 4}});
    EXPECT_EQ(m.LocalBounds(), (Bounds{{1, -1, -2}, {3, 5, 4}}));
    m.SetIndices({0, 1, 0});
    // Two changes were made since r0 was read, so the revision must have risen by at least 2; a
    // bump from only one of them fails here.
    EXPECT_GT(m.Revision(), r0 + 1);
    m.SetVertices({{-7, 0, 0}});
    // A box grown from the old one would still reach up to (3, 5, 4).
    EXPECT_EQ(m.LocalBounds(), (Bounds{{-7, 0, 0}, {-7, 0, 0}})) << "bounds are rebuilt, not grown";
}

class RenderWorldTest : public ::testing::Test {
protected:
    Engine engine;
};

// Each row builds a parent and a child afresh, gives the child the same box and compares its world
// box by centre and size. The expected sizes come from the turned corners: for the eighth turn
// about z, half sides 1 and 2 reach (1 + 2)/√2 ≈ 2.12 from the centre, so the full width is 3√2 ≈
// 4.24.
TEST_F(RenderWorldTest, WorldBoundsAreTheBoxOfTheTransformedCorners) {
    struct Case {
        const char* name;
        glm::vec3 parentScale;
        glm::vec3 parentPosition;
        glm::vec3 localPosition;
        glm::vec3 localEuler;
        glm::vec3 localScale;
        // The expected world box, in world axes: a turned mesh gets the upright box around it, not
        // a turned one.
        glm::vec3 center;
        glm::vec3 size;
    };
    const float r2 = std::sqrt(2.0f);
    // A 2 × 4 × 6 box throughout.
    const Case cases[] = {
        {"identity", {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {2, 4, 6}},
        {"moved", {1, 1, 1}, {0, 0, 0}, {5, -1, 2}, {0, 0, 0}, {1, 1, 1}, {5, -1, 2}, {2, 4, 6}},
        {"quarter turn about y swaps x and z",
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         {0, 90, 0},
         {1, 1, 1},
         {0, 0, 0},
         {6, 4, 2}},
        {"quarter turn about x swaps y and z",
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         {90, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {2, 6, 4}},
        {"eighth turn about z widens x and y",
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 45},
         {1, 1, 1},
         {0, 0, 0},
         {3 * r2, 3 * r2, 6}},
        {"scaled then turned", {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 90, 0}, {3, 1, 0.5f}, {0, 0, 0}, {3, 4, 6}},
        {"negative scale mirrors but keeps the size",
         {1, 1, 1},
         {0, 0, 0},
         {1, 0, 0},
         {0, 0, 0},
         {-1, 1, 1},
         {1, 0, 0},
         {2, 4, 6}},
        {"parent scale reaches the child's offset",
         {2, 2, 2},
         {10, 0, 0},
         {1, 1, 0},
         {0, 0, 0},
         {1, 1, 1},
         {12, 2, 0},
         {4, 8, 12}},
        {"zero scale collapses to a point",
         {1, 1, 1},
         {0, 0, 0},
         {3, 3, 3},
         {0, 0, 0},
         {0, 0, 0},
         {3, 3, 3},
         {0, 0, 0}},
    };
    auto box = Mesh::Box({2, 4, 6});
    for (const Case& c : cases) {
        GameObject* parent = engine.CreateObject("parent");
        parent->transform().SetLocalPosition(c.parentPosition);
        // The parent's scale acts on the child's offset as well as its size: scale 2 at x = 10
        // with a child offset of 1 gives 10 + 2·1 = 12.
        parent->transform().SetLocalScale(c.parentScale);
        GameObject* child = engine.CreateObject("child", parent);
        child->transform().SetLocalPosition(c.localPosition);
        child->transform().SetLocalEulerAngles(c.localEuler);
        // Scale applies before the turn. In the scaled then turned row the box becomes 6 × 4 × 3
        // first, and the quarter turn then swaps x and z to give 3 × 4 × 6.
        child->transform().SetLocalScale(c.localScale);
        auto* r = child->AddComponent<MeshRenderer>([&](MeshRenderer& m) { m.mesh = box; });
        const Bounds b = r->WorldBounds();
        ExpectVecNear(b.Center(), c.center, c.name);
        // A negative scale swaps the low and high side of an axis. Unless they are sorted again,
        // the mirrored row would come out with a width of -2.
        ExpectVecNear(b.Size(), c.size, c.name);
        engine.Destroy(parent);
    }
}

TEST_F(RenderWorldTest, WorldBoundsTrackTheTransformAfterItMoves) {
    GameObject* o = engine.CreateObject("o");
    auto* r = o->AddComponent<MeshRenderer>([](MeshRenderer& m) { m.mesh = Mesh::Box({1, 1, 1}); });
    (void)r->WorldBounds();
    // The bounds have been asked for once already, so a box remembered from then would still sit
    // at the old place. Now y runs 1.5 either way from 7, from 5.5 to 8.5.
    o->transform().SetPosition({0, 7, 0});
    o->transform().SetLocalScale({1, 3, 1});
    ExpectVecNear(r->WorldBounds().min, {-0.5f, 5.5f, -0.5f}, "after the move");
    ExpectVecNear(r->WorldBounds().max, {0.5f, 8.5f, 0.5f}, "after the move");

    auto* s = o->AddComponent<SpriteRenderer>([](SpriteRenderer& sp) { sp.size = {2, 1}; });
    // The sprite shares the object and thus its scale: 2 × 1 becomes 2 × 3, and with no thickness
    // z stays 0.
    ExpectVecNear(s->WorldBounds().Size(), {2, 3, 0}, "a sprite is flat in its local xy plane");
}

TEST_F(RenderWorldTest, RendererInstanceIsCopiedOnFirstWriteAndTheSharedMaterialStaysUntouched) {
    auto shared = std::make_shared<Material>(ShaderKind::GradientBackdrop, glm::vec4(1, 0, 0, 1));
    shared->SetColor("_TopColor", {0, 0, 1, 1});
    GameObject* a = engine.CreateObject("a");
    GameObject* b = engine.CreateObject("b");
    auto* ra = a->AddComponent<MeshRenderer>([&](MeshRenderer& m) { m.SetSharedMaterial(shared); });
    auto* rb = b->AddComponent<MeshRenderer>([&](MeshRenderer& m) { m.SetSharedMaterial(shared); });

    EXPECT_FALSE(ra->HasMaterialInstance());
    EXPECT_EQ(ra->DrawnMaterial(), shared.get());
    // The first call makes the copy, so everything about the shared state has to be checked before
    // it. The reference stays good for later writes as long as the shared material is not
    // replaced.
    Material& own = ra->Material();
    EXPECT_TRUE(ra->HasMaterialInstance());
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(own.GetColor("_TopColor"), glm::vec4(0, 0, 1, 1)) << "the copy starts from the shared values";
    EXPECT_EQ(own.shader, ShaderKind::GradientBackdrop);

    // One value the shared material has and one it lacks are written, so the checks below catch
    // both an overwritten colour and an added one.
    own.color = {0, 1, 0, 1};
    own.SetColor("_BottomColor", {1, 1, 0, 1});
    EXPECT_EQ(&ra->Material(), &own) << "later calls return the same instance";
    EXPECT_EQ(ra->DrawnMaterial(), &own);
    EXPECT_EQ(shared->color, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(shared->HasColor("_BottomColor"));
    EXPECT_EQ(rb->DrawnMaterial(), shared.get()) << "another renderer on the same material sees no change";
    EXPECT_EQ(ra->SharedMaterial(), shared);

    // A clone keeps the look but never shares the instance with its original.
    GameObject* copy = engine.Instantiate(*a);
    auto* rc = copy->GetComponent<MeshRenderer>();
    ASSERT_TRUE(rc->HasMaterialInstance());
    EXPECT_EQ(rc->DrawnMaterial()->color, glm::vec4(0, 1, 0, 1));
    // Written through the clone and read back through the original: if the two held the same
    // instance, the green would turn black.
    rc->Material().color = {0, 0, 0, 1};
    EXPECT_EQ(own.color, glm::vec4(0, 1, 0, 1));

    // The last use of the first instance comes before this call, which drops it; the reference to
    // it must not be read afterwards.
    ra->SetSharedMaterial(nullptr);
    EXPECT_FALSE(ra->HasMaterialInstance()) << "a new shared material drops the own copy";
    EXPECT_EQ(ra->DrawnMaterial(), nullptr);
    EXPECT_EQ(ra->Material().color, glm::vec4(1)) << "without a shared material the own copy is a default one";
}

// A copy made ahead stays out of the drawing until it is asked for, and then holds the shared values of
// that moment, not of the moment it was made.
TEST_F(RenderWorldTest, APreparedInstanceIsDrawnOnlyOnceAskedForAndCopiesTheSharedMaterialOfThen) {
    auto first = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(1, 0, 0, 1));
    // The second material has no name, so if the prepared copy kept anything from the first, this
    // name would still be there at the end.
    first->name = "a brick material with a long name";
    auto second = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(0, 1, 0, 1));
    // Only the second material has this colour, so finding it in the copy shows that the extra
    // colours were taken over too, not just shader and base colour.
    second->SetColor("_TopColor", {0, 0, 1, 1});
    auto* r = engine.CreateObject("brick")->AddComponent<MeshRenderer>([&](MeshRenderer& m) { m.SetSharedMaterial(first); });

    r->PrepareMaterialInstance();
    EXPECT_FALSE(r->HasMaterialInstance());
    EXPECT_EQ(r->DrawnMaterial(), first.get()) << "the shared material is still the one drawn";

    first->color = {1, 1, 0, 1};
    // Replaced between preparing and asking: the prepared copy belongs to a material that is no
    // longer shared, and the request below must take its values from the new one.
    r->SetSharedMaterial(second);
    Material& own = r->Material();
    EXPECT_TRUE(r->HasMaterialInstance());
    EXPECT_EQ(r->DrawnMaterial(), &own);
    EXPECT_NE(&own, second.get());
    EXPECT_EQ(own.shader, ShaderKind::Unlit);
    EXPECT_EQ(own.color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(own.GetColor("_TopColor"), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(own.name, "");
    // Written after the checks on the copied values, to show that the prepared copy is as separate
    // from the shared material as one made on demand.
    own.color.a = 0.5f;
    EXPECT_EQ(second->color, glm::vec4(0, 1, 0, 1)) << "the shared material stays untouched";
}

TEST_F(RenderWorldTest, ListsHoldExactlyTheActiveEnabledRenderersAndTheNullBackendCountsThem) {
    RenderWorld& world = engine.GetSubsystem<RenderWorld>();
    auto box = Mesh::Box();
    std::vector<MeshRenderer*> rs;
    for (int i = 0; i < 4; ++i) {
        GameObject* o = engine.CreateObject("r" + std::to_string(i));
        rs.push_back(o->AddComponent<MeshRenderer>([&](MeshRenderer& m) { m.mesh = box; }));
    }
    GameObject* sprite = engine.CreateObject("sprite");
    sprite->AddComponent<SpriteRenderer>();
    auto contains = [&](MeshRenderer* r) {
        // Looks through the live list on each call, so it can be used again after every change
        // without holding on to an old position in it.
        return std::find(world.MeshRenderers().begin(), world.MeshRenderers().end(), r) != world.MeshRenderers().end();
    };
    EXPECT_EQ(world.MeshRenderers().size(), 4u);

    // Three ways out of the list, each on its own renderer: component disabled, object switched
    // off, object destroyed. No tick comes between them and the check, so the list must be right
    // at once. The pointer rs[0] may not be used from here on.
    rs[1]->SetEnabled(false);
    rs[2]->Owner().SetActive(false);
    engine.Destroy(&rs[0]->Owner());
    EXPECT_EQ(world.MeshRenderers().size(), 1u);
    EXPECT_TRUE(contains(rs[3]));

    rs[1]->SetEnabled(true);
    rs[2]->Owner().SetActive(true);
    rs[2]->Owner().SetActive(true);  // a second switch-on must not list it twice
    EXPECT_EQ(world.MeshRenderers().size(), 3u);
    EXPECT_TRUE(contains(rs[1]) && contains(rs[2]) && contains(rs[3]));

    // A clone joins on its own and leaves without disturbing its original's entry.
    GameObject* clone = engine.Instantiate(rs[3]->Owner());
    EXPECT_EQ(world.MeshRenderers().size(), 4u);
    engine.Destroy(clone);
    // The original is looked up by pointer as well as by count, since removing the wrong one of
    // the two would leave the same number.
    EXPECT_TRUE(contains(rs[3]));
    EXPECT_EQ(world.MeshRenderers().size(), 3u);

    // The renderer stays active and listed; only its mesh goes, so the item count below is smaller
    // than list and sprite together.
    rs[3]->mesh.reset();
    engine.Tick(1.0f / 60);
    engine.Tick(1.0f / 60);
    // A cast to a reference throws if the world runs on another backend, so the test fails here
    // instead of reading counts that do not exist.
    auto& backend = dynamic_cast<NullRenderBackend&>(world.Backend());
    EXPECT_EQ(backend.FramesRendered(), 2);
    EXPECT_EQ(backend.FramesPresented(), 2);
    EXPECT_EQ(world.FramesRendered(), 2);
    // The count covers the last frame alone: rs[1], rs[2] and the sprite make 3, where a sum over
    // both frames would give 6.
    EXPECT_EQ(backend.LastItemCount(), 3u) << "two meshes and one sprite; a renderer without a mesh draws nothing";
}

}  // namespace
}  // namespace platform
