/*
 * Binds the host's native callback names to the game's handlers and carries each one out. The
 * handlers reach the rest of the game through shared state: a banner number that parses goes into
 * ScalePixels before demoClass is called, and the two advert callbacks write opposite values under
 * one UserDefault key.
 */
#include "app/AndroidJNI.h"

#include "app/BannerText.h"
#include "app/Globals.h"
#include "app/demoClass.h"
#include "engine/message_box.h"
#include "engine/trace.h"
#include "engine/user_default.h"
#include "host/native_callbacks.h"

void AndroidJNI::registerNativeCallbacks() {
    using bwhost::NativeCallbacks;
    NativeCallbacks::setHandler(bwhost::kScaleMyView, [](const std::string& arg) { ScaleMyView(arg); });
    NativeCallbacks::setHandler(bwhost::kIsAdColonyAdAvailable,
                                [](const std::string&) { isAdColonyAdAvailable(); });
    NativeCallbacks::setHandler(bwhost::kAdColonyVideoShown,
                                [](const std::string&) { AdColonyVideoShown(); });
    NativeCallbacks::setHandler(bwhost::kSaveShareCallback, [](const std::string&) { saveShareCallback(); });
}

void AndroidJNI::ScaleMyView(const std::string& text) {
    int n = 0;
    // Anything but 0..99 would squeeze the scene to nothing or past full height: keep the squeeze.
    if (!parseBannerText(text, n)) {
        bw::logLine("ScaleMyView: ignoring banner text \"" + text +
                    "\" (expected a whole number from 0 to 99)");
        return;
    }
    // The added 1 shifts the accepted 0 to 99 up to 1 to 100, so "0" stores 1 and ScalePixels
    // never becomes zero here; the log line below still shows the number as sent.
    ScalePixels = static_cast<float>(n + 1);
    demoClass::ScaleMyView_Global();
    bw::logf("%d View Scale", n);
}

void AndroidJNI::isAdColonyAdAvailable() {
    bw::messageBox("AdColony ad Available", "AdColony ad Available");
    bw::UserDefault::getInstance().setBoolForKey("isAdColonyAdAvailable", true);
}

void AndroidJNI::AdColonyVideoShown() {
    bw::messageBox("AdColony Video Compelte", "AdColony Video Compelte");
    bw::UserDefault::getInstance().setBoolForKey("isAdColonyAdAvailable", false);
}

void AndroidJNI::saveShareCallback() {
    bw::logLine("Sharing Done");
}
