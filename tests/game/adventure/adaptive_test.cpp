// "Practise what's hard": with it off a seed asks exactly what it always
// asked; with it on a level's questions lean on what the record says the
// child has not yet learned, keep one question in five known, never ask the
// same fact twice in a row, and stay seeded.
#include "adventure/AdaptiveQuestions.h"
#include "adventure/AdventureSteps.h"
#include "adventure/Round.h"
#include "MenuSteps.h"
#include "record/PracticeRecord.h"
#include "record/PracticeSummary.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

using adventure::Round;
using tallydoo::Fact;
using tallydoo::FactAnswer;
using tallydoo::FactStates;

namespace {

// The tests hand this fixed day to each policy through a lambda and stamp it on answers, so which
// facts are due never depends on the real date.
constexpr int kToday = 20000;
constexpr int kUp = adventure::kUpperLane, kDown = adventure::kLowerLane;

// ------------------------------------------------------------------ off: today's draws

// The questions a round asks for a seed, the lane changing as play would change it.
std::string asked(std::unique_ptr<QuestionPolicy> policy, int mode, int level, std::uint64_t seed, int n) {
    // The seed goes in before the round exists, so anything drawn from here on follows from it.
    // Mode 5 takes its operators from the policy and starts with 1 as a placeholder operator;
    // modes 1 to 4 use their own number.
    stagekit::Random::seed(seed);
    Round r({mode, mode == 5 ? 1 : mode, level, 1}, std::move(policy));
    std::string out;
    for (int i = 0; i < n; ++i) {
        // The lane must be set before ask(), because it decides which side the level's number
        // stands on. The pattern is up, down, down: on level 3 that gives 8+3, then 3+7, then 3+0.
        r.setLane(i % 3 == 0 ? kUp : kDown);
        const adventure::Question& q = r.ask();
        char t[64];
        // One entry reads kind, question, answer, as in "2:8+3=11;". For coins (kind 5) the answer
        // is the cluster's count and not the result of the operands, which is why "5:5+3=10;" is
        // right.
        std::snprintf(t, sizeof t, "%d:%d%c%d=%d;", q.kind, q.operand1, "+-x/"[q.op - 1], q.operand2, q.answer);
        out += t;
    }
    return out;
}

std::unique_ptr<QuestionPolicy> plain(int mode) {
    if (mode == 5) return std::make_unique<MixedQuestions>();
    return std::make_unique<SingleOperatorQuestions>();
}

// Folds the bytes in order, xor first and multiply second, with unsigned overflow wrapping as the
// language defines. The hashes in the table below were made with exactly these constants and this
// order, so changing either invalidates all of them.
std::uint64_t fnv(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Taken from the game before the setting existed: 200 questions of every
// adventure on levels 1, 6 and 10 for three seeds.
TEST(AdaptiveOff, EverySeedAsksTheQuestionsItAlwaysAsked) {
    // Twelve questions are spelled out so that a failure here shows which draw moved; the hashes
    // below can only say that something did.
    EXPECT_EQ(asked(plain(1), 1, 3, 7, 12),
              "2:8+3=11;2:3+7=10;4:3+0=3;3:1+3=4;1:3+3=6;2:3+1=4;5:5+3=10;4:3+7=10;2:3+2=5;2:5+3=8;5:3+4=4;2:3+3=6;");
    struct Case {
        int mode, level;
        std::uint64_t seed, hash;
    };
    // Five modes by three levels by three seeds. Any extra, missing or reordered random draw in
    // the plain policies changes these values, and so does a change to the text format in asked().
    const Case cases[] = {
        {1, 1, 1, 0xbec27959e78e7c26ull},  {1, 1, 7, 0x393423283b79a17bull},  {1, 1, 2027, 0xbcf869d02e4e83c3ull},
        {1, 6, 1, 0xc8f5ab42786f5abfull},  {1, 6, 7, 0xa4f3267847e19cf0ull},  {1, 6, 2027, 0x0993029eabce11b3ull},
        {1, 10, 1, 0xb97fb286fa6ba58aull}, {1, 10, 7, 0x49bf7cca6bbd358dull}, {1, 10, 2027, 0x6d845c649ad5a391ull},
        {2, 1, 1, 0x7d8dbb11a9280836ull},  {2, 1, 7, 0x44228400fc92aec3ull},  {2, 1, 2027, 0xe7f040776bb48ab9ull},
        {2, 6, 1, 0x1f5774458cdea450ull},  {2, 6, 7, 0xf21fb1ba05a118e4ull},  {2, 6, 2027, 0x8ae453bfabc50bd9ull},
        {2, 10, 1, 0xa1e737dcaaddeb25ull}, {2, 10, 7, 0x52b3fe2fe8fb062bull}, {2, 10, 2027, 0xebcaac47f7533601ull},
        {3, 1, 1, 0xd435d0a391acdf9cull},  {3, 1, 7, 0x3dff21ba22ae21deull},  {3, 1, 2027, 0x529b973f57e27d4dull},
        {3, 6, 1, 0x6bfcfc35d76fc409ull},  {3, 6, 7, 0x8a01801b9dbf955eull},  {3, 6, 2027, 0xd5daba00ac4022baull},
        {3, 10, 1, 0xefeb153bd813eceeull}, {3, 10, 7, 0x800a954c8599863cull}, {3, 10, 2027, 0xf6e6aa342544439dull},
        {4, 1, 1, 0x0b6bc9758c896945ull},  {4, 1, 7, 0x8bdb7bb5ed5ac4ddull},  {4, 1, 2027, 0x34bd25005ed21cadull},
        {4, 6, 1, 0x720af8b0be311d33ull},  {4, 6, 7, 0x30ec8e1cfca129ecull},  {4, 6, 2027, 0x4c0537821108ff3eull},
        {4, 10, 1, 0x787f6a5254038ca9ull}, {4, 10, 7, 0xcdd97a823e8fd94dull}, {4, 10, 2027, 0x1cf6252d79e3783dull},
        {5, 1, 1, 0x59b7e16dd2e1c69bull},  {5, 1, 7, 0x38a1b3e6be1934b7ull},  {5, 1, 2027, 0xdc6ca7b5b9351f2full},
        {5, 6, 1, 0x61d03cc08b6f1276ull},  {5, 6, 7, 0x85eb8be00f74d455ull},  {5, 6, 2027, 0x948ae0c9911b35e6ull},
        {5, 10, 1, 0xeb4d9e36ae3f8060ull}, {5, 10, 7, 0x9999c60bb48f6973ull}, {5, 10, 2027, 0x695203905d1dd8a0ull},
    };
    // Each case gets its own policy and seed, so no case depends on the ones before it.
    for (const Case& c : cases)
        EXPECT_EQ(fnv(asked(plain(c.mode), c.mode, c.level, c.seed, 200)), c.hash)
            << "adventure " << c.mode << " level " << c.level << " seed " << c.seed;
}

// The same in play: a child answering everything on addition level 8 with
// seed 11 meets the questions it met before the setting existed.
TEST_F(AdventureFixture, WithTheSettingOffALevelPlaysItsOldQuestions) {
    open({.op = 1, .level = 8, .seed = 11});
    ASSERT_EQ(practise_hard, 0) << "off on a fresh install";
    EXPECT_EQ(dynamic_cast<AdaptiveQuestions*>(&playarea()->round().policy()), nullptr);
    std::string seen, all;
    // At most 90 seconds at 60 frames each; the loop normally ends when the lives run out or the
    // level is done.
    for (int f = 0; f < 90 * 60 && get("Lives") > 0 && get("Level_Done") != 1; ++f) {
        const stagekit::Value s = state();
        // The coin count stays in the state after its cluster has gone, so the entries after "8 +
        // 2/5/4" still end in 4.
        const std::string t = s["Question"].asString() + "/" + std::to_string(s["Object_Kind"].asInt()) + "/" +
                              std::to_string(s["Coin_Count"].asInt());
        // Logged once while the question stays open: `seen` takes the new text in the same
        // expression, so later frames with the same question add nothing.
        if (s["Question_Open"].asBool() && t != seen) all += (seen = t) + ";";
        const bool ready = s["Keypad_Open"].asInt() == 1 && s["Digit_Count"].asInt() == 0 && settled();
        if (s["Question_Open"].asBool() && ready) {
            answerShown();
            // No frame is stepped after an answer, because the next question may come at once and
            // must be seen before time moves on.
            continue;
        }
        frames(1);
    }
    EXPECT_EQ(all, "8 + 2/1/0;3 + 8/2/0;8 + 6/1/0;0 + 8/4/0;8 + 7/3/0;7 + 8/2/0;8 + 6/3/0;6 + 8/3/0;8 + 2/5/4;"
                   "4 + 8/3/4;8 + 8/1/4;7 + 8/2/4;8 + 4/2/4;4 + 8/2/4;8 + 4/3/4;1 + 8/3/4;8 + 2/4/4;");
}

// ------------------------------------------------------------------ on: the policy by table

FactAnswer answer(char sign, int a, int b, bool right, std::int64_t seq, int day = kToday, std::int64_t ms = 1500) {
    // A miss carries -1 in place of a response time. `seq` gives the order of the answers and has
    // to rise from one call to the next; the tests measure "answers ago" by it.
    return {{sign, a, b}, right, right ? ms : -1, day, seq};
}

// Turns drawn operands into the fact as the child would read it, since the lane changes the order:
// level 8 gives 7 + 8 in the upper lane but 8 + 7 in the lower one.
Fact factOf(int op, int level, int lane, const Operands& o) {
    const adventure::Question q = Round::make(op, level, lane, 1, 0, o.a, o.b, o.r);
    return {"+-x/"[op - 1], q.operand1, q.operand2};
}

// The share of fresh policies (one per seed) that ask one of `facts` next.
double shareOf(const FactStates& states, int op, int level, int lane, const std::set<Fact>& facts, int draws = 3000) {
    int hits = 0;
    for (int i = 0; i < draws; ++i) {
        // Reseeding and building a new policy for each draw makes every one a first question,
        // untouched by what an earlier draw asked. The seeds are fixed, so a share comes out the
        // same on each run; at 3000 draws the sampling error near one half is about 0.01, well
        // inside the bands used below.
        stagekit::Random::seed(static_cast<std::uint64_t>(i) + 1);
        AdaptiveQuestions p(std::make_unique<SingleOperatorQuestions>(), states, [] { return kToday; });
        // count() on a set is 0 or 1, so this adds one for each draw that lands in `facts`.
        hits += facts.count(factOf(op, level, lane, p.drawOperands(op, level, lane, 1)));
    }
    return static_cast<double>(hits) / draws;
}

// Every answer of `facts` right and quick yesterday and today: known, and not due.
void know(FactStates& states, const std::vector<Fact>& facts, std::int64_t& seq) {
    // Days are the outer loop so that all of yesterday's answers come before today's, with `seq`
    // rising throughout. It is taken by reference so the caller can go on numbering: eight facts
    // move it on by 16.
    for (int day : {kToday - 1, kToday})
        for (const Fact& f : facts) states.apply(answer(f.sign, f.operand1, f.operand2, true, ++seq, day));
}

TEST(AdaptiveOn, ALevelLeansOnWhatTheChildHasNotYetLearned) {
    struct Case {
        const char* what;
        std::vector<FactAnswer> record;
        int op, level, lane;
        std::set<Fact> favoured;
        double least, most;
    };
    // The position of an answer in the record matters as much as its result. 7 + 8 missed at 1
    // with two answers after it takes about half the draws, while the same miss at 2 with one
    // answer after it gets at most 0.06. In the lower lane level 8 only asks 8 + b, so 7 + 8 has
    // to score exactly zero.
    const Case cases[] = {
        {"a miss two answers ago comes back first",
         {answer('+', 7, 8, false, 1), answer('+', 2, 8, true, 2), answer('+', 3, 8, true, 3)}, 1, 8, kUp,
         {{'+', 7, 8}}, 0.45, 0.65},
        {"a miss one answer ago waits its turn",
         {answer('+', 2, 8, true, 1), answer('+', 7, 8, false, 2), answer('+', 3, 8, true, 3)}, 1, 8, kUp,
         {{'+', 7, 8}}, 0.0, 0.06},
        {"a fact right but not yet known comes back a few answers later",
         {answer('x', 6, 7, true, 1), answer('x', 1, 7, false, 2), answer('x', 2, 7, true, 3),
          answer('x', 3, 7, true, 4), answer('x', 4, 7, true, 5), answer('x', 5, 7, true, 6)},
         3, 7, kUp, {{'x', 6, 7}}, 0.05, 0.15},
        {"right and quick yesterday: one more day makes it known",
         {answer('x', 6, 7, true, 1, kToday - 1), answer('x', 2, 7, true, 2), answer('x', 3, 7, true, 3)}, 3, 7, kUp,
         {{'x', 6, 7}}, 0.3, 0.45},
        {"in the other lane the level asks its other facts", {answer('+', 7, 8, false, 1), answer('+', 2, 8, true, 2),
                                                              answer('+', 3, 8, true, 3)},
         1, 8, kDown, {{'+', 7, 8}}, 0.0, 0.0},
        {"subtraction: the missed difference", {answer('-', 5, 3, false, 1), answer('-', 5, 1, true, 2),
                                                answer('-', 6, 5, true, 3)},
         2, 5, kDown, {{'-', 5, 3}}, 0.45, 0.65},
        {"division: the missed quotient", {answer('/', 63, 7, false, 1), answer('/', 14, 7, true, 2),
                                           answer('/', 70, 7, true, 3)},
         4, 7, kUp, {{'/', 63, 7}}, 0.42, 0.62},
    };
    for (const Case& c : cases) {
        FactStates states;
        // Each case starts from empty states and replays its record in `seq` order.
        for (const FactAnswer& a : c.record) states.apply(a);
        const double share = shareOf(states, c.op, c.level, c.lane, c.favoured);
        EXPECT_GE(share, c.least) << c.what;
        EXPECT_LE(share, c.most) << c.what;
    }
}

// Level 3, the character down (3 + b): eight facts known, one never asked.
TEST(AdaptiveOn, AboutOneQuestionInFiveIsAKnownFactAndTheNewOneGetsTheRest) {
    FactStates states;
    std::int64_t seq = 0;
    std::vector<Fact> known;
    // Leaves out 3 + 4, the one fact of the nine that stays unasked.
    for (int b = 0; b <= 8; ++b)
        if (b != 4) known.push_back({'+', 3, b});
    know(states, known, seq);
    // Without this the latest answer would be 3 + 8, one of the facts being measured.
    states.apply(answer('x', 2, 2, true, ++seq));  // the last answer was another operator's
    const double share = shareOf(states, 1, 3, kDown, {known.begin(), known.end()});
    EXPECT_GE(share, 0.15);
    EXPECT_LE(share, 0.25);
    // Both calls use the same seeds and the nine facts are all the lane can ask, so the shares
    // must add up to one: 0.2 for the known facts means 0.8 for 3 + 4. The tolerance only covers
    // rounding.
    EXPECT_NEAR(shareOf(states, 1, 3, kDown, {{'+', 3, 4}}), 1 - share, 1e-9);

    // With every fact known the level still asks, weighing the due ones first.
    know(states, {{'+', 3, 4}}, seq);
    // Last in sequence but thirty days old by date, which makes 3 + 0 overdue while the other
    // eight were answered today.
    states.apply(answer('+', 3, 0, true, ++seq, kToday - 30));
    states.apply(answer('x', 2, 2, true, ++seq));
    // An even choice among nine facts would give about 0.11, so 0.2 can't be reached without extra
    // weight.
    EXPECT_GE(shareOf(states, 1, 3, kDown, {{'+', 3, 0}}), 0.2) << "known, its interval long run out";
}

TEST(AdaptiveOn, NeverTheSameFactTwiceInARowEvenWhenOneIsDueAllTheTime) {
    FactStates states;
    std::int64_t seq = 0;
    // Seeded once for the whole run, unlike shareOf(): here one policy lives through all 2000
    // questions and the states change between its draws.
    stagekit::Random::seed(3);
    AdaptiveQuestions p(std::make_unique<SingleOperatorQuestions>(), states, [] { return kToday; });
    // Empty until the first question, so that one can't count as a repeat.
    std::optional<Fact> last;
    int missedAsked = 0;
    for (int i = 0; i < 2000; ++i) {
        const Fact f = factOf(1, 8, kUp, p.drawOperands(1, 8, kUp, 1));
        ASSERT_NE(std::optional<Fact>(f), last) << "question " << i;
        last = f;
        // The child misses 7 + 8 every time and answers the rest.
        const bool hard = f == Fact{'+', 7, 8};
        missedAsked += hard ? 1 : 0;
        // Feeding each answer back is what makes 7 + 8 come due again; since it is missed each
        // time, it never becomes known.
        states.apply(answer(f.sign, f.operand1, f.operand2, !hard, ++seq));
    }
    // With no repeats in a row a fact can fill at most 1000 of the 2000 places; more than 333 are
    // asked for.
    EXPECT_GT(missedAsked, 2000 / 6) << "the missed fact comes back every few questions";
}

TEST(AdaptiveOn, DrawsAreSeededAndChestsAndCoinsDrawAsBefore) {
    FactStates states;
    states.apply(answer('+', 7, 8, false, 1));
    auto facts = [&](std::uint64_t seed) {
        // Seed and policy are both renewed in each call, so two calls with the same seed start
        // from the same point.
        stagekit::Random::seed(seed);
        AdaptiveQuestions p(std::make_unique<SingleOperatorQuestions>(), states, [] { return kToday; });
        std::string out;
        for (int i = 0; i < 50; ++i) {
            const int lane = i % 2 ? kUp : kDown;
            out += factOf(1, 8, lane, p.drawOperands(1, 8, lane, 2)).text() + ";";
        }
        return out;
    };
    EXPECT_EQ(facts(5), facts(5));
    EXPECT_NE(facts(5), facts(6));

    // For chests (4) and coins (5) the adaptive policy must give exactly what the plain one gives.
    // That also means it may not use up a random number of its own first, as that would shift the
    // draw.
    for (int kind : {4, 5}) {
        stagekit::Random::seed(9);
        AdaptiveQuestions adaptive(std::make_unique<SingleOperatorQuestions>(), states, [] { return kToday; });
        const Operands a = adaptive.drawOperands(1, 8, kUp, kind);
        // The draw above moved the generator on, so it is set back before the comparison.
        stagekit::Random::seed(9);
        SingleOperatorQuestions uniform;
        const Operands u = uniform.drawOperands(1, 8, kUp, kind);
        EXPECT_EQ(std::tie(a.a, a.b, a.r), std::tie(u.a, u.b, u.r)) << "kind " << kind;
    }
}

// ------------------------------------------------------------------ on: in play

// A child who misses 7 + 8 every time meets it again within the same level,
// and the record says it is being learned and due.
TEST_F(AdventureFixture, AChildWhoAlwaysMisses7Plus8MeetsItAgainWithinTheLevel) {
    // The steps of open() are taken apart here because the record and the setting have to be in
    // place before reopen() builds the adventure.
    launch();
    frames(1);
    // The record remembers a miss of 7 + 8 from an earlier level.
    tallydoo::AnsweredQuestion missed;
    missed.op = 1;
    missed.level = 8;
    missed.operand1 = 7;
    missed.operand2 = 8;
    missed.kind = 2;
    missed.expected = 15;
    // An object that hit the character counts as a miss in the record.
    missed.resolution = tallydoo::Resolution::Hit;
    tallydoo::PracticeRecord::shared().add(missed);
    practise_hard = 1;
    reopen({.op = 1, .level = 8, .seed = 11});
    ASSERT_NE(dynamic_cast<AdaptiveQuestions*>(&playarea()->round().policy()), nullptr);

    int met = 0, number = -1;
    for (int f = 0; f < 150 * 60 && get("Lives") > 0 && get("Level_Done") != 1; ++f) {
        const adventure::Question& q = playarea()->round().question();
        // Only 7 + 8 in this order, and only on a sign, house or rocket; chests and coins don't
        // count as meeting the fact.
        const bool hard = q.op == 1 && q.operand1 == 7 && q.operand2 == 8 && AdventureFixture::hazards(q.kind);
        // The question's number changes once per question, so `met` counts questions and not
        // frames. Starting at -1 lets the first one count too.
        if (q.number != number) {
            number = q.number;
            met += hard ? 1 : 0;
        }
        const stagekit::Value s = state();
        // 7 + 8 is left to ride on and hit, while everything else is answered as soon as it can
        // be.
        if (!hard && s["Question_Open"].asBool() && s["Keypad_Open"].asInt() == 1 && s["Digit_Count"].asInt() == 0 &&
            settled()) {
            answerShown();
            continue;
        }
        frames(1);
    }
    // The miss recorded beforehand can explain the first meeting; the second has to follow a miss
    // in this level.
    EXPECT_GE(met, 2) << "7 + 8 came back after it was missed in this level";

    stagekit::Value report;
    std::string why;
    // The summary is read back from the record's file, with the day cut to its first ten
    // characters, as in 2015-03-05.
    ASSERT_TRUE(tallydoo::practiceSummary(dataDir() + "/" + tallydoo::PracticeRecord::kFile,
                                          stagekit::Clock::localText().substr(0, 10), report, why))
        << why;
    for (const stagekit::Value& f : report["mastery"]["+"]["facts"].asArray())
        if (f["question"].asString() == "7 + 8") {
            EXPECT_EQ(f["state"].asString(), "learning");
            // The extra one is the miss added before the level began, so two meetings mean at
            // least three asked.
            EXPECT_GE(f["asked"].asInt(), met + 1);
            EXPECT_EQ(f["right"].asInt(), 0);
        }
}

// ------------------------------------------------------------------ the setting

// A parent switches it in the main menu's settings panel: it is kept for the
// profile at once, holds across a restart and the next level plays by it.
TEST_F(MenuFixture, PractiseWhatsHardIsSwitchedInTheSettingsPanelAndKept) {
    openSettledMenu();
    stagekit::MenuItem* practise = item(HelloWorld::kPractiseTag);
    ASSERT_NE(practise, nullptr);
    EXPECT_EQ(practise->pictureName(), "Practise-off.png");
    tap(settingItem());
    // Gives the panel time to open, so that the tap lands on the item at its place there.
    wait(1.1);
    tap(practise);
    // Both the running game's value and the stored one must change with the tap, without waiting
    // for the panel to close.
    EXPECT_EQ(practise_hard, 1);
    EXPECT_TRUE(store().getBool("PractiseWhatsHard"));
    EXPECT_EQ(practise->pictureName(), "Practise-on.png");
    EXPECT_GT(practise->getPositionX(), shareItem()->getPositionX()) << "beside share, in the open panel";

    restart();
    passSplash();
    EXPECT_EQ(practise_hard, 1);
    // Looked up afresh, since `practise` points into the menu from before the restart.
    EXPECT_EQ(item(HelloWorld::kPractiseTag)->pictureName(), "Practise-on.png");
    ASSERT_TRUE(driver().open("Playarea", {{"operator", "2"}, {"level", "4"}}));
    frames(1);
    EXPECT_NE(dynamic_cast<AdaptiveQuestions*>(&AdventureFixture::playarea()->round().policy()), nullptr);

    // The mixed adventure weighs its facts the same way, its operator still drawn for every question.
    ASSERT_TRUE(driver().open("Misc_Playarea", {}));
    frames(1);
    auto* mixed = dynamic_cast<AdaptiveQuestions*>(&AdventureFixture::playarea()->round().policy());
    ASSERT_NE(mixed, nullptr);
    std::set<int> ops;
    // If the four operators are equally likely, 40 draws miss one of them about once in 25,000
    // seeds.
    for (int i = 0; i < 40; ++i) ops.insert(mixed->drawOperator(1));
    EXPECT_EQ(ops.size(), 4u);

    // And off again, from the headless open as well.
    ASSERT_TRUE(driver().open("Playarea", {{"practise_hard", "0"}}));
    frames(1);
    // The value passed to open() decides here, although the menu had switched the setting on.
    EXPECT_EQ(dynamic_cast<AdaptiveQuestions*>(&AdventureFixture::playarea()->round().policy()), nullptr);
}

} // namespace
