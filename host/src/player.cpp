/*
 * Turns gestures into director calls on a fixed clock. Touches pass through designToView first,
 * and the director is stepped only in frames(), so a touch by itself takes no time. Background and
 * foreground go to the application instead.
 */
#include "host/player.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/director.h"

namespace bwhost {

using bw::Director;

bw::Vec2 Player::designToView(float x, float y) {
    return Director::getInstance()->convertToUI(bw::Vec2(x, y));
}

// Rounds to the nearest frame: 2.5 s gives 150 steps, 0.005 s gives none.
void Player::advance(double seconds) { frames(static_cast<int>(std::lround(seconds / kFrame))); }

void Player::frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->step(kFrame);
}

void Player::down(float x, float y, int id) {
    bw::Vec2 v = designToView(x, y);
    Director::getInstance()->handleTouchesBegin(id, v.x, v.y);
}

void Player::move(float x, float y, int id) {
    bw::Vec2 v = designToView(x, y);
    Director::getInstance()->handleTouchesMove(id, v.x, v.y);
}

void Player::move(const std::vector<FingerAt>& fingers) {
    std::vector<int> ids;
    std::vector<bw::Vec2> points;
    for (const FingerAt& f : fingers) {
        ids.push_back(f.id);
        points.push_back(designToView(f.x, f.y));
    }
    // The two lists pair up by index, so they must stay in the same order.
    Director::getInstance()->handleTouchesMove(ids, points);
}

void Player::up(float x, float y, int id) {
    bw::Vec2 v = designToView(x, y);
    Director::getInstance()->handleTouchesEnd(id, v.x, v.y);
}

void Player::cancel(float x, float y, int id) {
    bw::Vec2 v = designToView(x, y);
    Director::getInstance()->handleTouchesCancel(id, v.x, v.y);
}

void Player::tap(float x, float y, int id) {
    down(x, y, id);
    up(x, y, id);
}

void Player::drag(float x0, float y0, float x1, float y1, double seconds, int id) {
    down(x0, y0, id);
    // At least one move, so a drag of zero seconds still reaches its end point.
    int n = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
    for (int i = 1; i <= n; ++i) {
        // The frame comes before its move, so the down has a frame to itself, while the up follows
        // the last move with none between. Over 0.5 s n is 30, and at i = 15 a drag from x 100 to
        // 300 is at 200.
        frames(1);
        float f = static_cast<float>(i) / static_cast<float>(n);
        move(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, id);
    }
    up(x1, y1, id);
}

void Player::key(int code) {
    Director::getInstance()->handleKey(code, true);
    Director::getInstance()->handleKey(code, false);
}

void Player::background() {
    if (auto* app = bw::Application::getInstance()) app->applicationDidEnterBackground();
}

void Player::foreground() {
    if (auto* app = bw::Application::getInstance()) app->applicationWillEnterForeground();
}

}  // namespace bwhost
