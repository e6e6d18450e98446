/*
 * Decides which of six languages the game plays in and switches assets and texts to it. One static
 * state holds the code asked for, the system's code, the current code and the loaded texts.
 * setAsked and setSystem fill the first two, then settle weighs them against the stored choice;
 * choose stores a new choice later. Both end in use, which sets the asset overlay, replaces the
 * texts and drops the old pictures, and tr looks labels up in what use loaded last.
 */
#include "shell/Language.h"

#include "shell/Globals.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/store/Store.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <map>

namespace tallydoo {
namespace {

constexpr std::array<LanguageRow, 6> kLanguages{{
    {"en", "English"},
    {"fr", "Fran\u00e7ais"},
    {"de", "Deutsch"},
    {"es", "Espa\u00f1ol"},
    {"pt", "Portugu\u00eas"},
    {"it", "Italiano"},
}};

struct State {
    std::string asked, system;
    std::string current = "en";
    std::map<std::string, std::string> texts;
};

// Built on the first call, so setAsked and setSystem can run before anything else here has.
State& state() {
    static State s;
    return s;
}

bool known(const std::string& code) {
    for (const LanguageRow& row : kLanguages)
        if (code == row.code) return true;
    return false;
}

// One line of "lang/<code>/texts.txt": the English text, a tab, the
// translation, each with \n, \t and \\ written as escapes.
std::string unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        // Any other escaped character stands for itself, which is how a doubled backslash becomes
        // one.
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

std::map<std::string, std::string> readTexts(const std::string& code) {
    std::map<std::string, std::string> texts;
    const auto file = stagekit::FileUtils::instance().readText("lang/" + code + "/texts.txt");
    if (!file) return texts;
    std::size_t start = 0;
    while (start < file->size()) {
        std::size_t end = file->find('\n', start);
        if (end == std::string::npos) end = file->size();
        const std::string_view line(file->data() + start, end - start);
        // Splits at the first raw tab; an escaped tab is still a backslash and a "t" here. A line
        // without a tab, or with either side empty, is skipped, so tr falls back to the English.
        // When two lines have the same English, emplace keeps the first.
        if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos && tab > 0 && tab + 1 < line.size())
            texts.emplace(unescape(line.substr(0, tab)), unescape(line.substr(tab + 1)));
        start = end + 1;
    }
    return texts;
}

} // namespace

std::span<const LanguageRow> Language::all() { return kLanguages; }

std::string Language::fromLocale(std::string_view locale) {
    // "ll", then "_CC" or "-CC", ".codeset" or "@modifier", in any case.
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return known(code) ? code : std::string();
}

std::string Language::fromEnvironment() {
    // The first variable with a value decides, even if it names none of the six: LC_ALL=C with
    // LANG=fr_FR gives "", not "fr".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return fromLocale(value);
    return {};
}

void Language::setAsked(const std::string& code) { state().asked = known(code) ? code : std::string(); }
void Language::setSystem(const std::string& code) { state().system = known(code) ? code : std::string(); }

std::string Language::pick(const std::string& asked, const std::string& stored, const std::string& system) {
    for (const std::string* code : {&asked, &stored, &system})
        if (known(*code)) return *code;
    return "en";
}

void Language::settle() {
    const State& s = state();
    const std::string stored = stagekit::Store::shared().getString(Keys::Language);
    if (!stored.empty() && !known(stored)) stagekit::log("the profile's language \"%s\" is not one of ours", stored.c_str());
    // Tests the sources in the same order as pick, or the log would name the wrong reason.
    const char* why = !s.asked.empty() ? "asked for" : known(stored) ? "the profile's choice" : "the system's language";
    use(pick(s.asked, stored, s.system));
    // English needs no word: it is what the game always was.
    if (current() != "en") stagekit::log("the game plays in %s (%s)", current().c_str(), why);
}

void Language::choose(const std::string& code) {
    if (!known(code)) return;
    stagekit::Store::shared().setString(Keys::Language, code);
    stagekit::Store::shared().flush();
    use(code);
}

const std::string& Language::current() { return state().current; }

std::string Language::codes() {
    std::string out;
    for (const LanguageRow& row : kLanguages) out += (out.empty() ? "" : ", ") + std::string(row.code);
    return out;
}

// The result refers either to the argument or to an entry of the loaded texts, so it must not
// outlive a temporary argument or the next call of use.
const std::string& Language::tr(const std::string& english) {
    const auto& texts = state().texts;
    const auto it = texts.find(english);
    return it == texts.end() ? english : it->second;
}

void Language::use(const std::string& wanted) {
    State& s = state();
    const std::string code = known(wanted) ? wanted : "en";
    stagekit::FileUtils::instance().setOverlay(code == "en" ? std::string() : "lang/" + code);
    s.texts = code == "en" ? std::map<std::string, std::string>() : readTexts(code);
    // The current code starts as "en", so settling on English at the launch leaves the texture
    // cache alone.
    if (code != s.current) {
        // Pictures already loaded under a name hold the other language's words.
        stagekit::TextureCache::instance().removeAllTextures();
        s.current = code;
    }
}

} // namespace tallydoo
