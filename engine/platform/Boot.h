#pragma once
// The start and the end of the app, the same for every host (the desktop
// player, the headless driver, the phone's entry points): the folders, the
// store, the app's launch, and how far one frame may step.
#include <cstdint>
#include <optional>
#include <string>

namespace stagekit {

class Application;

struct Boot {
    // A long stall (a dragged window, a debugger, the phone waking the app up)
    // must not make the game jump ahead.
    static constexpr float kLongestFrame = 0.1f;
    // The store's file in the writable folder.
    static constexpr const char* kStoreFile = "store.json";

    // Where pictures, sounds and fonts are looked up, and the folder the game
    // writes to (made when missing).
    static void useFolders(const std::string& assetDir, const std::string& dataDir);
    // A fixed seed makes a run repeatable; without one the system seeds it.
    static void seedRandom(std::optional<std::uint64_t> seed);
    // The store's file in the writable folder (the current folder when none is set).
    static std::string storePath();
    // Opens the store (one already open there stays as it is), makes `app` the
    // current app and runs its launch; false when the game did not start (the
    // host tells whom it should).
    static bool launch(Application& app);
    // Ends the app as a process exit would: the scenes go and the store closes
    // with what was flushed.
    static void shutdown(Application& app);
    // The frame time a host measured, as a frame may step it.
    static float frameTime(float seconds);
};

} // namespace stagekit
