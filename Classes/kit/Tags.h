#pragma once
// Objects on screen are found again by integer tags in fixed series, and
// overlays sit at fixed heights. The series are named once here so no two
// screens or subsystems pick overlapping numbers by hand.
namespace tallydoo::tags {

// --- the adventure ---
inline constexpr int kQuestionObject = 4001;  // question objects, 4001 and up, one per spawn
inline constexpr int kTypedLabel = 1001;      // digits typed on the pad, 1001 and up
inline constexpr int kCoinLower = 2001;       // coins of a cluster, 2001 and up
inline constexpr int kCoinUpper = 3001;       // the second coin series, 3001 and up
inline constexpr int kPopupItemFirst = 201;   // win / fail popup items 201 ... 207
inline constexpr int kPopupItemLast = 207;
inline constexpr int kMiniGameButton = 101;   // HUD buttons
inline constexpr int kPauseButton = 102;

// --- the mini-game frame ---
inline constexpr int kPauseItemFirst = 2222;  // pause popup items 2222 ... 2224
inline constexpr int kPauseItemLast = 2224;

// --- overlays over the front-end screens ---
inline constexpr int kRewardsPopup = 2611;  // the daily rewards popup on the main menu
inline constexpr int kBackdropItem = 9999;  // a popup's full-screen item that swallows taps

} // namespace tallydoo::tags

namespace tallydoo::zorder {

inline constexpr int kChooser = 100;        // the mini-game chooser over a screen
inline constexpr int kPopup = 10000;        // shop, rewards and other popups
inline constexpr int kShopChooser = 100000; // the chooser opened from the shop, above it

} // namespace tallydoo::zorder

namespace tallydoo::tags {

// --- the mini-game chooser and the frame's popup ---
// Tiles 51 ... 56 start games 1 ... 6 (the number of their try key); 57 closes.
inline constexpr int kChooserGameFirst = 51;
inline constexpr int kChooserGameLast = 56;
inline constexpr int kChooserClose = 57;
inline constexpr int kPauseClose = 2222;
inline constexpr int kPauseRestart = 2223;
inline constexpr int kPauseQuit = 2224;

} // namespace tallydoo::tags
