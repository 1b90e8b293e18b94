// Atlas text: the reader gives an atlas or null with a reason, never a crash, and a skeleton built
// on whatever atlas loads places its attachments from the region numbers without faulting.
#include "engine/skeleton_atlas.h"

#include <cstdint>
#include <memory>
#include <string>

#include "engine/skeleton_data.h"
#include "fuzz_support.h"

namespace {

// Attachments named as the regions of the seeds, so their numbers reach the placement.
const char* const kSkeleton = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [{"name": "root"}],
  "slots": [{"name": "a", "bone": "root", "attachment": "head"},
            {"name": "b", "bone": "root", "attachment": "body"}],
  "skins": {"default": {"a": {"head": {"width": 64, "height": 64}},
                        "b": {"body": {"width": 48, "height": 100, "rotation": 90}}}}
})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::shared_ptr<bw::Atlas> atlas = bw::Atlas::loadFromString(text, "dir/", &error);
    fuzzsupport::check((atlas == nullptr) == !error.empty(), "null exactly when there is a reason");
    if (!atlas) return 0;
    fuzzsupport::check(!atlas->pages().empty(), "an atlas has a page");
    for (const bw::AtlasRegion& r : atlas->regions()) {
        fuzzsupport::check(r.page >= 0 && r.page < static_cast<int>(atlas->pages().size()),
                           "a region lies on a page of its atlas");
        fuzzsupport::check(atlas->findRegion(r.name) != nullptr, "a region is found by its name");
    }
    auto sk = bw::SkeletonData::loadFromJson(kSkeleton, atlas, 1.0f, &error);
    fuzzsupport::check(sk && error.empty(), "the skeleton loads on any atlas");
    fuzzsupport::clearTrace();
    return 0;
}
