#include "minigames/AddBox.h"

#include "kit/Screen.h"
#include "minigames/physics/PhysicsWorld.h"

#include <cmath>

using namespace stagekit;
using tallydoo::PhysicsWorld;

namespace {

constexpr float kSkin = 0.01f;     // metres: the polygon's rounded skin
constexpr float kSideGap = 1.0f;   // design units free on each side of a box

} // namespace

AddBox* AddBox::create(const std::string& file) {
    return makeNodeWith<AddBox>([&](AddBox& box) { return box.Sprite::init(file); });
}

void AddBox::setBody(b2World& world, float x, float y, int value) {
    box_value = value;
    const tallydoo::Stretch st = tallydoo::Stretch::current();

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = PhysicsWorld::toMetres({x, y});
    def.angle = 0;
    def.allowSleep = true;
    def.awake = true;
    def.fixedRotation = false;
    def.enabled = true;
    def.gravityScale = 1;
    box_body = world.CreateBody(&def);
    // Not a bullet: a box falls at most a few pixels a frame, far less than its
    // size, so it cannot pass through another; and on the phones' CPU the
    // bullets' time-of-impact steps left the middle column of a three-column
    // board sunk into the box below it, deeper every second.

    // 128 x 150.4 design units, skin included, but for the sides: the columns
    // stand a picture's width apart, and a body as wide as that (or wider,
    // with its skin) touches the boxes beside it, so one whose support is
    // cleared rests on their corners or is held by their friction instead of
    // falling into the gap. The body leaves a sliver free on each side.
    b2PolygonShape shape;
    shape.SetAsBox(2 * st.sx - kSkin - kSideGap * st.sx / PhysicsWorld::kPixelsPerMetre, 2.35f * st.sy);
    shape.m_radius = kSkin;
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.friction = 1.0f;
    fixture.restitution = 0.5f;
    fixture.density = 0;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    box_body->CreateFixture(&fixture);
    // A weightless fixture leaves a moving body without mass, and such a body
    // never falls: the box weighs one unit, and with no turning inertia it
    // lands and stacks upright.
    if (box_body->GetMass() <= 0) {
        b2MassData unit;
        unit.mass = 1;
        unit.center.SetZero();
        unit.I = 0;
        box_body->SetMassData(&unit);
    }

    exist_flag = true;
    followBody();
}

AffineTransform AddBox::bodyTransform() const {
    if (!box_body) return shown_;
    const Vec2 at = PhysicsWorld::toPixels(box_body->GetPosition());
    const float angle = box_body->GetAngle();
    const Vec2 ap = getAnchorPointInPoints();
    float x = at.x, y = at.y;
    if (isIgnoreAnchorPointForPosition()) {
        x += ap.x;
        y += ap.y;
    }
    const float c = std::cos(angle), s = std::sin(angle);
    // Turns the anchor offset by the body's angle and subtracts it, so the anchor itself, not the
    // picture's corner, lands on the body's position.
    if (ap.x != 0 || ap.y != 0) {
        x += c * -ap.x - s * -ap.y;
        y += s * -ap.x + c * -ap.y;
    }
    return {c, s, -s, c, x, y};
}

void AddBox::followBody() {
    if (!box_body) return;
    shown_ = bodyTransform();
    PhysicsWorld::place(*box_body, *this);
}

b2Body* AddBox::releaseBody() {
    // Saves the final transform while the body can still be read. Destroying the returned body is
    // left to the caller; a second call returns null.
    followBody();
    b2Body* body = box_body;
    box_body = nullptr;
    return body;
}
