// A child who knows every answer: each question is answered right 0.3 to
// 1.0 s after it opens, on every operator (the mixed one too), level and
// character, over several seeds, through the real scene. Such a child never
// loses a heart, is paid exactly the coins it counted and wins every level
// with three stars. TALLYDOO_ROUND_SOAK_SEEDS sets how many seeds a level is
// played with (1 in the suite: 150 levels).
#include "AdventureSteps.h"

#include "adventure/Misc_Playarea.h"

#include <cstdlib>
#include <random>
#include <sstream>

namespace {

int seedsToPlay() {
    const char* n = std::getenv("TALLYDOO_ROUND_SOAK_SEEDS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 1;
}

std::string bestStarsKey(int op, int level) {
    return op == 5 ? Keys::Misc_Score(level) : Keys::Level(op, level);
}

struct Tally {
    int hits = 0, pickups = 0, right = 0;
};

} // namespace

class RoundSoak : public AdventureFixture, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    void openLevel(int op, int level, int character, std::uint64_t seed) {
        Which_Operator = op;
        level_no = level;
        Which_Character = character;
        hint_display = 2;
        driver().seed(seed);
        director().replaceScene(op == 5 ? Misc_Playarea::scene() : Playarea::scene());
        frames(1);
    }

    // Plays the open level as the child who knows every answer; the faults
    // it meets, or "" when it won as it should.
    std::string playLevel(std::mt19937& thinking) {
        adventure::Round& round = playarea()->round();
        Tally tally;
        round.onQuestion = [&](const adventure::QuestionRecord& r) {
            tally.hits += r.outcome == adventure::Outcome::Hit;
            tally.pickups += r.outcome == adventure::Outcome::PickedUp;
            tally.right += r.outcome == adventure::Outcome::Right;
        };
        std::ostringstream faults;
        std::uniform_real_distribution<double> delay(0.3, 1.0);
        int seen = -1;
        double answerAt = 0;
        const double end = driver().gameTime() + 200;
        while (!round.won() && !round.failed() && driver().gameTime() < end) {
            const adventure::Question& q = round.question();
            if (!round.questionOpen()) {
                frames(1);
                continue;
            }
            if (q.number != seen) {
                seen = q.number;
                answerAt = driver().gameTime() + delay(thinking);
            }
            if (driver().gameTime() < answerAt) {
                frames(1);
                continue;
            }
            const int coinsBefore = Coin_earned, expected = q.answer, kind = q.kind, count = q.coinCount;
            answerAt = end;  // typed once
            auto digitKey = [](int d) { return d == 0 ? 10 : d; };
            if (expected >= 10) driver().tap(keyAt(digitKey(expected / 10)));
            driver().tap(keyAt(digitKey(expected % 10)));
            if (round.answered().number != seen) faults << " question " << seen << " (" << expected << ") not taken;";
            else if (kind == 5 && Coin_earned - coinsBefore != count)
                faults << " counted " << count << " coins, paid " << Coin_earned - coinsBefore << ";";
        }
        if (!round.won()) faults << " not won;";
        if (round.lives() != adventure::kLives || tally.hits) faults << " " << tally.hits << " hits;";
        if (tally.pickups) faults << " " << tally.pickups << " chests reached the character unanswered;";
        if (round.Right_Count != round.Target_Count) faults << " " << round.Right_Count << "/" << round.Target_Count << ";";
        round.onQuestion = nullptr;
        return faults.str();
    }
};

TEST_P(RoundSoak, AChildWhoKnowsEveryAnswerWinsEveryLevelWithThreeStars) {
    const auto [op, character] = GetParam();
    open({.op = op, .level = 1, .character = character});
    std::mt19937 thinking(static_cast<unsigned>(op * 10 + character));
    const int seeds = seedsToPlay();
    for (int level = 1; level <= 10; ++level) {
        for (int s = 0; s < seeds; ++s) {
            const std::uint64_t seed = static_cast<std::uint64_t>(1000 * op + 100 * character + 10 * level + s);
            openLevel(op, level, character, seed);
            const std::string faults = playLevel(thinking);
            EXPECT_EQ(faults, "") << "operator " << op << " level " << level << " character " << character << " seed "
                                  << seed;
            EXPECT_EQ(store().getInt(bestStarsKey(op, level)), 3) << "operator " << op << " level " << level;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOperatorAndCharacter, RoundSoak,
                         ::testing::Combine(::testing::Range(1, 6), ::testing::Range(1, 4)),
                         [](const auto& info) {
                             return "Operator" + std::to_string(std::get<0>(info.param)) + "Character" +
                                    std::to_string(std::get<1>(info.param));
                         });
