#pragma once
// A stand-in for a decoration board, for the chores that open one: put in place with
//
//     BoardOpener::setFactory([](BoardOpener::Board) -> bw::Node* { return bwtest::TestBoard::create(); });
//
// it is a plain layer that, when the test closes it, writes a solid picture of the colour as
// "TovrinCardIMG.png" in the writable folder, hands it back to its parent (SetPaintPhoto, then
// PaintDone) and removes itself 0.5 s later, as the real boards do.
#include <string>

#include "engine/geometry.h"
#include "engine/scene.h"

namespace bwtest {

class TestBoard : public bw::Layer {
  public:
    static TestBoard* create();
    std::string getClassName() const override { return "TestBoard"; }
    /// The board's done button: writes the picture in `colour`, then SetPaintPhoto and PaintDone.
    void close(const bw::Color4B& colour);
    /// Hands back a second time, as a faulty board would.
    void handBackAgain();

  private:
    std::string path_;
};

}  // namespace bwtest
