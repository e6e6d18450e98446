// The overlay stack a screen owns: the back key closes the top first, every
// way of closing runs one close path, a leaving screen takes its stack with
// it (a game pushed over it does not), and one frame opens one overlay.
#include "GameFixture.h"

#include "kit/OverlayStack.h"
#include "kit/Screen.h"

#include "engine/nodes/Layer.h"

#include <string>
#include <vector>

using tallydoo::OverlayClose;
using tallydoo::OverlayStack;

namespace {

std::vector<std::string> closed;  // "name:closed" or "name:left", in order

// Adds nothing to OverlayScreen, so the tests exercise the stack a screen gets from that base
// alone.
class StackHost : public tallydoo::OverlayScreen {
public:
    STAGEKIT_CREATE_FUNC(StackHost)
};

// An overlay with its own close path, which sees its parent still there.
class Frozen : public stagekit::Layer, public tallydoo::Overlay {
public:
    STAGEKIT_CREATE_FUNC(Frozen)
    void overlayClosed(OverlayClose why) override {
        // Records whether the parent is still attached at the moment of the call, so a close path
        // that ran after removal would log "own:orphan" and fail the comparison.
        closed.push_back(std::string("own:") + (getParent() ? "with parent" : "orphan") +
                         (why == OverlayClose::Closed ? ":closed" : ":left"));
    }
};

// The name is captured by value because the callback runs long after the caller's string is gone.
OverlayStack::OnClose note(const std::string& name) {
    return [name](OverlayClose why) { closed.push_back(name + (why == OverlayClose::Closed ? ":closed" : ":left")); };
}

class OverlayStackFixture : public GameFixture {
protected:
    // The log is a global shared by all tests here, so it is emptied before each one. The frame
    // after replaceScene lets the new screen take over before host() looks it up.
    void SetUp() override {
        GameFixture::SetUp();
        closed.clear();
        launch();
        director().replaceScene(tallydoo::sceneWith<StackHost>());
        frames(1);
    }
    // Looks the screen up by class name on every call and takes the first match, so it may be used
    // only while a StackHost is there to be found.
    static StackHost* host() { return static_cast<StackHost*>(ofClass("StackHost").front()); }
    static OverlayStack& stack() { return host()->Overlays; }
    // Opens a plain overlay over `parent` and moves on a frame, so the next may
    // open; the test keeps it to look at after it closed.
    stagekit::Layer* open(const std::string& name, stagekit::Node* parent = nullptr) {
        // The reference in kept_ keeps the layer alive after the stack drops it, which lets a test
        // call getParent() on a closed overlay.
        stagekit::Layer* l = kept_.emplace_back(stagekit::Layer::create()).get();
        EXPECT_TRUE(stack().push(l, parent ? parent : host(), 10, note(name)));
        frames(1);
        return l;
    }
    std::vector<stagekit::RefPtr<stagekit::Layer>> kept_;
};

} // namespace

TEST_F(OverlayStackFixture, BackClosesTheTopAloneAndEachCloseRunsOnce) {
    stagekit::Layer* shop = open("shop");
    stagekit::Layer* chooser = open("chooser", shop);
    EXPECT_EQ(stack().top(), chooser);
    EXPECT_EQ(OverlayStack::topOfRunningScreen(), chooser);
    EXPECT_EQ(OverlayStack::of(chooser), &stack());

    EXPECT_TRUE(stack().closeTop());
    EXPECT_EQ(closed, (std::vector<std::string>{"chooser:closed"}));
    EXPECT_EQ(chooser->getParent(), nullptr);
    EXPECT_EQ(shop->getParent(), host());
    EXPECT_TRUE(stack().closeTop());
    // With both overlays gone closeTop() returns false, and the log below shows that no callback
    // ran a second time.
    EXPECT_FALSE(stack().closeTop());
    EXPECT_EQ(closed, (std::vector<std::string>{"chooser:closed", "shop:closed"}));
}

TEST_F(OverlayStackFixture, ClosingAnOverlayClosesWhatWasOpenedOverItFirst) {
    stagekit::Layer* shop = open("shop");
    open("chooser", shop);
    // The shop is not the top here: closing it takes the chooser first, so the log reads top down.
    EXPECT_TRUE(stack().close(shop));
    EXPECT_EQ(closed, (std::vector<std::string>{"chooser:closed", "shop:closed"}));
    EXPECT_TRUE(stack().empty());
    EXPECT_FALSE(stack().close(shop));
}

TEST_F(OverlayStackFixture, AnOverlaysOwnClosePathRunsBeforeItLeavesItsParent) {
    Frozen* f = Frozen::create();
    // Both close paths run, the overlay's own before the callback given to push().
    ASSERT_TRUE(stack().push(f, host(), 10, note("opener")));
    stack().closeTop();
    EXPECT_EQ(closed, (std::vector<std::string>{"own:with parent:closed", "opener:closed"}));
}

TEST_F(OverlayStackFixture, AnOverlayThatWentByItselfStillTakesOneBack) {
    stagekit::Layer* popup = open("rewards");
    // Removal behind the stack's back leaves its entry: top() is null while size() is still 1, and
    // the next closeTop() uses up that entry and reports it as closed.
    popup->removeFromParent();
    frames(1);
    EXPECT_EQ(stack().top(), nullptr);
    EXPECT_EQ(stack().size(), 1u);
    EXPECT_TRUE(stack().closeTop());
    EXPECT_EQ(closed, (std::vector<std::string>{"rewards:closed"}));
}

TEST_F(OverlayStackFixture, OneFrameOpensOneOverlay) {
    // Held here because the refused push gives it no parent, and the same layer is pushed again a
    // frame later.
    stagekit::RefPtr<stagekit::Layer> second(stagekit::Layer::create());
    ASSERT_TRUE(stack().push(stagekit::Layer::create(), host(), 10));
    EXPECT_FALSE(stack().mayOpen());
    EXPECT_FALSE(stack().push(second.get(), host(), 10));
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(stack().size(), 1u);
    frames(1);
    EXPECT_TRUE(stack().push(second.get(), host(), 10));
}

TEST_F(OverlayStackFixture, AGameOverTheScreenKeepsTheStackAndLeavingTakesIt) {
    // This reference keeps the screen alive past replaceScene, so its stack can still be read once
    // it has left.
    stagekit::RefPtr<StackHost> screen(host());
    stagekit::Layer* shop = open("shop");
    open("chooser", shop);
    director().pushScene(stagekit::Scene::create());
    frames(1);
    EXPECT_EQ(screen->Overlays.size(), 2u);
    EXPECT_TRUE(closed.empty());
    director().popScene();
    frames(1);
    EXPECT_EQ(screen->Overlays.size(), 2u);

    StackHost* leaving = screen.get();
    director().replaceScene(stagekit::Scene::create());
    frames(1);
    // Leaving empties the stack from the top down too, but reports "left" instead of "closed".
    EXPECT_EQ(closed, (std::vector<std::string>{"chooser:left", "shop:left"}));
    EXPECT_TRUE(leaving->Overlays.empty());
    // The scene now running is a bare one with no overlay screen in it, so there is no stack to
    // return.
    EXPECT_EQ(OverlayStack::ofRunningScreen(), nullptr);
}
