// brindlewick: the game in a desktop window, or headless playing a script.
#include <cstdlib>
#include <iostream>

#include "app/AppEntry.h"
#include "engine/director.h"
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
    auto app = createGameApplication();
    // A script is played headless; otherwise the window opens wherever there is a display.
    bool window = options.window || (!options.headless && options.script.empty() && bwhost::windowAvailable());
    if (window) {
        // Until the renderer is wired in, the window shows a grey frame of the window size.
        return bwhost::runWindow(options, *app, [](std::vector<uint8_t>& rgba, int& w, int& h) {
            bw::Size f = bw::Director::getInstance()->getFrameSize();
            w = static_cast<int>(f.width);
            h = static_cast<int>(f.height);
            rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 128);
            for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
            return true;
        });
    }
    return bwhost::runHeadless(options, *app);
}
