// The small UI kit the screens build their pictures and animations with.
#include "GameFixture.h"

#include "kit/Screen.h"
#include "kit/ZelActionEffects.h"
#include "kit/ZelDelayTime.h"
#include "kit/ZelImage.h"
#include "kit/ZelMoveTo.h"
#include "kit/ZelSequence.h"
#include "kit/ZelSpawn.h"
#include "kit/ZelScaleTo.h"

namespace {

class Layout : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch();
        frames(1);
        layer = runningScene()->getChildren().front();
    }
    // Belongs to the running scene, which the tests add their pictures to; set anew for each test
    // once the first frame has run.
    stagekit::Node* layer = nullptr;
};

} // namespace

TEST_F(Layout, ImageAddPlacesThePictureAsGiven) {
    ZelImage* image = ZelImage::imageAdd(layer, "coin.png", 300, 200);
    EXPECT_EQ(image->getParent(), layer);
    EXPECT_EQ(image->getZOrder(), 0);
    EXPECT_EQ(image->getPosition().x, 300.0f);
    EXPECT_EQ(image->getPosition().y, 200.0f);
    EXPECT_EQ(image->pictureName(), "coin.png");
    // Without a parent the picture is created but attached to nothing, so the caller has to add
    // it.
    EXPECT_EQ(ZelImage::imageAdd("coin.png")->getParent(), nullptr);
}

TEST_F(Layout, ShakeJoltsThePictureAndEndsWhereItStarted) {
    ZelImage* image = ZelImage::imageAdd(layer, "coin.png", 100, 200);
    ZelActionEffects::ZelEntryAction(image, 5.0f, 0.2f, ZelActionEffects::kShake);
    wait(0.2);
    EXPECT_EQ(image->getPosition().x, 100.0f);  // still waiting out the delay
    frames(1);                                   // half-way through the first jolt, to (+3, +3)
    EXPECT_GT(image->getPosition().x, 100.5f);
    EXPECT_GT(image->getPosition().y, 200.5f);
    // About 0.65 s have now passed, still short of the 0.2 s delay plus 0.48 s of jolting.
    wait(0.43);
    EXPECT_EQ(image->numberOfRunningActions(), 1u);
    wait(0.05);
    EXPECT_EQ(image->numberOfRunningActions(), 0u);  // 0.48 s after the delay; the 5 s duration plays no part
    EXPECT_FLOAT_EQ(image->getPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(image->getPosition().y, 200.0f);
}

TEST_F(Layout, AShakeDuringAShakeStartsFromWhereThePictureIs) {
    ZelImage* image = ZelImage::imageAdd(layer, "coin.png", 100, 200);
    image->runAction(ZelMoveTo::applyMove(2.0f, 900, 200));
    ZelActionEffects::ZelEntryAction(image, 0, 0, ZelActionEffects::kShake);
    frames(2);
    // Starting a shake stops the one in progress, which has already moved the picture. Its present
    // place becomes the new resting place, and the original (100, 200) is not restored.
    ZelActionEffects::ZelEntryAction(image, 0, 0, ZelActionEffects::kShake);
    const stagekit::Vec2 from = image->getPosition();
    wait(1.0);
    // The move alone would have run for 2 s, so an empty list after one second shows that it did
    // not survive the shake.
    EXPECT_EQ(image->numberOfRunningActions(), 0u);  // the move was stopped too
    EXPECT_FLOAT_EQ(image->getPosition().x, from.x);
    EXPECT_FLOAT_EQ(image->getPosition().y, from.y);
    // The move keeps y at 200, so a different y can only come from the first shake. Without this
    // check the test would pass even if that shake had not begun.
    EXPECT_NE(from.y, 200.0f);
}

TEST_F(Layout, OtherEffectsLeaveThePictureAlone) {
    ZelImage* image = ZelImage::imageAdd(layer, "coin.png", 100, 200);
    image->runAction(ZelScaleTo::applyScale(1.0f, 2.0f));
    // Effect 3 is not the shake, so the call must not stop running actions either. Halfway through
    // its second, the scale from 1 to 2 stands at 1.5.
    ZelActionEffects::ZelEntryAction(image, 1.0f, 0, 3);
    wait(0.5);
    // The scale it was given still grows, and nothing jolts the picture.
    EXPECT_NEAR(image->getScaleX(), 1.5f, 0.05f);
    EXPECT_EQ(image->getPosition().x, 100.0f);
    EXPECT_EQ(image->getPosition().y, 200.0f);
    wait(0.6);
    EXPECT_FLOAT_EQ(image->getScaleY(), 2.0f);
}

TEST_F(Layout, FrameAnimationShowsThePatternsPicturesInTurn) {
    ZelImage* rocket = ZelImage::imageAdd(layer, "Rocket1.png", 100, 200);
    // Three pictures counted from number 2, each for 0.1 s: Rocket2, Rocket3, Rocket4. The last
    // one stays when the animation ends, and Rocket1 does not come back.
    rocket->runAction(tallydoo::frameAnimation("Rocket%d.png", 3, 0.1f, 2));
    std::vector<std::string> seen;
    // One frame ahead puts each look inside a picture's time rather than on the change between
    // two.
    frames(1);
    for (int i = 0; i < 4; ++i) {
        seen.push_back(rocket->pictureName());
        wait(0.1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Rocket2.png", "Rocket3.png", "Rocket4.png", "Rocket4.png"}));
}

TEST_F(Layout, SquashGoesWideTallWideTallAndBackToItsScale) {
    struct Case {
        float scale, wide;
        bool defaultWide;
    };
    // The wide value is a scale of its own, not a factor: a button at 0.7 stretches to 0.8. When
    // it is left out at scale 1, it is 1.1.
    for (const Case c : {Case{1.0f, 1.1f, true}, Case{0.7f, 0.8f, false}}) {
        SCOPED_TRACE(c.scale);
        ZelImage* button = ZelImage::imageAdd(layer, "Play.png", 512, 183);
        button->setScale(c.scale);
        c.defaultWide ? tallydoo::squash(button, c.scale) : tallydoo::squash(button, c.scale, c.wide);
        const std::pair<float, float> expected[] = {
            {c.wide, c.scale}, {c.scale, c.wide}, {c.wide, c.scale}, {c.scale, c.wide}, {c.scale, c.scale}};
        // Five steps of 0.1 s each. Width and height swap the wide value between them, and the
        // last step puts both back.
        for (const auto& [x, y] : expected) {
            wait(0.1);
            EXPECT_NEAR(button->getScaleX(), x, 0.01f);
            EXPECT_NEAR(button->getScaleY(), y, 0.01f);
        }
        // A little more than the 0.5 s lets the last step finish, so the scale can be compared
        // exactly.
        wait(0.05);
        EXPECT_EQ(button->numberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(button->getScaleX(), c.scale);
    }
}

TEST_F(Layout, SequenceAndSpawnStopAtTheFirstNull) {
    // The arguments end at the first null, so the 9 s delay is not part of the sequence and 0.5 +
    // 0.5 gives 1.0. Real calls need that null as their end mark.
    auto* sequence = ZelSequence::applySequence(ZelDelayTime::applyDelayTime(0.5f), ZelMoveTo::applyMove(0.5f, 1, 1),
                                                nullptr, ZelDelayTime::applyDelayTime(9.0f));
    EXPECT_FLOAT_EQ(sequence->getDuration(), 1.0f);
    auto* spawn = ZelSpawn::applySpawn(ZelScaleTo::applyScale(0.3f, 1.0f, 2.0f), ZelDelayTime::applyDelayTime(0.7f),
                                       nullptr);
    // A spawn runs its parts together and lasts as long as the longest: 0.7, not 0.3 + 0.7.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.7f);
}
