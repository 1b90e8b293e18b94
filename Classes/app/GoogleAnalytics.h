#pragma once
// Screen reporting to the host's analytics class ("HostAnalytics").
//
// Launch sets the tracker once; each reporting screen sends its name once from its initialiser,
// right after the base layer's initialisation:
//
//     GoogleAnalytics::sendScreen("brindlewick : levelscreen");
#include <string>

#include "engine/scene.h"

class GoogleAnalytics : public bw::Layer {
  public:
    ~GoogleAnalytics() override;
    std::string getClassName() const override { return "GoogleAnalytics"; }

    /// HostAnalytics "setTrackerWithTrackingId"; a missing method is logged and ignored.
    static void setTrackerWithTrackingId(const std::string& trackingId);
    /// HostAnalytics "sendScreen", traced as `analytics` {screen} when the host took it; a missing
    /// method is logged and ignored.
    static void sendScreen(const std::string& screenName);

  protected:
    GoogleAnalytics() = default;
};
