/*
 * Builds a scene around one layer whose init fits the launch picture to the window and starts a
 * one-shot timer; when it fires, Navigate swaps in the main screen.
 */
#include "screens/SplashActivity.h"

#include <new>

#include "app/demoClass.h"
#include "engine/director.h"
#include "screens/MainScreen.h"

bw::Scene* SplashActivity::createScene() {
    bw::Scene* scene = bw::Scene::create();
    // Without a layer the scene is still returned, only empty.
    if (auto* layer = SplashActivity::create()) scene->addChild(layer);
    return scene;
}

SplashActivity* SplashActivity::create() {
    auto* layer = new (std::nothrow) SplashActivity();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

bool SplashActivity::init() {
    if (!bw::Layer::init()) return false;
    bw::Size win = bw::Director::getInstance()->getWinSize();
    winWidth_ = win.width;
    winHeight_ = win.height;
    demoClass::Promotion_HideMoreButton();
    // The picture is drawn for the design space of the window's orientation and stretched to the
    // whole window, each axis on its own.
    bool portrait = winWidth_ < winHeight_;
    bool landscape = winWidth_ > winHeight_;
    if (portrait) {
        // A 1080 x 1920 window gives 1080 / 768 = 1.40625 across and 1920 / 1024 = 1.875 down.
        scaleX_ = winWidth_ / 768;
        scaleY_ = winHeight_ / 1024;
    } else if (landscape) {
        scaleX_ = winWidth_ / 1024;
        scaleY_ = winHeight_ / 768;
    }
    // A square window is neither, so it shows no picture and splash_ stays null.
    if (portrait || landscape) {
        splash_ = bw::Sprite::create("Default.png");
        splash_->setPosition(winWidth_ / 2, winHeight_ / 2);
        splash_->setScale(scaleX_, scaleY_);
        addChild(splash_);
    }
    // Scheduled outside the branch above, so a square window moves on too.
    scheduleOnce([this](float) { Navigate(); }, 0.2f, "SplashActivity::Navigate");
    return true;
}

void SplashActivity::Navigate() {
    bw::Director::getInstance()->replaceScene(MainScreen::createScene());
}
