#pragma once
// The test harness with the game's application object: launch, relaunch with the same store, and
// short views of the trace.
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/trace.h"
#include "game_harness.h"

namespace apptest {

class AppHarness : public bwtest::GameHarness {
  public:
    /// Launches and steps past the splash to the main screen.
    void launchToMainScreen();

    /// Events of the given kinds as short lines: "host METHOD ARG", "store KEY VALUE",
    /// "scene NAME", "log TEXT", "message TEXT | TITLE", other kinds as JSON
    std::vector<std::string> lines(const std::vector<std::string>& kinds) const;
    /// Number of `log` events with exactly this text.
    size_t logCount(const std::string& text) const;
    /// Number of `store` events for this key.
    size_t storeCount(const std::string& key) const;
};

/// Writes `text` to `name` in the writable folder (found there by asset lookups too).
void writeFile(const std::string& dir, const std::string& name, const std::string& text);

}  // namespace apptest
