// The mixed adventure, reached from the map's fifth operator: every question
// draws its operator, coin clusters and chests come as often as any other
// object, and the best stars go under the mixed mode's own key.
#include "FrontEndSteps.h"

#include "adventure/Misc_Playarea.h"
#include "kit/Tags.h"

#include <map>
#include <set>

namespace {

class MixedFixture : public FrontEndWalk<AdventureFixture> {
protected:
    // From the splash to mixed level `level` (the one before it won with a star).
    void toMixedLevel(int level) {
        toLevelSelect(5, [level](stagekit::Store& s) {
            if (level > 1) s.setInt(Keys::Misc_Score(level - 1), 1);
        });
        forgetHostCalls();
        tap(levelButton(level));
        untilEntered("Misc_Playarea");
        frames(1);
        ASSERT_NE(playarea(), nullptr);
    }
    // Question objects spawned so far (they stay on the layer, spent or not).
    static int spawned() {
        int n = 0;
        for (stagekit::Node* c : playarea()->getChildren()) n += c->getTag() >= tallydoo::tags::kQuestionObject;
        return n;
    }
};

// Probes read the object kinds the two adventures draw.
class MixedKinds : public Misc_Playarea {
public:
    STAGEKIT_CREATE_FUNC(MixedKinds)
    using Misc_Playarea::drawKind;
};
class SingleKinds : public Playarea {
public:
    STAGEKIT_CREATE_FUNC(SingleKinds)
    using Playarea::drawKind;
};

template <class Probe>
std::map<int, int> kindsOf(int draws) {
    stagekit::RefPtr<Probe> probe(Probe::create());
    std::map<int, int> count;
    for (int i = 0; i < draws; ++i) ++count[probe->drawKind()];
    return count;
}

} // namespace

TEST_F(MixedFixture, EveryQuestionDrawsItsOwnOperatorWithThatOperatorsRules) {
    toMixedLevel(6);
    EXPECT_EQ(sendScreens("Tallydoo_Misc_Playarea"), 1);
    EXPECT_EQ(Which_Phase, 6);
    EXPECT_NE(picture("Bg5_mountain.png"), nullptr);
    EXPECT_NE(picture("Water_Wave_Particle.plist"), nullptr);
    // Nothing routes the host's message to the mixed scene.
    host("CPPNativeCallHandler", R"({"calling_method_name":"ChangeLabelSelector"})");
    EXPECT_TRUE(logged("ignored"));

    std::set<char> operators;
    int questions = 0, last = 0;
    auto watch = [&] {
        if (spawned() == last) return get("Level_Done") == 1;
        last = spawned();
        int a = 0, b = 0;
        char op = 0;
        if (get("Object_Kind") <= 3 &&
            std::sscanf(state()["Question"].asString().c_str(), "%d %c %d", &a, &op, &b) == 3) {
            ++questions;
            operators.insert(op);
            EXPECT_EQ(op, std::string(" +-x/")[static_cast<std::size_t>(Which_Operator)]) << state()["Question"].asString();
            if (op == '-') {
                EXPECT_GE(a, b);
            }
            if (op == '/') {
                EXPECT_EQ(a % b, 0) << a << " / " << b;
            }
        }
        return get("Level_Done") == 1;
    };
    ASSERT_TRUE(playUntil(watch, everything, 200));
    EXPECT_GE(questions, 10);
    EXPECT_EQ(operators, (std::set<char>{'+', '-', 'x', '/'}));
    EXPECT_EQ(get("Right_Count"), 15);
}

TEST_F(MixedFixture, CoinClustersAndChestsComeOneTimeInFiveEach) {
    toMixedLevel(1);
    constexpr int kDraws = 10000;
    // Mixed: every kind once in five.
    for (const auto& [kind, n] : kindsOf<MixedKinds>(kDraws)) {
        EXPECT_GE(kind, 1);
        EXPECT_LE(kind, 5);
        EXPECT_NEAR(n, kDraws / 5, kDraws / 25) << "kind " << kind;
    }
    // The single-operator adventure draws a coin cluster twice over: once in 25.
    EXPECT_NEAR(kindsOf<SingleKinds>(kDraws)[5], kDraws / 25, kDraws / 100);
}

TEST_F(MixedFixture, WinningMixedLevelFourWithTwoStarsStoresOnlyItsMixedScore) {
    toMixedLevel(4);
    // The first sign, house or rocket hits; every later one is answered.
    ASSERT_TRUE(until([] { return get("Keypad_Open") == 2; }, 30));
    ASSERT_TRUE(until([] { return get("Keypad_Open") == 1; }, 5));
    ASSERT_TRUE(playUntil([] { return get("Level_Done") == 1; }, hazards))
        << state().toJson() << " lives " << get("Lives");
    EXPECT_EQ(get("Right_Count"), 9);
    EXPECT_EQ(store().getInt("Misc_Score4"), 2);
    EXPECT_EQ(store().getInt("Misc_Score3"), 1);
    const stagekit::Value stored = dump()["store"];
    for (const auto& [key, value] : stored.asMap())
        EXPECT_NE(key.rfind("Level", 0), 0u) << key << " was written";

    // The popup's replay opens the mixed scene again.
    wait(6.5);
    tap(item(tallydoo::tags::kReplayItem));
    wait(0.1);
    EXPECT_EQ(screenName(), "Misc_Playarea");
    EXPECT_EQ(Which_Phase, 6);
}
