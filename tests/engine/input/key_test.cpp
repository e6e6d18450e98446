// Keyboard keys reach the layers that take the keypad, as the back key does.
#include "EngineFixture.h"

#include "engine/input/Key.h"

using namespace stagekit;

namespace {
// The records go through a raw pointer to a list the layer does not own, and keyPressed() and
// keyBackClicked() use it unchecked. It must be set before a key arrives, which KeyTest::add()
// does.
struct KeyLayer : Layer {
    std::vector<std::string>* seen = nullptr;
    std::string name;
    Layer* removeOnKey = nullptr;  // a handler that takes another layer away
    bool init() override {
        Layer::init();
        setKeypadEnabled(true);
        return true;
    }
    void keyPressed(Key k) override {
        seen->push_back(name + ":" + std::string(keyName(k)));
        // Runs while the key is still being handed out, so the tree changes in the middle of the
        // dispatch.
        if (removeOnKey) removeOnKey->removeFromParent();
    }
    void keyBackClicked() override { seen->push_back(name + ":back"); }
    STAGEKIT_CREATE_FUNC(KeyLayer)
};
} // namespace

class KeyTest : public EngineTest {
protected:
    KeyLayer* add(Node* parent, const std::string& name) {
        auto* l = KeyLayer::create();
        l->seen = &seen;
        l->name = name;
        parent->addChild(l);
        return l;
    }
    // Queueing alone delivers nothing; the frame that follows hands the key to the layers.
    void press(Key k) {
        director().getTouchDispatcher().queueKey(k);
        frames(1);
    }
    std::vector<std::string> seen;
};

TEST_F(KeyTest, KeysReachKeypadLayersInOrderAndTheBackKeyStaysApart) {
    Layer* root = runLayer();
    add(root, "a");
    KeyLayer* b = add(root, "b");
    KeyLayer* deaf = add(root, "deaf");
    // init() switched the keypad on. The layer keeps its name and list, so a key that still
    // reached it would show up as "deaf:7".
    deaf->setKeypadEnabled(false);
    frames(1);
    press(Key::Digit7);
    director().getTouchDispatcher().queueBackKey();
    frames(1);
    press(Key::Delete);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:7", "b:7", "a:back", "b:back", "a:Delete", "b:Delete"}));

    // Queued keys keep their order within one frame; a layer that left gets none.
    seen.clear();
    b->removeFromParent();
    auto& d = director().getTouchDispatcher();
    d.queueKey(Key::Digit1);
    d.queueKey(Key::Digit2);
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:1", "a:2"}));
}

TEST_F(KeyTest, ALayerTakenAwayByAnEarlierHandlerMissesTheKey) {
    Layer* root = runLayer();
    KeyLayer* first = add(root, "first");
    // "first" was added before "second" and so handles the key first. "second" is still in the
    // tree when the key is queued and leaves only inside that handler.
    first->removeOnKey = add(root, "second");
    frames(1);
    press(Key::Digit3);
    EXPECT_EQ(seen, (std::vector<std::string>{"first:3"}));
}

TEST(KeyNames, EveryKeyHasOneNameAndOthersAreRefused) {
    const std::vector<std::string> names = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Delete"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto k = keyFromName(names[i]);
        ASSERT_TRUE(k.has_value()) << names[i];
        EXPECT_EQ(keyName(*k), names[i]);
        // The index doubles as the digit: names[7] is "7" and must give 7, while index 10 is
        // "Delete", which has no digit.
        EXPECT_EQ(keyDigit(*k), i < 10 ? std::optional<int>(static_cast<int>(i)) : std::nullopt);
        if (i < 10) {
            EXPECT_EQ(digitKey(static_cast<int>(i)), k);
        }
    }
    EXPECT_FALSE(digitKey(10).has_value());
    EXPECT_FALSE(digitKey(-1).has_value());
    // Names match exactly, so another case, a shortened form, a leading space or a two-digit
    // number gives no key.
    for (const char* other : {"", "10", "delete", "Del", "Esc", "back", "a", " 1"})
        EXPECT_FALSE(keyFromName(other).has_value()) << other;
}
