#include "menus/SplashActivity.h"

#include "menus/HelloWorld.h"
#include "shell/demoClass.h"

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"

using namespace stagekit;

Scene* SplashActivity::scene() {
    Scene* s = Scene::create();
    s->addChild(SplashActivity::create());
    return s;
}

bool SplashActivity::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    winSize_ = Director::instance().getWinSize();
    scaleX_ = winSize_.width / 1024.0f;
    scaleY_ = winSize_.height / 768.0f;
    demoClass::ZelPromotion_HideMoreButton();

    Splash_Sprite = Sprite::create("splash_vornix_landscape.png");
    Splash_Sprite->setPosition(winSize_.width / 2, winSize_.height / 2);
    Splash_Sprite->setScaleX(scaleX_);
    Splash_Sprite->setScaleY(scaleY_);
    addChild(Splash_Sprite);

    Play_Sprite = Sprite::create("play_portrait.png");
    Play_Sprite->setPosition(538 * scaleX_, 203 * scaleY_);
    Play_Sprite->setScaleX(scaleX_);
    Play_Sprite->setScaleY(scaleY_);
    addChild(Play_Sprite);
    return true;
}

void SplashActivity::recordTouch(const TouchSet& touches) {
    if (touches.empty()) return;
    Touch_Location = convertToNodeSpace(touches.front()->getLocation());
}

void SplashActivity::ccTouchesBegan(const TouchSet& touches) { recordTouch(touches); }
void SplashActivity::ccTouchesMoved(const TouchSet& touches) { recordTouch(touches); }

void SplashActivity::ccTouchesEnded(const TouchSet& touches) {
    recordTouch(touches);
    if (touches.empty() || !Play_Sprite->boundingBox().containsPoint(Touch_Location)) return;
    Audio::playMusic("BG.mp3", true);
    Audio::setMusicVolume(10);
    Director::instance().replaceScene(HelloWorld::scene());
}

void SplashActivity::keyBackClicked() { demoClass::getInstance(); }
