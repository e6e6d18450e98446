#pragma once
// The popups and choosers a screen opens over itself (the shop, the mini-game
// chooser, the daily rewards), on one stack the screen owns.
//
// - The back key goes to the top overlay first: `closeTop()`; only with
//   nothing open does the screen itself step back.
// - However an overlay closes (its close button, the back key, its screen
//   leaving), the same close path runs: the overlay's own (`Overlay`, which
//   brings back what it froze), then the opener's, which puts down the flags
//   it raised. Nothing about an overlay outlives the stack entry that opened it.
// - A screen that leaves (replaced, not merely covered by a game) closes its
//   whole stack as its exit starts, so no flag reaches the next screen; the
//   layers themselves go with the leaving screen, without a pop mid-slide.
// - One touch opens at most one overlay a frame: two fingers lifted over two
//   buttons in the same frame open the first only.
// - A screen that has started its delayed move to another screen (the tap's
//   squash, then the move a second later) opens nothing more, and a chooser
//   on it starts no game: a game pushed in the frame the move fires would be
//   replaced unseen, and the leaving screen would stay under the next one.
//
// An entry stays until it is closed through the stack: a popup that removed
// itself (the rewards popup after a claim) still takes one back press.
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tallydoo {

// Why an overlay closed: the child closed it, or its screen left with it open
// (then nothing is said to the host: the next screen does its own calls).
enum class OverlayClose { Closed, ScreenLeft };

// An overlay with a close path of its own, run before it leaves its parent.
class Overlay {
public:
    virtual void overlayClosed(OverlayClose why) = 0;

protected:
    ~Overlay() = default;
};

class OverlayStack {
public:
    using OnClose = std::function<void(OverlayClose)>;

    // The stack of `screen`, which owns it as a member.
    explicit OverlayStack(stagekit::Layer* screen);
    ~OverlayStack();
    OverlayStack(const OverlayStack&) = delete;
    OverlayStack& operator=(const OverlayStack&) = delete;

    // False when this screen already opened an overlay this frame, or is
    // leaving. An opener asks before it builds the overlay, so a refused one
    // asks nothing of the host.
    bool mayOpen() const;
    // The screen's move to another has started; from now on it opens nothing.
    void screenLeaves() { leaving_ = true; }
    bool screenIsLeaving() const { return leaving_; }
    // Adds `overlay` to `parent` (the screen, or an overlay already on this
    // stack) at `z` and puts it on top; `onClose` runs once when it closes.
    // False, and nothing added, when `mayOpen()` is false.
    bool push(stagekit::Layer* overlay, stagekit::Node* parent, int z, OnClose onClose = {});
    // The back key: closes the top overlay alone. False when nothing is open.
    bool closeTop();
    // Closes `overlay` and whatever was opened over it. False when it is not here.
    bool close(const stagekit::Layer* overlay);
    // Everything closes, top first.
    void closeAll(OverlayClose why);
    // For the screen's exit: closes everything when the screen is leaving for
    // good (its scene no longer on the scene stack), not when a game covers it.
    void screenExiting();

    // The top overlay, or null when none is open or the top one went by itself.
    stagekit::Layer* top() const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool holds(const stagekit::Layer* overlay) const;

    // The stack of the screen that `node` is part of (the screen or anything on
    // it, overlays included); null on a layer without one.
    static OverlayStack* of(const stagekit::Node* node);
    // The stack of the screen running now (null in a transition or on a screen
    // without overlays): where keyboard focus starts, with `top()`.
    static OverlayStack* ofRunningScreen();
    static stagekit::Layer* topOfRunningScreen();

private:
    struct Entry {
        stagekit::WeakRef<stagekit::Layer> layer;
        OnClose onClose;
    };
    void closeEntry(Entry entry, OverlayClose why);

    stagekit::Layer* screen_;
    std::vector<Entry> entries_;
    std::uint64_t openedFrame_ = UINT64_MAX;
    bool leaving_ = false;
};

// A screen that opens overlays: it owns their stack and closes it as it
// leaves. Its back key asks `Overlays.closeTop()` first.
class OverlayScreen : public stagekit::Layer {
public:
    OverlayStack Overlays{this};

    void onExitTransitionDidStart() override;
    void cleanup() override;
};

} // namespace tallydoo
