// Bullet's blocks are recycled: a world that plays what an earlier one played takes nothing new from the heap.
#include "platform/physics/BulletMemory.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

BoxCollider* Box(Engine& engine, glm::vec3 position, glm::vec3 size) {
    GameObject* o = engine.CreateObject("box");
    o->transform().SetPosition(position);
    return o->AddComponent<BoxCollider>([&](BoxCollider& c) { c.SetSize(size); });
}

// A burst like a wall's: a stack of boxes on a floor blown apart, tumbling over each other, some off the edge.
void PlayBurst() {
    Engine engine;
    Box(engine, {0, -0.5f, 0}, {14, 1, 30});
    std::vector<Rigidbody*> bricks;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 7; ++col) {
            const glm::vec3 at{-6.0f + 2.0f * static_cast<float>(col), 0.75f + 1.5f * static_cast<float>(row), 0.0f};
            bricks.push_back(Box(engine, at, {1.95f, 1.45f, 0.95f})->Owner().AddComponent<Rigidbody>());
        }
    engine.Tick(0.02f);
    for (Rigidbody* b : bricks) b->AddExplosionForce(3500, {0, 0.75f, 0}, 10, 2);
    for (int i = 0; i < 300; ++i) engine.Tick(0.02f);
}

TEST(BulletMemoryTest, LaterWorldsPlayingTheSameBurstTakeNoNewHeapBlocks) {
    PlayBurst();  // sizes the recycler
    const size_t warm = BulletHeapBlocks();
    EXPECT_GT(warm, 0u) << "Bullet's blocks come through the recycler";
    for (int run = 0; run < 3; ++run) PlayBurst();
    EXPECT_EQ(BulletHeapBlocks(), warm);
}

}  // namespace
}  // namespace platform
