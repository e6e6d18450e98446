// Which language the player plays in, as a desktop program picks it: the
// locale (LC_ALL, then LC_MESSAGES, then LANG), `--lang` over it, English for
// anything the game does not speak; and the profile's own choice over the locale.
#include "CliFixture.h"

namespace cli {
namespace {

// What character select's title reads: the game's language at a glance.
const char* const kTitle[][2] = {
    {"en", "select your character"}, {"fr", "choisis ton personnage"}, {"de", "w\u00e4hle deine Figur"},
    {"es", "elige tu personaje"},    {"pt", "escolhe a tua personagem"}, {"it", "scegli il tuo personaggio"},
};

std::string titleOf(const std::string& code) {
    for (const auto& row : kTitle)
        if (code == row[0]) return row[1];
    return "";
}

bool shows(const Value& dump, const std::string& text) {
    const Value& nodes = dump["nodes"];
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i]["text"].asString() == text) return true;
    return false;
}

// The test's own locale is set aside; each case sets only its own.
const std::string kClean = "env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE ";
const std::string kScript = "open Choose_Character\nwait 0.5\ndump\n";

} // namespace

TEST_F(CliTest, TheLocalePicksTheLanguageAndLangOverridesIt) {
    struct Case {
        const char* environment;
        const char* args;
        const char* language;
    } cases[] = {
        {"LANG=fr_FR.UTF-8", "", "fr"},
        {"LANG=fr_FR.UTF-8 LC_MESSAGES=es_ES.UTF-8", "", "es"},
        {"LANG=fr_FR.UTF-8 LC_MESSAGES=es_ES.UTF-8 LC_ALL=de_AT.UTF-8", "", "de"},
        {"LC_ALL= LANG=pt_BR.UTF-8", "", "pt"},  // a variable set empty does not count
        {"LANG=it", "", "it"},
        {"LANG=fr_FR.UTF-8", "--lang de", "de"},
        {"", "--lang it", "it"},
        {"LANG=nl_NL.UTF-8", "", "en"},  // a language the game does not speak
        {"LANG=C", "", "en"},
        {"", "", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.args);
        std::filesystem::remove_all(dir_ / "data");
        Outcome r = play(kScript, std::string("--headless --data data --script script.txt ") + c.args,
                         kClean + c.environment);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.dumps.size(), 1u);
        EXPECT_TRUE(shows(r.dumps[0], titleOf(c.language))) << "expected " << c.language;
    }
}

TEST_F(CliTest, TheProfilesChoiceStandsOverTheLocaleButNotOverLang) {
    // The settings card stores the choice (the game scenarios tap it); here the
    // store is given it as the card leaves it.
    ASSERT_EQ(play("dump\n", "--headless --data data --script script.txt").status, 0);
    {
        // A store as the settings card writes it: "Language": "es".
        std::string store = slurp(dir_ / "data" / "store.json");
        const auto brace = store.find('{');
        ASSERT_NE(brace, std::string::npos);
        store.insert(brace + 1, "\"Language\":{\"string\":\"es\"},");
        std::ofstream(dir_ / "data" / "store.json") << store;
    }
    Outcome stored = play(kScript, "--headless --data data --script script.txt", kClean + "LANG=fr_FR.UTF-8");
    ASSERT_EQ(stored.status, 0) << stored.err;
    EXPECT_TRUE(shows(stored.dumps[0], titleOf("es")));
    Outcome asked = play(kScript, "--headless --data data --script script.txt --lang de", kClean + "LANG=fr_FR.UTF-8");
    EXPECT_TRUE(shows(asked.dumps[0], titleOf("de")));
    // Another profile keeps its own: the locale's.
    Outcome other = play(kScript, "--headless --data other --script script.txt", kClean + "LANG=fr_FR.UTF-8");
    EXPECT_TRUE(shows(other.dumps[0], titleOf("fr")));
}

TEST_F(CliTest, AnUnknownLangIsRefusedWithTheCodesAndHelpSpeaksTheLocale) {
    Outcome bad = play("", "--headless --lang xx");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("\"xx\" is not a language of the game (en, fr, de, es, pt, it)"), std::string::npos) << bad.err;
    Outcome help = play("", "--help", kClean + "LANG=de_DE.UTF-8");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Tallydoo: ein Rechenspiel f\u00fcr kleine Kinder\n", 0), 0u) << help.out.substr(0, 80);
}

} // namespace cli
