#include "menus/Choose_Character.h"

stagekit::Scene* Choose_Character::scene() {
    stagekit::Scene* s = stagekit::Scene::create();
    s->addChild(Choose_Character::create());
    return s;
}
