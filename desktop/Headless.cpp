#include "shell/AppDelegate.h"
#include "MonkeyRun.h"
#include "Options.h"
#include "ScriptRunner.h"

#include "engine/automation/Driver.h"
#include "engine/director/Director.h"
#include "engine/render/cpu/CpuRenderer.h"
#include "engine/render/gles/HeadlessRenderer.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace tallydoo {

namespace {

// Draws what the child sees now, without moving time on, into `path`.
template <class R> bool screenshot(R& renderer, const std::string& path, std::string& why) {
    stagekit::Director::instance().drawScene();
    if (renderer.saveSurface(path)) return true;
    why = "cannot write the screenshot " + ScriptRunner::quoted(path);
    return false;
}

} // namespace

int runHeadless(const Options& o) {
    // Screenshots come from the CPU compositor unless GLES2 is asked for: no
    // graphics driver is loaded, and a picture is the same on every machine.
    // The off-screen GL context starts with the first picture drawn; drawn on
    // demand, a shader runs for a frame or two: not worth the optimiser's time.
    using Shaders = stagekit::HeadlessContext::Shaders;
    std::unique_ptr<stagekit::CpuRenderer> cpu;
    std::unique_ptr<stagekit::HeadlessRenderer> gles;
    if (o.renderer == RendererChoice::Gles) {
        gles = std::make_unique<stagekit::HeadlessRenderer>(o.drawEveryFrame ? Shaders::Optimised : Shaders::Quick);
        stagekit::Director::instance().setRenderer(gles.get());
    } else {
        cpu = std::make_unique<stagekit::CpuRenderer>();
        stagekit::Director::instance().setRenderer(cpu.get());
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    const std::string scriptName = o.script == "-" ? std::string("<stdin>") : o.script;
    if (o.script != "-" && o.monkey == 0) {
        // A folder opens like a file and reads as nothing: a run that
        // played nothing must not look like one that passed.
        if (std::error_code ec; std::filesystem::is_directory(o.script, ec)) {
            std::cerr << "tallydoo: the script " << ScriptRunner::quoted(o.script) << " is a folder, not a file\n";
            return 2;
        }
        file.open(o.script, std::ios::binary);
        if (!file) {
            std::cerr << "tallydoo: cannot read the script \"" << o.script << "\"\n";
            return 2;
        }
        in = &file;
    }

    stagekit::Driver::Options d;
    d.dataDir = o.dataDir;
    d.assetDir = o.assetDir;
    d.clock = o.clock;
    d.seed = o.seed.value_or(1);
    d.drawEveryFrame = o.drawEveryFrame;
    int rc = 0;
    {
        stagekit::Driver driver(d);
        AppDelegate app;
        if (!driver.launch(app)) {
            std::cerr << "tallydoo: the game did not start\n";
            rc = 1;
        } else if (o.monkey > 0) {
            rc = runMonkey(driver, o);
        } else {
            ScriptRunner runner{driver,
                                [&](const std::string& path, std::string& why) {
                                    if (cpu) return screenshot(*cpu, path, why);
                                    if (!gles->started())
                                        return why = "no off-screen graphics for a screenshot (" + gles->error() + ")",
                                               false;
                                    return screenshot(*gles, path, why);
                                },
                                std::cout, std::cerr};
            if (!runner.run(*in, scriptName)) rc = 1;
        }
        driver.shutdown();
    }
    stagekit::Director::instance().setRenderer(nullptr);
    return rc;
}

} // namespace tallydoo
