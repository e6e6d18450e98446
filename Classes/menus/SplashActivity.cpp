/*
 * Shows the splash picture with a play button and waits for a touch to end on it. Began, moved and
 * ended all store the finger's place through one helper, but only the end tests it, so a finger
 * may slide onto the button or off it before lifting. A hit starts the music and replaces the
 * scene.
 */
#include "menus/SplashActivity.h"

#include "shell/ScreenTable.h"
#include "shell/demoClass.h"

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"

using namespace stagekit;

bool SplashActivity::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    winSize_ = Director::instance().getWinSize();
    st_ = tallydoo::Stretch::current();
    demoClass::ZelPromotion_HideMoreButton();

    Splash_Sprite = st_.stretch(Sprite::create("splash_vornix_landscape.png"));
    Splash_Sprite->setPosition(winSize_.width / 2, winSize_.height / 2);
    addChild(Splash_Sprite);

    Play_Sprite = st_.sprite("play_portrait.png", 538, 203);
    Play_Sprite->setFocusRole(stagekit::Node::FocusRole::First);
    addChild(Play_Sprite);
    return true;
}

// An empty set keeps the last point instead of reading a touch that is not there.
void SplashActivity::recordTouch(const TouchSet& touches) {
    if (!touches.empty()) Touch_Location = tallydoo::touchPoint(this, touches);
}

void SplashActivity::ccTouchesBegan(const TouchSet& touches) { recordTouch(touches); }
void SplashActivity::ccTouchesMoved(const TouchSet& touches) { recordTouch(touches); }

void SplashActivity::ccTouchesEnded(const TouchSet& touches) {
    recordTouch(touches);
    // The empty check matters because the stored point survives: without it, an end with no
    // touches would count as a press if the finger was last seen on the button.
    if (touches.empty() || !Play_Sprite->boundingBox().containsPoint(Touch_Location)) return;
    Audio::playMusic("BG.mp3", true);
    Audio::setMusicVolume(10);
    // The splash shows once a launch: its full-screen picture need not stay for the session.
    TextureCache::instance().dropWhenSceneChanges({Splash_Sprite->pictureName(), Play_Sprite->pictureName()});
    Director::instance().replaceScene(tallydoo::newScene("HelloWorld"));
}

void SplashActivity::keyBackClicked() { demoClass::getInstance(); }
