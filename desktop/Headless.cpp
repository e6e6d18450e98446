#include "shell/AppDelegate.h"
#include "MonkeyRun.h"
#include "Options.h"
#include "ScriptRunner.h"

#include "engine/automation/Driver.h"
#include "engine/director/Director.h"
#include "engine/render/gles/HeadlessRenderer.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace tallydoo {

int runHeadless(const Options& o) {
    // The off-screen context starts with the first picture drawn: a script that
    // only plays and dumps never loads the graphics driver. Drawn on demand, a
    // shader runs for a frame or two: it is not worth the optimiser's time.
    using Shaders = stagekit::HeadlessContext::Shaders;
    stagekit::HeadlessRenderer renderer(o.drawEveryFrame ? Shaders::Optimised : Shaders::Quick);
    stagekit::Director::instance().setRenderer(&renderer);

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
                                    if (!renderer.started())
                                        return why = "no off-screen graphics for a screenshot (" + renderer.error() + ")",
                                               false;
                                    // Draw what the child sees now, without moving time on.
                                    stagekit::Director::instance().drawScene();
                                    if (renderer.saveSurface(path)) return true;
                                    why = "cannot write the screenshot " + ScriptRunner::quoted(path);
                                    return false;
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
