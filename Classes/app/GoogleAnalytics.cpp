/*
 * Forwards the tracking id and the screen names to the host by class and method name; a call that
 * returns false is only logged, so the caller carries on without learning of it.
 */
#include "app/GoogleAnalytics.h"

#include "engine/trace.h"
#include "host/host_bridge.h"

namespace {
const char* const kTag = "GoogleAnalyticsJni";
}

GoogleAnalytics::~GoogleAnalytics() = default;

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) {
    if (!bwhost::host().call("HostAnalytics", "setTrackerWithTrackingId", trackingId))
        bw::logLine("Failed to find static method of setTrackerWithTrackingId", kTag);
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    bw::logLine("called", kTag);
    if (!bwhost::host().call("HostAnalytics", "sendScreen", screenName)) {
        bw::logLine("Failed to find static method of sendScreen", kTag);
    }
}
