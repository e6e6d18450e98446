/*
 * Reads a script line by line and carries out each command on the game through the Driver. run()
 * fetches a line of bounded length, checks that it is text and hands it to runLine(), which finds
 * the command in one table, splits the arguments the way that command wants them, checks their
 * number and calls its handler. A handler reports failure by returning false with a reason, and
 * the first failure ends the script with the script's name and line number on the error stream.
 * The same table feeds the usage lines, the help and the list of command names.
 */
#include "ScriptRunner.h"
#include "HelpText.h"

#include "engine/automation/Driver.h"
#include "engine/base/Value.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <vector>

namespace tallydoo {
namespace {

// The words after the command; for a command that takes free text, the text
// after its words exactly as written (nothing when the line ends there).
struct Args {
    // For a free-text command these are only the plain words before the text.
    std::vector<std::string> words;
    std::optional<std::string> text;
};

using Handler = bool (*)(ScriptRunner& r, const Args& a, std::string& why);

// One row of the command table. runLine() checks minWords and maxWords before it calls the
// handler, so handlers index the words up to minWords without looking. Lowering minWords means
// changing the handler too.
struct Command {
    std::string_view name;
    std::string_view shape;  // the arguments as the usage line writes them
    std::size_t minWords, maxWords;
    bool freeText;           // after maxWords words, the rest of the line is one text
    std::string_view help;   // may run over several lines
    Handler run;
};

// A carriage return is not a blank here; run() takes one off the end of a line before the line is
// split.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string quoted(std::string_view text) { return ScriptRunner::quoted(text); }

// Words split at blanks; "double quotes" keep blanks inside one word. A '#'
// outside quotes starts a comment.
bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& why) {
    std::string word;
    // inWord is kept apart from word being empty, so that "" counts as an argument, though an
    // empty one.
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            // The closing quote does not end the word: a"b c"d is the single word "ab cd". There
            // is no escape, so a word cannot contain a double quote.
            if (c == '"') quoted = false;
            else word += c;
            continue;
        }
        // A '#' ends the line even in the middle of a word; what was gathered before it is still
        // added after the loop, so 3#4 gives "3".
        if (c == '#') break;
        if (c == '"') {
            quoted = inWord = true;
        } else if (isBlank(c)) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        why = "unclosed quote";
        return false;
    }
    if (inWord) words.push_back(word);
    return true;
}

// For a free-text command: `count` plain words after the command, then the
// text. Neither quotes nor '#' mean anything in the text, which may be JSON.
void splitFreeText(std::string_view rest, std::size_t count, Args& a) {
    // For host NAME TEXT the count is 1: after the name, {"a": 1} # x is kept whole as the text,
    // blanks at its end included.
    std::size_t i = 0;
    for (std::size_t w = 0; w < count; ++w) {
        while (i < rest.size() && isBlank(rest[i])) ++i;
        // Stopping early leaves fewer words than the command needs, and runLine() then answers
        // with the usage line. Only a '#' at the start of a word counts; inside one it is an
        // ordinary character.
        if (i == rest.size() || rest[i] == '#') return;
        const std::size_t start = i;
        while (i < rest.size() && !isBlank(rest[i])) ++i;
        a.words.emplace_back(rest.substr(start, i - start));
    }
    while (i < rest.size() && isBlank(rest[i])) ++i;
    // Blanks alone count as no text, so a text that is present is never empty.
    if (i < rest.size()) a.text = std::string(rest.substr(i));
}

// The whole word must be a number: "1.5s", "+1" and an empty word are refused, while "1e3" is
// 1000. from_chars also accepts "inf" and "nan", which is why the result is tested for being
// finite. The locale plays no part, so the decimal mark is a point everywhere.
std::optional<double> number(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Reads a whole number from lo to hi, both included. A number too big for T is an error from
// from_chars rather than a wrapped value, "-1" is refused for an unsigned T, and "7.0" is refused
// because reading stops at the point.
template <typename T>
std::optional<T> whole(const std::string& s, T lo, T hi) {
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// Lets a handler set the reason and return false in one statement.
bool fail(std::string& why, std::string reason) {
    why = std::move(reason);
    return false;
}

// Reads the words at `at` and `at + 1`, so the command's minWords must cover both. On failure p is
// left as it was.
bool point(const Args& a, std::size_t at, stagekit::Vec2& p, std::string& why) {
    auto x = number(a.words[at]), y = number(a.words[at + 1]);
    if (!x || !y) return fail(why, quoted(a.words[at] + " " + a.words[at + 1]) + " is not a point");
    p = {static_cast<float>(*x), static_cast<float>(*y)};
    return true;
}

// Used only in the message of runWait(), with any fraction of a second cut off; framesIn() decides
// what is accepted.
const std::string kMaxSeconds = std::to_string(static_cast<int>(stagekit::Driver::kMaxFrames * stagekit::Driver::kStep));

bool runWait(ScriptRunner& r, const Args& a, std::string& why) {
    const auto s = number(a.words[0]);
    // number() has to succeed before its value is passed to framesIn(). Checking here, ahead of
    // wait(), lets the message name both the word and the range.
    if (!s || !stagekit::Driver::framesIn(*s))
        return fail(why, quoted(a.words[0]) + " is not a number of seconds from 0 to " + kMaxSeconds);
    return r.driver.wait(*s);
}

bool runFrames(ScriptRunner& r, const Args& a, std::string& why) {
    const auto n = whole<long long>(a.words[0], 0, stagekit::Driver::kMaxFrames);
    if (!n)
        return fail(why, quoted(a.words[0]) + " is not a number of frames from 0 to " +
                             std::to_string(stagekit::Driver::kMaxFrames));
    r.driver.frames(static_cast<int>(*n));
    return true;
}

bool runTap(ScriptRunner& r, const Args& a, std::string& why) {
    stagekit::Vec2 p;
    if (!point(a, 0, p, why)) return false;
    r.driver.tap(p);
    return true;
}

// The words are the phase, X, Y and perhaps an ID, so the point starts at index 1 and the ID sits
// at index 3.
bool runTouch(ScriptRunner& r, const Args& a, std::string& why) {
    struct Phase {
        std::string_view word;
        stagekit::TouchPhase phase;
    };
    constexpr Phase kPhases[] = {{"down", stagekit::TouchPhase::Began},
                                 {"move", stagekit::TouchPhase::Moved},
                                 {"up", stagekit::TouchPhase::Ended}};
    const Phase* phase = nullptr;
    for (const Phase& p : kPhases)
        if (p.word == a.words[0]) phase = &p;
    if (!phase) return fail(why, "touch phase " + quoted(a.words[0]) + " is not down, move or up");
    stagekit::Vec2 p;
    if (!point(a, 1, p, why)) return false;
    // Without a fourth word the touch has id 0, so "touch down 10 20" and "touch down 10 20 0"
    // mean the same. Two fingers at once need different ids.
    std::optional<int> id = 0;
    if (a.words.size() == 4 && !(id = whole<int>(a.words[3], 0, 1'000'000)))
        return fail(why, quoted(a.words[3]) + " is not a touch id");
    r.driver.touch(phase->phase, p, *id);
    return true;
}

bool runKey(ScriptRunner& r, const Args& a, std::string& why) {
    const auto key = stagekit::keyFromName(a.words[0]);
    if (!key)
        return fail(why, "key " + quoted(a.words[0]) + " is not the name of a key (--help lists them)");
    r.driver.key(*key);
    return true;
}

bool runClock(ScriptRunner& r, const Args& a, std::string& why) {
    std::string reason;
    if (!r.driver.setClock(a.words[0], &reason)) return fail(why, "clock " + quoted(a.words[0]) + " " + reason);
    return true;
}

// Takes the full unsigned 64-bit range; a bigger number is refused instead of being cut down to
// another seed.
bool runSeed(ScriptRunner& r, const Args& a, std::string& why) {
    const auto seed = whole<std::uint64_t>(a.words[0], 0, UINT64_MAX);
    if (!seed) return fail(why, "seed " + quoted(a.words[0]) + " is not a whole number");
    r.driver.seed(*seed);
    return true;
}

bool runOpen(ScriptRunner& r, const Args& a, std::string& why) {
    // Names and settings are short; a longer word is named here, briefly.
    for (const std::string& w : a.words)
        if (w.size() > ScriptRunner::kQuotedAtMost) return fail(why, quoted(w) + " is no screen name or setting");
    stagekit::ScreenParams params;
    for (std::size_t i = 1; i < a.words.size(); ++i) {
        const std::string& w = a.words[i];
        const std::size_t eq = w.find('=');
        // The first '=' splits the word. An empty key is refused but an empty value is not:
        // "level=" gives an empty setting, and "a=b=c" gives the key "a" with the value "b=c".
        if (eq == 0 || eq == std::string::npos) return fail(why, quoted(w) + " is not key=value");
        params.emplace_back(w.substr(0, eq), w.substr(eq + 1));
    }
    std::string reason;
    // The screen name goes into the message unquoted; the length check at the top keeps it short.
    if (!r.driver.open(a.words[0], params, &reason)) return fail(why, "open " + a.words[0] + ": " + reason);
    return true;
}

bool runHost(ScriptRunner& r, const Args& a, std::string& why) {
    // The text is passed on as an optional, so the driver can tell a callback given no text from
    // one that has some.
    if (!r.driver.host(a.words[0], a.text)) return fail(why, "host callback " + quoted(a.words[0]) + " was not handled");
    return true;
}

bool runDump(ScriptRunner& r, const Args&, std::string&) {
    r.out << r.driver.dump() << '\n';
    // Flushed at once, so that a program reading the output gets the state before the next command
    // runs.
    r.out.flush();
    return true;
}

bool runScreenshot(ScriptRunner& r, const Args& a, std::string& why) {
    // The screenshot function may be unset. In that case, or when it fails without a reason, the
    // general message below is used; this relies on `why` being empty on entry, as run() makes it
    // for each line.
    if (r.screenshot && r.screenshot(a.words[0], why)) return true;
    if (why.empty()) why = "screenshot " + quoted(a.words[0]) + " could not be written";
    return false;
}

// The app events that take no argument.
template <void (stagekit::Driver::*event)()>
bool runEvent(ScriptRunner& r, const Args&, std::string&) {
    (r.driver.*event)();
    return true;
}

// The order of the rows is the order in the help and in commandNames(). A new command needs a
// handler and a row here; the row's word counts must fit the indexes its handler uses, and its
// name must be unique, since the first match wins.
const Command kCommands[] = {
    {"wait", "S", 1, 1, false, "advance S seconds of game time, 1/60 s a frame", runWait},
    {"frames", "N", 1, 1, false, "advance N frames", runFrames},
    {"tap", "X Y", 2, 2, false, "touch down at design point (X, Y), up one frame\nlater", runTap},
    {"touch", "down|move|up X Y [ID]", 3, 4, false, "one touch event", runTouch},
    {"back", "", 0, 0, false, "the device back key", runEvent<&stagekit::Driver::back>},
    {"key", "NAME", 1, 1, false,
     "a keyboard key: 0 ... 9, Delete, Up, Down, Left,\n"
     "Right, Enter, Space, P or Escape (the arrows move the\n"
     "focus, Enter and Space press it, Escape no screen\n"
     "takes is the back key)",
     runKey},
    {"background", "", 0, 0, false, "the app goes to the background", runEvent<&stagekit::Driver::background>},
    {"foreground", "", 0, 0, false, "the app comes back", runEvent<&stagekit::Driver::foreground>},
    {"surface", "", 0, 0, false, "the drawing surface is recreated", runEvent<&stagekit::Driver::surface>},
    {"clock", "\"YYYY-MM-DD HH:MM:SS\"", 1, 1, false, "set the clock (local time, a real date)",
     runClock},
    {"seed", "N", 1, 1, false, "fix the random source from here on", runSeed},
    {"open", "NAME [KEY=VALUE ...]", 1, 1000, false,
     "open a screen at once with those settings and\n"
     "run one frame (e.g. open Playarea operator=3\n"
     "level=7 character=2 hint_display=2)",
     runOpen},
    {"host", "NAME [TEXT]", 1, 1, true,
     "a host callback (ScaleMyView,\n"
     "CPPNativeCallHandler, isAdColonyAdAvailable,\n"
     "AdColonyVideoShown, saveShareCallback); TEXT is\n"
     "the rest of the line exactly as written, '#' and\n"
     "quotes included",
     runHost},
    {"dump", "", 0, 0, false, "print the game's state as one JSON line", runDump},
    {"screenshot", "FILE", 1, 1, false, "write the current frame as a PNG", runScreenshot},
};

// Names are compared exactly, upper and lower case included. The answer points into the static
// table, or is null for an unknown name.
const Command* findCommand(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

// For touch this gives "usage: touch down|move|up X Y [ID]"; a command without arguments gets no
// trailing blank.
std::string usage(const Command& c) {
    return "usage: " + std::string(c.name) + (c.shape.empty() ? "" : " " + std::string(c.shape));
}

} // namespace

bool ScriptRunner::runLine(const std::string& line, std::string& why) {
    // The command is the first plain word; what follows it is read its way.
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    // The name also ends at a '#' or a quote, so "dump#now" is dump followed by a comment, and
    // tap"1" 2 is tap with the words 1 and 2.
    std::size_t end = start;
    while (end < line.size() && !isBlank(line[end]) && line[end] != '#' && line[end] != '"') ++end;
    const std::string_view name = std::string_view(line).substr(start, end - start);
    const std::string_view rest = std::string_view(line).substr(end);
    if (name.empty()) {
        // A blank or comment line, or one that opens with a quote.
        std::vector<std::string> words;
        if (!splitWords(line, words, why)) return false;
        // No words means there was nothing to do, which is success. A quoted command name is not
        // looked up: "wait" in quotes is reported as unknown.
        return words.empty() || fail(why, "unknown command " + quoted(words.front()));
    }
    const Command* c = findCommand(name);
    if (!c) return fail(why, "unknown command " + quoted(name));
    Args a;
    // The two ways of splitting must stay apart: splitWords() would strip the quotes from JSON and
    // cut it at a '#'.
    if (c->freeText) splitFreeText(rest, c->maxWords, a);
    else if (!splitWords(rest, a.words, why)) return false;
    // This check must come before the call, because the handlers index a.words without testing its
    // size.
    if (a.words.size() < c->minWords || a.words.size() > c->maxWords) return fail(why, usage(*c));
    return c->run(*this, a, why);
}

namespace {

// What readLine() met: a line, the end of the input, a line over the bound, or a NUL byte.
enum class Read { Line, End, TooLong, Binary };

// One line without its end, read a byte at a time so that nothing past the
// bound is ever held.
Read readLine(std::streambuf& in, std::string& line) {
    line.clear();
    for (;;) {
        const int c = in.sbumpc();
        // A last line without a line end still counts as a line; the call after it finds nothing
        // and returns End.
        if (c == std::char_traits<char>::eof()) return line.empty() ? Read::End : Read::Line;
        if (c == '\n') return Read::Line;
        if (c == '\0') return Read::Binary;
        // Tested after the line end and before the byte is added, so a line of exactly
        // kLongestLine bytes passes and one more byte fails. A CR before the line end counts too,
        // as it is removed only later. The rest of a long line stays unread, which does no harm
        // because run() stops there.
        if (line.size() == ScriptRunner::kLongestLine) return Read::TooLong;
        line.push_back(static_cast<char>(c));
    }
}

} // namespace

// True when the input ends with no line having failed. Commands before a failing line have already
// taken effect and are not undone.
bool ScriptRunner::run(std::istream& in, const std::string& name) {
    std::streambuf* source = in.rdbuf();
    std::string line;
    for (int n = 1;; ++n) {
        // A new reason for each line, so nothing left by an earlier command can show up in a later
        // message.
        std::string why;
        // A stream without a buffer is treated as an empty script and succeeds.
        switch (source ? readLine(*source, line) : Read::End) {
        case Read::End: return true;
        case Read::TooLong: why = "the line is longer than " + std::to_string(kLongestLine) + " bytes"; break;
        case Read::Binary: why = "a NUL byte: this is binary data, not a script"; break;
        case Read::Line:
            // A script saved with CR LF line ends is read as the same script.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // So is one an editor opened with a UTF-8 byte-order mark.
            if (n == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
            // Compared after the byte-order mark is gone. The line is accepted only when
            // validUtf8() gives it back unchanged.
            if (stagekit::validUtf8(line) != line)
                why = "bytes that are not UTF-8 text: this is binary data, not a script";
            else if (runLine(line, why)) continue;
            // Only failures get here: a line that ran well has already gone on to the next through
            // `continue`, which acts on the loop and not on the switch.
            break;
        }
        // A wrong third line reads, for example, play.txt:3: unknown command "wiat".
        err << name << ":" << n << ": " << why << '\n';
        return false;
    }
}

std::string ScriptRunner::quoted(std::string_view text) {
    if (text.size() <= kQuotedAtMost) return "\"" + std::string(text) + "\"";
    // The byte at `cut` is the first one dropped, so it must begin a character. With a cut at 2 in
    // the bytes 61 C3 A9, A9 is a continuation byte, so the cut moves to 1 and only the 61 is
    // kept. The size in the message is that of the full text.
    std::size_t cut = kQuotedAtMost;
    // Never half a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + std::string(text.substr(0, cut)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

std::vector<std::string> ScriptRunner::commandNames() {
    std::vector<std::string> names;
    for (const Command& c : kCommands) names.emplace_back(c.name);
    return names;
}

// The left column has the same form as usage(), the name and then its arguments; the help text
// keeps its own line breaks, which are left to HelpWriter.
void ScriptRunner::printCommands(HelpWriter& help) {
    for (const Command& c : kCommands)
        help.row(std::string(c.name) + (c.shape.empty() ? "" : " " + std::string(c.shape)), c.help, 31);
}

} // namespace tallydoo
