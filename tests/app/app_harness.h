#pragma once
// The test harness with the game's application object: launch, relaunch with the same store, and
// short views of the trace.
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/trace.h"
#include "harness.h"

namespace apptest {

class AppHarness : public bwtest::Harness {
  public:
    /// Creates the application through the entry hook and runs its launch sequence.
    void launch();
    /// A new process on the same writable folder: the engine and the store start again from disk.
    void relaunch();
    /// Launches and steps past the splash to the main screen.
    void launchToMainScreen();

    /// Events of the given kinds as short lines: "host METHOD ARG", "store KEY VALUE",
    /// "scene NAME", "log TEXT", "message TEXT | TITLE", other kinds as JSON
    std::vector<std::string> lines(const std::vector<std::string>& kinds) const;
    /// Number of `log` events with exactly this text.
    size_t logCount(const std::string& text) const;
    /// Number of `store` events for this key.
    size_t storeCount(const std::string& key) const;

    std::unique_ptr<bw::Application> app;
};

/// Writes `text` to `name` in the writable folder (found there by asset lookups too).
void writeFile(const std::string& dir, const std::string& name, const std::string& text);

}  // namespace apptest
