#pragma once
#include "engine/nodes/Node.h"

namespace stagekit {

// The root of a screen: covers the design area, placed by its lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* typeName() const override { return "Scene"; }
};

} // namespace stagekit
