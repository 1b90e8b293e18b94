#pragma once
// The game's side of the host's services: static calls to host methods by class role and name.
//
// Every call is fire-and-forget. A host without the method makes the call a no-op and the game
// carries on; no host result is used. Text arguments are passed by value, so the host never
// holds on to a caller's buffer.
//
//     demoClass::Promotion_HideMoreButton();  // AppActivity "hideMore"
//     demoClass::My_LanguageCodeIs(54);       // AppActivity "call_multilang" "54"
#include <string>

class demoClass {
  public:
    demoClass() = delete;

    /// AppActivity "showMore": the cross-promotion button.
    static void Promotion_ShowMoreButton();
    /// AppActivity "hideMore".
    static void Promotion_HideMoreButton();
    /// AppActivity "mainScreenTrue" or "mainScreenFalse".
    static void Promotion_ShowHomeScreenPopup(bool show);
    /// HostGLSurfaceView "multitouchon" or "multitouchoff"; stays in force until changed.
    static void setMultiTouchOn(bool on);
    /// The application object's interstitial advert (HostBaseActivity "showInterstitialAd").
    static void ShowFullScreenAd();
    /// AppActivity "call_multilang" with the id as decimal text.
    static void My_LanguageCodeIs(int languageId);
    /// AndroidJNI "SaveImageAndroidJNI" with "Image_Save.png": the share sheet for the screenshot.
    static void Open_Share_Sheet();
    /// AndroidJNI "SaveImageToGallery" with a bare file name of the writable folder.
    static void saveToGallry(const std::string& file);
    /// The stored vertical scale "Scale_Ratio" that every new scene receives.
    static float GetAdScaleRatio();
    /// Squeezes the running scene to the ratio of ScalePixels, toward the banner's opposite edge.
    static void ScaleMyView_Global();
    /// Nothing to do on this host.
    static void Initialize_AdmobBanner() {}
    static void LoadPromotion() {}
};
