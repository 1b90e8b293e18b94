// brindlewick: the game in a desktop window, or headless playing a script.
#include <cstdlib>
#include <iostream>

#include "app/AppEntry.h"
#include "engine/trace.h"
#include "host/runner.h"

int main(int argc, char** argv) {
    bwhost::RunnerOptions options;
    std::string error;
    if (!bwhost::parseOptions(argc, argv, options, error)) {
        if (!error.empty()) std::cerr << "brindlewick: " << error << "\n";
        std::cerr << bwhost::usage();
        return error.empty() ? 0 : 2;
    }
    auto app = createGameApplication();
    if (options.window) {
        std::cerr << "brindlewick: this build has no window yet; running headless\n";
    }
    return bwhost::runHeadless(options, *app);
}
