/*
 * Checks the shared trace against its three keepers in turn: an observer, a file sink and the
 * in-memory list. Memory keeping is switched off first and back on last, so the empty event list
 * checked in between shows that neither the observer nor the file leaves anything in memory.
 */
#include "engine/trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"

namespace {

// Every way of keeping an event sees it whole; with none of them nothing is kept anywhere.
TEST(Trace, EventsReachEveryKeeperAndNoneIsKeptWithoutOne) {
    bwtest::Harness h;
    bw::Trace& trace = bw::Trace::instance();
    trace.clear();

    trace.setKeepInMemory(false);
    EXPECT_FALSE(trace.isRecording());
    bw::logf("unseen %d", 1);
    trace.record("store", {{"key", "k"}, {"value", "v"}});
    EXPECT_TRUE(trace.events().empty());

    std::vector<std::string> seen;
    trace.setObserver([&](const bw::TraceFields& e) { seen.push_back(e.dump()); });
    EXPECT_TRUE(trace.isRecording());
    bw::logf("seen %d", 2);
    // Unhooked before the later stages, because the lambda writes into a local vector by
    // reference.
    trace.setObserver(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("\"ev\":\"log\""), std::string::npos);
    EXPECT_NE(seen[0].find("\"text\":\"seen 2\""), std::string::npos);

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    trace.setFileSink(f);
    bw::logLine("to the file");
    trace.setFileSink(nullptr);
    // The sink wrote through this same stream, so reading needs it moved back to the start first.
    std::rewind(f);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_NE(std::string(line).find("\"text\":\"to the file\""), std::string::npos);
    std::fclose(f);
    EXPECT_TRUE(trace.events().empty());

    trace.setKeepInMemory(true);
    bw::logf("kept %s", "again");
    EXPECT_EQ(trace.count("log", {{"text", "kept again"}}), 1u);
}

}  // namespace
