/*
 * Runs the main menu: a timed entrance, taps on the title and the two main buttons, and a settings
 * panel that slides out of one item. init builds the nodes and starts their actions together, so
 * the entrance is held in step by matching delays, not by one step calling the next. Timers then
 * start the idle motion at 2.5 seconds and let touches in at 3. The panel's taps go through one
 * callback told apart by tags, and changes to sound and practice are kept in globals. Sharing
 * briefly hides the controls, draws the scene to a picture and puts them back.
 */
#include "menus/HelloWorld.h"

#include "kit/Progress.h"
#include "kit/Wallet.h"
#include "kit/ZelActionEffects.h"
#include "menus/MenuParts.h"
#include "menus/ZelRewards.h"
#include "shell/GameDate.h"
#include "shell/Globals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/MyIntelligency.h"
#include "shell/ScreenTable.h"
#include "shell/demoClass.h"

#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/store/Store.h"

#include <string>
#include <vector>

using namespace stagekit;

namespace {

// Where the sound and share items rest, stacked behind the settings item.
constexpr Vec2 kPanelHome{70, 400};

// Used both when the item is built and after a switch, so picture and setting follow the same
// test.
const char* practisePicture() { return practise_hard == 1 ? "Practise-on.png" : "Practise-off.png"; }

} // namespace

// st_ comes first because everything after it is placed through it. Touches stay off for 3
// seconds, by when Play (1.8 s), the mini-games button (2.3 s) and the title (3.0 s) have reached
// their places.
bool HelloWorld::init() {
    if (!OverlayScreen::init()) return false;
    st_ = tallydoo::Stretch::current();

    GoogleAnalytics::sendScreen("Tallydoo_HelloWorld");
    demoClass::ZelPromotion_ShowHomeScreenPopup(true);
    tallydoo::entrySqueeze(this);
    setKeypadEnabled(true);
    Which_Phase = 1;
    demoClass::ZelPromotion_ShowMoreButton();

    RemainingMinigameToPlay = tallydoo::Progress::shared().badge();
    ::Speed = Store::shared().getInt(Keys::Speed_def);
    setTouchEnabled(false);

    addBackground();
    addClouds();
    openDailyRewards();
    addRocketAndCharacter();
    addTitle();
    addButtons();
    addParticles("Bg_Snow.plist", 479, 250, 0);

    // Not earlier: the character flies for 2 seconds and levels out for another 0.5, and
    // Start_Anim stops all its actions.
    scheduleOnce(&HelloWorld::Start_Anim, 2.5f);
    scheduleOnce(&HelloWorld::SetTouchOn, 3.0f);
    create_SettingPanel();
    return true;
}

void HelloWorld::addBackground() {
    Main_bg = Sprite::create("Main_bg.png");
    // Starts centred on the board's right edge and heads for the left one. Title_Shake cuts the
    // slide at about 3 of its 6 seconds, when x is 1024 - 1024 * 3 / 6 = 512, the middle of the
    // board.
    Main_bg->setPosition(st_.at(1024, 384));
    tallydoo::widenBackground(Main_bg, st_);
    addChild(Main_bg);
    Main_bg->runAction(st_.moveTo(6, 0, 384));
}

void HelloWorld::addClouds() {
    // Each cloud drifts across, vanishes, jumps back to its start and drifts again.
    struct Drift {
        // Points at the member to fill, so one loop can build the clouds and still leave each in
        // its own field.
        Sprite** cloud;
        const char* file;
        float startX, y, endX, delay, duration;
    };
    const Drift drifts[] = {
        {&Cloud1, "Main_Cloud1.png", 1100, 720, -100, 0, 8},
        {&Cloud2, "Main_Cloud2.png", 1300, 580, -100, 0.5f, 10},
        {&Cloud3, "Main_Cloud3.png", -500, 659, 1600, 1.5f, 15},
    };
    // Clouds waiting off screen come into view long after the menu's first
    // frame: their files are decoded meanwhile, not in the frame each shows in.
    std::vector<std::string> files;
    for (const Drift& d : drifts) files.emplace_back(d.file);
    TextureCache::instance().prefetch(files);
    for (const Drift& d : drifts) {
        Sprite* c = st_.sprite(d.file, d.startX, d.y);
        addChild(c);
        std::vector<FiniteTimeAction*> steps;
        if (d.delay > 0) steps.push_back(DelayTime::create(d.delay));
        // From the second round on, the cloud is already at endX when this move starts, so it
        // rests there for `duration` before the jump back.
        steps.push_back(st_.moveTo(d.duration, d.endX, d.y));
        // Scaled to nothing first, or the 0.01 second jump back would show as a streak across the
        // board.
        steps.push_back(ScaleTo::create(0.01f, 0));
        steps.push_back(st_.moveTo(0.01f, d.startX, d.y));
        steps.push_back(ScaleTo::create(0.01f, st_.avg));
        steps.push_back(st_.moveTo(d.duration, d.endX, d.y));
        c->runAction(RepeatForever::create(Sequence::createWithArray(steps)));
        *d.cloud = c;
    }
}

// Opens the popup when today's flag is set. The flag is cleared and the day counted before the
// popup is made, so a second visit to the menu finds the flag down. It runs before the rocket,
// title and buttons are added; z-order 10000 keeps the popup above them, as they use 0 to 2.
void HelloWorld::openDailyRewards() {
    Store& store = Store::shared();
    const std::string key = Keys::isRewardsOpenToday(GameDate::createWithCurrentTime()->getDay());
    if (!store.getBool(key)) return;
    store.setBool(key, false);
    tallydoo::Wallet::addToStored(store, Keys::NoofDay, 1);
    // Covers both writes above, since addToStored leaves the flush to its caller.
    store.flush();
    // After a claim the popup closes itself and leaves its flag up: the next
    // back key only puts it down.
    Layer* popup = tallydoo::openOverlay("ZelRewards", this, tallydoo::zorder::kPopup, [](tallydoo::OverlayClose why) {
        // Runs when the overlay goes away, not here. The first two resets apply whatever the
        // reason; the More button returns only for Closed.
        isSpeedSetting = 0;
        awards.reset();
        if (why == tallydoo::OverlayClose::Closed) demoClass::ZelPromotion_ShowMoreButton();
    });
    if (!popup) return;
    // ActionOnSettingPanel looks for this tag and ignores the panel's items while the popup is up.
    popup->setTag(kRewardsTag);
    awards = popup;
}

void HelloWorld::addRocketAndCharacter() {
    Rocket = st_.sprite("Rocket1.png", 1700, 200);
    Rocket->setRotation(30);
    addChild(Rocket);
    // Three actions run side by side: the flight, a turn that waits out the flight's 2 seconds,
    // and the endless frame loop. The loop cannot be a step of a sequence, because nothing after
    // it would ever start.
    Rocket->runAction(st_.moveTo(2, 675, 408));
    Rocket->runAction(Sequence::create({DelayTime::create(2), RotateTo::create(0.5f, 0)}));
    Rocket->runAction(RepeatForever::create(tallydoo::frameAnimation("Rocket%d.png", 4, 0.1f)));

    Main_Character = st_.sprite("Main_Character_Animation_1.png", -1500, 450);
    Main_Character->setRotation(-15);
    addChild(Main_Character);
    Main_Character->runAction(st_.moveTo(2, 220, 450));
    Main_Character->runAction(Sequence::create({DelayTime::create(2), RotateTo::create(0.5f, 0)}));
    Main_Character->runAction(
        RepeatForever::create(tallydoo::frameAnimation("Main_Character_Animation_%d.png", 4, 0.1f)));

    Main_Eye = st_.sprite("Main_Eye1.png", -1500, 450);
    addChild(Main_Eye);
    // Same start, target and time as the character's flight, so the separate eye picture stays on
    // the face.
    Main_Eye->runAction(st_.moveTo(2, 220, 450));
    // Kept as a pattern and not run itself: Start_Anim stops the eye's actions and needs another
    // clone to begin again.
    Eye_Animate = tallydoo::frameAnimation("Main_Eye%d.png", 2, 0.3f);
    Main_Eye->runAction(RepeatForever::create(Eye_Animate->clone()));
}

void HelloWorld::addTitle() {
    demoClass::My_LanguageCodeIs(10);
    // Enters at a fifth of its fitted size. It flies in for 2 seconds, levels out in 0.1, and from
    // 2.5 seconds grows to full size along the curve, so Title_Shake is called at 3.0.
    Title = st_.place(Sprite::create("Title.png"), 1700, 400, 0.2f);
    Title->setRotation(30);
    addChild(Title, 2);
    Title->runAction(st_.moveTo(2, 650, 400));
    Title->runAction(Sequence::create({DelayTime::create(2), RotateTo::create(0.1f, 0)}));
    const BezierConfig path{st_.at(496, 340), st_.at(1500, 1200), st_.at(671, 570)};
    Title->runAction(Sequence::create(
        {DelayTime::create(2.5f), Spawn::create({st_.scaleTo(0.5f), BezierTo::create(0.5f, path)}),
         CallFunc::create(this, &HelloWorld::Title_Shake)}));
}

void HelloWorld::addButtons() {
    Play_btn = st_.sprite("Play.png", 512, -200);
    Play_btn->setFocusRole(stagekit::Node::FocusRole::First);
    Play_btn->setVisible(false);
    addChild(Play_btn, 2);
    // Hidden below the board until Show, then up in 0.3 seconds; the shake comes at 1.5 + 0.3 +
    // 0.2 = 2.0 seconds.
    Play_btn->runAction(Sequence::create({DelayTime::create(1.5f), Show::create(), st_.moveTo(0.3f, 512, 183),
                                          DelayTime::create(0.2f), CallFunc::create(this, &HelloWorld::Play_Shake)}));

    Minigame_btn = st_.sprite("minigames.png", 1200, 183);
    Minigame_btn->setFocusRole(stagekit::Node::FocusRole::Focusable);
    Minigame_btn->setVisible(false);
    addChild(Minigame_btn, 2);
    // Half a second behind Play and from the right, with its shake at 2 + 0.3 + 0.3 = 2.6 seconds.
    Minigame_btn->runAction(Sequence::create({DelayTime::create(2), Show::create(), st_.moveTo(0.3f, 692, 183),
                                              DelayTime::create(0.3f),
                                              CallFunc::create(this, &HelloWorld::mini_shake)}));
    const ZelRewards::MiniGameBadge badge = ZelRewards::AddMiniGameBadge(Minigame_btn, "Pleasantly Plump");
    Minigame_Counter = badge.badge;
    Counter_Label = badge.label;
}

// The callers' z of 0 or 1 keeps the particles behind the title and the two buttons, which are at
// 2; 1 still puts them in front of the scenery.
void HelloWorld::addParticles(const char* file, float x, float y, int z) {
    addChild(st_.place(ParticleSystem::create(file), x, y), z);
}

// ---------------------------------------------------------------- animations

void HelloWorld::Title_Shake() {
    // The shake works around the current position, so this has to be called once the title has
    // landed, as the last step of its sequence.
    ZelActionEffects::ZelEntryAction(Title, 0, 0, ZelActionEffects::kShake);
    // Stops the background's slide where it is, about halfway.
    ZelActionEffects::ZelEntryAction(Main_bg, 0, 0, ZelActionEffects::kShake);
    static const char* const kSparkles[] = {"Equal_Particle.plist", "Minus_Particle.plist", "Plus_Particle.plist"};
    // The remainder is 0, 1 or 2, one for each entry of kSparkles.
    addParticles(kSparkles[Random::next() % 3u], 776, 500, 1);
}

void HelloWorld::Play_Shake() {
    ZelActionEffects::ZelEntryAction(Play_btn, 0, 0, ZelActionEffects::kShake);
    addParticles("Sand_Particle_new.plist", 512, 183, 1);
}

void HelloWorld::mini_shake() {
    ZelActionEffects::ZelEntryAction(Minigame_btn, 0, 0, ZelActionEffects::kShake);
    addParticles("Sand_Particle_new.plist", 692, 183, 1);
}

void HelloWorld::Start_Anim(float) {
    Audio::playEffect("Tallydoo games.mp3");
    // Ends the frame loops as well as the finished entrance, so the character holds the frame it
    // is showing.
    Main_Character->stopAllActions();
    Main_Eye->stopAllActions();
    // The character and its eye bob gently where they stand.
    for (Sprite* s : {Main_Character, Main_Eye}) {
        // Read once as the centre of the bob. The targets are fixed at 5 design units above and
        // below it, so repeats of the 5 second cycle do not wander off.
        const Vec2 p = s->getPosition();
        s->runAction(RepeatForever::create(Sequence::create(
            {DelayTime::create(1), MoveTo::create(2, p + st_.at(0, 5)), MoveTo::create(2, p - st_.at(0, 5))})));
    }
    // The eye's frame loop was stopped above, so a fresh clone takes over beside the bob.
    Main_Eye->runAction(RepeatForever::create(Eye_Animate->clone()));
}

// Has the same body as TouchEnable but a timer of its own: the entrance and the title tap schedule
// this one, sharing schedules the other.
void HelloWorld::SetTouchOn(float) { setTouchEnabled(true); }
void HelloWorld::TouchEnable(float) { setTouchEnabled(true); }
void HelloWorld::More_delay(float) { demoClass::ZelPromotion_ShowMoreButton(); }

void HelloWorld::GetCoins(float) { ZelRewards::CountTriedMiniGames({Minigame_Counter, Counter_Label}); }

void HelloWorld::Open_Level(float) {
    Director::instance().replaceScene(TransitionSlideInB::create(1.0f, tallydoo::newScene("Choose_Character")));
}

// ---------------------------------------------------------------- touches

void HelloWorld::recordTouch(const TouchSet& touches) {
    // An empty set leaves the last known point in place.
    if (!touches.empty()) Touch_Location = tallydoo::touchPoint(this, touches);
}

void HelloWorld::ccTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    recordTouch(touches);
    // The tests are independent. Tap_Tittle switches touches off for later taps, but this call
    // still goes on to the two buttons.
    if (Title->boundingBox().containsPoint(Touch_Location)) Tap_Tittle();
    if (Play_btn->boundingBox().containsPoint(Touch_Location)) {
        Audio::playEffect("Play_Button.mp3");
        // The squash takes 0.5 seconds, five steps of 0.1, and so is over before Open_Level
        // changes the scene.
        tallydoo::squash(Play_btn, st_.avg);
        Overlays.screenLeaves();
        scheduleOnce(&HelloWorld::Open_Level, 1.0f);
    }
    if (Minigame_btn->boundingBox().containsPoint(Touch_Location)) openMiniGames();
}

void HelloWorld::ccTouchesMoved(const TouchSet& touches) {
    recordTouch(touches);
    stagekit::log(" POSX --> %3.0f , POSY-->%3.0f  ", Touch_Location.x, Touch_Location.y);
}

void HelloWorld::ccTouchesEnded(const TouchSet& touches) { recordTouch(touches); }

// Touches stay off for 2 seconds so that another tap cannot restart the trick halfway. The turns
// take 0.3 * 3 + 0.5 = 1.4 seconds and the scaling 0.9 + 0.5 + 0.2 + 0.2 = 1.8, so both are done
// by then.
void HelloWorld::Tap_Tittle() {
    Audio::playEffect("Tallydoo games.mp3");
    setTouchEnabled(false);
    Title->stopAllActions();
    Title->runAction(Sequence::create({RotateTo::create(0.3f, 15), RotateTo::create(0.3f, -15),
                                       RotateTo::create(0.3f, 0), RotateBy::create(0.5f, 360)}));
    const float s = st_.avg;
    // The wait of 0.9 seconds matches the three swings, so the title shrinks during its full turn
    // and then springs back.
    Title->runAction(Sequence::create({DelayTime::create(0.9f), ScaleTo::create(0.5f, 0.5f * s),
                                       ScaleTo::create(0.2f, 1.1f * s), ScaleTo::create(0.2f, s)}));
    scheduleOnce(&HelloWorld::SetTouchOn, 2.0f);
}

void HelloWorld::openMiniGames() {
    // Sound and squash are held back until the chooser has really opened.
    if (!tallydoo::openMiniGames(this, tallydoo::zorder::kChooser, add_mini)) return;
    Audio::playEffect("Button_Select.mp3");
    tallydoo::squash(Minigame_btn, st_.avg);
}

void HelloWorld::keyBackClicked() {
    stagekit::log("Keyback");
    // An open overlay takes the key; with none open it is handed on to MyIntelligency.
    if (!Overlays.closeTop()) MyIntelligency::call_getInstace();
}

// ---------------------------------------------------------------- settings panel

void HelloWorld::create_SettingPanel() {
    const char* soundPicture = music == 1 ? "Sound-on.png" : "Sound-off.png";
    // One callback serves all five items, which is why the tags given in the loop below must
    // differ.
    auto callback = menuSelector(this, &HelloWorld::ActionOnSettingPanel);
    Setting_Item = MenuItemImage::create("main_setting.png", "main_setting.png", callback);
    Sound_Item = MenuItemImage::create(soundPicture, soundPicture, callback);
    Share_Item = MenuItemImage::create("Main_Share.png", "Main_Share.png", callback);
    Practise_Item = MenuItemImage::create(practisePicture(), practisePicture(), callback);
    Language_Item = MenuItemImage::create("Main_Language.png", "Main_Language.png", callback);
    const std::pair<MenuItemImage*, int> items[] = {{Sound_Item, kSoundTag},
                                                    {Share_Item, kShareTag},
                                                    {Language_Item, kLanguageTag},
                                                    {Practise_Item, kPractiseTag},
                                                    {Setting_Item, kSettingTag}};
    Setting_Menu = Menu::create();
    Setting_Menu->setPosition(st_.at(0, 270));
    // The sound and share items wait stacked behind the settings item.
    for (const auto& [item, tag] : items) {
        item->setTag(tag);
        st_.place(item, kPanelHome.x, kPanelHome.y);
        // Z-order 1 for the settings item is what keeps it in front of the four that share its
        // spot.
        Setting_Menu->addChild(item, tag == kSettingTag ? 1 : 0);
    }
    // The stacked items must not take taps meant for the settings item above them.
    DisabledPanel();
    addChild(Setting_Menu);
    isPanelOpen = 0;
}

void HelloWorld::ActionOnSettingPanel(Ref* sender) {
    if (getChildByTag(kRewardsTag)) return;
    // The cast relies on the callback being given to menu items alone, as create_SettingPanel
    // does.
    switch (static_cast<Node*>(sender)->getTag()) {
    case kSettingTag: isPanelOpen == 0 ? openPanel() : closePanel(); break;
    case kSoundTag: switchSound(); break;
    case kShareTag: shareScreenshot(); break;
    case kPractiseTag: switchPractise(); break;
    case kLanguageTag: openSettingsCard(); break;
    default: break;
    }
}

void HelloWorld::playPanelClick() {
    // Cuts off the previous click, so quick taps do not pile up sounds.
    Audio::stopEffect(Effect_ID);
    Effect_ID = Audio::playEffect("other button.mp3");
}

void HelloWorld::openPanel() {
    playPanelClick();
    isPanelOpen = 1;
    // Items stay disabled for the second they slide. A pending timer is dropped first, so the wait
    // counts from this opening.
    DisabledPanel();
    unschedule(&HelloWorld::EnabledPanel);
    scheduleOnce(&HelloWorld::EnabledPanel, 1.0f);
    const Vec2 origin = Setting_Item->getPosition();
    Setting_Item->setScaleX(st_.sx);
    int i = 1;
    for (MenuItemImage* item : panelItems()) {
        // Ends a closing slide still under way, which would otherwise pull against the new move.
        item->stopAllActions();
        st_.stretch(item);
        // Measured after stretch, as the width depends on the scale just set. With an origin x of
        // 70 and items 90 wide, the first stops at 70 + 105 = 175 and the second at 70 + 210 =
        // 280. Each item uses its own width, so even gaps need items of equal width.
        const float w = item->getContentSize().width * item->getScaleX();
        item->runAction(EaseBackOut::create(MoveTo::create(1.0f, Vec2(origin.x + static_cast<float>(i) * (w + 15), origin.y))));
        ++i;
    }
}

void HelloWorld::closePanel() {
    // Without this, closing within a second of opening would let the timer enable items that are
    // going back into the stack.
    unschedule(&HelloWorld::EnabledPanel);
    playPanelClick();
    isPanelOpen = 0;
    Setting_Item->setScaleX(st_.sx);
    for (MenuItemImage* item : panelItems()) {
        item->stopAllActions();
        st_.stretch(item);
        item->setEnabled(false);
        item->runAction(st_.moveTo(1.0f, kPanelHome.x, kPanelHome.y));
    }
}

void HelloWorld::switchSound() {
    playPanelClick();
    // music is a 0 or 1 switch and sets the music and effects volumes together. Both pictures of
    // the item are replaced, so it looks the same while pressed.
    music = music == 1 ? 0 : 1;
    const float volume = music == 1 ? 10.0f : 0.0f;
    Audio::setMusicVolume(volume);
    Audio::setEffectsVolume(volume);
    const char* picture = music == 1 ? "Sound-on.png" : "Sound-off.png";
    Sound_Item->setNormalImage(picture);
    Sound_Item->setSelectedImage(picture);
}

// Kept for this profile at once, so the next level, the next launch and the
// host all find it.
void HelloWorld::switchPractise() {
    playPanelClick();
    // Held as 0 or 1 in memory and as a bool in the store; both change here so they stay in step.
    practise_hard = practise_hard == 1 ? 0 : 1;
    Store::shared().setBool(Keys::PractiseWhatsHard, practise_hard == 1);
    Store::shared().flush();
    Practise_Item->setNormalImage(practisePicture());
    Practise_Item->setSelectedImage(practisePicture());
}

void HelloWorld::EnabledPanel(float) {
    for (MenuItemImage* item : panelItems()) item->setEnabled(true);
}

// Leaves the settings item alone, so an opened panel can still be closed while the others wait.
void HelloWorld::DisabledPanel() {
    for (MenuItemImage* item : panelItems()) item->setEnabled(false);
}

void HelloWorld::ShowSettingPanel() {
    Setting_Item->setVisible(true);
    for (MenuItemImage* item : panelItems()) item->setVisible(true);
}

// Changes visibility and nothing else, so a panel that was open comes back open, with its items
// where they were.
void HelloWorld::HideSettingPanel() {
    Setting_Item->setVisible(false);
    for (MenuItemImage* item : panelItems()) item->setVisible(false);
}

void HelloWorld::openSettingsCard() {
    playPanelClick();
    tallydoo::openOverlay("SettingsCard", this, tallydoo::zorder::kPopup);
}

void HelloWorld::shareScreenshot() {
    demoClass::ZelPromotion_HideMoreButton();
    DisabledPanel();
    unschedule(&HelloWorld::EnabledPanel);
    scheduleOnce(&HelloWorld::EnabledPanel, 2.0f);
    scheduleOnce(&HelloWorld::More_delay, 0.5f);
    setTouchEnabled(false);
    scheduleOnce(&HelloWorld::TouchEnable, 2.0f);
    Audio::playEffect("other button.mp3");
    // Lets go of textures nothing uses before captureScreen asks for a target the size of the
    // whole board.
    TextureCache::instance().removeUnusedTextures();

    if (captureScreen()) {
        stagekit::log("Image Captured Successfully");
    } else {
        stagekit::log("Image capture failed: \"Image_Save.png\" was not written");
    }
    // The host shares whatever the folder holds, as it always has.
    demoClass::Open_Share_Sheet();
}

// Returns true only when the picture was both drawn and written. A missing target returns before
// anything is hidden, so there is nothing to undo.
bool HelloWorld::captureScreen() {
    RenderTexture* target =
        RenderTexture::create(static_cast<int>(tallydoo::kDesignWidth), static_cast<int>(tallydoo::kDesignHeight));
    if (!target) return false;
    const Size win = Director::instance().getWinSize();
    target->setPosition(win.width / 2, win.height / 2);

    // The picture shows the scenery only: no buttons, no panel.
    const bool playShown = Play_btn->isVisible(), miniShown = Minigame_btn->isVisible();
    // A change for the picture alone, set back to st_.sy at the end.
    Main_bg->setScaleY(1.05f);
    Play_btn->setVisible(false);
    Minigame_btn->setVisible(false);
    HideSettingPanel();

    bool saved = false;
    // If begin fails, saved stays false and the code still goes on to restore the screen.
    if (target->begin()) {
        // Draws from the scene when there is one, so the layer's own place in it is kept; a layer
        // outside a scene is drawn by itself.
        target->drawNode(getScene() ? static_cast<Node*>(getScene()) : this);
        target->end();
        saved = target->saveToFile("Image_Save.png");
    }

    ShowSettingPanel();
    // Restores what was there instead of plain true, so a button that was hidden before the
    // capture stays hidden.
    Play_btn->setVisible(playShown);
    Minigame_btn->setVisible(miniShown);
    Main_bg->setScaleY(st_.sy);
    return saved;
}
