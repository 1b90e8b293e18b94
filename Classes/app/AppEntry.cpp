/*
 * Builds the GameApplication and passes sole ownership of it to the caller.
 */
#include "app/AppEntry.h"

#include "app/GameApplication.h"
#include "engine/trace.h"

std::unique_ptr<bw::Application> createGameApplication() {
    bw::logLine("creating the application object", "main");
    return std::make_unique<GameApplication>();
}
