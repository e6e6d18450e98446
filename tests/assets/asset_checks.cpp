// The asset folder holds every file the game loads, at the sizes its layouts need.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "manifest.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>

// POSIX leaves this declaration to the program. It is handed to posix_spawn below, so the
// generator runs with the same environment as the test.
extern char** environ;

namespace fs = std::filesystem;
using assetgen::Entry;
using assetgen::Manifest;

namespace {

// Parsed on first use and then shared by all the tests, so references into it stay valid until the
// program ends. If parsing fails, the failure lands in whichever test asked first and an empty
// manifest takes its place.
const Manifest& manifest() {
    static const Manifest m = [] {
        std::string err;
        auto parsed = assetgen::loadManifest(MANIFEST_FILE, err);
        if (!parsed) ADD_FAILURE() << err;
        return parsed.value_or(Manifest{});
    }();
    return m;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no failure, so callers check the length or the content themselves.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Size {
    int w = 0, h = 0;
};

// Reads the header without decoding the picture. Eight signature bytes, the first chunk's length
// and its type come first, so the width lies at byte 16 and the height at 20, and 24 bytes are the
// least that hold both. Anything shorter or without the PNG mark gives 0 by 0.
Size pngSize(const fs::path& p) {
    std::string d = readFile(p);
    if (d.size() < 24 || d.compare(1, 3, "PNG") != 0) return {};
    // Joins four bytes, highest first: 00 00 04 00 gives 4 << 8 = 1024. The cast to uint8_t comes
    // before the shift because char may be signed, and a byte above 7F would otherwise spread its
    // sign over the higher bits.
    auto be = [&](std::size_t o) {
        return int((uint8_t(d[o]) << 24) | (uint8_t(d[o + 1]) << 16) | (uint8_t(d[o + 2]) << 8) | uint8_t(d[o + 3]));
    };
    return {be(16), be(20)};
}

// An unknown name is recorded as a failure but still returns an entry, so the calling test goes on
// and reports its other sizes too.
const Entry& entry(const std::string& name) {
    const Entry* e = manifest().find(name);
    if (!e) {
        ADD_FAILURE() << name << " is not in the manifest";
        // Static because it is returned by reference; a plain local would be gone before the
        // caller read it.
        static const Entry none;
        return none;
    }
    return *e;
}

fs::path asset(const std::string& name) { return fs::path(ASSET_DIR) / name; }

}  // namespace

TEST(Manifest, RejectsMalformedLines) {
    struct Case {
        const char* line;
        const char* why;
    } cases[] = {
        {"picture \"a.png\" 10x10", "too few fields"},
        {"poster \"a.png\" 10x10 star", "unknown kind"},
        {"picture \"a.png\" 10by10 star", "bad size"},
        {"picture \"a.png\" - star", "picture without size"},
        {"picture \"../a.png\" 10x10 star", "name leaving the folder"},
        {"picture \"a.png\" 10x10 star color", "parameter without value"},
        {"picture \"a.png\" 10x10 star\npicture \"a.png\" 10x10 star", "listed twice"},
    };
    for (const auto& c : cases) {
        // Declared anew for each case, so a message left by an earlier line cannot satisfy the
        // check that this one was explained.
        std::string err;
        EXPECT_FALSE(assetgen::parseManifest(c.line, err).has_value()) << c.why;
        EXPECT_FALSE(err.empty()) << c.why;
    }
}

TEST(Manifest, KeepsSpacesInQuotedNamesAndValues) {
    std::string err;
    // The comment line and the blank line must yield nothing, which leaves one entry. Quotes
    // protect the spaces in both the name and the text value, and the trailing remark must not
    // become a parameter.
    auto m = assetgen::parseManifest(
        "# a comment\n\npicture \"Hint_Jumping Pig.png\" 820x600 hint text=\"Tap a pig!\" n=3  # trailing\n", err);
    ASSERT_TRUE(m) << err;
    ASSERT_EQ(m->entries.size(), 1u);
    const Entry& e = m->entries[0];
    EXPECT_EQ(e.name, "Hint_Jumping Pig.png");
    EXPECT_EQ(e.width, 820);
    EXPECT_EQ(e.height, 600);
    EXPECT_EQ(e.param("text"), "Tap a pig!");
    EXPECT_EQ(e.num("n"), 3);
}

TEST(Manifest, LiteralsAndPatterns) {
    auto lits = assetgen::assetLiterals(
        "auto a = \"x.png\"; // \"in comment.png\"\n/* \"block.mp3\" */ char q = '\"'; f(\"b %d.mp3\", \"c.txt\", \"d.fnt\");");
    // The names come in the order they stand in the source. Those inside either kind of comment
    // are dropped, the quote in the character literal must not open a string, and c.txt is left
    // out by its ending. A numbered name keeps its %d unexpanded.
    EXPECT_EQ(lits, (std::vector<std::string>{"x.png", "b %d.mp3", "d.fnt"}));
    std::vector<int> nums;
    EXPECT_TRUE(assetgen::matchesPattern("Blast_%d_Anim.png", "Blast_13_Anim.png", &nums));
    EXPECT_EQ(nums, std::vector<int>{13});
    // The placeholder stands for digits alone: "3_1" is not a number, and neither is "Arrow" in
    // the next check.
    EXPECT_FALSE(assetgen::matchesPattern("Character%d.png", "Character3_1.png"));
    EXPECT_FALSE(assetgen::matchesPattern("%d.mp3", "Arrow.mp3"));
}

// Every file is in the folder; pictures have their manifest size.
TEST(AssetFolder, EveryEntryExistsAtItsSize) {
    // With no entries the loop would check nothing and the test would pass.
    ASSERT_FALSE(manifest().entries.empty());
    for (const auto& e : manifest().entries) {
        // Neither presence nor size is asked of entries of this kind.
        if (e.kind == "written") continue;
        fs::path p = asset(e.name);
        // This one stops the test, since file_size throws for a file that is not there.
        ASSERT_TRUE(fs::exists(p)) << e.name;
        EXPECT_GT(fs::file_size(p), 0u) << e.name;
        if (e.kind == "picture") {
            Size s = pngSize(p);
            EXPECT_EQ(s.w, e.width) << e.name;
            EXPECT_EQ(s.h, e.height) << e.name;
        }
    }
}

TEST(AssetFolder, FilesHoldWhatTheirNamesPromise) {
    for (const auto& e : manifest().entries) {
        if (e.kind != "sound" && e.kind != "font" && e.kind != "vector") continue;
        std::string head = readFile(asset(e.name)).substr(0, 4);
        // The checks below read single bytes of the head, so a shorter file has to stop the test
        // here.
        ASSERT_EQ(head.size(), 4u) << e.name;
        if (e.name.ends_with(".mp3")) {
            bool id3 = head.compare(0, 3, "ID3") == 0;
            // An MPEG audio frame opens with eleven set bits: a full FF, then the top three bits
            // of the next byte. FF FB passes, since FB & E0 is E0. Files that begin with a tag are
            // let through by the ID3 check instead.
            bool frame = uint8_t(head[0]) == 0xFF && (uint8_t(head[1]) & 0xE0) == 0xE0;
            EXPECT_TRUE(id3 || frame) << e.name << " is not MPEG audio";
        } else if (e.name.ends_with(".m4a")) {
            EXPECT_EQ(head, "RIFF") << e.name << " should hold WAV audio";
        } else if (e.kind == "vector") {
            EXPECT_EQ(head, "<?xm") << e.name << " should hold SVG";
        } else if (e.kind == "font") {
            // The length 4 is given because the first byte is zero: built from the bare literal,
            // the string would end there and be empty.
            EXPECT_TRUE(head == std::string("\0\1\0\0", 4) || head == "OTTO" || head == "true") << e.name;
        }
    }
}

TEST(AssetFolder, BitmapFontsDescribeTheirPages) {
    for (const auto& e : manifest().entries) {
        if (e.kind != "bmfont") continue;
        std::string fnt = readFile(asset(e.name));
        std::string page = e.param("page");
        // For a bitmap font the entry's width and height are those of its page picture, so the
        // same two numbers must appear in the description and in the PNG's header.
        EXPECT_NE(fnt.find("page id=0 file=\"" + page + "\""), std::string::npos) << e.name;
        EXPECT_NE(fnt.find("scaleW=" + std::to_string(e.width) + " scaleH=" + std::to_string(e.height)),
                  std::string::npos)
            << e.name;
        Size s = pngSize(asset(page));
        EXPECT_EQ(s.w, e.width) << page;
        EXPECT_EQ(s.h, e.height) << page;
        // Printable ASCII, from the space to the tilde. The blank after the number matters:
        // without it, a search for id=11 would also be met by id=110.
        for (int ch = 32; ch <= 126; ++ch)
            EXPECT_NE(fnt.find("char id=" + std::to_string(ch) + " "), std::string::npos) << e.name << " " << ch;
    }
}

TEST(AssetFolder, ParticleTexturesAreMade) {
    for (const auto& e : manifest().entries) {
        if (e.kind != "particle") continue;
        std::string plist = readFile(asset(e.name));
        for (const char* key : {"emitterType", "maxParticles", "duration", "particleLifespan", "speed", "angle",
                                "gravityx", "startColorRed", "finishColorAlpha", "startParticleSize",
                                "blendFuncSource", "emissionRate"})
            EXPECT_NE(plist.find(std::string("<key>") + key + "</key>"), std::string::npos) << e.name << " " << key;
        auto k = plist.find("<key>textureFileName</key>");
        ASSERT_NE(k, std::string::npos) << e.name;
        // The value is the first string element after the key, hence both searches start at k. The
        // 8 skips the opening tag itself, which is eight characters long.
        auto a = plist.find("<string>", k) + 8, b = plist.find("</string>", k);
        std::string tex = plist.substr(a, b - a);
        const Entry* t = manifest().find(tex);
        ASSERT_TRUE(t && t->kind == "picture") << e.name << " names " << tex;
        EXPECT_TRUE(fs::exists(asset(tex))) << tex;
    }
}

// Series the screens load by number, with the numbers they use.
TEST(AssetFolder, NumberedSeriesAreComplete) {
    struct Series {
        const char* pattern;
        int from, to;
    } series[] = {
        {"Bg%d_mountain.png", 1, 5}, {"Bg%d_Cloud.png", 1, 5},       {"Bg%d_pannel.png", 1, 5},
        {"Level%d.png", 1, 10},      {"Story%d.png", 1, 12},          {"Blast_%d_Anim.png", 1, 13},
        {"Btn_Off%d.png", 1, 11},    {"Btn_On%d.png", 1, 11},         {"Character%d.png", 1, 3},
        {"Character%d_Obj.png", 1, 3}, {"Character%d_Throw.png", 1, 3}, {"%d.mp3", 0, 80},
        {"Appreciation_sound%d.mp3", 1, 20}, {"jellie_%d.png", 1, 11}, {"Rocket%d.png", 1, 4},
        {"Main_Character_Animation_%d.png", 1, 4}, {"Main_Eye%d.png", 1, 2}, {"Map_Operator%d.png", 1, 5},
        {"Operator_%d.png", 1, 5},   {"Cloud_coin%d.png", 1, 4},      {"choose_char_character-%d.png", 1, 3},
        {"countDown%d.png", 1, 4},   {"CountDown_SOund%d.m4a", 1, 4}, {"Boo_Stop_%d.png", 1, 4},
        {"L10_Hurdle_%d.png", 1, 4}, {"balloon%d.png", 1, 3},         {"Obj%d.png", 2, 5},
    };
    for (const auto& s : series) {
        std::string p = s.pattern;
        // Both ends count, so 0 to 80 asks for 81 names. Only the manifest is searched here;
        // EveryEntryExistsAtItsSize looks at the files behind it.
        for (int i = s.from; i <= s.to; ++i) {
            std::string name = p;
            name.replace(name.find("%d"), 2, std::to_string(i));
            EXPECT_TRUE(manifest().find(name)) << name;
        }
    }
    // The grass pictures are asked for at 1 and 3 but not 2, which a range from one number to
    // another cannot say.
    for (const char* extra : {"Bg1_grass.png", "Bg3_grass.png", "Character3_1.png", "Btn_On11.png"})
        EXPECT_TRUE(manifest().find(extra)) << extra;
}

// Sizes that hit tests, collisions and alignments depend on.
TEST(AssetSizes, FixedByTheLayouts) {
    EXPECT_EQ(entry("Press_Btn.png").width, 94);  // eleven keys 94 apart from x 48
    EXPECT_EQ(entry("Color_box1.png").width, 128);
    EXPECT_EQ(entry("Color_box1.png").height, 150);
    // The tolerance applies after scaling: 87 to 89 points at 0.7 allow whole widths from 125 to
    // 127 pixels.
    EXPECT_NEAR(entry("collecting chart.png").width * 0.7, 88, 1.0);
    EXPECT_NEAR(entry("collecting chart.png").height * 0.7, 78, 1.0);
    EXPECT_LE(entry("Obj5.png").width, 50);  // coins of a cluster stand 50 apart
    for (int i = 1; i <= 4; ++i) {
        const Entry& stop = entry("Boo_Stop_" + std::to_string(i) + ".png");
        // Here too the scaled size is compared: 111.5 to 114.5 at 0.9 leaves widths of 124 to 127
        // pixels.
        EXPECT_NEAR(stop.width * 0.9, 113, 1.5);  // a stop at 0.9 fills its slide cell
        EXPECT_NEAR(stop.height * 0.9, 112, 1.5);
    }
    for (int op = 1; op <= 5; ++op) {
        EXPECT_EQ(entry("Bg" + std::to_string(op) + "_mountain.png").width, 2048);
        EXPECT_EQ(entry("Bg" + std::to_string(op) + "_pannel.png").width, 2048);
    }
    for (const char* full : {"Main_bg.png", "Map_bg.png", "Level_Bg.png", "Story_bg.png", "Complete_PopupBg.png",
                             "splash_vornix_landscape.png", "sumon_minigame_bg.png", "Boo_Sky.png", "Bicycle_bg.png",
                             "Baloon_bg.png", "shootjelly_bg.png", "Pausegame_Bg.png"}) {
        EXPECT_EQ(entry(full).width, 1024) << full;
        EXPECT_EQ(entry(full).height, 768) << full;
    }
    // Width and height are swapped on purpose: after the quarter turn, 768 by 1024 covers the 1024
    // by 768 window.
    EXPECT_EQ(entry("Boo_BG_slide.png").width, 768);  // shown turned by -90
    EXPECT_EQ(entry("Boo_BG_slide.png").height, 1024);
    EXPECT_GT(entry("Rewards_POPUP.png").height, entry("Rewards_POPUP.png").width);  // shown turned by 90
}

// In the adventure an object in the character's lane must touch it as it passes,
// one in the other lane must not, even at the top or bottom of the 5-point bob.
TEST(AssetSizes, AdventureObjectsHitOnlyTheirLane) {
    // The two numbers are the heights of the character's centre when it rides in the lower and in
    // the upper lane.
    struct Char {
        const char* file;
        double lower, upper;
    } chars[] = {{"Character1.png", 337, 550}, {"Character2.png", 350, 560}, {"Character3_1.png", 337, 550}};
    const char* objects[] = {"House.png", "Obj2.png", "Obj3.png", "Obj4.png"};
    const double bob = 5, lowerRow = 360, upperRow = 582, signY = 750;
    for (const auto& c : chars) {
        double hc = entry(c.file).height / 2.0;
        for (const char* o : objects) {
            double ho = entry(o).height / 2.0;
            // Two boxes overlap in height when their centres are closer than the sum of their half
            // heights. The bob is added where they must touch and taken off where they must not,
            // so each check takes the worst moment. For Character1 the half heights must add up to
            // more than 37 (582 - 550 + 5) and less than 185 (550 - 360 - 5).
            EXPECT_LT(std::abs(c.lower - lowerRow) + bob, hc + ho) << c.file << " misses " << o;
            EXPECT_LT(std::abs(c.upper - upperRow) + bob, hc + ho) << c.file << " misses " << o;
            EXPECT_GT(std::abs(c.lower - upperRow) - bob, hc + ho) << c.file << " hit by upper " << o;
            EXPECT_GT(std::abs(c.upper - lowerRow) - bob, hc + ho) << c.file << " hit by lower " << o;
        }
        double hs = entry("board_change.png").height / 2.0;  // hangs from the top over the upper lane
        // The same rule for the sign, centred at 750. For Character1 the half heights must add up
        // to more than 205 (750 - 550 + 5) to hit in the upper lane, and less than 408 (750 - 337
        // - 5) to miss in the lower.
        EXPECT_LT(signY - c.upper + bob, hc + hs) << c.file << " passes under the sign";
        EXPECT_GT(signY - c.lower - bob, hc + hs) << c.file << " hit by the sign from the lower lane";
    }
}

TEST(AssetSizes, ButtonsAreBigEnoughForSmallFingers) {
    for (const char* b : {"Play.png", "play_portrait.png", "choose_char_back.png", "Level_Back.png",
                          "Story_nextbutton.png", "shop_close.png", "Pause_Btn.png", "PopUp_replay.png",
                          "PopUP_map.png", "PopUp_next.png", "PopUP_play.png", "MiniGameLevel_close.png",
                          "FallDown_Pause.png", "Pausegame_Close.png", "Pausegame_Button.png", "L10_Up.png",
                          "L10_Down.png", "shop_minigame_Button.png", "main_setting.png", "Sound-on.png",
                          "Main_Share.png", "Map_Operator1.png", "Level1.png", "MiniGameLevel_cycle.png"}) {
        // Both sides are checked, so a wide but flat button does not pass on its width.
        EXPECT_GE(entry(b).width, 90) << b;
        EXPECT_GE(entry(b).height, 90) << b;
    }
}

TEST(GameSources, EveryLoadedNameIsMade) {
    auto missing = assetgen::missingAssets(manifest(), CLASSES_DIR);
    // Each missing name becomes a failure of its own, so one run lists them all.
    for (const auto& m : missing) ADD_FAILURE() << m;
}

TEST(GameSources, TheScanCatchesNamesNobodyMakes) {
    auto missing = assetgen::missingAssets(manifest(), FIXTURE_DIR);
    // This fixture has names that must be reported, which shows that an empty result in the test
    // above means something. The count is asserted first because the next lines index the list,
    // and they also fix its order.
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_NE(missing[0].find("Not_In_Manifest.png"), std::string::npos) << missing[0];
    EXPECT_NE(missing[1].find("Nope_%d.mp3"), std::string::npos) << missing[1];
}

// Regenerating a few files of every kind gives the same bytes as the build did.
TEST(Generator, OutputIsDeterministic) {
    // The process id keeps two test runs on one machine out of each other's folder.
    fs::path out = fs::temp_directory_path() / ("assetgen-check-" + std::to_string(::getpid()));
    std::vector<std::string> names = {"Title.png", "Level7.png", "12.mp3", "CountDown_SOund4.m4a",
                                      "Bg_Snow.plist", "MyFont.fnt", "Button_Select.mp3", "Icon.svg"};
    std::vector<std::string> args = {ASSETGEN_EXE, "--manifest", MANIFEST_FILE, "--out", out.string(), "--jobs", "2"};
    for (const auto& n : names) {
        args.push_back("--only");
        args.push_back(n);
    }
    // posix_spawn takes writable char pointers ended by a null. They point into the strings of
    // args, so args must not be changed between here and the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The result is an error number, with 0 for success; errno is not used. The program is not
    // searched for in PATH, so ASSETGEN_EXE has to be a usable path.
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit status means something only for a process that ended by itself, so WIFEXITED is
    // asked first. A generator killed by a signal fails here as well.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Added after the arguments were built: the font's page is not requested by name but must come
    // out along with MyFont.fnt.
    names.push_back("MyFont_0.png");
    for (const auto& n : names) EXPECT_EQ(readFile(out / n), readFile(asset(n))) << n;
    fs::remove_all(out);
}

// The scrolling strips are laid end to end: a picture's right edge runs on into
// its left edge, and neither carries an outline of its own, or a seam slides
// across the hills as the child rides.
TEST(AssetPictures, StripsMeetWithoutASeam) {
    for (const auto& e : manifest().entries) {
        // Searching backwards from position 0 can match only at the very start, so this keeps the
        // drawers whose name begins with strip_.
        if (e.kind != "picture" || e.drawer.rfind("strip_", 0) != 0) continue;
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&img, asset(e.name).c_str())) << e.name;
        // The format is set before the size is asked for, since PNG_IMAGE_SIZE works from it: RGBA
        // makes four bytes a pixel, which is what the lookup below counts on.
        img.format = PNG_FORMAT_RGBA;
        std::vector<unsigned char> px(PNG_IMAGE_SIZE(img));
        ASSERT_TRUE(png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) << e.name;
        const int w = static_cast<int>(img.width), h = static_cast<int>(img.height);
        auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; };
        auto light = [&](int x, int y) {
            const unsigned char* p = at(x, y);
            // Brightness with red, green and blue weighted 3, 6 and 1, then scaled by alpha.
            // Opaque white gives 255 and a fully transparent pixel 0, so an empty row is as dark
            // as a black one.
            return p[3] * (3 * p[0] + 6 * p[1] + p[2]) / (10 * 255);
        };
        // Neighbouring columns differ only where a slope or an outline crosses
        // them; across the wrap they may differ no more than anywhere inside.
        auto jumpRows = [&](int x1, int x2) {
            // Counts the rows in which the two columns clearly differ, adding up the differences
            // of all four channels. A change of 15 in each makes 60 and is still ignored; 16 in
            // each makes 64 and counts.
            int rows = 0;
            for (int y = 0; y < h; ++y) {
                int jump = 0;
                for (int c = 0; c < 4; ++c) jump += std::abs(at(x1, y)[c] - at(x2, y)[c]);
                rows += jump > 60;
            }
            return rows;
        };
        int inside = 0;
        // Samples every seventh pair of neighbours, (1, 2), (8, 9) and so on, and keeps the worst
        // as the yardstick for the wrap. The wrap itself is not among them.
        for (int x = 1; x + 1 < w; x += 7) inside = std::max(inside, jumpRows(x, x + 1));
        int lined = 0;
        for (int y = 0; y < h; ++y) {
            const int edge = std::min({light(0, y), light(1, y), light(w - 2, y), light(w - 1, y)});
            // A row counts when the darkest of the four edge pixels is more than 30 below the
            // pixels eight columns in on both sides. Darkness that reaches eight columns inward on
            // either side is therefore not taken for an outline.
            lined += edge + 30 < light(8, y) && edge + 30 < light(w - 9, y);
        }
        // Two rows are allowed beyond the worst sampled pair. If that pair differs in 5 rows, the
        // wrap may differ in 7.
        EXPECT_LE(jumpRows(w - 1, 0), inside + 2) << e.name << ": its right edge does not run on into its left edge";
        EXPECT_LT(lined, h / 2) << e.name << ": a dark line runs down its edges";
    }
}
