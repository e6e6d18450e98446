// Playing the adventure as a child would: reading the question, tapping the
// answer on the pad, getting hit, picking up chests, winning with stars,
// failing, pausing, the first lesson and the back key.
#include "AdventureSteps.h"

#include "kit/Tags.h"

#include <cmath>

namespace {

// Both ends of the range count, and only the screen's direct children are looked at, hidden ones
// included. The running scene must be the adventure, since playarea() is null for any other
// screen.
int childrenTagged(int first, int last) {
    int n = 0;
    for (stagekit::Node* c : AdventureFixture::playarea()->getChildren()) n += c->getTag() >= first && c->getTag() <= last;
    return n;
}

// Counts the digits drawn for the current entry. Tests compare it with Digit_Count, so an erase
// has to clear the labels on the screen as well as the number kept in the state.
int typedLabels() { return childrenTagged(tallydoo::tags::kTypedLabel, tallydoo::tags::kTypedLabelLast); }

} // namespace

// Every open question is answered, so no life is lost and the win is worth three stars. The rest
// is a timeline counted from the win: run-off, popup, stars, then the next level.
TEST_F(AdventureFixture, TenRightAnswersWinLevelThreeWithThreeStarsOnTime) {
    open({.op = 1, .level = 3});
    ASSERT_TRUE(playUntil([] { return get("Right_Count") == 10; }, everything));
    // Taken in the step that sees the tenth right answer, before more frames run. The popup times
    // below are measured from here.
    const double won = driver().gameTime();
    EXPECT_FALSE(withText("10/10").empty());
    EXPECT_EQ(get("Lives"), 3);
    EXPECT_EQ(get("Level_Done"), 1);
    // The stars are stored the moment the level is won.
    EXPECT_EQ(store().getInt("Level13"), 3);

    stagekit::Node* me = hero();
    const float x = me->getPositionX();
    wait(1.4);  // the run-off starts 1 s after the win, after half a second's wait
    EXPECT_NEAR(me->getPositionX(), x, 6);
    wait(1.3);
    EXPECT_GT(me->getPositionX(), 1500);

    // The popup slides in 3 s after the run-off starts and its stars land 1, 1.5 and 2 s later.
    stagekit::Node* popup = firstWithPicture("PopUp_Bg.png");
    ASSERT_NE(popup, nullptr);
    // The background sits two levels below the layer that slides, so it is the grandparent whose
    // height tells whether the popup is still off the screen or in place at 0.
    stagekit::Node* layer = popup->getParent()->getParent();
    // Waits until t seconds after the win, whatever time has already gone by, so the small errors
    // of earlier waits do not add up. The popup is due at 1 + 3 = 4 s and the stars at 5, 5.5 and
    // 6 s; the checks fall just before or just after those moments.
    auto at = [&](double t) { wait(won + t - driver().gameTime()); };
    at(3.95);
    EXPECT_LT(layer->getPositionY(), -1400);
    // Sounds of the play so far are dropped here, 0.05 s before the popup is due, so the counts
    // below hold the popup's own sounds only.
    forgetSounds();
    // All three star nodes exist before the popup arrives, hidden. That is why the count below
    // goes by visibility and not by how many are found.
    auto stars = withPicture("PopUp_Star.png");
    ASSERT_EQ(stars.size(), 3u);
    std::sort(stars.begin(), stars.end(), [](auto* a, auto* b) { return a->getPositionX() < b->getPositionX(); });
    auto shown = [&] {
        int n = 0;
        for (auto* s : stars) n += s->isVisible();
        return n;
    };
    at(4.95);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(playedCount("Level win.mp3"), 1);
    at(5.1);
    EXPECT_EQ(layer->getPositionY(), 0);
    EXPECT_EQ(shown(), 1);
    at(5.6);
    EXPECT_EQ(shown(), 2);
    at(6.1);
    EXPECT_EQ(shown(), 3);
    wait(0.1);
    EXPECT_EQ(playedCount("star rating.mp3"), 3);
    EXPECT_FALSE(withText("level completed").empty());
    // One answer that reached both counts still brought one popup.
    EXPECT_EQ(withText("level completed").size(), 1u);
    EXPECT_EQ(playedCount("Level win.mp3"), 1);

    // Next level.
    tap(item(tallydoo::tags::kNextItem));
    wait(0.1);
    EXPECT_EQ(level_no, 4);
    EXPECT_EQ(screenName(), "Playarea");
    EXPECT_FALSE(withText("0/10").empty());
}

// Two hits and eight right answers make the ten resolved questions that end level 2. One star is
// earned, and the stored best is the larger of old and new: 0 becomes 1, while 3 stays 3.
TEST_F(AdventureFixture, TwoHitsAndEightRightAnswersGiveOneStarAndKeepABetterBest) {
    for (int bestBefore : {0, 3}) {
        open({.op = 2, .level = 2, .seed = 4});
        // Written after open(), which starts a fresh install on each pass, and before the level
        // ends, when the result is compared with it.
        store().setInt("Level22", bestBefore);
        store().flush();
        // The first two signs, houses or rockets hit; every later one is answered.
        while (get("Lives") > 1) {
            // Keypad_Open is 2 during the knock-back and 1 when keys are taken again. Waiting for
            // both makes each pass cover one whole hit; without the second wait the next pass
            // could see the same knock-back again.
            ASSERT_TRUE(until([] { return get("Keypad_Open") == 2; }, 15));
            ASSERT_TRUE(until([] { return get("Keypad_Open") == 1; }, 5));
        }
        // Chests and coins are left alone here. They do not add to Resolved_Count, so the eight
        // answers all come from signs, houses and rockets.
        ASSERT_TRUE(playUntil([] { return get("Level_Done") == 1; }, hazards));
        EXPECT_EQ(get("Right_Count"), 8);
        EXPECT_EQ(get("Resolved_Count"), 10);
        EXPECT_EQ(get("Lives"), 1);
        wait(4.5);
        EXPECT_FALSE(withText("8/10").empty());
        // This brings the time to 5.7 s after the end of the level. A second star would have
        // landed at 5.5 s, so seeing one star now means one is all there will be.
        wait(1.2);
        int shown = 0;
        for (auto* s : withPicture("PopUp_Star.png")) shown += s->isVisible();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(store().getInt("Level22"), std::max(bestBefore, 1));
    }
}

// The key is "Level", the operator and the level run together, so addition's level 10 is
// "Level110". Level 1 of addition is "Level11", one character shorter, and must stay untouched.
TEST_F(AdventureFixture, LevelTenOfAdditionHasNoNextButtonAndStoresUnderLevel110) {
    open({.op = 1, .level = 10});
    ASSERT_TRUE(playUntil([] { return get("Level_Done") == 1; }, everything));
    EXPECT_EQ(get("Right_Count"), 15);
    wait(5);
    // item() returns only buttons that can be seen, so null here covers a button that is absent as
    // well as one that is hidden.
    EXPECT_EQ(item(tallydoo::tags::kNextItem), nullptr);
    stagekit::MenuItem* map = item(tallydoo::tags::kMapItem);
    ASSERT_NE(map, nullptr);
    // Measured in world coordinates, because the button hangs inside the popup and its own
    // position is relative to its parent.
    const stagekit::Rect box = map->worldBoundingBox();
    EXPECT_NEAR(box.midX(), 686, 0.5);
    EXPECT_NEAR(box.midY(), 192, 0.5);
    EXPECT_EQ(store().getInt("Level110"), 3);
    EXPECT_EQ(store().getInt("Level11"), 0);
    // The map button leaves the adventure.
    tap(map);
    wait(0.1);
    EXPECT_EQ(screenName(), "Map_Screen");
}

TEST_F(AdventureFixture, TheThirdHitFailsTheLevelAndTheFailPopupShowsTheLastQuotient) {
    open({.op = 4, .level = 7, .seed = 9});
    auto h = hearts();
    ASSERT_EQ(h.size(), 3u);
    ASSERT_TRUE(until([] { return get("Lives") == 2; }, 15));
    frames(1);
    EXPECT_LT(h[2]->getOpacity(), 255);  // fading
    wait(0.15);
    EXPECT_EQ(h[2]->getOpacity(), 0);
    ASSERT_TRUE(until([] { return get("Lives") == 1; }, 15));
    ASSERT_TRUE(until([] { return get("Lives") == 0; }, 15));
    // The last heart goes at once.
    EXPECT_EQ(h[0]->getOpacity(), 0);
    wait(2.5);
    const stagekit::Value s = state();
    EXPECT_TRUE(s["Popup_Up"].asBool());
    EXPECT_FALSE(withText("level failed").empty());
    const int a = static_cast<int>(s["Operand1"].asInt()), b = static_cast<int>(s["Operand2"].asInt());
    const std::string text = std::to_string(a) + " / " + std::to_string(b) + " = " + std::to_string(a / b);
    EXPECT_EQ(b, 7);
    EXPECT_FALSE(withText(text).empty()) << text;
    EXPECT_EQ(firstWithPicture("Box_Failed.png")->getParent()->getParent()->getPositionY(), 0);

    // Replay starts the level afresh.
    tap(item(tallydoo::tags::kReplayItem));
    wait(0.1);
    EXPECT_EQ(get("Lives"), 3);
    EXPECT_FALSE(state()["Popup_Up"].asBool());
}

// The entry is compared as typed, by its last two keys. For 12 the keys 2, 1, 2 give "2", "21" and
// "12", so the third key is the one that counts.
TEST_F(AdventureFixture, TwoDigitAnswersAcceptOnTheirSecondKeyAndTheLastTwoKeysCount) {
    struct Case {
        std::vector<int> keys;
        int answer;
        // Counted from 1, while the loop over the keys counts from 0, hence the i + 1 in the
        // check.
        int acceptedOnKey;  // 0: never
    };
    const Case cases[] = {
        {{1, 2}, 12, 2},
        {{2, 1, 2}, 12, 3},
        {{10, 5}, 5, 0},   // "05" is no 5
        {{1, 5}, 5, 0},    // two digits never match one
        {{10, 7}, 7, 0},   // nor "07" 7
        {{3, 11, 5}, 5, 3},  // the erase key clears the entry
    };
    for (const Case& c : cases) {
        open({.op = 1, .level = 4, .seed = 21});
        // Sums at level 4 run from 4 + 0 to 4 + 8, so both 5 and 12 turn up. Kinds above 3 are
        // passed over, as a chest or a coin cluster is not scored like a sign, house or rocket.
        // The limit of 4000 draws lets a missing answer fail the assertion below instead of
        // looping for ever.
        for (int i = 0; i < 4000 && !(get("Answer") == c.answer && get("Object_Kind") <= 3); ++i)
            playarea()->Create_Objects();
        ASSERT_EQ(get("Answer"), c.answer);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            key(c.keys[i]);
            // Right_Count stays at 1 once a key has been accepted, so the expected value is 0
            // before that key and 1 from it onwards. With acceptedOnKey at 0 it is 0 for every
            // key.
            EXPECT_EQ(get("Right_Count"), c.acceptedOnKey && int(i) + 1 >= c.acceptedOnKey ? 1 : 0)
                << c.answer << " key " << i;
        }
    }
    // What is shown as the keys go: 2, 21, 12.
    open({.op = 1, .level = 4, .seed = 21});
    for (int k : {2, 1}) key(k);
    EXPECT_FALSE(withText("21").empty());
    key(2);
    EXPECT_FALSE(withText("12").empty());
}

// A product of 0 comes from a factor of 0, such as 3 x 0. It is the answer most easily given
// twice, since erasing and pressing zero again repeats the whole entry.
TEST_F(AdventureFixture, AZeroAnswerTakesOneZeroButAnAnsweredQuestionNeverCountsAgain) {
    open({.op = 3, .level = 3, .seed = 2});
    // Kinds 2 and 3 only: a sign carries a fish that pays a coin, and this test wants the purse to
    // stay still after the answer.
    for (int i = 0; i < 4000 && !(get("Answer") == 0 && get("Object_Kind") >= 2 && get("Object_Kind") <= 3); ++i)
        playarea()->Create_Objects();
    ASSERT_EQ(get("Answer"), 0);
    ASSERT_TRUE(state()["Question_Open"].asBool());
    key(10);
    EXPECT_EQ(get("Right_Count"), 1);
    // X, 0, X, 0 ... after the answer: nothing more counts, nothing more is paid.
    const int coins = Coin_earned;
    for (int i = 0; i < 4; ++i) {
        key(11);
        key(10);
    }
    EXPECT_EQ(get("Right_Count"), 1);
    EXPECT_EQ(get("Resolved_Count"), 1);
    EXPECT_EQ(Coin_earned, coins);

    // After a hit, a 0 does not score the missed question either.
    ASSERT_TRUE(until([] { return get("Keypad_Open") == 2; }, 20));
    ASSERT_TRUE(until([] { return get("Keypad_Open") == 1; }, 5));
    const int right = get("Right_Count");
    // By the time the pad opens again a new question may already be riding in, and 0 could be its
    // right answer. The check is made only while no question is open.
    if (!state()["Question_Open"].asBool()) {
        key(10);
        EXPECT_EQ(get("Right_Count"), right);
    }
}

// The play stops at an open sign while the character is in the upper lane. The second lambda
// refuses signs unless the character is in the lower half, so the sign wanted is still unanswered
// when the first lambda sees it. Answering the other kinds keeps the level going until then.
TEST_F(AdventureFixture, AFishAnswerPaysACoinAndTheThrowKnocksTheFishDown) {
    open({.op = 1, .level = 2, .seed = 8});
    // Get the character up, then wait for a sign with its fish.
    ASSERT_TRUE(playUntil([] { return hero()->getPositionY() > 500 && get("Object_Kind") == 1 &&
                                      state()["Question_Open"].asBool() && settled(); },
                          [](int kind) { return kind != 1 || hero()->getPositionY() < 384; }, 120));
    stagekit::Node* fish = child("Fish.png");
    ASSERT_NE(fish, nullptr);
    // Read just before the answer, so the differences below belong to this one sign: one coin, in
    // the global and in the store alike, and one right answer.
    const int coins = Coin_earned, right = get("Right_Count");
    forgetSounds();
    answerShown();
    EXPECT_EQ(Coin_earned, coins + 1);
    EXPECT_EQ(store().getInt("Coin_store"), coins + 1);
    EXPECT_EQ(get("Right_Count"), right + 1);
    EXPECT_TRUE(played("Arrow.mp3"));
    EXPECT_FALSE(played("Single coin colleted.mp3"));  // a one-digit answer
    ASSERT_NE(child("Character1_Throw.png"), nullptr);
    // The fish starts to turn when it is knocked down, so its rotation is the signal to wait for.
    // It then has 1.1 s to fall below the bottom of the screen.
    ASSERT_TRUE(until([&] { return fish->getRotation() != 0; }, 2));
    wait(1.1);
    EXPECT_LT(fish->getPositionY(), 0);
    EXPECT_GT(hero()->getPositionY(), 500);  // the throw leaves the character where it is
}

// Both cases press key 3 in the middle of a knock-back. The hint setting keeps its default of 2,
// so the first addition level runs here as normal play and not as the lesson.
TEST_F(AdventureFixture, KeysWaitForTheKnockBackExceptOnTheFirstAdditionLevel) {
    for (auto [op, level, taken] : {std::tuple{2, 1, false}, {1, 1, true}}) {
        open({.op = op, .level = level, .seed = 6});
        ASSERT_TRUE(until([] { return get("Keypad_Open") == 2; }, 15));
        key(3);
        EXPECT_EQ(get("Digit_Count"), taken ? 1 : 0) << op;
        EXPECT_EQ(typedLabels(), taken ? 1 : 0);
    }
}

// Sums at level 5 run from 5 to 13, so neither "3" nor "34" can be accepted and both digits stay
// until something erases them.
TEST_F(AdventureFixture, AStageTapErasesAndATapElsewhereDoesNothing) {
    open({.op = 1, .level = 5});
    key(3);
    key(4);
    EXPECT_EQ(get("Digit_Count"), 2);
    tap(900, 600);
    EXPECT_EQ(get("Digit_Count"), 2);
    EXPECT_FALSE(withText("34").empty());
    tap(512, 384);
    EXPECT_EQ(get("Digit_Count"), 0);
    EXPECT_EQ(typedLabels(), 0);
}

TEST_F(AdventureFixture, AChestPaysSixCoinsOnceAndCostsNoLife) {
    open({.op = 1, .level = 6, .seed = 13});
    ASSERT_TRUE(playUntil([] { return get("Object_Kind") == 4 && state()["Question_Open"].asBool(); },
                          [](int kind) { return kind != 4; }));
    // Taken while the chest is still riding in. Picking it up may change the coins only: it is
    // neither a right answer nor a resolved question, so it brings the level no closer to its end.
    const int coins = Coin_earned, resolved = get("Resolved_Count"), right = get("Right_Count");
    ASSERT_TRUE(until([] { return !state()["Question_Open"].asBool(); }, 10));
    EXPECT_EQ(Coin_earned, coins + 6);
    EXPECT_EQ(store().getInt("Coin_store"), coins + 6);
    EXPECT_NE(child("tressure_open.png"), nullptr);
    wait(1.5);  // still overlapping for a while: paid once
    EXPECT_EQ(Coin_earned, coins + 6);
    EXPECT_EQ(get("Lives"), 3);
    EXPECT_EQ(get("Resolved_Count"), resolved);
    EXPECT_EQ(get("Right_Count"), right);
}

// The strips, the question labels and the spawner all have to stop together. Positions are read
// 1.5 s after the pause button, compared after a further 6 s, and compared again once play has
// resumed.
TEST_F(AdventureFixture, PauseFreezesTheWorldAndPlayResumesIt) {
    open({.op = 1, .level = 3});
    wait(1);
    stagekit::Node* mountain = child("Bg1_mountain.png");
    stagekit::Node* label = newestLabel(state()["Question"].asString());
    tap(item(tallydoo::tags::kPauseButton));
    wait(1.5);
    const float mx = mountain->getPositionX(), lx = label->getPositionX();
    const auto questions = childrenTagged(4001, 9999);
    EXPECT_TRUE(state()["Popup_Up"].asBool());
    EXPECT_FALSE(withText("paused screen").empty());
    // Longer than the 5 s between two questions, so a spawner that was still running would have
    // added one by now.
    wait(6);
    EXPECT_EQ(mountain->getPositionX(), mx);
    EXPECT_EQ(label->getPositionX(), lx);
    EXPECT_EQ(childrenTagged(4001, 9999), questions);
    // The pad takes nothing under the popup.
    press(keyAt(3));
    EXPECT_EQ(get("Digit_Count"), 0);

    tap(item(tallydoo::tags::kPlayItem));
    wait(0.5);
    EXPECT_LT(mountain->getPositionX(), mx);
    EXPECT_LT(label->getPositionX(), lx);
    EXPECT_FALSE(state()["Popup_Up"].asBool());
    key(3);
    EXPECT_EQ(get("Digit_Count"), 1);
    wait(5);
    // 5.5 s of play have passed since the resume, enough for one more spawn. If that is a coin
    // cluster it adds no object tag, so Coin_Count is added to let either kind pass.
    EXPECT_GT(childrenTagged(4001, 9999) + get("Coin_Count"), questions);
}

// A hint value of 1 starts the lesson, which at once sets hint_display to 2. The steps are 1 + 3,
// counting four coins, erasing a wrong 72, and 1 + 0; step 5 is normal play.
TEST_F(AdventureFixture, TheFirstLessonRunsItsFourStepsAndAReplaySkipsIt) {
    open({.op = 1, .level = 1, .hint = 1});
    EXPECT_EQ(get("Tutorial_Step"), 1);
    EXPECT_EQ(hint_display, 2);
    EXPECT_EQ(state()["Question"].asString(), "1 + 3");
    stagekit::Node* board = child("hint_bg.png");
    ASSERT_NE(board, nullptr);
    wait(2.6);
    EXPECT_NEAR(board->getPositionY(), 735, 0.5);
    EXPECT_FALSE(withText("what is the answer?").empty());
    EXPECT_EQ(childrenTagged(4001, 9999), 0);  // no spawner while the lesson runs

    key(5);  // only key 4 is taken
    EXPECT_EQ(get("Tutorial_Step"), 1);
    key(4);
    EXPECT_EQ(get("Tutorial_Step"), 2);
    EXPECT_FALSE(withText("1/10").empty());
    wait(2.2);
    EXPECT_GT(hero()->getPositionY(), 500);
    EXPECT_FALSE(withText("count the coins").empty());

    const int coins = Coin_earned;
    key(4);
    EXPECT_EQ(get("Tutorial_Step"), 3);
    // Counting the four coins pays four but is not a right answer: the score is 1/10 before this
    // step and 2/10 only after the last sum.
    EXPECT_EQ(Coin_earned, coins + 4);
    wait(2.2);
    EXPECT_FALSE(withText("72").empty());
    EXPECT_EQ(state()["Question"].asString(), "1 + 0");

    tap(512, 384);  // the stage erases the wrong entry
    EXPECT_EQ(get("Tutorial_Step"), 4);
    EXPECT_TRUE(withText("72").empty());
    EXPECT_FALSE(withText("then type the right answer").empty());

    key(1);
    EXPECT_EQ(get("Tutorial_Step"), 5);
    EXPECT_FALSE(withText("2/10").empty());
    wait(1.2);
    // Normal play: a question, the spawner and the checks.
    EXPECT_TRUE(state()["Question_Open"].asBool());
    EXPECT_GE(childrenTagged(4001, 9999) + get("Coin_Count"), 1);
    // The character is up, so is the first question (coins ride below).
    if (get("Object_Kind") == 5) {
        // The smallest coin cluster has three coins, so fewer than three in the lower lane would
        // mean an incomplete one.
        EXPECT_GE(childrenTagged(tallydoo::tags::kCoinLower, 3999), 3);
    } else {
        bool upper = false;
        for (stagekit::Node* n : playarea()->getChildren())
            if (n->getTag() == 4001) upper = n->getPositionY() >= 500;
        EXPECT_TRUE(upper);
    }

    // Passes on the value the lesson left behind, so the same install opens straight into a
    // question.
    reopen({.op = 1, .level = 1, .hint = hint_display});
    EXPECT_EQ(get("Tutorial_Step"), 0);
    EXPECT_TRUE(state()["Question_Open"].asBool());
}

// --- faults that a child could run into ---

TEST_F(AdventureFixture, WonStarsAreKeptWhenTheChildLeavesBeforeThePopup) {
    // The child leaves right after the win, about four seconds before the popup is due. The stars
    // must already be in the store by then.
    open({.op = 1, .level = 3});
    ASSERT_TRUE(playUntil([] { return get("Level_Done") == 1; }, everything));
    ASSERT_EQ(get("Right_Count"), 10);
    back();
    wait(0.1);
    EXPECT_EQ(screenName(), "Map_Screen");
    EXPECT_EQ(store().getInt("Level13"), 3);
}

// The first addition level is the one that takes keys during a knock-back, so it is where the
// popup's own block on the pad matters most. The touches go straight to the screen, without
// passing through the popup.
TEST_F(AdventureFixture, ThePadTakesNoTouchesUnderTheFailPopupEvenOnTheFirstLevel) {
    open({.op = 1, .level = 1, .seed = 9});
    ASSERT_TRUE(until([] { return state()["Popup_Up"].asBool(); }, 40));
    const int coins = Coin_earned, right = get("Right_Count");
    for (int k : {1, 2, 10, 11, 4}) press(keyAt(k));
    press({512, 384});
    EXPECT_EQ(get("Digit_Count"), 0);
    EXPECT_EQ(typedLabels(), 0);
    EXPECT_EQ(Coin_earned, coins);
    EXPECT_EQ(get("Right_Count"), right);
}

TEST_F(AdventureFixture, ThousandsOfKeyPressesNeverClearCoinsOrQuestions) {
    open({.op = 1, .level = 2, .seed = 3});
    for (int i = 0; i < 400 && childrenTagged(2001, 3999) == 0; ++i) playarea()->Create_Objects();
    const int coins = childrenTagged(2001, 3999), objects = childrenTagged(4001, 9999);
    ASSERT_GT(coins, 0);
    // If label tags grew by one with each press, 2500 presses from any start between 0 and 2000
    // would run into the coins' tags from 2001 on, and erasing would then take coins away. Both
    // counts must come out unchanged.
    for (int i = 0; i < 2500; ++i) press(keyAt(11));
    press(keyAt(7));
    EXPECT_EQ(childrenTagged(2001, 3999), coins);
    EXPECT_EQ(childrenTagged(4001, 9999), objects);
    EXPECT_EQ(typedLabels(), 1);
}

TEST_F(AdventureFixture, TwoQuestionsResolvedInOneFrameStillEndTheLevel) {
    open({.op = 1, .level = 2});
    adventure::Round& round = playarea()->round();
    round.Resolved_Count += 9;
    frames(1);
    EXPECT_EQ(get("Level_Done"), 0);
    round.Resolved_Count += 2;  // 11: past the target without ever equalling it
    frames(1);
    EXPECT_EQ(get("Level_Done"), 1);
    wait(4.5);
    EXPECT_EQ(withText("level completed").size(), 1u);
}

TEST_F(AdventureFixture, TheBackKeyLeavesForTheMap) {
    open({.op = 2, .level = 4});
    back();
    wait(0.1);
    EXPECT_EQ(screenName(), "Map_Screen");
}

// Keys go through the driver's keyboard and must have the effects of a tap: the sound, the pressed
// picture and the entry. After 7 is erased, 1 and 2 make the 12 that was drawn for.
TEST_F(AdventureFixture, OnTheDesktopTheDigitKeysAndDeletePressThePad) {
    open({.op = 1, .level = 4, .seed = 21});
    for (int i = 0; i < 4000 && !(get("Answer") == 12 && get("Object_Kind") <= 3); ++i) playarea()->Create_Objects();
    ASSERT_EQ(get("Answer"), 12);
    forgetSounds();
    driver().key(stagekit::Key::Digit7);
    EXPECT_EQ(get("Digit_Count"), 1);
    EXPECT_TRUE(played("Button_Select.mp3"));
    EXPECT_NE(child("Btn_On7.png"), nullptr);  // pressed like a tap
    driver().key(stagekit::Key::Delete);
    EXPECT_EQ(get("Digit_Count"), 0);
    EXPECT_EQ(typedLabels(), 0);
    driver().key(stagekit::Key::Digit1);
    driver().key(stagekit::Key::Digit2);
    EXPECT_EQ(get("Right_Count"), 1);
    // Zero is key 10.
    frames(30);
    driver().key(stagekit::Key::Digit0);
    EXPECT_NE(child("Btn_On10.png"), nullptr);
}


// After a counted cluster below, the character drops and the next question
// comes at once, asked in the lower lane. Answered in the first quarter second
// of the drop, while the character is still above the middle, it is judged
// by the lane the character is moving to: a house is jumped (no fish coin), a
// one-digit chest counts, and neither rides on into the character.
TEST_F(AdventureFixture, AnAnswerTypedAsTheCharacterDropsIsJudgedByTheLaneItDropsTo) {
    struct Case {
        int kind;
        int framesIntoTheDrop;
    };
    for (const Case c : {Case{1, 1}, Case{1, 8}, Case{1, 10}, Case{4, 1}, Case{4, 10}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", " + std::to_string(c.framesIntoTheDrop) + " frames in");
        launch();
        frames(1);
        Which_Operator = 1;
        level_no = 1;
        Which_Character = 1;
        hint_display = 2;
        driver().seed(3);
        director().replaceScene(ScriptedKinds::with({1, 5, c.kind}));
        frames(1);
        ASSERT_TRUE(nextOpenQuestion());
        answerShown();  // the house: up
        ASSERT_TRUE(until([] { return get("Object_Kind") == 5 && state()["Question_Open"].asBool() && settled(); }, 5));
        ASSERT_LT(get("Coin_Count"), 10) << "a one-digit count drops the character at once";
        answerShown();
        ASSERT_EQ(get("Object_Kind"), c.kind) << "asked at once";
        frames(c.framesIntoTheDrop);
        ASSERT_GT(hero()->getPositionY(), 384) << "still above the middle";
        const int coins = Coin_earned, right = get("Right_Count");
        answerShown();
        EXPECT_EQ(get("Right_Count"), right + 1);
        EXPECT_EQ(Coin_earned, coins) << "no fish coin for a house below";
        wait(1.5);
        EXPECT_GT(hero()->getPositionY(), 500) << "jumped back up over it";
        wait(2);
        EXPECT_EQ(get("Lives"), 3);
        EXPECT_EQ(get("Digit_Count"), 0);
    }
}

// The first lesson's jump over the house has moves of its own: character 3
// heads for x 220 with its smoke at (204, 483), character 2's smoke for
// (204, 533); where the jump ends, each goes back to its own column.
TEST_F(AdventureFixture, TheFirstLessonsJumpHasItsOwnMoves) {
    struct Case {
        int character;
        const char* smoke;
        stagekit::Vec2 heroAt, smokeAt;  // as the jump ends
        float heroHome, smokeHome;
    };
    const Case cases[] = {
        {1, "Car_Smoke_Particle.plist", {250, 550}, {145, 473}, 250, 145},
        {2, "Car_Smoke_Particle.plist", {220, 560}, {204, 533}, 220, 145},
        {3, "3_Char_Smoke_PArticle.plist", {220, 550}, {204, 483}, 250, 204},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("character " + std::to_string(c.character));
        open({.op = 1, .level = 1, .character = c.character, .hint = 1});
        wait(2.6);
        key(4);
        ASSERT_EQ(get("Tutorial_Step"), 2);
        wait(0.93);
        stagekit::Node* smoke = child(c.smoke);
        ASSERT_NE(smoke, nullptr);
        EXPECT_NEAR(hero()->getPositionX(), c.heroAt.x, 3);
        EXPECT_NEAR(hero()->getPositionY(), c.heroAt.y, 3);
        EXPECT_NEAR(smoke->getPositionX(), c.smokeAt.x, 3);
        EXPECT_NEAR(smoke->getPositionY(), c.smokeAt.y, 3);
        wait(0.2);
        EXPECT_NEAR(hero()->getPositionX(), c.heroHome, 0.5);
        EXPECT_NEAR(smoke->getPositionX(), c.smokeHome, 0.5);
        EXPECT_NEAR(smoke->getPositionY(), c.smokeAt.y, 6) << "the height stays where the jump left it";
    }
}
