#pragma once
// Decoration boards in a running scene, opened over a test opener as the chores open them.
//
// The opener is a layer squeezed to 0.85 in x about the screen centre, as the dinner table's wide
// layout is; it records the board's calls and whether the picture file existed when it was handed
// over. The art is made by the tests: small solid pictures under an assets folder of their own, so
// the writable folder holds only what the boards write.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/scene.h"
#include "harness.h"
#include "paint/BoardOpener.h"
#include "paint/PaintPanel.h"
#include "paint/PaintViewParent.h"
#include "pictures.h"

namespace boardtest {

using bwtest::ColourAt;
using bwtest::Picture;
using bwtest::writePicture;

class TestOpener : public bw::Layer, public PaintViewParent {
  public:
    static TestOpener* create();
    std::string getClassName() const override { return "TestOpener"; }
    void SetPaintPhoto(const std::string& path) override;
    void PaintDone() override;

    /// "SetPaintPhoto" and "PaintDone" in the order of the calls.
    std::vector<std::string> calls;
    std::string photoPath;
    bool photoExisted = false;
    double photoTime = -1;
    bw::Node* settingPanel = nullptr;

  protected:
    TestOpener() = default;
};

class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// The running scene holds one opener; no board yet.
    void makeOpener();
    /// Opens the board of the kind in the mode through the opener helper.
    bw::Node* open(BoardOpener::Board kind, int mode,
                   BoardOpener::OpenSound sound = {BoardOpener::SoundOn::Board, 0.0f});
    /// A picture under the assets folder.
    void asset(const std::string& name, int w, int h, const ColourAt& colourAt);
    void solidAsset(const std::string& name, int w, int h, const bw::Color4B& colour);
    /// The design point where a point of the board's own space is shown (the opener squeezes it).
    bw::Vec2 onScreen(const bw::Vec2& boardPoint) const;
    /// Taps the board at a point of its own space.
    void tapBoard(const bw::Vec2& boardPoint);
    void tapNode(bw::Node* node);
    /// Taps section icon i, item k of a section, of the open board's panel.
    void tapIcon(int i);
    void tapItem(int section, int k);
    PaintPanel& panel();
    /// Files in the writable folder (names), sorted.
    std::vector<std::string> writtenFiles() const;
    size_t sounds(const std::string& file) const;
    /// Times of the sound events of the file.
    std::vector<double> soundTimes(const std::string& file) const;
    bool fileExists(const std::string& name) const;

    bwtest::Harness h_;
    std::string assets_;
    bw::Scene* scene_ = nullptr;
    TestOpener* opener_ = nullptr;
    bw::Node* board_ = nullptr;
};

}  // namespace boardtest
