// The translations of the game's texts: one gettext catalogue (.po) per
// language in po/, named by its code ("fr.po"), read here the way msgfmt
// would compile it.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct Catalogue {
    std::string code;                          // "fr"
    std::map<std::string, std::string> texts;  // English text -> translation
    // The translation of `english`, or nothing: an entry left untranslated,
    // marked fuzzy or missing falls back to the English text.
    const std::string* find(const std::string& english) const;
};

// Reads a catalogue; the header (msgid "") and entries with an empty msgstr,
// a "#, fuzzy" flag, a context or plural forms are left out. On a malformed
// line returns nothing and sets `error` ("fr.po:12: ...").
std::optional<Catalogue> parsePo(const std::string& code, const std::string& text, std::string& error);
// Every "*.po" in `dir`, by code, in code order.
std::optional<std::vector<Catalogue>> loadCatalogues(const std::string& dir, std::string& error);

// A catalogue as the game reads it, "lang/<code>/texts.txt": one line per text,
// English, a tab, the translation, with \n, \t and \\ escaped.
std::string textsFile(const Catalogue& c);

}  // namespace assetgen
