#include "minigames/MiniGame_LevelScreen.h"

stagekit::Scene* MiniGame_LevelScreen::scene() {
    stagekit::Scene* s = stagekit::Scene::create();
    s->addChild(MiniGame_LevelScreen::create());
    return s;
}
