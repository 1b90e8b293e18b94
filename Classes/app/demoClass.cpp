#include "app/demoClass.h"

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/trace.h"
#include "engine/user_default.h"
#include "host/host_bridge.h"

namespace {
// A missing method leaves nothing to do: the host's own lookup reports it.
void callHost(const char* role, const char* method, const std::string& arg = std::string()) {
    bwhost::host().call(role, method, arg);
}
}  // namespace

void demoClass::Promotion_ShowMoreButton() {
    callHost("AppActivity", "showMore");
}

void demoClass::Promotion_HideMoreButton() {
    callHost("AppActivity", "hideMore");
}

void demoClass::Promotion_ShowHomeScreenPopup(bool show) {
    callHost("AppActivity", show ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::setMultiTouchOn(bool on) {
    callHost("HostGLSurfaceView", on ? "multitouchon" : "multitouchoff");
}

void demoClass::ShowFullScreenAd() {
    if (auto* app = dynamic_cast<GameApplication*>(bw::Application::getInstance())) app->ShowFullScreenAd();
}

void demoClass::My_LanguageCodeIs(int languageId) {
    callHost("AppActivity", "call_multilang", bw::formatString("%d", languageId));
}

void demoClass::Open_Share_Sheet() {
    callHost("AndroidJNI", "SaveImageAndroidJNI", "Image_Save.png");
}

void demoClass::saveToGallry(const std::string& file) {
    callHost("AndroidJNI", "SaveImageToGallery", file);
}

float demoClass::GetAdScaleRatio() {
    return bw::UserDefault::getInstance().getFloatForKey("Scale_Ratio", 1.0f);
}

void demoClass::ScaleMyView_Global() {
    bw::Scene* scene = bw::Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto& store = bw::UserDefault::getInstance();
    float ratio;
    if (store.getBoolForKey("Ad_Gravity_Bottom", true)) {
        // Banner at the bottom: keep the top edge and free a band below.
        scene->setAnchorPoint(bw::Vec2(0.5f, 1.0f));
        ratio = ScalePixels / 100.0f;
    } else {
        // Banner at the top: keep the bottom edge; the host's added 1 is taken back.
        scene->setAnchorPoint(bw::Vec2(0.5f, 0.0f));
        ratio = ScalePixels / 100.0f - 0.01f;
    }
    bw::logf("Scale : %f", ratio);
    if (scene->getScaleY() == ratio) {
        // Nothing to animate. The stored ratio may still be an old one: a scene replacement in
        // this frame has just set the outgoing scene back to full height, and the scene coming in
        // takes the stored ratio, so it must hold what the banner asks for now.
        if (store.getFloatForKey("Scale_Ratio", 1.0f) != ratio) store.setFloatForKey("Scale_Ratio", ratio);
        return;
    }
    scene->setScaleY(1.0f);
    scene->runAction(bw::ScaleTo::create(0.5f, 1.0f, ratio));
    store.setFloatForKey("Scale_Ratio", ratio);
}
