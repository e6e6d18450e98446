#pragma once
// One numbered box of SumOn: a picture that shows where its physics body is.
// The box takes its place and turn from the body after every step of the
// world; once cleared, its body is gone and it keeps the place it was last
// shown at, so nothing ever reads a destroyed body.
#include "engine/base/Geometry.h"
#include "engine/nodes/Sprite.h"

#include <box2d/box2d.h>

class AddBox : public stagekit::Sprite {
public:
    AddBox() = default;
    // A box with the picture `file`; its body comes with setBody.
    static AddBox* create(const std::string& file);
    const char* typeName() const override { return "AddBox"; }

    // Stores the number and makes the body at (x, y) pixels: a box of
    // 128 x 150.4 design units that bounces a little and grips well.
    void setBody(b2World& world, float x, float y, int value);
    b2Body* getBody() const { return box_body; }
    bool isExist() const { return exist_flag; }
    void death() { exist_flag = false; }
    void replaceValue(int value) { box_value = value; }
    // The box's transform from its body: the body's position × 32 and its
    // angle, around the anchor; the last one shown once the body is gone.
    stagekit::AffineTransform bodyTransform() const;
    // Takes place and turn from the body (after each step of the world).
    void followBody();
    // Hands the body over for destruction; the box stays where it was shown.
    b2Body* releaseBody();

    int box_value = 0;
    bool exist_flag = false;
    b2Body* box_body = nullptr;

private:
    stagekit::AffineTransform shown_ = stagekit::AffineTransform::identity();
};
