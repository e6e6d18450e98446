#pragma once
// The language a child plays in: English (the game's own texts), French,
// German, Spanish, Portuguese or Italian. Everything a child or a parent sees
// or hears follows it: the pictures that hold words and the spoken clips come
// from the language's own folder of the assets ("lang/fr/", made at build time
// from the catalogues in po/), the labels drawn at play from its texts
// ("lang/fr/texts.txt"); whatever a language lacks is the English one.
//
// Which language, first that applies:
//   1. `--lang CODE` on the command line (the desktop player);
//   2. the profile's own choice in the settings panel (Keys::Language);
//   3. the system's: the locale of the desktop (LC_ALL, LC_MESSAGES, LANG,
//      the first one set, as every desktop program reads them) or the phone's
//      (passed by the host with nativeSetPaths);
//   4. English. A code or locale that is none of the six counts as not given.
#include <span>
#include <string>
#include <string_view>

namespace tallydoo {

struct LanguageRow {
    const char* code;  // "fr"
    const char* name;  // in the language itself: "Français"
};

class Language {
public:
    // The six, English first, each by its own name.
    static std::span<const LanguageRow> all();
    // One of the six codes for a language code or a locale ("fr", "fr_FR.UTF-8",
    // "de-AT", "pt_BR@x"); "" for anything else ("C", "POSIX", "nl_NL", "").
    static std::string fromLocale(std::string_view locale);
    // The desktop's locale: the first of LC_ALL, LC_MESSAGES, LANG that is set
    // and not empty, read with fromLocale.
    static std::string fromEnvironment();

    // Before the launch: what the command line forces ("" for nothing) and
    // what the system says.
    static void setAsked(const std::string& code);
    static void setSystem(const std::string& code);
    // The rules above on their own: the code to use for what the command line
    // asked, what the profile stored and what the system says, each "" or any
    // text (what is none of the six counts as not given).
    static std::string pick(const std::string& asked, const std::string& stored, const std::string& system);
    // At the launch, once the profile's store is open: picks by the rules above.
    static void settle();
    // The settings panel: the profile's choice, stored and used at once.
    static void choose(const std::string& code);

    static const std::string& current();
    // `english` in the current language; itself when the language has no text for it.
    static const std::string& tr(const std::string& english);
    // Switches to `code` (one of the six) with the assets where FileUtils finds them:
    // its pictures and clips stand in for the English ones, its texts are read.
    static void use(const std::string& code);
    // The codes, "en, fr, ...", for a message.
    static std::string codes();
};

// Shorthand for the labels a screen draws.
inline const std::string& tr(const std::string& english) { return Language::tr(english); }

} // namespace tallydoo
