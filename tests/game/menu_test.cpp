// The splash and the main menu as a child meets them: the play button, the
// entry animations, the touch locks, the settings panel, sharing and the
// back key.
#include "MenuSteps.h"

#include "engine/nodes/RenderTexture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

#include <cmath>
#include <fstream>

using stagekit::AudioEvent;
using stagekit::AudioOp;
using stagekit::HostCall;

namespace {

constexpr const char* kActivity = "com/vornix/Tallydoo/Tallydoo";

// Needs a HelloWorld layer on screen: the list is read without a check for an empty one.
bool touchOn() { return static_cast<stagekit::Layer*>(MenuFixture::ofClass("HelloWorld").front())->isTouchEnabled(); }

// Compares with a small tolerance, since positions that come out of an animation carry rounding
// errors.
void expectAt(const stagekit::Node* node, float x, float y) {
    EXPECT_NEAR(node->getPositionX(), x, 0.01f);
    EXPECT_NEAR(node->getPositionY(), y, 0.01f);
}

} // namespace

TEST_F(MenuFixture, SplashPlayButtonStartsTheMusicAndOpensTheMenu) {
    launch(kPlainDay);
    frames(1);
    ASSERT_EQ(screenName(), "SplashActivity");
    EXPECT_NE(picture("splash_vornix_landscape.png"), nullptr);
    EXPECT_EQ(hostCallsOf("hideMore"), 1);

    forgetSounds();
    tap(100, 700);  // beside the button
    frames(2);
    EXPECT_EQ(screenName(), "SplashActivity");
    EXPECT_TRUE(sounds().empty());

    tap(picture("play_portrait.png"));
    // The music must start before its volume is set. More sounds may follow these two, so just the
    // beginning of the list is compared.
    const std::vector<AudioEvent> expected{{AudioOp::PlayMusic, "BG.mp3", true, 0, 0},
                                           {AudioOp::SetMusicVolume, "", false, 0, 1.0f}};
    const auto heard = sounds();
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(std::vector<AudioEvent>(heard.begin(), heard.begin() + 2), expected);
    // The tap only asks for the new scene; it takes over at the next frame.
    frames(1);
    EXPECT_EQ(screenName(), "HelloWorld");
    // The splash never shows again: its picture does not stay for the session.
    EXPECT_FALSE(stagekit::TextureCache::instance().has("splash_vornix_landscape.png"));
    EXPECT_TRUE(stagekit::TextureCache::instance().has("Main_bg.png"));
    const HostCall screen{"org/stagekit/lib/StagekitGoogleAnalytics", "sendScreen", "(Ljava/lang/String;)V",
                          "Tallydoo_HelloWorld", true};
    auto calls = hostCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), screen), calls.end());
}

TEST_F(MenuFixture, EntryAnimationsEndWithEverythingInPlace) {
    openPlainMenu();
    EXPECT_EQ(Which_Phase, 1);
    // Read before any waiting, while the entry animation has not yet let the layer back to full
    // size.
    EXPECT_EQ(menu()->getScaleX(), 0.8f);  // the entry squeeze
    stagekit::Node* bg = picture("Main_bg.png");
    stagekit::Node* title = picture("Title.png");
    EXPECT_FALSE(picture("Play.png")->isVisible());

    wait(5.0);
    // The title is shaken and turned on its way in, so this also proves that the effects end
    // upright, at full size and in the right place.
    EXPECT_NEAR(title->getPositionX(), 671, 0.5);
    EXPECT_NEAR(title->getPositionY(), 570, 0.5);
    EXPECT_FLOAT_EQ(title->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(title->getRotation(), 0.0f);
    expectAt(picture("Play.png"), 512, 183);
    expectAt(picture("minigames.png"), 692, 183);
    EXPECT_TRUE(picture("minigames.png")->isVisible());
    // The title's shake stopped the background's slide about halfway; it stays there.
    const float bgX = bg->getPositionX();
    // Where the slide stops depends on when the shake cuts in, hence the wide tolerance. The later
    // check matters more: the background must not move on.
    EXPECT_NEAR(bgX, 512, 40);
    wait(3.0);
    EXPECT_EQ(bg->getPositionX(), bgX);
    EXPECT_EQ(withPicture("Sand_Particle_new.plist").size(), 2u);
    // One of the three sign effects is shown, and which one may differ between runs, so their sum
    // is checked.
    EXPECT_EQ(withPicture("Equal_Particle.plist").size() + withPicture("Plus_Particle.plist").size() +
                  withPicture("Minus_Particle.plist").size(),
              1u);
    EXPECT_TRUE(played("Tallydoo games.mp3"));  // the character's bob began
}

TEST_F(MenuFixture, TouchesWaitForTheEntryToFinish) {
    openPlainMenu();
    wait(2.5);  // Play has flown in, touch is still off
    forgetSounds();
    tap(picture("Play.png"));
    // By now 4 s have passed and touch is on. The early tap must have been dropped, not kept and
    // acted on late.
    wait(1.5);
    EXPECT_FALSE(played("Play_Button.mp3"));
    EXPECT_EQ(screenName(), "HelloWorld");

    tap(picture("Play.png"));
    EXPECT_TRUE(played("Play_Button.mp3"));
    wait(0.9);
    EXPECT_EQ(screenName(), "HelloWorld");  // the squash plays for a second first
    // 1.2 s after the tap the squash is over and the change of screen has begun; it needs about
    // another second to finish.
    wait(0.3);
    EXPECT_TRUE(dump()["transition"].asBool());
    wait(1.2);
    EXPECT_EQ(screenName(), "Choose_Character");
}

TEST_F(MenuFixture, TitleSpinLocksTouchForTwoSeconds) {
    openSettledMenu();
    forgetSounds();
    tap(picture("Title.png"));
    EXPECT_TRUE(played("Tallydoo games.mp3"));
    EXPECT_FALSE(touchOn());

    wait(1.0);
    forgetSounds();
    tap(picture("Play.png"));
    EXPECT_FALSE(played("Play_Button.mp3"));
    // 2.2 s after the tap on the title, so the two-second lock has run out.
    wait(1.2);
    EXPECT_TRUE(touchOn());
    EXPECT_FLOAT_EQ(picture("Title.png")->getScaleX(), 1.0f);
    // The spin may end on any number of full turns, so only the remainder of 360 degrees has to be
    // zero.
    EXPECT_NEAR(std::fmod(picture("Title.png")->getRotation(), 360.0f), 0.0f, 0.01f);
    tap(picture("Play.png"));
    EXPECT_TRUE(played("Play_Button.mp3"));
}

// The closed panel keeps both items at x 70, disabled. Opening moves sound one step to the right
// and share two, a step being the item's width plus 15, and the items take taps only about a
// second later, once they have arrived.
TEST_F(MenuFixture, SettingsPanelOpensAndClosesWhateverTheTapping) {
    openSettledMenu();
    const float step = soundItem()->getContentSize().width + 15;
    expectAt(soundItem(), 70, 400);
    EXPECT_FALSE(soundItem()->isEnabled());
    EXPECT_FALSE(shareItem()->isEnabled());

    tap(settingItem());
    wait(1.1);
    expectAt(soundItem(), 70 + step, 400);
    expectAt(shareItem(), 70 + 2 * step, 400);
    EXPECT_TRUE(soundItem()->isEnabled());
    EXPECT_TRUE(shareItem()->isEnabled());

    // Closed before the items can come alive: they stay off.
    tap(settingItem());
    // The taps close, open and close the panel within 0.4 s. The opening in the middle has a
    // pending step that would enable the items, and the last tap must cancel it, or they would
    // come alive while hidden at x 70.
    wait(0.2);
    tap(settingItem());
    wait(0.2);
    tap(settingItem());
    wait(1.5);
    expectAt(soundItem(), 70, 400);
    expectAt(shareItem(), 70, 400);
    EXPECT_FALSE(soundItem()->isEnabled());
    EXPECT_FALSE(shareItem()->isEnabled());

    // Open, close, open in quick taps: open, and alive a second after the last tap.
    tap(settingItem());
    wait(0.1);
    tap(settingItem());
    wait(0.1);
    tap(settingItem());
    // This is about one second after the first of the three taps. Items alive here would mean that
    // the first opening's timer was still running; the wait has to count from the last tap.
    wait(0.8);
    EXPECT_FALSE(soundItem()->isEnabled());
    wait(1.0);
    EXPECT_TRUE(soundItem()->isEnabled());
    expectAt(soundItem(), 70 + step, 400);
    expectAt(shareItem(), 70 + 2 * step, 400);
}

// The switch lives in the global music, from which a new menu picks its picture. A restart resets
// the globals, so the sound comes back on.
TEST_F(MenuFixture, SoundSwitchHoldsAcrossMenuVisitsButNotARestart) {
    openSettledMenu();
    tap(settingItem());
    wait(1.1);
    forgetSounds();
    tap(soundItem());
    EXPECT_EQ(music, 0);
    EXPECT_EQ(stagekit::Audio::musicVolume(), 0.0f);
    EXPECT_EQ(stagekit::Audio::effectsVolume(), 0.0f);
    EXPECT_EQ(soundItem()->pictureName(), "Sound-off.png");

    // Off to character select and back to a new menu.
    tap(picture("Play.png"));
    wait(2.5);
    ASSERT_EQ(screenName(), "Choose_Character");
    // Builds a fresh menu directly, so its picture cannot be carried over from the old layer.
    director().replaceScene(HelloWorld::scene());
    frames(2);
    ASSERT_EQ(screenName(), "HelloWorld");
    EXPECT_EQ(soundItem()->pictureName(), "Sound-off.png");

    // Taps are ignored until the new menu's entry animation is over.
    wait(4.0);
    tap(settingItem());
    wait(1.1);
    tap(soundItem());
    EXPECT_EQ(music, 1);
    EXPECT_EQ(stagekit::Audio::musicVolume(), 10.0f);
    EXPECT_EQ(soundItem()->pictureName(), "Sound-on.png");
    // Switched off once more, so that the restart below has something to undo.
    tap(soundItem());
    EXPECT_EQ(soundItem()->pictureName(), "Sound-off.png");

    restart();
    passSplash();
    EXPECT_EQ(music, 1);
    EXPECT_EQ(soundItem()->pictureName(), "Sound-on.png");
}

// The capture hides the buttons, takes the picture and puts the menu back within the same tap;
// afterwards touch stays locked for up to two seconds.
TEST_F(MenuFixture, ShareCapturesTheScreenAndHandsItToTheHost) {
    openSettledMenu();
    tap(settingItem());
    wait(1.1);
    dump();  // forget what came before
    forgetHostCalls();
    tap(shareItem());

    const HostCall share{"com/quillon/stagekit/jni/AndroidJNI", "SaveImageAndroidJNI", "(Ljava/lang/String;)V",
                         "Image_Save.png", true};
    auto calls = hostCalls();
    ASSERT_FALSE(calls.empty());
    // The host's own button is hidden before anything else, so that it is not in the picture, and
    // the share request goes out last, when the file has been dealt with.
    EXPECT_EQ(calls.front().method, "hideMore");
    EXPECT_EQ(calls.back(), share);
    // Nothing draws in these runs, so there is no picture and the log says so.
    EXPECT_FALSE(logged("Image Captured Successfully"));
    EXPECT_TRUE(logged("Image capture failed"));
    // The buttons and the panel are back, the background unstretched.
    EXPECT_TRUE(picture("Play.png")->isVisible());
    EXPECT_TRUE(picture("minigames.png")->isVisible());
    EXPECT_TRUE(shareItem()->isVisible());
    EXPECT_FLOAT_EQ(picture("Main_bg.png")->getScaleY(), 1.0f);

    // Touch and the item are both off, so a second tap cannot start another capture while the
    // first is being shared.
    EXPECT_FALSE(touchOn());
    EXPECT_FALSE(shareItem()->isEnabled());
    forgetHostCalls();
    wait(0.6);
    // The host's button returns within 0.6 s, well before touch does.
    EXPECT_EQ(hostCallsOf("showMore"), 1);
    wait(1.4);
    EXPECT_TRUE(touchOn());
    EXPECT_TRUE(shareItem()->isEnabled());
    EXPECT_TRUE(soundItem()->isEnabled());
}

TEST_F(MenuFixture, BackKeyOnTheSplashAndTheBareMenuReachesOnlyTheHost) {
    launch(kRewardDay);
    restart(kPlainDay);
    frames(1);
    forgetHostCalls();
    back();
    // Comparing the whole list proves that the key makes this one call and no other.
    EXPECT_EQ(hostCalls(), (std::vector<HostCall>{{kActivity, "getInstance", "()Lcom/vornix/Tallydoo/Tallydoo;", {}, true}}));
    EXPECT_EQ(screenName(), "SplashActivity");

    restart();
    passSplash();
    // One second in, the entry animation still keeps touches off, but the back key already works.
    wait(1.0);
    dump();
    forgetHostCalls();
    back();
    EXPECT_EQ(hostCalls(), (std::vector<HostCall>{{kActivity, "getInstance", "()Lcom/vornix/Tallydoo/Tallydoo;", {}, true}}));
    EXPECT_TRUE(logged("Keyback"));
    EXPECT_EQ(screenName(), "HelloWorld");
}

TEST_F(MenuFixture, BackKeyClosesTheMiniGameChooser) {
    openSettledMenu();
    forgetSounds();
    tap(picture("minigames.png"));
    EXPECT_TRUE(played("Button_Select.mp3"));
    EXPECT_EQ(ofClass("MiniGame_LevelScreen").size(), 1u);
    EXPECT_EQ(var_chk_minigame, 1);
    // The high order puts the chooser above the rest of the menu.
    EXPECT_EQ(ofClass("MiniGame_LevelScreen").front()->getZOrder(), 100);

    // The record is emptied before each press, so the counts belong to that press alone. The first
    // removes the chooser, clears its flag and brings back the host's home screen extras without
    // reaching getInstance; with nothing left open, the second goes to the host.
    forgetHostCalls();
    back();
    EXPECT_TRUE(ofClass("MiniGame_LevelScreen").empty());
    EXPECT_EQ(var_chk_minigame, 0);
    EXPECT_EQ(hostCallsOf("mainScreenTrue"), 1);
    EXPECT_EQ(hostCallsOf("showMore"), 1);
    EXPECT_EQ(hostCallsOf("getInstance"), 0);

    forgetHostCalls();
    back();
    EXPECT_EQ(hostCallsOf("getInstance"), 1);
}
