#pragma once
// Objects on screen are found again by integer tags in fixed series, and
// overlays sit at fixed heights. The series are named once here so no two
// screens or subsystems pick overlapping numbers by hand.
namespace tallydoo::tags {

// --- the adventure ---
inline constexpr int kQuestionObject = 4001;  // question objects, 4001 and up, one per spawn
inline constexpr int kTypedLabel = 1001;      // digits typed on the pad, 1001 and up ...
inline constexpr int kTypedLabelLast = 2000;  // ... wrapping round before the coins' series
inline constexpr int kCoinUpper = 2001;       // coins placed in the upper lane, 2001 and up
inline constexpr int kCoinLower = 3001;       // coins placed in the lower lane, 3001 and up
inline constexpr int kPopupItemFirst = 201;   // win / fail popup items 201 ... 207
inline constexpr int kPopupItemLast = 207;
inline constexpr int kMiniGameButton = 101;   // HUD buttons
inline constexpr int kPauseButton = 102;
// The adventure's popup buttons (win, fail and pause popups).
inline constexpr int kFailBackground = 201;
inline constexpr int kPopupBackground = 202;  // also the fail popup's box
inline constexpr int kReplayItem = 203;
inline constexpr int kMapItem = 204;
inline constexpr int kNextItem = 205;  // the win popup's next level; the pause popup's sound item
inline constexpr int kShareItem = 206;
inline constexpr int kPlayItem = 207;

// --- the mini-game frame ---
inline constexpr int kPauseItemFirst = 2222;  // pause popup items 2222 ... 2224
inline constexpr int kPauseItemLast = 2224;

// --- overlays over the front-end screens ---
inline constexpr int kRewardsPopup = 2611;  // the daily rewards popup on the main menu
inline constexpr int kBackdropItem = 9999;  // a popup's full-screen item that swallows taps

} // namespace tallydoo::tags

namespace tallydoo::zorder {

// The adventure: the world sits at 0; the ground strip, the keys and the
// tutorial finger in front at 50; the hint board at 10; a popup at 200 over its
// dimmer at 199.
inline constexpr int kAdventureFront = 50;
inline constexpr int kAdventureHint = 10;
inline constexpr int kAdventureShade = 199;
inline constexpr int kAdventurePopup = 200;

inline constexpr int kChooser = 100;        // the mini-game chooser over a screen
inline constexpr int kPopup = 10000;        // shop, rewards and other popups
inline constexpr int kShopChooser = 100000; // the chooser opened from the shop, above it

} // namespace tallydoo::zorder
