/*
 * Steps a launched game past its splash and turns the recorded trace into short strings and counts
 * that tests can compare. The queries read the trace afresh on each call, so clearing it between
 * calls changes their answers.
 */
#include "app_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/AppEntry.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/user_default.h"

namespace apptest {

void AppHarness::launchToMainScreen() {
    launch();
    // The splash gives way 0.2 s after launch, so 0.25 s ends on the main screen with a little to
    // spare.
    advance(0.25);
}

std::vector<std::string> AppHarness::lines(const std::vector<std::string>& kinds) const {
    std::vector<std::string> out;
    for (const auto& e : trace().events()) {
        std::string ev = e["ev"].get<std::string>();
        // The kinds only filter: the output keeps trace order, whatever order the caller lists
        // them in.
        if (std::find(kinds.begin(), kinds.end(), ev) == kinds.end()) continue;
        auto text = [&](const char* field) {
            const auto& v = e[field];
            return v.is_string() ? v.get<std::string>() : v.dump();
        };
        if (ev == "host")
            out.push_back("host " + text("method") + " " + text("arg"));
        else if (ev == "store")
            out.push_back("store " + text("key") + " " + text("value"));
        else if (ev == "scene")
            out.push_back("scene " + text("name"));
        else if (ev == "log")
            out.push_back("log " + text("text"));
        else if (ev == "message")
            out.push_back("message " + text("text") + " | " + text("title"));
        else
            out.push_back(e.dump());
    }
    return out;
}

size_t AppHarness::logCount(const std::string& text) const {
    return trace().count("log", {{"text", text}});
}

size_t AppHarness::storeCount(const std::string& key) const {
    return trace().count("store", {{"key", key}});
}

void writeFile(const std::string& dir, const std::string& name, const std::string& text) {
    // The two parts are joined as they stand, so `dir` must end in a separator. A failed assertion
    // leaves only this function; the calling test runs on.
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically(dir + name, text));
}

}  // namespace apptest
