#pragma once
// A rigid-body world as the two physics mini-games use it: pixels on screen,
// metres inside (32 pixels a metre), one step per frame from the game's update.
//
// A body carries the node that shows it in its user data (`GetUserData().pointer`);
// after each step every such node is moved to its body. A body that goes away
// is first unbound (its node stays where it was last shown) and destroyed at
// once, or right after the step when the world is busy stepping: the physics
// library aborts on a body destroyed inside its step or a contact callback.
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace tallydoo {

class PhysicsWorld {
public:
    static constexpr float kPixelsPerMetre = 32;

    explicit PhysicsWorld(b2Vec2 gravity);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    b2World& world() { return *world_; }
    const b2World& world() const { return *world_; }
    b2World* operator->() { return world_.get(); }

    // Advances the world, destroys what was queued during the step, then
    // moves every bound node to its body (with `place(body, node)`).
    void step(float dt, int velocityIterations, int positionIterations) {
        step(dt, velocityIterations, positionIterations, [](const b2Body& b, stagekit::Node& n) { place(b, n); });
    }
    template <class Place>
    void step(float dt, int velocityIterations, int positionIterations, Place&& place) {
        advance(dt, velocityIterations, positionIterations);
        forEachBound(place);
    }
    // `place(body, node)` for every body that shows a node, in the world's order.
    template <class Place>
    void forEachBound(Place&& place) {
        for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
            if (stagekit::Node* n = nodeOf(b)) place(*b, *n);
    }
    // The default placing: the node's position is the body's × 32 and its
    // rotation the body's angle (the engine turns clockwise, the world anticlockwise).
    static void place(const b2Body& body, stagekit::Node& node);

    static void bind(b2Body* body, stagekit::Node* node);
    static stagekit::Node* nodeOf(b2Body* body);
    // Unbinds the body and destroys it now, or after the step when the world is locked.
    void destroyBody(b2Body* body);
    std::size_t pendingDestroys() const { return doomed_.size(); }

    static b2Vec2 toMetres(stagekit::Vec2 pixels) { return {pixels.x / kPixelsPerMetre, pixels.y / kPixelsPerMetre}; }
    static stagekit::Vec2 toPixels(b2Vec2 metres) { return {metres.x * kPixelsPerMetre, metres.y * kPixelsPerMetre}; }
    static float degrees(float radians);

private:
    // The step itself and the destructions it held back.
    void advance(float dt, int velocityIterations, int positionIterations);

    std::unique_ptr<b2World> world_;
    std::vector<b2Body*> doomed_;
};

} // namespace tallydoo
