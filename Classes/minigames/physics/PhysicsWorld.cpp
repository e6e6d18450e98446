/*
 * Steps the world and keeps bodies tied to the nodes that show them through an address stored in
 * the body's user data. Destruction asked for while the world is locked waits in a list that
 * advance empties after the step.
 */
#include "minigames/physics/PhysicsWorld.h"

#include <algorithm>
#include <numbers>

namespace tallydoo {

PhysicsWorld::PhysicsWorld(b2Vec2 gravity) : world_(std::make_unique<b2World>(gravity)) {}

void PhysicsWorld::advance(float dt, int velocityIterations, int positionIterations) {
    world_->Step(dt, velocityIterations, positionIterations);
    // The queue is emptied before the nodes are placed, so that walk meets no doomed body.
    for (b2Body* b : doomed_) world_->DestroyBody(b);
    doomed_.clear();
}

void PhysicsWorld::place(const b2Body& body, stagekit::Node& node) {
    node.setPosition(toPixels(body.GetPosition()));
    node.setRotation(-degrees(body.GetAngle()));
}

float PhysicsWorld::degrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }

void PhysicsWorld::bind(b2Body* body, stagekit::Node* node) {
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(node);
}

stagekit::Node* PhysicsWorld::nodeOf(b2Body* body) {
    return reinterpret_cast<stagekit::Node*>(body->GetUserData().pointer);
}

void PhysicsWorld::destroyBody(b2Body* body) {
    if (!body) return;
    bind(body, nullptr);
    if (!world_->IsLocked()) {
        world_->DestroyBody(body);
        return;
    }
    // Two contacts in one step may doom the same body; queuing it twice would destroy it twice.
    if (std::find(doomed_.begin(), doomed_.end(), body) == doomed_.end()) doomed_.push_back(body);
}

} // namespace tallydoo
