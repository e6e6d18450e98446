// What a child who answers right can count on: an answered object never hits,
// the coins paid are the coins counted, the pause button rests under the win
// and fail popups, and the first lesson never freezes on a key tapped early.
#include "AdventureSteps.h"

#include "kit/Tags.h"

namespace {

int typedLabels() {
    int n = 0;
    for (stagekit::Node* c : AdventureFixture::playarea()->getChildren())
        n += c->getTag() >= tallydoo::tags::kTypedLabel && c->getTag() <= tallydoo::tags::kTypedLabelLast;
    return n;
}

stagekit::Node* tagged(int tag) {
    for (stagekit::Node* n : AdventureFixture::playarea()->getChildren())
        if (n->getTag() == tag) return n;
    return nullptr;
}

} // namespace

class FairFixture : public AdventureFixture {
protected:
    // The level with a rocket (answered: the character goes up), then a coin
    // cluster below with fewer than ten coins, then `after`; false when the
    // seed deals a cluster of ten.
    bool upWithOneDigitCoinsBelow(std::uint64_t seed, int after) {
        open({.op = 1, .level = 4, .seed = seed});
        director().replaceScene(ScriptedKinds::with({2, 5, after}));
        frames(1);
        playarea()->round().onQuestion = [this](const adventure::QuestionRecord& r) {
            hits += r.outcome == adventure::Outcome::Hit;
        };
        EXPECT_TRUE(nextOpenQuestion());
        answerShown();
        EXPECT_TRUE(until([] { return get("Object_Kind") == 5 && settled() && get("Keypad_Open") == 1; }, 3));
        EXPECT_GT(hero()->getPositionY(), 500);
        return get("Coin_Count") < 10;
    }
    int hits = 0;
};

TEST_F(FairFixture, AfterAOneDigitCoinAnswerUpTheNextQuestionRidesWhereTheCharacterDropsAndNeverHits) {
    std::uint64_t seed = 1;
    while (!upWithOneDigitCoinsBelow(seed, 2)) ++seed;
    type(get("Coin_Count"));
    // The rocket comes at once, in the lower lane the character is dropping to.
    ASSERT_EQ(get("Object_Kind"), 2);
    ASSERT_TRUE(state()["Question_Open"].asBool());
    stagekit::Node* rocket = tagged(tallydoo::tags::kQuestionObject + 1);
    ASSERT_NE(rocket, nullptr);
    EXPECT_NEAR(rocket->getPositionY(), 360, 1);
    // The child answers once the character is below the middle: it climbs
    // back up past the rocket it answered, and nothing hits.
    ASSERT_TRUE(until([] { return hero()->getPositionY() < 384; }, 1));
    answerShown();
    EXPECT_EQ(get("Right_Count"), 2);
    wait(4);
    EXPECT_EQ(get("Lives"), 3);
    EXPECT_EQ(hits, 0);
    EXPECT_GT(hero()->getPositionY(), 500);
}

TEST_F(FairFixture, ACoinAnswerPaysAndFliesTheClusterCountedNotTheOneThatComesNext) {
    std::uint64_t seed = 1;
    while (!upWithOneDigitCoinsBelow(seed, 5)) ++seed;
    auto coinsOf = [](int first, int last) {
        std::vector<stagekit::Node*> out;
        for (stagekit::Node* n : playarea()->getChildren())
            if (n->getTag() >= first && n->getTag() <= last) out.push_back(n);
        return out;
    };
    const int counted = get("Coin_Count"), coins = Coin_earned;
    const auto below = coinsOf(tallydoo::tags::kCoinLower, tallydoo::tags::kQuestionObject - 1);
    ASSERT_EQ(static_cast<int>(below.size()), counted);
    type(counted);
    // The next cluster came at once, above (the character drops), and asks its own count.
    ASSERT_EQ(get("Object_Kind"), 5);
    const auto above = coinsOf(tallydoo::tags::kCoinUpper, tallydoo::tags::kCoinLower - 1);
    EXPECT_EQ(static_cast<int>(above.size()), get("Coin_Count"));
    EXPECT_EQ(Coin_earned, coins + counted);
    EXPECT_EQ(store().getInt("Coin_store"), coins + counted);
    wait(0.5);
    for (stagekit::Node* c : below) EXPECT_LT(c->getPositionX(), 900);  // flying to the character
    for (stagekit::Node* c : above) {
        EXPECT_GT(c->getPositionX(), 900);  // still riding in
        EXPECT_GE(c->getPositionY(), 500);
    }
    EXPECT_TRUE(state()["Question_Open"].asBool());
}

TEST_F(FairFixture, ThePauseButtonRestsUnderTheWinAndTheFailPopups) {
    for (bool win : {true, false}) {
        if (win) {
            open({.op = 1, .level = 3});
            ASSERT_TRUE(playUntil([] { return get("Level_Done") == 1; }, everything));
            wait(4.5);
        } else {
            open({.op = 4, .level = 7, .seed = 9});
            ASSERT_TRUE(until([] { return get("Lives") == 0; }, 60));
            wait(2.5);
        }
        ASSERT_TRUE(state()["Popup_Up"].asBool()) << win;
        const int coins = Coin_earned, right = get("Right_Count");
        tap(880 + 30, 724);  // where the pause button sits
        wait(1.5);
        EXPECT_TRUE(withText("paused screen").empty()) << win;
        EXPECT_TRUE(state()["Popup_Up"].asBool());
        for (int k : {1, 10, 11}) key(k);
        EXPECT_EQ(get("Digit_Count"), 0);
        EXPECT_EQ(typedLabels(), 0);
        EXPECT_EQ(Coin_earned, coins);
        EXPECT_EQ(get("Right_Count"), right);
    }
}

TEST_F(FairFixture, AKeyTappedBeforeTheFirstHintWaitsAndTheLessonGoesOn) {
    open({.op = 1, .level = 1, .hint = 1});
    wait(1.5);  // the house is in, the hint not yet down
    key(4);
    EXPECT_EQ(get("Tutorial_Step"), 1);
    EXPECT_EQ(get("Right_Count"), 0);
    wait(1.2);
    EXPECT_FALSE(withText("what is the answer?").empty());
    key(4);
    EXPECT_EQ(get("Tutorial_Step"), 2);
    wait(2.6);
    stagekit::Node* hint = newestLabel("count the coins");
    ASSERT_NE(hint, nullptr);
    EXPECT_NEAR(hint->getPositionY(), 735, 0.5);
    key(4);
    EXPECT_EQ(get("Tutorial_Step"), 3);
}
