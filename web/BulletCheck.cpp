// Drops a box onto a static floor with the page build's Bullet and prints where it rests: Node runs it.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>

int main() {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));

    btBoxShape floorShape(btVector3(10, 0.5f, 10));
    btDefaultMotionState floorMotion(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, &floorMotion, &floorShape));
    world.addRigidBody(&floor);

    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    boxShape.calculateLocalInertia(1, inertia);
    btDefaultMotionState boxMotion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
    btRigidBody box(btRigidBody::btRigidBodyConstructionInfo(1, &boxMotion, &boxShape, inertia));
    world.addRigidBody(&box);

    // After 0.5 s of free fall from 5 m the box is near 5 - g t²/2 = 3.77 m; after 3 s it rests on the floor.
    float afterHalf = 0;
    for (int step = 1; step <= 150; ++step) {
        world.stepSimulation(0.02f, 0);
        if (step == 25) afterHalf = box.getWorldTransform().getOrigin().y();
    }
    const float rest = box.getWorldTransform().getOrigin().y();
    const bool ok = std::fabs(afterHalf - 3.77f) < 0.1f && std::fabs(rest - 0.5f) < 0.05f;
    std::printf("box at %.3f m after 0.5 s, resting at %.3f m: %s\n", afterHalf, rest, ok ? "ok" : "WRONG");
    world.removeRigidBody(&box);
    world.removeRigidBody(&floor);
    return ok ? 0 : 1;
}
