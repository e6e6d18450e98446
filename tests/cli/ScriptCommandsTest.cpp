// The script commands as QA writes them: the help names every one, host texts
// arrive as written, clock dates are real ones, and screens open by name.
#include "CliFixture.h"
#include "ScriptRunner.h"

namespace {

using namespace cli;

// Looks for the part inside single log entries, so a text spread over two entries is not found.
bool logHas(const Value& dump, const std::string& part) {
    for (const Value& l : dump["log"].asArray())
        if (l.asString().find(part) != std::string::npos) return true;
    return false;
}

TEST_F(CliTest, HelpAndTheReadmeNameEveryCommandTheScriptRuns) {
    Outcome r = play("", "--help");
    ASSERT_EQ(r.status, 0);
    const std::string readme = slurp(TALLYDOO_README);
    const std::size_t from = readme.find("## Headless play");
    ASSERT_NE(from, std::string::npos);
    // Cuts out one README section, from its heading to the next one of the same level; "### " does
    // not match the search. If the section is the last, find returns npos, and the huge length
    // that results makes substr stop at the end of the text.
    const std::string headless = readme.substr(from, readme.find("\n## ", from + 1) - from);
    const std::vector<std::string> names = tallydoo::ScriptRunner::commandNames();
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    EXPECT_GE(names.size(), 15u);
    for (const std::string& name : names) {
        // The line break, two spaces and the trailing space demand a help entry that starts with
        // the whole name; a mention inside another command's description does not count.
        EXPECT_NE(r.out.find("\n  " + name + " "), std::string::npos) << name;
        EXPECT_NE(headless.find("`" + name + "`"), std::string::npos) << "README's Headless play lacks " << name;
    }
}

TEST_F(CliTest, HostTextIsTheRestOfTheLineAsWritten) {
    struct Case {
        std::string line;
        std::string logged;
    };
    // Builds one JSON argument with 1200 short words, 2400 characters of padding, which must still
    // reach the host as a single text.
    std::string manyWords = "{\"calling_method_name\":\"many\",\"pad\":\"";
    for (int i = 0; i < 1200; ++i) manyWords += "w ";
    manyWords += "\"}";
    // In these lines a # starts no comment and quotes are not stripped. The last case shows the
    // limits: the spaces around ScaleMyView go, but "91" keeps its quotes and the text after it
    // stays.
    const Case cases[] = {
        {R"(host CPPNativeCallHandler {"calling_method_name":"a#b"})", R"(no registered selector "a#b")"},
        {R"(host CPPNativeCallHandler {"calling_method_name":"say \"hi\""})", R"(no registered selector "say "hi"")"},
        {"host CPPNativeCallHandler " + manyWords, R"(no registered selector "many")"},
        {"host   ScaleMyView   \"91\" # kept", R"(View Scale ""91" # kept" is not a size)"},
    };
    std::string script;
    // A dump follows each line, so dump i shows the log just after case i has run.
    for (const Case& c : cases) script += c.line + "\ndump\n";
    Outcome r = headless("frames 2\n" + script);
    ASSERT_EQ(r.status, 0) << r.err;
    // Has to stop the test on a mismatch, as the loop below indexes the dumps by case number.
    ASSERT_EQ(r.dumps.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(logHas(r.dumps[i], cases[i].logged)) << cases[i].line << "\n" << r.dumps[i]["log"].toJson();
}

TEST_F(CliTest, ClockDatesAreRealOnesFromTheOptionAndTheScript) {
    struct Case {
        const char* date;
        bool real;
    };
    // 2028 is a leap year and 2027 is not. In UTC the last second of 1969 is time -1, the value
    // mktime also returns for failure, so a real date must not be rejected on that value alone.
    const Case cases[] = {{"2028-02-29 10:00:00", true},
                          {"1969-12-31 23:59:59", true},
                          {"2027-02-29 10:00:00", false},
                          {"2027-02-30 10:00:00", false}};
    // With the zone fixed, the 1969 case is -1 on any machine, and no daylight saving change can
    // shift a time.
    const std::string utc = "env TZ=UTC";
    for (const Case& c : cases) {
        const std::string date = c.date;
        Outcome fromOption = play("dump\n", "--headless --data data --script script.txt --clock \"" + date + "\"", utc);
        Outcome fromScript = play("clock \"" + date + "\"\ndump\n", "--headless --data data --script script.txt", utc);
        if (c.real) {
            ASSERT_EQ(fromOption.status, 0) << date << "\n" << fromOption.err;
            ASSERT_EQ(fromScript.status, 0) << date << "\n" << fromScript.err;
            EXPECT_EQ(fromOption.dumps.at(0)["clock"].asString(), date);
            EXPECT_EQ(fromScript.dumps.at(0)["clock"].asString(), date);
        } else {
            EXPECT_EQ(fromOption.status, 2) << date;
            // Both unreal dates lie in February 2027, so one expected message serves the two
            // cases. A bad option ends with status 2, before any script line is involved.
            EXPECT_NE(fromOption.err.find("tallydoo: --clock \"" + date + "\" is not a real date: February 2027 has 28 days"),
                      std::string::npos)
                << fromOption.err;
            EXPECT_NE(fromScript.status, 0) << date;
            // The clock command is the first line of the script, hence the 1 after the file name.
            EXPECT_NE(fromScript.err.find("script.txt:1: clock \"" + date + "\" is not a real date"), std::string::npos)
                << fromScript.err;
        }
    }
}

TEST_F(CliTest, OpenPutsAScreenUpWithItsSettingsAndKeysReachIt) {
    // Takes three dumps: after the menu opens, after two keys, and after a second screen opens
    // without settings.
    Outcome r = headless("frames 2\nopen HelloWorld operator=3 level=7 character=2 hint_display=2\ndump\n"
                         "key 5\nkey Delete\ndump\nopen SplashActivity\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u);
    const Value& menu = r.dumps[0];
    // The opened screen is the whole stack; nothing is left waiting beneath it.
    ASSERT_EQ(menu["scenes"].size(), 1u);
    EXPECT_EQ(menu["scenes"][0].asString(), "HelloWorld");
    EXPECT_EQ(menu["globals"]["Which_Operator"].asInt(), 3);
    EXPECT_EQ(menu["globals"]["level_no"].asInt(), 7);
    EXPECT_EQ(menu["globals"]["Which_Character"].asInt(), 2);
    EXPECT_EQ(menu["globals"]["hint_display"].asInt(), 2);
    // The main menu answers no keys: each key is one frame and changes nothing.
    EXPECT_NEAR(r.dumps[1]["t"].asDouble() - menu["t"].asDouble(), 2.0 / 60.0, 1e-3);
    EXPECT_EQ(r.dumps[1]["scenes"][0].asString(), "HelloWorld");
    EXPECT_EQ(r.dumps[2]["scenes"][0].asString(), "SplashActivity");
    EXPECT_EQ(r.dumps[2]["globals"]["level_no"].asInt(), 7) << "settings stay until set again";
}

// The keys a keyboard child uses, by the names scripts write: the splash's
// Play pressed with Enter, then Escape (which the menu does not take) as the
// back key.
TEST_F(CliTest, TheCommandKeysAreNamedInScriptsAndTheHelp) {
    Outcome help = play("", "--help");
    for (const char* name : {"Up", "Down", "Left", "Right", "Enter", "Space", "Escape"})
        EXPECT_NE(help.out.find(name), std::string::npos) << name;
    // Right and Enter come before the first dump, which should show the menu reached from the
    // splash. Escape comes four seconds later, and the second dump holds its log entry.
    Outcome r = headless("frames 2\nkey Right\nkey Enter\nframes 2\ndump\nwait 4\nkey Escape\ndump\n",
                         "--clock \"2015-03-20 12:00:00\"");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0]["scenes"][0].asString(), "HelloWorld");
    bool ring = false;
    // Carries the result through the loop, so one DrawNode anywhere among the nodes is enough.
    for (const Value& n : r.dumps[0]["nodes"].asArray()) ring = ring || n["type"].asString() == "DrawNode";
    EXPECT_TRUE(ring) << "the focus ring is drawn after a key";
    EXPECT_TRUE(logHas(r.dumps[1], "Keyback")) << "the menu heard the back key";
}

} // namespace
