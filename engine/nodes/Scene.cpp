/*
 * Creates a screen's root node and gives it the director's window size, read in init.
 */
#include "engine/nodes/Scene.h"

#include "engine/director/Director.h"

namespace stagekit {

Scene* Scene::create() { return makeNode<Scene>(); }

bool Scene::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
    return true;
}

} // namespace stagekit
