#pragma once
// Where a child's store and writable files live on this machine: one folder per
// profile under the user's data directory, so siblings keep their own coins and
// stars and the game never writes into whatever folder it was started from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallydoo {

inline constexpr const char* kDefaultProfile = "default";

// 1-32 letters, digits, '-' or '_': a name that can never be a path.
bool isProfileName(std::string_view name);

// $XDG_DATA_HOME/tallydoo, or ~/.local/share/tallydoo when the variable is unset
// or not an absolute path (as the XDG rules ask). Empty when neither is known.
std::string profilesRoot();

// The folder of `profile` under the root (the name must already be valid).
std::string profileFolder(const std::string& profile);

// The folder a parent's command (`report`, `forget`) works on: `--data DIR` as
// given, else the profile's folder. Nothing, with a line on the standard error
// starting "tallydoo COMMAND: ", for both given, an empty --data, a name that is
// no profile's or no home folder to find profiles in.
std::optional<std::string> commandFolder(const char* command, const std::string& profile, bool profileGiven,
                                         const std::string& dataDir, bool dataGiven);

// The game's pictures, sounds and fonts: those of an installed player, in
// `installed` (a path from the player's own folder: "../share/tallydoo/assets",
// "../share/games/tallydoo" in the Debian package), else those of the build it came from.
std::string assetFolder(const std::string& installed, const std::string& builtIn);

// Creates `path` and any missing parents; what this call creates gets `mode`.
// False with a reason when a part exists and is not a folder, or cannot be made.
bool makeFolders(const std::string& path, unsigned mode, std::string& why);

// The store of an earlier version, kept in ./tallydoo-data of the folder the game
// was started from; it is never moved silently.
std::optional<std::string> legacyStore();

struct ProfileInfo {
    std::string name;
    std::optional<std::int64_t> coins;  // unset when the store cannot be read
    std::string lastPlayed;             // "YYYY-MM-DD" of the store's last write, or ""
};
// Every profile folder under the root that holds a store file, by name.
std::vector<ProfileInfo> listProfiles();

} // namespace tallydoo
