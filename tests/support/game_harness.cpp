/*
 * Launches the game's application, and relaunches it by destroying the old one before the engine
 * is reset and a new one made.
 */
#include "game_harness.h"

#include <gtest/gtest.h>

#include "app/AppEntry.h"
#include "engine/director.h"
#include "engine/user_default.h"

namespace bwtest {

void GameHarness::launch() {
    app = createGameApplication();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
}

void GameHarness::relaunch() {
    app.reset();
    bw::Director::getInstance()->reset();
    bw::UserDefault::getInstance().reset();
    launch();
}

}  // namespace bwtest
