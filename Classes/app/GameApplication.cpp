#include "app/GameApplication.h"

#include "app/AndroidJNI.h"
#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/MultiLanguage.h"
#include "app/SceneReplacement.h"
#include "app/SkeletonDataCache.h"
#include "app/demoClass.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/plist.h"
#include "engine/user_default.h"
#include "host/host_bridge.h"
#include "screens/SplashActivity.h"

#ifndef BW_TRACKING_ID
#error "BW_TRACKING_ID must be set by the build"
#endif

GameApplication::GameApplication() = default;
GameApplication::~GameApplication() = default;

const char* GameApplication::trackingId() {
    return BW_TRACKING_ID;
}

GameApplication::GLContextAttrs GameApplication::initGLContextAttrs() const {
    return {8, 8, 8, 8, 24, 8};
}

int GameApplication::getCurrentLanguageID() const {
    return deviceLanguageID();
}

void GameApplication::ShowFullScreenAd() {
    bwhost::host().call("HostBaseActivity", "showInterstitialAd", "");
}

bool GameApplication::applicationDidFinishLaunching() {
    auto* director = bw::Director::getInstance();
    auto& store = bw::UserDefault::getInstance();
    // A relaunch within one process (tests) starts from the values of a new process.
    resetGlobals();
    // The window and its surface belong to the host here; the director only needs its scene
    // hooks before the first scene exists, and the host's callbacks their handlers.
    installSceneReplacement();
    AndroidJNI::registerNativeCallbacks();

    LanguageID = chosenLanguageID();
    demoClass::My_LanguageCodeIs(LanguageID);

    SkeletonDataCache::resetAtLaunch();

    // A missing table leaves it empty: every lookup then returns its key.
    towerPositions = bw::getValueMapFromFile("MultiLanguage.plist");

    director->setAnimationInterval(1.0 / 60.0);
    director->setDesignResolutionSize(1024, 768);

    I5_Width = 110;

    store.setFloatForKey("AdScaleRatio", 1.0f);
    store.setFloatForKey("Scale_Ratio", 1.0f);
    store.setBoolForKey("Ad_Gravity_Bottom", true);

    GoogleAnalytics::setTrackerWithTrackingId(trackingId());

    store.setBoolForKey("isOpenSettingPanel", true);

    director->runWithScene(SplashActivity::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    bw::Director::getInstance()->pause();
    auto& audio = bw::AudioEngine::getInstance();
    audio.pauseAllEffects();
    audio.setEffectsVolume(0.0f);
    // The music plays on, silenced.
    audio.setBackgroundMusicVolume(0.0f);
}

void GameApplication::applicationWillEnterForeground() {
    bw::Director::getInstance()->resume();
    auto& audio = bw::AudioEngine::getInstance();
    audio.resumeAllEffects();
    if (music == 1) audio.setBackgroundMusicVolume(1.0f);
    if (effects == 1) audio.setEffectsVolume(1.0f);
}
