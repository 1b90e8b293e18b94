#pragma once
// The test harness with the game's application object made through its entry hook, as the host
// makes it: launched, and launched again over the same store and files.
//
//     bwtest::GameHarness g;
//     g.launch();
//     g.advance(0.25);  // the main screen is up
#include <memory>

#include "engine/application.h"
#include "harness.h"

namespace bwtest {

class GameHarness : public Harness {
  public:
    /// Creates the application and runs its launch sequence.
    void launch();
    /// A new process over the same store and files: the engine and the store's memory reset, then
    /// launch() again.
    void relaunch();

    std::unique_ptr<bw::Application> app;
};

}  // namespace bwtest
