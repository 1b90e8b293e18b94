#pragma once
// The fixture the chore helper tests share: a running scene holding one empty layer, and the
// count of the sounds started.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "harness.h"

namespace chorekit_test {

class LayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = bw::Scene::create();
        layer = bw::Layer::create();
        scene->addChild(layer);
        h.runScene(scene);
    }
    /// How many times `file` was started.
    size_t sounds(const std::string& file) const { return h.trace().count("sound", {{"file", file}}); }

    bwtest::Harness h;
    bw::Scene* scene = nullptr;
    bw::Layer* layer = nullptr;
};

}  // namespace chorekit_test
