#pragma once
// The test harness: a fresh engine per test, the test clock, injected input and queries on the
// trace and the node tree.
//
//     bwtest::Harness h;
//     h.runScene(MyScreen::createScene());
//     h.advance(2.5);
//     h.tap(512, 384);
//     EXPECT_EQ(h.trace().count("sound", {{"file", "Tap Button.mp3"}}), 1u);
#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/trace.h"
#include "host/player.h"

namespace bwtest {

class Harness : public bwhost::Player {
public:
    /// Resets the engine, clears the trace, seeds the random source with 1 and makes a fresh
    /// writable folder.
    Harness();
    /// Ends the running scene and resets the engine again.
    ~Harness();

    void runScene(bw::Scene* scene);
    bw::Scene* scene() const { return bw::Director::getInstance()->getRunningScene(); }
    bw::Trace& trace() const { return bw::Trace::instance(); }
    bool inputEnabled() const;
    const std::string& writableDir() const { return writable_; }

    /// Depth-first search of the running scene (or `root`), in drawing order.
    bw::Node* find(const std::function<bool(bw::Node*)>& pred, bw::Node* root = nullptr) const;
    std::vector<bw::Node*> findAll(const std::function<bool(bw::Node*)>& pred, bw::Node* root = nullptr) const;
    bw::Node* findByTag(int tag, bw::Node* root = nullptr) const;
    bw::Node* findByName(const std::string& name, bw::Node* root = nullptr) const;

private:
    std::string writable_;
};

}  // namespace bwtest
