// The headless player run as QA runs it: a script file in, dumps and screenshots out.
#include "CliFixture.h"

#include "engine/render/PngFile.h"

#include <algorithm>

namespace {

using namespace cli;

// The comment line, the blank line and the remark after a command must all be skipped, which
// leaves five commands to run. The two dumps stand on either side of the screenshot, so comparing
// them shows what taking a picture changes.
TEST_F(CliTest, ScriptStepsTheGameDumpsItAndTakesAScreenshot) {
    Outcome r = headless("# the first screen\nframes 30\ndump\n\nwait 1.5   # a comment after a command\n"
                     "screenshot shot.png\ndump\n",
                     "--seed 7 --clock \"2024-03-05 10:00:00\"");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    const Value& first = r.dumps[0];
    // Game time advances by the script's frames, sixty to the second: 30 frames make 0.5 s, and
    // "wait 1.5" adds 90 more, so the second dump stands at 120 frames, 2.0 s.
    EXPECT_NEAR(first["t"].asDouble(), 0.5, 0.001);
    EXPECT_NEAR(r.dumps[1]["t"].asDouble(), 2.0, 0.001);
    EXPECT_GE(first["scenes"].size(), 1u);
    EXPECT_GT(first["nodes"].size(), 1u);
    for (const char* key : {"globals", "store", "sounds", "host", "log"}) EXPECT_TRUE(first.contains(key)) << key;
    EXPECT_EQ(first["textureBytes"].asInt(), 0) << "nothing was drawn yet, so no picture is on the GPU";
    EXPECT_GT(r.dumps[1]["textureBytes"].asInt(), 0) << "the screenshot put the screen's pictures on the GPU";
    const Value& root = first["nodes"][0];
    for (const char* key : {"id", "parent", "type", "class", "tag", "z", "x", "y", "box", "visible", "shown",
                            "opacity", "rotation", "scaleX", "scaleY", "actions", "paused"})
        EXPECT_TRUE(root.contains(key)) << key;

    stagekit::RgbaImage shot;
    std::string why;
    ASSERT_TRUE(stagekit::readPng((dir_ / "shot.png").string(), shot, why)) << why;
    EXPECT_EQ(shot.width, 1024);
    EXPECT_EQ(shot.height, 768);
    // The first pixel is the reference and every 97th pixel from the second on is compared with
    // it, by red, green and blue but not alpha. For 1024 x 768 that is 8108 samples, of which more
    // than 100 must differ. As 97 shares no factor with the width, the samples shift sideways from
    // row to row and do not fall in a few columns.
    std::size_t differing = 0;
    for (std::size_t i = 4; i < shot.pixels.size(); i += 4 * 97)
        if (std::equal(shot.pixels.begin() + static_cast<std::ptrdiff_t>(i), shot.pixels.begin() + static_cast<std::ptrdiff_t>(i) + 3,
                       shot.pixels.begin()) == false)
            ++differing;
    EXPECT_GT(differing, 100u) << "the screenshot is one flat colour";
}

// Frames that nobody looks at are not drawn; the picture a screenshot takes
// afterwards is the one a child would have seen with every frame drawn: the
// splash, the reward popup opening and closing, then the menu's clouds and
// sparkles drifting for a while.
TEST_F(CliTest, AScreenshotAfterUndrawnFramesShowsWhatEveryFrameDrawnShows) {
    // The tap opens the popup and "back" closes it, so the first picture is taken with it open and
    // the second after four more seconds on the menu. Both pictures come from one run: in the
    // "demand" run the second also depends on what the first left behind.
    const std::string script = "frames 2\ntap 538 203\nwait 1.5\nscreenshot popup.png\nback\nwait 4\n"
                               "screenshot menu.png\n";
    const std::string clock = "--clock \"2024-03-10 09:00:00\" ";
    stagekit::RgbaImage every[2], demand[2];
    std::string why;
    for (const char* draw : {"every", "demand"}) {
        // Both runs must start from the same empty profile. A folder kept from the "every" run
        // could change what the "demand" run shows, and the pictures would then differ for a
        // reason that has nothing to do with drawing.
        fs::remove_all(dir_ / "data");
        Outcome r = headless(script, clock + "--draw " + draw);
        ASSERT_EQ(r.status, 0) << draw << ": " << r.err;
        stagekit::RgbaImage* shots = std::string(draw) == "every" ? every : demand;
        ASSERT_TRUE(stagekit::readPng((dir_ / "popup.png").string(), shots[0], why)) << why;
        ASSERT_TRUE(stagekit::readPng((dir_ / "menu.png").string(), shots[1], why)) << why;
    }
    for (int i = 0; i < 2; ++i) {
        // The sizes are asserted first because the pixels are compared as one flat run of bytes,
        // which says nothing about width and height.
        ASSERT_EQ(every[i].width, demand[i].width);
        ASSERT_EQ(every[i].height, demand[i].height);
        EXPECT_TRUE(every[i].pixels == demand[i].pixels) << (i == 0 ? "popup.png" : "menu.png") << " differs";
    }
    // This guards the test itself: if the tap missed and no popup opened, both modes could still
    // agree on two pictures of the same menu and the comparison above would prove little.
    EXPECT_FALSE(every[0].pixels == every[1].pixels) << "the popup and the menu look alike";
}

TEST_F(CliTest, AFailingLineIsNamedAndStopsTheRun) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Each message is a fragment looked for in the error output, so the wording around it may
    // change. The limits belong together: 10000000 frames at sixty a second are 166666.67 s, hence
    // 166666 as the longest wait. 71582792.5 s would be 4294967550 frames, 254 more than a 32-bit
    // counter can tell from zero, so the range has to be checked before the conversion to frames.
    const Case cases[] = {
        {"frobnicate 3", "unknown command \"frobnicate\""},
        {"wait soon", "\"soon\" is not a number of seconds"},
        {"tap 10", "usage: tap X Y"},
        {"touch sideways 1 2", "touch phase \"sideways\""},
        {"clock \"2024-13-01 00:00:00\"", "clock \"2024-13-01 00:00:00\" is not a real date: there is no month 13"},
        {"clock 10:00", "clock \"10:00\" is not \"YYYY-MM-DD HH:MM:SS\""},
        {"screenshot no-such-dir/x.png", "screenshot"},
        {"dump \"unclosed", "unclosed quote"},
        // Times past the frame limit once wrapped round to little or nothing.
        {"wait 1e12", "\"1e12\" is not a number of seconds from 0 to 166666"},
        {"wait 71582792.5", "\"71582792.5\" is not a number of seconds"},
        {"wait -1", "\"-1\" is not a number of seconds"},
        {"frames 10000001", "\"10000001\" is not a number of frames from 0 to 10000000"},
        {"clock \"2027-02-30 10:00:00\"", "clock \"2027-02-30 10:00:00\" is not a real date: February 2027 has 28 days"},
        {"key F1", "key \"F1\" is not the name of a key (--help lists them)"},
        {"key", "usage: key NAME"},
        {"seed -3", "seed \"-3\" is not a whole number"},
        {"open Nowhere", "open Nowhere: no screen \"Nowhere\" (screens: SplashActivity, HelloWorld"},
        {"open HelloWorld level=11", "open HelloWorld: level=11 is not a whole number from 1 to 10"},
        {"open HelloWorld character=two", "character=two is not a whole number from 1 to 3"},
        {"open HelloWorld colour=2", "open HelloWorld: no setting \"colour\" (settings: operator, level"},
        {"open HelloWorld level", "\"level\" is not key=value"},
        {"open", "usage: open NAME [KEY=VALUE ...]"},
        {"host", "usage: host NAME [TEXT]"},
        {"host # a comment is no name", "usage: host NAME [TEXT]"},
    };
    for (const Case& c : cases) {
        Outcome r = headless(std::string("frames 2\n") + c.line + "\ndump\n");
        EXPECT_NE(r.status, 0) << c.line;
        EXPECT_NE(r.err.find("script.txt:2: "), std::string::npos) << c.line << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.line << "\n" << r.err;
        EXPECT_TRUE(r.dumps.empty()) << "the run went on after line 2: " << c.line;
    }
}

TEST_F(CliTest, EveryCommandRunsAndStdinIsTheDefaultScript) {
    // No --script is given here: the script reaches the player through the shell's redirection to
    // its standard input. A line that fails ends the run with an error, so status 0 together with
    // the dump from the last line means that the lines before it were accepted.
    Outcome r = play("frames 5\ntouch down 500 400 3\ntouch move 510 400 3\ntouch up 510 400 3\n"
                                          "tap 100 100\nback\nbackground\nforeground\nsurface\nhost ScaleMyView\n"
                                          "clock \"2025-01-02 03:04:05\"\nframes 2\nscreenshot after-surface.png\ndump\n",
                     "--headless --data data < script.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_TRUE(fs::exists(dir_ / "after-surface.png"));
}

TEST_F(CliTest, BadOptionsAreRefusedWithOneLine) {
    // The list mixes values that cannot be read, a zero rate, an unknown option, unknown names for
    // a known option and a script that does not exist. A renderer misnamed here is an error, while
    // the same name in TALLYDOO_RENDERER is only reported and the game still starts.
    for (const char* args : {"--headless --seed many", "--headless --clock tomorrow", "--frobnicate",
                             "--headless --draw sometimes", "--fps 0", "--fps fast", "--headless --renderer vulkan",
                             "--headless --script no-such-script.txt"}) {
        Outcome r = play("", args);
        EXPECT_NE(r.status, 0) << args;
        // The prefix shows that the player itself refused the option; a crash or a shell error
        // would also give a status other than 0.
        EXPECT_NE(r.err.find("tallydoo: "), std::string::npos) << args << "\n" << r.err;
    }
}

TEST_F(CliTest, HelpDocumentsTheScriptCommands) {
    Outcome r = play("", "--help");
    EXPECT_EQ(r.status, 0);
    for (const char* word : {"--headless", "--script", "--clock", "--seed", "--data", "--assets", "wait S",
                             "frames N", "tap X Y", "touch down|move|up", "back", "background", "surface",
                             "host NAME", "dump", "screenshot FILE"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST_F(CliTest, WithoutADisplayThePlayerSaysSoAndFails) {
    // SDL_VIDEODRIVER is cleared with the two display variables, because a driver named there,
    // such as SDL's dummy one, could let a window open without any display.
    Outcome r = play("", "", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// Scripted play opens neither a window nor a sound device: SDL, the sound
// servers' clients, the mixer and its decoders stay out of the process. A
// screenshot is the CPU compositor's: no GL driver is loaded for it either.
TEST_F(CliTest, ScriptedPlayNeverLoadsTheWindowOrSoundLibraries) {
    // LD_DEBUG=files makes the dynamic loader write the libraries it loads to the error output,
    // those opened while the program runs included. That listing is what the checks below search.
    Outcome r = play("wait 2\nscreenshot shot.png\n", "--headless --data data --script script.txt", "LD_DEBUG=files");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "shot.png"));
    // The listing is known to be there only if something expected is in it. Without this line, a
    // loader that ignored LD_DEBUG would let each "was loaded" check pass on an empty list.
    ASSERT_NE(r.err.find("libEGL"), std::string::npos) << "the loader did not list what it loaded";
    for (const char* lib : {"libSDL2", "libpulse", "libasound", "libfluidsynth", "libgallium", "_dri.so", "libLLVM"})
        EXPECT_EQ(r.err.find(lib), std::string::npos) << lib << " was loaded";
}

// The window player on a virtual display, with each renderer and with the
// choice left to it (this machine's software rasteriser: the compositor): the
// window opens, the first frame is drawn, and an interrupt closes the game as
// closing the window does.
TEST_F(CliTest, OnAVirtualDisplayThePlayerDrawsItsFirstFrameAndClosesWhenInterrupted) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run here";
    struct Case {
        const char* args;
        const char* environment;
        const char* drawnWith;
    };
    // In the last case the variable holds a name the player does not know: it must say so, yet
    // still draw its first frame and close with status 0.
    const Case cases[] = {
        {"--renderer cpu", "", "drawing with the CPU compositor (as asked)"},
        {"", "TALLYDOO_RENDERER=gles", "drawing with OpenGL ES 2 (as asked)"},
        {"", "TALLYDOO_RENDERER=vulkan", "TALLYDOO_RENDERER \"vulkan\" is not"},
    };
    for (const Case& c : cases) {
        // The window system and the sound libraries keep allocations to the end.
        Outcome r = play("", std::string("--data data ") + c.args,
                         std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy ") + c.environment +
                             " xvfb-run -a timeout --preserve-status -s INT 3");
        // After three seconds timeout sends the interrupt, and --preserve-status passes on the
        // player's own exit status in place of timeout's 124. Status 0 thus means that the player
        // handled the signal and ended normally.
        EXPECT_EQ(r.status, 0) << c.args << c.environment << "\n" << r.err;
        EXPECT_NE(r.err.find("first frame drawn"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.drawnWith), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("cannot"), std::string::npos) << r.err;
    }
}

// A machine with no sound card: the player says so in one line of its own,
// and nothing of the sound libraries' own complaints reaches the terminal.
TEST_F(CliTest, WithoutASoundDeviceThePlayerSaysSoInOneLine) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run here";
    // With /dev/null as its configuration ALSA has no device to offer, so the test gives the same
    // result on a machine that does have a sound card.
    Outcome r = play("", "--data data",
                     "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=/dev/null "
                     "xvfb-run -a timeout --preserve-status -s INT 4");
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_NE(r.err.find("first frame drawn"), std::string::npos) << r.err;
    std::istringstream lines(r.err);
    int aboutSound = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("ALSA lib"), std::string::npos) << line;
        // The comparison adds 1 for a line that mentions "audio:" and 0 otherwise. The total must
        // be exactly 1: silence about the missing sound fails the test as much as repeating it
        // does.
        aboutSound += line.find("audio:") != std::string::npos;
    }
    EXPECT_EQ(aboutSound, 1) << r.err;
}

} // namespace
