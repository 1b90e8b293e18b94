// Skeleton JSON with a fixed atlas: loading never crashes or throws into the caller, and whatever
// loads can be posed and played: every animation set on a track, stepped and applied, every skin
// put on, every slot's corners computed.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/skeleton_data.h"
#include "engine/skeleton_state.h"
#include "fuzz_support.h"

namespace {

// Regions named as in the seeds, one of them rotated and stripped, so attachments find them.
const char* const kAtlas =
    "page.png\n"
    "size: 256,256\n"
    "format: RGBA8888\n"
    "filter: Linear,Linear\n"
    "repeat: none\n"
    "head\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 64, 64\n"
    "  orig: 64, 64\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "body\n"
    "  rotate: true\n"
    "  xy: 64, 0\n"
    "  size: 40, 90\n"
    "  orig: 48, 100\n"
    "  offset: 4, 5\n"
    "  index: -1\n";

// Bounded so one input cannot take the run's time: a file may name thousands of animations.
constexpr size_t kMaxPlayed = 16;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string json(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::shared_ptr<bw::SkeletonData> sk = bw::SkeletonData::loadFromStrings(json, kAtlas, 1.0f, &error);
    fuzzsupport::check(sk != nullptr, "never null");
    fuzzsupport::check(error.empty() || sk->isEmpty(), "a failed load is empty");

    for (const bw::AnimationData& a : sk->animations) {
        for (const auto& tl : a.boneTimelines) {
            float x = 0, y = 0;
            for (float t : {-1.0f, 0.0f, 0.25f, a.duration / 2, a.duration, a.duration + 1})
                tl.sample(t, &x, &y);
        }
        for (const auto& tl : a.colorTimelines) {
            bw::Color4F c;
            tl.sample(a.duration / 2, &c);
        }
        for (const auto& tl : a.attachmentTimelines) (void)tl.keyAt(a.duration / 2);
    }

    bw::SkeletonState state(sk);
    size_t played = 0;
    for (const bw::AnimationData& a : sk->animations) {
        if (played++ == kMaxPlayed) break;
        state.setAnimation(0, a.name, true);
        state.addAnimation(1, a.name, false, 0.05f);
        for (int i = 0; i < 4; ++i) {
            state.update(1.0f / 30);
            state.apply();
            state.updateWorldTransform();
        }
    }
    if (sk->findSkin("default")) state.setSkin("default");
    for (const bw::Skin& skin : sk->skins) state.setSkin(skin.name);
    state.setToSetupPose();
    state.updateWorldTransform();
    for (const bw::SlotData& s : sk->slots) {
        if (bw::Slot* slot = state.findSlot(s.name)) {
            float corners[8];
            slot->computeWorldVertices(corners);
        }
    }
    fuzzsupport::clearTrace();
    return 0;
}
