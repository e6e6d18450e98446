// What a script reader meets besides scripts: a device that never ends, a
// picture, a folder, lines of any length. Each run ends with one short line
// that says why and where, and holds no more than a line's worth of memory.
#include "CliFixture.h"

namespace {

using namespace cli;

const std::string kLongLine(70000, 'x');

TEST_F(CliTest, InputThatIsNoScriptEndsTheRunWithWhereAndWhy) {
    struct Case {
        const char* name;
        std::string script;  // written to script.txt
        std::string args;    // how the run is given its script
        int status;
        std::string err;     // the message, from its start
        std::size_t dumps;   // lines that ran before
    };
    const Case cases[] = {
        {"a device of endless zeros", "", "--script /dev/zero", 1, "/dev/zero:1: a NUL byte: this is binary data", 0},
        {"endless zeros on standard input", "", "--script - < /dev/zero", 1, "<stdin>:1: a NUL byte", 0},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "--script script.txt", 1,
         "script.txt:1: bytes that are not UTF-8 text: this is binary data", 0},
        {"a NUL byte after good lines", std::string("dump\nwait 0\0\n", 13), "--script script.txt", 1,
         "script.txt:2: a NUL byte", 1},
        {"a line without end on the third line", "dump\ndump\n" + kLongLine + "\ndump\n", "--script script.txt", 1,
         "script.txt:3: the line is longer than 65536 bytes", 2},
        {"the longest line there may be, then the next", std::string(65536, ' ') + "\ndump\n", "--script script.txt",
         0, "", 1},
        {"a folder", "", "--script .", 2, "tallydoo: the script \".\" is a folder, not a file", 0},
        {"a byte-order mark before the first line", "\xEF\xBB\xBF" "dump\ndump\n", "--script script.txt", 0, "", 2},
        {"a byte-order mark on a later line", "dump\n\xEF\xBB\xBF" "dump\n", "--script script.txt", 1,
         "script.txt:2: unknown command", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome r = play(c.script, "--headless --data data " + c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err.substr(0, 400);
        EXPECT_EQ(r.dumps.size(), c.dumps);
        EXPECT_LT(r.err.size(), 300u);
    }
}

TEST_F(CliTest, AMessageQuotesAtMostTheStartOfALongLine) {
    const std::string word(5000, 'w');
    // A character cut in two at the bound is left out whole.
    const std::string accents = std::string(199, 'a') + "\xC3\xA9" + std::string(100, 'b');
    for (const std::string& line : {word, "wait " + word, "tap " + word + " 1", "key " + word, "host " + word + " {}",
                                   "open " + word, "open Playarea level=" + word, "\"" + word + "\"",
                                   "seed " + accents, "screenshot /nowhere/" + word + ".png"}) {
        SCOPED_TRACE(line.substr(0, 30));
        Outcome r = play(line + "\n", "--headless --data data --script script.txt");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("script.txt:1: "), std::string::npos) << r.err.substr(0, 300);
        EXPECT_LT(r.err.size(), 300u) << r.err.substr(0, 300);
        EXPECT_NE(r.err.find("...\" ("), std::string::npos) << r.err.substr(0, 300);
        EXPECT_EQ(stagekit::validUtf8(r.err), r.err);
    }
}

} // namespace
