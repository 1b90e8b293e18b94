/*
 * Keeps a list of sprites that share one parked position and one home, and addresses them by
 * index.
 */
#include "app/ParkedTools.h"

#include "app/SceneProtocol.h"
#include "app/Toolkit.h"

ParkedTools::ParkedTools(bw::Node* layer, const bw::Vec2& home, const bw::Vec2& parked)
    : layer_(layer), home_(home), parked_(parked) {}

bw::Sprite* ParkedTools::add(const std::string& file, int z) {
    // Without a layer nothing is appended, so the existing indexes stay as they are.
    if (!layer_) return nullptr;
    bw::Sprite* s = createSprite(layer_, file, parked_, z);
    tools_.push_back(s);
    return s;
}

void ParkedTools::parkAll() {
    for (bw::Sprite* s : tools_) s->setPosition(parked_);
}

int ParkedTools::pickAt(const bw::Vec2& point) const {
    for (size_t k = 0; k < tools_.size(); ++k)
        if (SceneProtocol::isGrabbable(tools_[k], point)) return static_cast<int>(k);
    return -1;
}

void ParkedTools::sendHome(int k, float lockSeconds, int z) {
    // tool() gives null for an index out of range, so the -1 of pickAt can be passed here and does
    // nothing.
    if (bw::Sprite* s = tool(k)) SceneProtocol::Touch_End_MovingSprite(layer_, s, home_, lockSeconds, z);
}

bw::Sprite* ParkedTools::tool(int k) const {
    return k >= 0 && k < size() ? tools_[static_cast<size_t>(k)] : nullptr;
}
