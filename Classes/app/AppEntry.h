#pragma once
// The game's entry hook: the host creates the application object through it.
#include <memory>

#include "engine/application.h"

std::unique_ptr<bw::Application> createGameApplication();
