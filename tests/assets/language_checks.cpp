// The six languages' texts against the faces and the rooms they are drawn in:
// every string of every catalogue has a glyph for each of its letters in
// every face a child reads words in, and in the bitmap fonts; every picture
// that holds words is drawn in every language within its room (assetgen fails
// a text that would have to shrink too far, and this draws them all again);
// and the catalogues are what msgfmt --check accepts.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "manifest.h"
#include "po.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const std::vector<assetgen::Catalogue>& catalogues() {
    static const std::vector<assetgen::Catalogue> c = [] {
        std::string err;
        auto loaded = assetgen::loadCatalogues(PO_DIR, err);
        if (!loaded) ADD_FAILURE() << err;
        return loaded.value_or(std::vector<assetgen::Catalogue>{});
    }();
    return c;
}

// A language's strings; English is every text the catalogues translate.
std::vector<std::string> stringsOf(const std::string& code) {
    std::set<std::string> out;
    for (const auto& c : catalogues())
        for (const auto& [english, translated] : c.texts) out.insert(code == "en" ? english : c.code == code ? translated : "");
    out.erase("");
    return {out.begin(), out.end()};
}

std::vector<char32_t> codepoints(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// The letters a face has no glyph for, in `text`.
std::string missingIn(FT_Face face, const std::string& text) {
    std::string missing;
    for (char32_t cp : codepoints(text))
        if (cp > ' ' && FT_Get_Char_Index(face, cp) == 0) missing += "U+" + std::to_string(static_cast<unsigned>(cp)) + " ";
    return missing;
}

// The characters a bitmap font's .fnt describes.
std::set<char32_t> bitmapChars(const fs::path& fnt) {
    std::set<char32_t> ids;
    std::istringstream in(readFile(fnt));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("char id=", 0) == 0) ids.insert(static_cast<char32_t>(std::stoul(line.substr(8))));
    return ids;
}

int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class Languages : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(Languages, EveryStringHasAGlyphForEachLetterInEveryFaceItIsDrawnIn) {
    const std::vector<std::string> strings = stringsOf(GetParam());
    ASSERT_GT(strings.size(), 50u);
    FT_Library ft = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&ft), 0);
    // The faces of the pictures' words and of the labels drawn at play.
    const std::string faces[] = {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                                 "/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
                                 std::string(ASSET_DIR) + "/fonts/Pleasantly Plump.ttf"};
    for (const std::string& path : faces) {
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(ft, path.c_str(), 0, &face), 0) << path;
        for (const std::string& s : strings) EXPECT_EQ(missingIn(face, s), "") << path << ": \"" << s << "\"";
        FT_Done_Face(face);
    }
    FT_Done_FreeType(ft);
    for (const char* fnt : {"font.fnt", "font2.fnt"}) {
        const std::set<char32_t> has = bitmapChars(fs::path(ASSET_DIR) / fnt);
        for (const std::string& s : strings)
            for (char32_t cp : codepoints(s)) {
                if (cp < ' ') continue;
                EXPECT_TRUE(has.count(cp)) << fnt << " has no U+" << static_cast<unsigned>(cp) << " of \"" << s << "\"";
            }
    }
}

TEST_P(Languages, EveryTranslatedTextIsInTheBuiltAssets) {
    if (GetParam() == "en") GTEST_SKIP() << "English is the game's own texts";
    const std::string texts = readFile(fs::path(ASSET_DIR) / "lang" / GetParam() / "texts.txt");
    for (const std::string& s : stringsOf(GetParam())) {
        std::string escaped;
        for (char c : s) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
        EXPECT_NE(texts.find("\t" + escaped + "\n"), std::string::npos) << s;
    }
}

INSTANTIATE_TEST_SUITE_P(SixLanguages, Languages, ::testing::Values("en", "fr", "de", "es", "pt", "it"),
                         [](const auto& info) { return info.param; });

// Every picture with words, drawn again in all six languages: none overflows
// its room and none lacks a glyph (assetgen fails the run if one does).
TEST(LanguagePictures, EveryWordedPictureIsDrawnWithinItsRoomInEveryLanguage) {
    std::string err;
    auto m = assetgen::loadManifest(MANIFEST_FILE, err);
    ASSERT_TRUE(m) << err;
    const fs::path out = fs::temp_directory_path() / ("tallydoo-languages-" + std::to_string(::getpid()));
    std::vector<std::string> args = {ASSETGEN_EXE, "--manifest", MANIFEST_FILE, "--po", PO_DIR, "--out", out.string(), "--jobs", "2"};
    int worded = 0;
    for (const auto& e : m->entries) {
        if (e.kind != "picture" || !fs::exists(fs::path(ASSET_DIR) / "lang" / "fr" / e.name)) continue;
        args.push_back("--only");
        args.push_back(e.name);
        ++worded;
    }
    EXPECT_GT(worded, 30);
    EXPECT_EQ(run(args), 0);
    fs::remove_all(out);
}

// The rule itself: a translation too long for its room fails the build and
// names the text, rather than drawing it too small to read; a text with no
// translation is the English picture.
TEST(LanguagePictures, ATranslationTooLongForItsRoomFailsTheBuild) {
    const fs::path dir = fs::temp_directory_path() / ("tallydoo-overflow-" + std::to_string(::getpid()));
    fs::create_directories(dir / "po");
    std::ofstream(dir / "manifest.txt") << "picture \"Play.png\" 230x110 button_pill color=green caption=PLAY\n";
    std::ofstream(dir / "po" / "de.po") << "msgid \"PLAY\"\nmsgstr \"SPIELEN SPIELEN SPIELEN\"\n";
    const std::vector<std::string> args = {ASSETGEN_EXE, "--manifest", (dir / "manifest.txt").string(), "--po",
                                           (dir / "po").string(), "--out", (dir / "out").string()};
    EXPECT_EQ(run(args), 1);
    EXPECT_FALSE(fs::exists(dir / "out" / "lang" / "de" / "Play.png"));
    // Shortened, it is drawn, and the English picture stays as it was.
    std::ofstream(dir / "po" / "de.po") << "msgid \"PLAY\"\nmsgstr \"LOS\"\n";
    EXPECT_EQ(run(args), 0);
    EXPECT_TRUE(fs::exists(dir / "out" / "lang" / "de" / "Play.png"));
    EXPECT_EQ(readFile(dir / "out" / "Play.png"), readFile(fs::path(ASSET_DIR) / "Play.png"));
    // Its translation gone from the catalogue, the language's picture goes too:
    // the English one serves, never an empty one.
    std::ofstream(dir / "po" / "de.po") << "msgid \"Quit\"\nmsgstr \"Ende\"\n";
    EXPECT_EQ(run(args), 0);
    EXPECT_FALSE(fs::exists(dir / "out" / "lang" / "de" / "Play.png"));
    EXPECT_EQ(readFile(dir / "out" / "lang" / "de" / "texts.txt"), "Quit\tEnde\n");
    fs::remove_all(dir);
}

TEST(Catalogues, MsgfmtChecksEachOne) {
    if (run({"sh", "-c", "command -v msgfmt >/dev/null"}) != 0) GTEST_SKIP() << "msgfmt (gettext) is not installed";
    ASSERT_EQ(catalogues().size(), 5u);
    for (const auto& c : catalogues())
        EXPECT_EQ(run({"msgfmt", "--check", "-o", "/dev/null", std::string(PO_DIR) + "/" + c.code + ".po"}), 0) << c.code;
}

TEST(Catalogues, FuzzyContextAndPluralEntriesAreLeftOutAndBadLinesNamed) {
    std::string err;
    auto c = assetgen::parsePo("fr",
                               "# header\nmsgid \"\"\nmsgstr \"Language: fr\\n\"\n\n"
                               "msgid \"Score\"\nmsgstr \"Sco\"\n\"re\"\n\n"
                               "#, fuzzy\nmsgid \"Quit\"\nmsgstr \"Quitter\"\n\n"
                               "msgctxt \"menu\"\nmsgid \"Play\"\nmsgstr \"Jouer\"\n\n"
                               "msgid \"coin\"\nmsgid_plural \"coins\"\nmsgstr[0] \"pi\\u00e8ce\"\nmsgstr[1] \"pi\\u00e8ces\"\n\n"
                               "msgid \"Two\\nlines \\\"quoted\\\"\"\nmsgstr \"Deux\\nlignes\"\n\n"
                               "msgid \"Target\"\nmsgstr \"\"\n",
                               err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->texts, (std::map<std::string, std::string>{{"Score", "Score"}, {"Two\nlines \"quoted\"", "Deux\nlignes"}}));
    EXPECT_FALSE(assetgen::parsePo("de", "msgid \"a\"\nmsgstr \"b\n", err));
    EXPECT_EQ(err, "de.po:2: not a quoted string");
}
