/*
 * Follows one finger from where it went down, keeping its last two locations so that handlers can
 * read the latest step.
 */
#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <vector>

namespace stagekit {

// One finger. Locations are in design points (y up).
class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // previous_ must be saved first: moving from (10, 10) to (14, 10) then gives a delta of (4,
    // 0).
    void moveTo(Vec2 p) { previous_ = location_; location_ = p; }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

using TouchSet = std::vector<Touch*>;

} // namespace stagekit
