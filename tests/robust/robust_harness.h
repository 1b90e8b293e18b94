#pragma once
// The play harness with the game launched through its entry hook, for the robustness suites.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppEntry.h"
#include "engine/application.h"
#include "engine/file_utils.h"
#include "game_harness.h"

namespace robusttest {

class GameHarness : public bwtest::GameHarness {
  public:
    /// Whether a `log` event's text begins with `start`.
    bool logged(const std::string& start) const {
        for (const auto& e : trace().find("log"))
            if (e["text"].get<std::string>().rfind(start, 0) == 0) return true;
        return false;
    }
    /// Number of `log` events with exactly this text.
    size_t logCount(const std::string& text) const { return trace().count("log", {{"text", text}}); }
    /// The `arg` of each host call to `method`, in order.
    std::vector<std::string> hostArgs(const std::string& method) const {
        std::vector<std::string> out;
        for (const auto& e : trace().find("host", {{"method", method}}))
            out.push_back(e["arg"].get<std::string>());
        return out;
    }
};

/// Writes `bytes` to `dir` + `name` (the folder is made if needed).
inline void writeFile(const std::string& dir, const std::string& name, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically(dir + name, bytes));
}

}  // namespace robusttest
