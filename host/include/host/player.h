#pragma once
// Plays the game as a person would, frame by frame on the test clock: waits, touches and drags at
// design points, the back key, background and foreground. The headless runner and the tests both
// drive the game through it.
//
//     bwhost::Player p;
//     p.advance(2.5);
//     p.tap(512, 384);
//     p.drag(100, 200, 300, 400, 0.5);
//     p.key(6);
#include <vector>

#include "engine/geometry.h"

namespace bwhost {

class Player {
public:
    /// Length of one frame of the test clock.
    static constexpr double kFrame = 1.0 / 60.0;

    /// Advances by whole frames of 1/60 s (the nearest number of frames to `seconds`).
    void advance(double seconds);
    void frames(int n);

    /// Touches at design points (1024 x 768 by default, origin bottom left, y up).
    void down(float x, float y, int id = 0);
    void move(float x, float y, int id = 0);
    /// Where one finger is: a design point and the finger's number.
    struct FingerAt {
        float x, y;
        int id;
    };
    /// Several fingers moved in one event (a pinch): the game sees them together in one move.
    void move(const std::vector<FingerAt>& fingers);
    void up(float x, float y, int id = 0);
    /// The host cancels the touch (the application left while the finger was down).
    void cancel(float x, float y, int id = 0);
    /// Down and up at one point, within one frame.
    void tap(float x, float y, int id = 0);
    /// Down at the first point, one move per frame for `seconds`, up at the last point.
    void drag(float x0, float y0, float x1, float y1, double seconds, int id = 0);
    /// Pressed and released; 6 is the back key.
    void key(int code = 6);

    /// The application goes to the background / comes back.
    void background();
    void foreground();

    /// Design point to window pixels (y down), as the host would deliver it.
    static bw::Vec2 designToView(float x, float y);
};

}  // namespace bwhost
