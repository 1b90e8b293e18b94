#pragma once
// A chore's tools that come in one at a time: every tool is made at one parked home off
// screen, each step first puts them all back there and then brings in its own, so only the tool of
// the step can be under the child's finger. A tool can be taken while it shows opacity 255; once
// let go it flies back to the home on screen.
//
//     tools_ = ParkedTools(this, P(185.54, 156.46), bw::Vec2(POSX * 185.54f - 1500, POSY * 156.46f));
//     tools_.add("DC_comb.png", 15);
//     tools_.parkAll();                          // a new step
//     int k = rack_.pickAt(touchPoint);          // -1: none
//     tools_.sendHome(k, 0.55f, 15);              // the release
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"

class ParkedTools {
  public:
    ParkedTools() = default;
    /// `home`: where a released tool flies back to; `parked`: where the tools wait off screen
    /// (both in the layer's space).
    ParkedTools(bw::Node* layer, const bw::Vec2& home, const bw::Vec2& parked);

    /// A new tool of the picture at the parked home, added to the layer at local z `z`; its index
    /// is the number of tools before it.
    bw::Sprite* add(const std::string& file, int z);
    /// Every tool back at the parked home (what it runs is left alone).
    void parkAll();
    /// The first tool, in index order, whose box holds the point and that shows opacity 255; -1.
    int pickAt(const bw::Vec2& point) const;
    /// The release: the layer locked for `lockSeconds`, the tool flying home (SceneProtocol's
    /// Touch_End_MovingSprite) and taking local z `z` there.
    void sendHome(int k, float lockSeconds, int z);

    bw::Sprite* tool(int k) const;
    int size() const { return static_cast<int>(tools_.size()); }
    const bw::Vec2& home() const { return home_; }
    const bw::Vec2& parked() const { return parked_; }

  private:
    bw::Node* layer_ = nullptr;
    bw::Vec2 home_, parked_;
    std::vector<bw::Sprite*> tools_;
};
