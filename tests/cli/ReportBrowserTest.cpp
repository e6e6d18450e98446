// The parents' report as a browser shows it: the page rendered by headless
// Chromium to a picture, and its text read back from the browser's DOM.
#include "CliFixture.h"

#include "engine/render/PngFile.h"

#include <algorithm>
#include <climits>

namespace {

using namespace cli;

struct Rgb {
    int r, g, b;
};

class ReportBrowserTest : public CliTest {
protected:
    void SetUp() override {
        // The base class has to go first, since it makes dir_. GTEST_SKIP leaves this function at
        // once, and the test body then does not run.
        CliTest::SetUp();
        if (std::system("command -v chromium > /dev/null 2>&1") != 0) GTEST_SKIP() << "chromium is not installed";
        fs::create_directories(dir_ / "child");
        std::ofstream(dir_ / "child" / "store.json")
            << R"({"Coin_store":{"int":345},"Level11":{"int":3},"Level12":{"int":1},"Level21":{"int":2},)"
               R"("Misc_Score1":{"int":1},"Misc_Score2":{"int":3},"RemainingMiniGameToPlay_2":{"int":1},"MatchingHighScore":{"int":27}})";
        // --data names the folder directly, and the page takes its heading from it: Progress of
        // child.
        Outcome r = play("", "report --data child --out report.html");
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // Chromium as the test's user may be root, where its sandbox cannot start.
    int chromium(const std::string& args, const std::string& out) {
        // HOME points into the scratch directory, so whatever the browser stores there goes away
        // with it.
        const std::string cmd = "cd '" + dir_.string() + "' && HOME='" + dir_.string() +
                                "' chromium --headless --no-sandbox --disable-gpu --hide-scrollbars "
                                "--window-size=1024,768 " + args + " 'file://" + (dir_ / "report.html").string() +
                                "' > " + out + " 2> chromium-err.txt";
        return std::system(cmd.c_str());
    }
};

TEST_F(ReportBrowserTest, TheStarGridIsDrawnWhereThePagePutsIt) {
    ASSERT_EQ(chromium("--screenshot=report.png", "/dev/null"), 0) << slurp(dir_ / "chromium-err.txt");
    stagekit::RgbaImage shot;
    std::string why;
    ASSERT_TRUE(stagekit::readPng((dir_ / "report.png").string(), shot, why)) << why;
    // Counts the pixels of exactly this colour and finds the box around them; blended edge pixels
    // are not counted. If there are none, the minima stay at INT_MAX and the maxima at -1, which
    // pass the position checks below, so the check on the count is the one that fails.
    auto countOf = [&](Rgb c, int& minX, int& minY, int& maxX, int& maxY) {
        int n = 0;
        minX = minY = INT_MAX;
        maxX = maxY = -1;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const auto* p = &shot.pixels[static_cast<std::size_t>((y * shot.width + x) * 4)];
                if (p[0] != c.r || p[1] != c.g || p[2] != c.b) continue;
                ++n;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        return n;
    };
    // The grid stands at (16, 64): a name column of some 190 pixels, then ten
    // level columns of some 77.
    int minX, minY, maxX, maxY;
    const int threeStars = countOf({245, 183, 0}, minX, minY, maxX, maxY);
    EXPECT_GT(threeStars, 2 * 1500) << "two cells hold three stars: addition 1 and mixed 2";
    EXPECT_GE(minX, 16 + 180);
    EXPECT_GE(minY, 64);
    // A name column of at most 200 pixels and two level columns of at most 80 end at 16 + 200 +
    // 160 = 376.
    EXPECT_LE(maxX, 16 + 200 + 2 * 80) << "both in the first two level columns";
    EXPECT_LE(maxY, 64 + 6 * 60);
    // 40 of the 50 cells are locked; asking for 30 cells of 1500 pixels leaves room for the text
    // drawn over them.
    const int locked = countOf({208, 212, 220}, minX, minY, maxX, maxY);
    EXPECT_GT(locked, 30 * 1500) << "most levels are still locked";
    EXPECT_GE(minY, 64);
    EXPECT_LE(maxY, 64 + 6 * 60);
}

TEST_F(ReportBrowserTest, TheBrowserReadsTheFiguresOfTheStore) {
    ASSERT_EQ(chromium("--dump-dom", "dom.html"), 0) << slurp(dir_ / "chromium-err.txt");
    const std::string dom = slurp(dir_ / "dom.html");
    for (const char* text : {"Coins: 345", "Progress of child", "Jumping-pig matching</td><td>27</td><td>yes",
                             "Fall-down slide</td><td>0</td><td>no", "Subtraction (not bought)"})
        EXPECT_NE(dom.find(text), std::string::npos) << text;
    auto count = [&](const std::string& needle) {
        std::size_t n = 0;
        for (std::size_t at = dom.find(needle); at != std::string::npos; at = dom.find(needle, at + 1)) ++n;
        return n;
    };
    // Three stars come from Level11 and Misc_Score2, two from Level21, one from Level12 and
    // Misc_Score1.
    EXPECT_EQ(count("data-stars=\"3\""), 2u);
    EXPECT_EQ(count("data-stars=\"2\""), 1u);
    EXPECT_EQ(count("data-stars=\"1\""), 2u);
    // A star opens the next level, so the open cells are 3 + 2 + 1 + 1 + 3 = 10, which leaves 40
    // locked.
    EXPECT_EQ(count(">locked<"), 50u - 10u) << "open: addition 1-3, subtraction 1-2, the first of the rest, mixed 1-3";
}

} // namespace
