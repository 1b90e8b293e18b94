#pragma once
// The game's entry hook: the host creates the application object through it.
#include <memory>

#include "engine/application.h"

/// Logs one line and creates the game's application object; nothing else runs here.
std::unique_ptr<bw::Application> createGameApplication();
