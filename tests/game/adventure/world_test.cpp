// The adventure as it opens and runs by itself: the HUD and its target, the
// questions riding in every 5 s, the strips scrolling without a seam, the lane
// following the character, the questions of each operator, where objects and
// coin clusters ride, and the host's resume message.
#include "AdventureSteps.h"

#include "menus/HelloWorld.h"
#include "shell/ScreenTable.h"

#include "engine/platform/MessageBridge.h"

#include <cmath>
#include <map>
#include <regex>
#include <set>

namespace {

// Every question label in the scene, oldest first.
std::vector<stagekit::Node*> questionLabels() {
    // The spaces around the sign keep score labels such as "0/10" out, and the anchors refuse any
    // longer text. The minus stands first in the brackets so that it is a plain character and not
    // a range.
    static const std::regex question(R"(^\d+ [-+x/] \d+$)");
    std::vector<stagekit::Node*> out;
    // Only the screen's own text labels count. Spent questions are still among its children, so
    // the list grows with each new question and never shrinks as they pass.
    for (stagekit::Node* n : AdventureFixture::playarea()->getChildren())
        if (dynamic_cast<stagekit::LabelTTF*>(n) && std::regex_match(n->labelText(), question)) out.push_back(n);
    return out;
}

} // namespace

// The target is 10 up to level 5 and 15 from level 6, so both sides of that step are tried along
// with levels 1 and 10. Outside the range from 1 to 10 there is no target and the answer is 0.
TEST_F(AdventureFixture, OpensWithFullLivesAnEmptyScoreAndTheLevelsTarget) {
    for (auto [level, shown, target] : {std::tuple{5, "0/10", 10}, {6, "0/15", 15}, {1, "0/10", 10}, {10, "0/15", 15}}) {
        open({.op = 2, .level = level});
        EXPECT_FALSE(withText(shown).empty()) << "level " << level;
        const stagekit::Value s = state();
        EXPECT_EQ(s["Target_Count"].asInt(), target);
        EXPECT_EQ(s["Lives"].asInt(), 3);
        EXPECT_EQ(s["Lane"].asInt(), 2);
        EXPECT_EQ(s["Keypad_Open"].asInt(), 1);
        EXPECT_EQ(s["Right_Count"].asInt(), 0);
        EXPECT_EQ(Which_Phase, 5);
        // The mini-game button is there but scaled away.
        stagekit::MenuItem* mini = item(101);
        // item() finds the button because a scale of 0 does not make it invisible to that search.
        // The scale itself is what keeps it off the screen.
        ASSERT_NE(mini, nullptr);
        EXPECT_EQ(mini->getScaleX(), 0.0f);
        EXPECT_EQ(withPicture("Life.png").size(), 3u);
        // One for each of the ten digits and one for the erase key.
        EXPECT_EQ(withPicture("Press_Btn.png").size(), 11u);
    }
    EXPECT_EQ(Playarea::targetFor(0), 0);
    EXPECT_EQ(Playarea::targetFor(11), 0);
}

// The ride goes from x 1100 to -1500 in 10 s, which at an even pace is 260 a second or a little
// over 4 a frame. The checks stand just before and just after the 5 s and 10 s marks.
TEST_F(AdventureFixture, AQuestionEntersAtOnceThenEveryFiveSecondsAndRidesToTheLeftEdgeInTen) {
    open({.op = 1, .level = 3});
    auto labels = questionLabels();
    ASSERT_EQ(labels.size(), 1u);
    stagekit::Node* first = labels.front();
    // open() has already run a frame, so the label has moved about 4 from its start of 1100.
    EXPECT_NEAR(first->getPositionX(), 1100, 5);
    wait(4.9);
    EXPECT_EQ(questionLabels().size(), 1u);
    wait(0.2);
    ASSERT_EQ(questionLabels().size(), 2u);
    // The second question is at most 0.1 s old, about 26 into its ride, so it is still near the
    // right edge.
    EXPECT_GT(questionLabels().back()->getPositionX(), 1050);
    wait(4.6);  // 9.7 s
    // At 9.7 s the first label should be near -1422, just short of its stop.
    EXPECT_GT(first->getPositionX(), -1500);
    EXPECT_EQ(questionLabels().size(), 2u);
    wait(0.4);  // 10.1 s
    EXPECT_EQ(first->getPositionX(), -1500);
    EXPECT_EQ(questionLabels().size(), 3u);
    // Spent or not, objects stay in the scene where they stopped.
    wait(5);
    // Five seconds after its ride ended it has neither moved nor left the scene. Tests that count
    // children must therefore expect spent objects among them.
    EXPECT_EQ(first->getPositionX(), -1500);
    EXPECT_EQ(first->getParent(), playarea());
}

TEST_F(AdventureFixture, TheStripsWrapWithoutASeamAndTheGroundRunsFastest) {
    // Played on by a slow child (who answers each question late) so the world
    // keeps scrolling for a minute.
    open({.op = 1, .level = 7});
    auto tiles = [](const char* file) { return withPicture(file); };
    const auto mountain = tiles("Bg1_mountain.png"), grass = tiles("Bg1_grass.png"), ground = tiles("Bg1_pannel.png");
    ASSERT_EQ(mountain.size(), 2u);
    ASSERT_EQ(grass.size(), 2u);
    ASSERT_EQ(ground.size(), 2u);
    // The pair is sorted by left edge first, since the two tiles change places at each wrap. The
    // screen, 0 to 1024, is covered if one tile spans it alone, or if the right one begins no
    // later than the left one ends and they reach both edges together.
    auto covers = [](const std::vector<stagekit::Node*>& pair) {
        const stagekit::Rect a = pair[0]->worldBoundingBox(), b = pair[1]->worldBoundingBox();
        const stagekit::Rect& left = a.minX() <= b.minX() ? a : b;
        const stagekit::Rect& right = a.minX() <= b.minX() ? b : a;
        if (left.minX() <= 0 && left.maxX() >= 1024) return true;
        if (right.minX() <= 0 && right.maxX() >= 1024) return true;
        return left.minX() <= 0 && right.minX() <= left.maxX() && right.maxX() >= 1024;
    };
    const float mountainStart = mountain[0]->getPositionX(), groundStart = ground[0]->getPositionX();
    frames(10);
    // In the same ten frames the mountain moves 1 a frame and the ground 4.
    EXPECT_FLOAT_EQ(mountainStart - mountain[0]->getPositionX(), 10);
    EXPECT_FLOAT_EQ(groundStart - ground[0]->getPositionX(), 40);
    int wraps = 0;
    float lastX = mountain[0]->getPositionX();
    // Well before the start of the game, so the 1.2 s gap between answers does not hold back the
    // first one.
    double answeredAt = -10;
    // At most 3600 frames, a minute at 60 a second, and fewer if the level is won sooner. The
    // strips are checked in every frame because a seam at a wrap could last for just one.
    for (int f = 0; f < 60 * 60 && get("Level_Done") == 0; ++f) {
        ASSERT_TRUE(covers(mountain)) << "frame " << f;
        ASSERT_TRUE(covers(grass)) << "frame " << f;
        ASSERT_TRUE(covers(ground)) << "frame " << f;
        // The mountain only moves left, so a larger x than in the frame before means that its tile
        // has jumped back to the right.
        if (mountain[0]->getPositionX() > lastX) ++wraps;
        lastX = mountain[0]->getPositionX();
        const stagekit::Value s = state();
        stagekit::Node* asked = s["Question_Open"].asBool() ? newestLabel(s["Question"].asString()) : nullptr;
        // Answering only when the label has come left of 450 stretches the level out, yet still
        // leaves time to change lanes. The label can be null, when none shows the question's text,
        // and then nothing is typed.
        if (asked && asked->getPositionX() < 450 && driver().gameTime() - answeredAt > 1.2 &&
            s["Keypad_Open"].asInt() == 1 && settled()) {
            answerShown();
            answeredAt = driver().gameTime();
        }
        frames(1);
    }
    EXPECT_GE(wraps, 1);
    EXPECT_GE(driver().gameTime(), 45) << state().toJson();
    // Late answers must still be in time: a lost life would mean the slow play had let something
    // hit the character.
    EXPECT_EQ(get("Lives"), 3);
}

// Lane 2 is the lower one, where the character starts, and 1 the upper. The dividing height of 384
// is checked in each of 70 frames, so the lane has to change in the very frame in which the
// character crosses it.
TEST_F(AdventureFixture, TheLaneFlipsAsTheCharacterPassesTheMiddleOfTheScreen) {
    open({.op = 1, .level = 2, .seed = 3});
    // A question the character answers by changing lanes (not a coin cluster).
    ASSERT_TRUE(until([] { return state()["Question_Open"].asBool() && get("Object_Kind") != 5; }, 20));
    ASSERT_EQ(get("Lane"), 2);
    answerShown();
    std::set<int> seen;
    for (int f = 0; f < 70; ++f) {
        frames(1);
        const int lane = get("Lane");
        EXPECT_EQ(lane, hero()->getPositionY() > 384 ? 1 : 2) << "frame " << f;
        seen.insert(lane);
    }
    // Without this the loop could pass with a character that never moved, as each frame compares
    // the lane only with the current height.
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
    EXPECT_NEAR(hero()->getPositionY(), 550, 6);
}

// Objects are drawn directly, 150 for each height of the character, without waiting for them to
// ride in. The answer is worked out again from the text shown, so the text, the two numbers and
// the stored answer have to agree.
TEST_F(AdventureFixture, QuestionsOfEachOperatorFollowTheirRules) {
    struct Case {
        int op, level;
        const char* sign;
    };
    for (const Case c : {Case{1, 1, "+"}, {1, 10, "+"}, {2, 5, "-"}, {2, 10, "-"}, {3, 10, "x"}, {3, 1, "x"},
                         {4, 7, "/"}, {4, 1, "/"}}) {
        open({.op = c.op, .level = c.level});
        std::set<int> answers;
        std::set<std::string> texts;
        for (bool up : {false, true}) {
            // The order of the numbers depends on where the character is when an object is made,
            // so it is placed by hand before the draws.
            hero()->setPositionY(up ? 550 : 337);
            for (int i = 0; i < 150; ++i) {
                playarea()->Create_Objects();
                const stagekit::Value s = state();
                const int a = static_cast<int>(s["Operand1"].asInt()), b = static_cast<int>(s["Operand2"].asInt());
                char text[32];
                std::snprintf(text, sizeof text, "%d %s %d", a, c.sign, b);
                ASSERT_EQ(s["Question"].asString(), text);
                texts.insert(text);
                auto answer = shownAnswer();
                ASSERT_TRUE(answer.has_value());
                // For a coin cluster shownAnswer() gives the number of coins, so the rules for the
                // two numbers do not apply to it.
                if (s["Object_Kind"].asInt() == 5) continue;
                ASSERT_EQ(s["Answer"].asInt(), *answer) << text;
                answers.insert(*answer);
                switch (c.op) {
                case 1:
                case 3:
                    // The level is the second number when the character is up, the first when it is down.
                    EXPECT_EQ(up ? b : a, c.level) << text;
                    EXPECT_LE(up ? a : b, 8);
                    break;
                case 2:
                    EXPECT_GE(a, b) << text;
                    // The level may be on either side, as in "5 - 3" and "7 - 5" at level 5, but
                    // the larger number comes first, so no answer is negative.
                    EXPECT_TRUE(a == c.level || b == c.level) << text;
                    break;
                case 4:
                    EXPECT_EQ(b, c.level);
                    EXPECT_EQ(a % b, 0) << text;
                    break;
                }
            }
        }
        // The set is sorted, so its ends are the smallest and largest answers of the 300 draws.
        // Both ends of a range must really turn up, not merely stay inside it.
        const int lo = *answers.begin(), hi = *answers.rbegin();
        switch (c.op) {
        case 1:
            EXPECT_EQ(lo, c.level);
            // The other number runs from 0 to 8, so level 1 gives sums from 1 to 9 and level 10
            // from 10 to 18.
            EXPECT_EQ(hi, c.level + 8);
            break;
        case 2:
            EXPECT_GE(lo, 0);
            EXPECT_LE(hi, 10);
            if (c.level == 5) {
                // Three shapes must all occur: equal numbers, the level first and the level
                // second.
                EXPECT_TRUE(texts.count("5 - 5") && texts.count("5 - 3") && texts.count("7 - 5"));
            }
            if (c.level == 10) {
                EXPECT_EQ(hi, 10);
            }
            break;
        case 3:
            EXPECT_EQ(lo, 0);
            // The same 0 to 8 as in addition, so level 10 reaches 80 and a factor of 0 gives the
            // lowest product.
            EXPECT_EQ(hi, 8 * c.level);
            break;
        case 4:
            EXPECT_EQ(lo, 1);
            // Quotients run from 1 to 10 and never 0. At level 7 the ends are "7 / 7" and "70 /
            // 7".
            EXPECT_EQ(hi, 10);
            if (c.level == 7) {
                EXPECT_TRUE(texts.count("70 / 7") && texts.count("7 / 7"));
            }
            break;
        }
    }
}

// The seed is fixed, so the same draws come on every run. In 2500 draws about 100 clusters are
// expected, with 63 to 137 accepted, and about 600 of each other kind, give or take 75.
TEST_F(AdventureFixture, KindsAndCoinClustersComeWithTheirFrequencies) {
    open({.op = 1, .level = 4, .seed = 11});
    std::map<int, int> kinds, counts;
    const int draws = 2500;
    for (int i = 0; i < draws; ++i) {
        playarea()->Create_Objects();
        const stagekit::Value s = state();
        ++kinds[static_cast<int>(s["Object_Kind"].asInt())];
        if (s["Object_Kind"].asInt() == 5) {
            ++counts[static_cast<int>(s["Coin_Count"].asInt())];
            EXPECT_EQ(s["Answer"].asInt(), s["Coin_Count"].asInt());
        }
    }
    // A coin cluster one time in 25, each other kind six times in 25.
    EXPECT_NEAR(kinds[5] / double(draws), 0.04, 0.015);
    for (int k = 1; k <= 4; ++k) EXPECT_NEAR(kinds[k] / double(draws), 0.24, 0.03) << "kind " << k;
    // 3 and 10 one time in ten, 4, 5, 6 and 8 two times in ten, never 7 or 9.
    int clusters = 0;
    for (auto [n, times] : counts) clusters += times;
    // Collected before counts[n] is used below, because indexing a map adds the entries it lacks.
    std::set<int> seen;
    for (auto [n, times] : counts) seen.insert(n);
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 8, 10}));
    // The margins are wider here, since the shares are taken of some 100 clusters and not of all
    // 2500 draws.
    for (int n : {3, 10}) EXPECT_NEAR(counts[n] / double(clusters), 0.1, 0.07) << n;
    for (int n : {4, 5, 6, 8}) EXPECT_NEAR(counts[n] / double(clusters), 0.2, 0.09) << n;
}

TEST_F(AdventureFixture, CoinClustersRideInTheOtherLaneFromEverythingElse) {
    for (bool up : {true, false}) {
        open({.op = 3, .level = 2, .seed = 5});
        hero()->setPositionY(up ? 550 : 337);
        // The children present at the start are left out below. They include the first question,
        // made while the character still stood at its opening height.
        const auto before = playarea()->getChildren();
        for (int i = 0; i < 400; ++i) playarea()->Create_Objects();
        int coins = 0, objects = 0;
        for (stagekit::Node* n : playarea()->getChildren()) {
            if (std::find(before.begin(), before.end(), n) != before.end()) continue;
            const int tag = n->getTag();
            const float y = n->getPositionY();
            if (tag >= 2001 && tag < 4001) {
                ++coins;
                // Character up: coins below in the lower lane (tags from 3001), and the reverse.
                EXPECT_EQ(tag >= 3001, up) << tag;
                EXPECT_TRUE(up ? y <= 380 : y >= 500) << y;
            } else if (tag >= 4001) {
                ++objects;
                // With the character up, objects ride at 500 or higher; with it down, at exactly
                // 360. Coins take the opposite lane, so the character never meets a cluster and
                // another object in the same one.
                EXPECT_TRUE(up ? y >= 500 : y == 360) << n->pictureName() << " " << y;
            }
        }
        // Guards against a loop that checked nothing. 400 draws bring about 16 clusters of some
        // six coins each and about 384 other objects.
        EXPECT_GT(coins, 20);
        EXPECT_GT(objects, 300);
    }
}

// With the character up, the cluster lands in the lower lane. Earlier draws may have left other
// clusters there, so the five coins have to be picked out by their tags.
TEST_F(AdventureFixture, AFiveCoinClusterHasTwoPairsAndACoinBetween) {
    open({.op = 1, .level = 2, .seed = 2});
    hero()->setPositionY(550);
    for (int i = 0; i < 3000 && !(get("Object_Kind") == 5 && get("Coin_Count") == 5); ++i)
        playarea()->Create_Objects();
    ASSERT_EQ(get("Coin_Count"), 5);
    // The cluster's coins carry the five newest tags of the lower lane's series.
    std::vector<stagekit::Node*> coins;
    for (stagekit::Node* n : playarea()->getChildren())
        if (n->getTag() > 3000 && n->getTag() < 4001) coins.push_back(n);
    // Tags rise as coins are made, so sorting from the highest puts the last cluster first.
    std::sort(coins.begin(), coins.end(), [](auto* a, auto* b) { return a->getTag() > b->getTag(); });
    ASSERT_GE(coins.size(), 5u);
    std::vector<std::pair<float, float>> spots;
    for (int i = 0; i < 5; ++i) spots.emplace_back(coins[i]->getPositionX(), coins[i]->getPositionY());
    std::sort(spots.begin(), spots.end());
    // No frame has run since the cluster was made, so the coins are still at their starting places
    // and can be compared exactly. Sorted by x and then y, they read as a pair, the middle coin
    // and a pair.
    EXPECT_EQ(spots, (std::vector<std::pair<float, float>>{{1100, 300}, {1100, 380}, {1130, 340}, {1150, 300}, {1150, 380}}));
}

// The position in the list of all nodes stands for the drawing order: a lower index is drawn
// earlier and so lies behind.
TEST_F(AdventureFixture, CharacterTwoSitsBehindItsVehicleTheOthersInFront) {
    for (int character : {1, 2, 3}) {
        open({.op = 1, .level = 2, .character = character});
        const auto all = stagekit::Driver::allNodes();
        auto at = [&](const std::string& file) {
            return std::find_if(all.begin(), all.end(), [&](stagekit::Node* n) { return n->pictureName() == file; }) -
                   all.begin();
        };
        const std::string vehicle = "Character" + std::to_string(character) + "_Obj.png";
        const auto body = at(character == 3 ? "Character3_1.png" : "Character" + std::to_string(character) + ".png");
        // A picture that is not found gives the size of the list as its index, so this makes sure
        // the character was found before the order is compared.
        ASSERT_LT(body, static_cast<long>(all.size()));
        EXPECT_EQ(body < at(vehicle), character == 2) << character;
        // Character 2 stands a little further left and higher.
        EXPECT_NEAR(hero()->getPositionX(), character == 2 ? 220 : 250, 0.01);
    }
}

TEST_F(AdventureFixture, TheHostResumesThePausedSceneUntilTheSceneIsGone) {
    open({.op = 1, .level = 3});
    const std::string message = R"({"calling_method_name":"ChangeLabelSelector"})";
    // The adventure registers a single selector on the bridge, and the count must fall back to 0
    // once the scene has gone.
    EXPECT_EQ(stagekit::MessageBridge::instance().size(), 1u);
    // The screen and the character are paused separately, and one message has to wake both, so the
    // resume must reach the screen's children as well.
    playarea()->pauseSchedulerAndActions();
    hero()->pauseSchedulerAndActions();
    ASSERT_TRUE(host("CPPNativeCallHandler", message));
    frames(2);
    EXPECT_FALSE(playarea()->isPaused());
    EXPECT_FALSE(hero()->isPaused());

    // Leaving the adventure takes its selector away; a late message does nothing.
    director().replaceScene(HelloWorld::scene());
    frames(2);
    ASSERT_NE(screenName(), "Playarea");
    EXPECT_EQ(stagekit::MessageBridge::instance().size(), 0u);
    dump();
    // The call itself still succeeds after the scene has gone. The message is only logged as
    // ignored, and the new screen stays up.
    ASSERT_TRUE(host("CPPNativeCallHandler", message));
    frames(1);
    EXPECT_TRUE(logged("names no registered selector \"ChangeLabelSelector\"; ignored"));
    EXPECT_EQ(screenName(), "HelloWorld");
}

// A stored 1 stands for a mini-game tried but not yet taken off the badge. Within one frame the
// adventure lowers the global by one and stores 2, which marks that game as counted.
TEST_F(AdventureFixture, TheBadgeCountsAMiniGameTriedWhileTheAdventureIsUp) {
    open({.op = 1, .level = 3});
    const int before = RemainingMinigameToPlay;
    store().setInt(Keys::RemainingMiniGameToPlay_(4), 1);
    frames(1);
    EXPECT_EQ(RemainingMinigameToPlay, before - 1);
    EXPECT_EQ(store().getInt(Keys::RemainingMiniGameToPlay_(4)), 2);
}


// The settings arrive as text and must end up in the globals the adventure reads: level 7 gives a
// division by 7 and a target of 15, and character 2 its own picture.
TEST_F(AdventureFixture, QaOpensALevelByNameWithItsSettings) {
    launch();
    frames(1);
    std::string why;
    ASSERT_TRUE(tallydoo::openScreen("Playarea", {{"operator", "4"}, {"level", "7"}, {"character", "2"}}, why)) << why;
    frames(1);
    ASSERT_EQ(screenName(), "Playarea");
    // The question has to end in " / 7", which is four characters long: in "21 / 7" it is found at
    // 2, and the length of 6 less 4 is 2.
    EXPECT_EQ(state()["Question"].asString().find(" / 7"), state()["Question"].asString().size() - 4);
    EXPECT_NE(child("Character2.png"), nullptr);
    EXPECT_FALSE(withText("0/15").empty());
}
