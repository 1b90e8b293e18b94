#pragma once
// Sub-popups of a chore (a plain layer at scale 0 that grows open over the scene) and the small
// copies that fly from a tap to where the choice lands.
//
// A sub-popup counts as open from the moment its opening is asked for, while it still waits at
// scale 0; its opening (the wait and the growth, and the open sound and voice that go with it) is
// tagged, so a close that comes before the popup has shown stops it and the popup stays closed.
//
//     SubPopup::open(tissueLayer, 1.0f);                                   // wait 1.0 s, grow 0.4 s
//     SubPopup::later(this, 1.0f, "pop up Window open.mp3", 0.39f);        // the sounds of the opening
//     SubPopup::later(background, 1.3f, "Select your favorite color.mp3", 1.76f);
//     ...
//     SubPopup::cancelOpening({tissueLayer, this, background});           // the close
//     SubPopup::close(tissueLayer, 0.5f);                                  // wait 0.5 s, shrink 0.4 s
//
//     // a tinted roll flies from the finger to the stand, growing from 0.1 to 1, and goes
//     FlyingCopy::launch(this, "roll.png", touchPoint, stand->getPosition(), 5)->setColor(c);
#include <initializer_list>
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"

class SubPopup {
  public:
    SubPopup() = delete;

    /// Tag of the actions that belong to an opening still under way.
    static constexpr int kOpeningTag = 7101;

    /// The popup waits `wait` seconds, then scales to `scale` in `seconds` (tagged kOpeningTag).
    static void open(bw::Node* popup, float wait, float scale = 1.0f, float seconds = 0.4f);
    /// `node` waits `wait` seconds, then plays `file` as a sound action of `seconds` (tagged
    /// kOpeningTag): a sound of the opening, which a close before it starts silences.
    static void later(bw::Node* node, float wait, const std::string& file, float seconds);
    /// Stops every tagged opening action of the nodes (null nodes are passed over). A sound that has
    /// already started plays to its end.
    static void cancelOpening(std::initializer_list<bw::Node*> nodes);
    /// The popup waits `wait` seconds, then scales to 0 in `seconds`.
    static void close(bw::Node* popup, float wait, float seconds = 0.4f);
};

class FlyingCopy {
  public:
    FlyingCopy() = delete;

    /// A sprite of `file` added to `parent` at `from`, local z `z`, scale 0.1, that moves to `to`
    /// while scaling to 1.0 over `seconds`, then removes itself. Points in the parent's space.
    static bw::Sprite* launch(bw::Node* parent, const std::string& file, const bw::Vec2& from,
                              const bw::Vec2& to, int z, float seconds = 0.5f);
};
