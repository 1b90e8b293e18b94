#include "app/AppEntry.h"

#include "engine/director.h"
#include "engine/scene.h"

namespace {

// Until the game's own start-up stands, launching shows an empty scene.
class EmptyApplication : public bw::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto* d = bw::Director::getInstance();
        d->setAnimationInterval(1.0 / 60.0);
        d->setDesignResolutionSize(1024, 768);
        d->runWithScene(bw::Scene::create());
        return true;
    }
};

}  // namespace

std::unique_ptr<bw::Application> createGameApplication() { return std::make_unique<EmptyApplication>(); }
