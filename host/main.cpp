// brindlewick: the game in a desktop window, or headless playing a script.
#include <cstdlib>
#include <iostream>

#include "app/AppEntry.h"
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/trace.h"
#include "host/runner.h"
#include "host/window.h"

int main(int argc, char** argv) {
    bwhost::RunnerOptions options;
    std::string error;
    if (!bwhost::parseOptions(argc, argv, options, error)) {
        if (!error.empty()) std::cerr << "brindlewick: " << error << "\n";
        std::cerr << bwhost::usage();
        return error.empty() ? 0 : 2;
    }
    // A script is played headless; otherwise the window opens wherever there is a display.
    bool window = options.window || (!options.headless && options.script.empty() && bwhost::windowAvailable());
    if (window) {
        bw::setLogEcho(true);  // a person at the window sees the game's log on the console
        bw::Trace::instance().setKeepInMemory(false);  // only tests read the trace back
    auto app = createGameApplication();
        return bwhost::runWindow(options, *app, bw::renderRunningScene);
    }
    bw::Trace::instance().setKeepInMemory(false);  // the trace goes to its file; tests read it back
    return bwhost::runHeadless(options, createGameApplication);
}
