#pragma once
// Objects on screen are found again by integer tags in fixed series, and
// overlays sit at fixed heights. The series more than one screen uses are named
// once here so no two screens or subsystems pick overlapping numbers by hand; a
// screen's private tags stay in its own header.
namespace tallydoo::tags {

// --- the adventure (both the single-operator and the mixed one) ---
// A series counter holds the last tag given, so it starts one below the first.
inline constexpr int kQuestionObject = 4001;  // question objects, 4001 and up, one per spawn
inline constexpr int kTypedLabel = 1001;      // digits typed on the pad, 1001 and up ...
inline constexpr int kTypedLabelLast = 2000;  // ... wrapping round before the coins' series
inline constexpr int kCoinUpper = 2001;       // coins placed in the upper lane, 2001 and up
inline constexpr int kCoinLower = 3001;       // coins placed in the lower lane, 3001 and up
inline constexpr int kMiniGameButton = 101;   // HUD buttons: the hidden mini-games item ...
inline constexpr int kPauseButton = 102;      // ... and pause
// The win, fail and pause popups' items, 201 ... 207; one handler per popup reads them.
inline constexpr int kPopupItemFirst = 201;
inline constexpr int kPopupItemLast = 207;
inline constexpr int kFailBackground = 201;   // the fail popup's background item
inline constexpr int kPopupBackground = 202;  // the win and pause popups' background; the fail popup's box
inline constexpr int kReplayItem = 203;
inline constexpr int kMapItem = 204;
inline constexpr int kNextItem = 205;  // the win popup's next level; the pause popup's sound item
inline constexpr int kShareItem = 206; // made for the pause popup, never shown
inline constexpr int kPlayItem = 207;  // the pause popup's resume

// --- the mini-game chooser: the same tiles over every screen that opens it ---
// Tiles 51 ... 56 start games 1 ... 6 (the number of their try key); 57 closes.
inline constexpr int kChooserGameFirst = 51;
inline constexpr int kChooserGameLast = 56;
inline constexpr int kChooserClose = 57;

// --- the mini-game frame: one pause popup for all six games ---
inline constexpr int kPauseItemFirst = 2222;  // pause popup items 2222 ... 2224
inline constexpr int kPauseItemLast = 2224;
inline constexpr int kPauseClose = 2222;
inline constexpr int kPauseRestart = 2223;
inline constexpr int kPauseQuit = 2224;

// --- the mini-games: a spent object is hidden and parked here, far off screen ---
inline constexpr float kParkedX = 64564;
inline constexpr float kParkedY = 564564;

// --- overlays over the front-end screens ---
// The daily rewards popup on the main menu; the settings panel stays still while it is up.
inline constexpr int kRewardsPopup = 2611;

} // namespace tallydoo::tags

namespace tallydoo::zorder {

// --- overlays: each sits above everything of the screen it covers ---
inline constexpr int kChooser = 100;        // the mini-game chooser over the main menu
inline constexpr int kPopup = 10000;        // shop, rewards, and the chooser over the other screens
inline constexpr int kShopChooser = 100000; // the chooser opened from the shop, above the shop

// --- the adventure: the world at 0, then in front of it ---
inline constexpr int kAdventureHint = 10;    // the tutorial's hint board and text
inline constexpr int kAdventureFront = 50;   // the ground strip, the keys and the tutorial finger
inline constexpr int kAdventureShade = 199;  // a popup's dimmer ...
inline constexpr int kAdventurePopup = 200;  // ... and the popup over it

// --- the mini-game frame ---
inline constexpr int kFrameBar = 50;         // the top bar, the pause layer and the help menu
inline constexpr int kFrameCountdown = 100;  // the countdown and the flying "+25", over the bar

} // namespace tallydoo::zorder
