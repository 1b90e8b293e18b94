#pragma once
// The game's application object: the launch sequence and the background and foreground switches.
//
// Launch picks the language and tells the host, clears the skeleton-cache bookkeeping of the last
// run, loads the language table, fixes the frame interval and the 1024 x 768 design space, writes
// the default banner and settings keys, sets the analytics tracker and runs the splash.
#include "engine/application.h"

class GameApplication : public bw::Application {
  public:
    /// Bits the game asks of the drawing surface.
    struct GLContextAttrs {
        int redBits, greenBits, blueBits, alphaBits, depthBits, stencilBits;
    };

    GameApplication();
    ~GameApplication() override;

    /// Runs the launch sequence; true.
    bool applicationDidFinishLaunching() override;
    /// Pauses the director and the effects and silences music and effects.
    void applicationDidEnterBackground() override;
    /// Resumes them and restores each volume whose switch (`music`, `effects`) is on.
    void applicationWillEnterForeground() override;
    /// What the surface is asked for: 8 bits per colour channel and alpha, depth 24, stencil 8.
    /// This engine has no GL view to hand it to; the host reads it from here.
    virtual GLContextAttrs initGLContextAttrs() const;

    /// The id of the device language in the language table (English when absent).
    int getCurrentLanguageID() const;
    /// The host's interstitial advert (HostBaseActivity "showInterstitialAd").
    void ShowFullScreenAd();

    /// The analytics tracking id of this build.
    static const char* trackingId();
};
