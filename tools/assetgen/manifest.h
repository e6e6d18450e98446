// The asset manifest: one line per file the game loads, telling how to make it.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct Entry {
    std::string kind;    // picture, sound, particle, bmfont, font, written
    std::string name;    // file name inside the asset folder, exactly as the game loads it
    int width = 0;       // pixels (pictures and bitmap-font pages); 0 when not a picture
    int height = 0;
    std::string drawer;  // how it is made
    std::map<std::string, std::string> params;
    int line = 0;

    std::string param(const std::string& key, const std::string& fallback = "") const;
    double num(const std::string& key, double fallback = 0.0) const;
};

struct Manifest {
    std::vector<Entry> entries;
    const Entry* find(const std::string& name) const;
};

// Splits a manifest line into fields; "quoted text" keeps its spaces, key="quoted" too.
std::vector<std::string> splitFields(const std::string& line);

// Parses manifest text; on a malformed line returns nothing and sets `error`.
std::optional<Manifest> parseManifest(const std::string& text, std::string& error);
std::optional<Manifest> loadManifest(const std::string& path, std::string& error);

// Names that the game's code would load, read from its string literals: every
// literal ending in .png, .mp3, .m4a, .plist or .fnt. A name with "%d" stays a pattern.
std::vector<std::string> assetLiterals(const std::string& sourceText);

// True when `name` is `pattern` with each "%d" replaced by a decimal number; the
// numbers are appended to `numbers`.
bool matchesPattern(const std::string& pattern, const std::string& name, std::vector<int>* numbers = nullptr);

// Checks every literal of the sources in `dir` (*.cpp, *.h) against the manifest and
// returns one line per name that nobody makes; a "%d" pattern needs at least one
// matching entry.
std::vector<std::string> missingAssets(const Manifest& m, const std::string& dir);

}  // namespace assetgen
