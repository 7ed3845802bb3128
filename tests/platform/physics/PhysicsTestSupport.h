// A live engine with helpers to lay out box colliders and read query results by object name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace kxtest {

// Runs a callback in its per-frame hook, to act from inside a frame.
class FrameScript : public platform::Behaviour<FrameScript> {
public:
    std::function<void()> update;
    void OnUpdate() override {
        if (update) update();
    }
};

// A fresh engine and its physics world per test.
class PhysicsFixture : public ::testing::Test {
protected:
    platform::Engine engine;
    platform::PhysicsWorld& world = engine.GetSubsystem<platform::PhysicsWorld>();

    // A new object at a world position carrying a box collider of the given size and layer.
    platform::BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                               int layer = 0, platform::GameObject* parent = nullptr) {
        platform::GameObject* o = engine.CreateObject(name, parent);
        o->transform().SetPosition(position);
        return o->AddComponent<platform::BoxCollider>([&](platform::BoxCollider& c) {
            c.SetSize(size);
            c.layer = layer;
        });
    }

    // Names of the objects whose colliders meet the box, in result order.
    std::vector<std::string> Overlap(glm::vec3 center, glm::vec3 halfExtents,
                                     platform::LayerMask mask = platform::LayerMask::Everything(),
                                     glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        world.OverlapBox(center, halfExtents, rotation, mask, found_);
        std::vector<std::string> names;
        for (platform::BoxCollider* c : found_) names.push_back(c->Owner().Name());
        return names;
    }

    // Name of the object the ray hits first, or "" for none.
    std::string RayName(glm::vec3 origin, glm::vec3 direction, float maxDistance = 1000.0f,
                        platform::LayerMask mask = platform::LayerMask::Everything()) {
        platform::RaycastHit hit;
        return world.Raycast(origin, direction, maxDistance, mask, hit) ? hit.collider->Owner().Name() : "";
    }

    using Names = std::vector<std::string>;

private:
    std::vector<platform::BoxCollider*> found_;
};

}  // namespace kxtest
