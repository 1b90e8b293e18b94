#pragma once
// The desktop window: the game played with a mouse, on the real clock, with real sound.
//
// The mouse is one finger (left button, window pixels y down); while Ctrl is held as the button
// goes down a second finger mirrors the first about the window centre, for pinch gestures. Escape
// is the back key (code 6). Losing focus or being minimised sends the application to the
// background, getting both back brings it to the foreground. Each frame steps the director once by
// the measured time (at most 0.1 s, aiming at 60 frames a second), then draws the frame source's
// picture stretched to the window. Closing the window ends the run with exit code 0.
//
// Two environment variables let a test run the window without a person:
//   BW_WINDOW_FRAMES=N     stop after N frames;
//   BW_WINDOW_SHOT=a.png   on the way out, save the window's last picture as PNG;
//   BW_WINDOW_FRAME_TIMES=t.txt   write each frame's work time (ms) and running layer, one a line.
//
//     int rc = bwhost::runWindow(options, *app, [](std::vector<uint8_t>& px, int& w, int& h) { ... });
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/application.h"
#include "host/runner.h"

namespace bwhost {

/// Fills `rgba` with the current frame: straight RGBA8888, first row at the top, `w` x `h` pixels.
/// False when there is nothing new to show (the last picture stays).
using FrameSource = std::function<bool(std::vector<uint8_t>& rgba, int& w, int& h)>;

/// True when a display is named (DISPLAY or WAYLAND_DISPLAY) and SDL's video can start on it.
bool windowAvailable();

/// Opens the window (options.width x options.height, "Brindlewick"), applies the options, installs
/// the sound back end and the message-box presenter, launches `app` and runs frames until the
/// window closes. Returns the exit code: 0 when closed, 1 when the window cannot be opened or the
/// application does not launch. Everything installed is removed again before it returns.
int runWindow(const RunnerOptions& options, bw::Application& app, FrameSource source);

}  // namespace bwhost
