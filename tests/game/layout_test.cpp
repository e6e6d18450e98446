// The small UI kit the screens build their pictures and animations with.
#include "GameFixture.h"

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
    ZelActionEffects::ZelEntryAction(image, 0, 0, ZelActionEffects::kShake);
    const stagekit::Vec2 from = image->getPosition();
    wait(1.0);
    EXPECT_EQ(image->numberOfRunningActions(), 0u);  // the move was stopped too
    EXPECT_FLOAT_EQ(image->getPosition().x, from.x);
    EXPECT_FLOAT_EQ(image->getPosition().y, from.y);
    EXPECT_NE(from.y, 200.0f);
}

TEST_F(Layout, OtherEffectsLeaveThePictureAlone) {
    ZelImage* image = ZelImage::imageAdd(layer, "coin.png", 100, 200);
    image->runAction(ZelScaleTo::applyScale(1.0f, 2.0f));
    ZelActionEffects::ZelEntryAction(image, 1.0f, 0, 3);
    EXPECT_EQ(image->numberOfRunningActions(), 1u);
}

TEST_F(Layout, SequenceAndSpawnStopAtTheFirstNull) {
    auto* sequence = ZelSequence::applySequence(ZelDelayTime::applyDelayTime(0.5f), ZelMoveTo::applyMove(0.5f, 1, 1),
                                                nullptr, ZelDelayTime::applyDelayTime(9.0f));
    EXPECT_FLOAT_EQ(sequence->getDuration(), 1.0f);
    auto* spawn = ZelSpawn::applySpawn(ZelScaleTo::applyScale(0.3f, 1.0f, 2.0f), ZelDelayTime::applyDelayTime(0.7f),
                                       nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.7f);
}
