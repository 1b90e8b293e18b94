#pragma once
// Skeleton data: the shared, read-only description of a skeleton read from its JSON export and atlas.
//
// One SkeletonData is loaded per skeleton file and shared by every SkeletonState built from it
// (through std::shared_ptr). It holds the setup pose (bones, slots), the skins with their region
// attachments, the event definitions and the animations with their keyed timelines. The data owns
// its atlas, so the atlas region pointers of its attachments live as long as the data does.
//
// Mesh, linked-mesh, bounding-box, path, point and clipping attachments, constraints and draw-order
// or deform timelines are not supported: they are skipped with one log line per kind and never make
// a load fail.
//
//     std::string error;
//     auto data = bw::SkeletonData::loadFromFiles("Boy_1.json", "Boy_1.atlas", 1.0f, &error);
//     float walk = data->getAnimationDuration("Walk");  // 0 when missing
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "engine/skeleton_atlas.h"

namespace bw {

/// Setup pose of one bone. Angles are in degrees, counter-clockwise.
struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  ///< index of the parent bone (always earlier in the list), -1 for a root
    float length = 0;
    float x = 0, y = 0, rotation = 0;
    float scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

/// Setup state of one slot: the bone it rides on, its colour and the attachment it shows.
struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color4F color{1, 1, 1, 1};
    std::string attachmentName;    ///< empty when the slot shows nothing in the setup pose
    std::string blend = "normal";  ///< "normal", "additive", "multiply" or "screen"
};

/// A textured rectangle placed in the space of its slot's bone.
struct RegionAttachment {
    std::string name;
    std::string path;  ///< atlas region name (the attachment name when the JSON gives no path)
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4F color{1, 1, 1, 1};
    const AtlasRegion* region = nullptr;  ///< null when the atlas lacks the region
    /// Corners in bone space, in the order bottom-left, top-left, top-right, bottom-right of the
    /// unrotated image (x, y pairs). When the atlas stripped whitespace, the quad covers only the
    /// packed pixels.
    float offset[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

/// Named set of attachments, keyed by (slot index, attachment name).
struct Skin {
    std::string name;
    std::map<std::pair<int, std::string>, RegionAttachment> attachments;
    /// The attachment of that slot and name, or null.
    const RegionAttachment* getAttachment(int slot, const std::string& name) const;
};

/// Definition of an event keyed by animations, with its default values.
struct SkeletonEventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

/// An event as fired: the definition and the values of this key.
struct SkeletonEvent {
    const SkeletonEventData* data = nullptr;
    float time = 0;  ///< key time in the animation
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

/// How a timeline moves from one key to the next.
struct Curve {
    enum class Type { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;  ///< bezier control points, from (0,0) to (1,1)
    /// Eased progress for linear progress `p` in [0, 1].
    float apply(float p) const;
};

/// Keyed rotate, translate, scale or shear values of one bone. Rotate uses only `a` (the angle).
struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale, Shear };
    struct Key {
        float time = 0;
        float a = 0, b = 0;
        Curve curve;
    };
    Kind kind = Kind::Rotate;
    int bone = 0;
    std::vector<Key> keys;
    /// The keyed values at animation time `t` (rotation takes the shorter way round between keys);
    /// false before the first key.
    bool sample(float t, float* a, float* b) const;
};

/// Keyed colour of one slot.
struct ColorTimeline {
    struct Key {
        float time = 0;
        Color4F color{1, 1, 1, 1};
        Curve curve;
    };
    int slot = 0;
    std::vector<Key> keys;
    /// The colour at animation time `t`; false before the first key.
    bool sample(float t, Color4F* out) const;
};

/// Keyed attachment changes of one slot. An empty name shows nothing.
struct AttachmentTimeline {
    struct Key {
        float time = 0;
        std::string name;
    };
    int slot = 0;
    std::vector<Key> keys;
    /// The key in force at animation time `t`, or null before the first key.
    const Key* keyAt(float t) const;
};

/// One event key of an animation.
struct EventKey {
    float time = 0;
    int event = 0;  ///< index into SkeletonData::events
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct AnimationData {
    std::string name;
    float duration = 0;  ///< the largest key time over all its timelines
    std::vector<BoneTimeline> boneTimelines;
    std::vector<ColorTimeline> colorTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    std::vector<EventKey> events;  ///< sorted by time
    const BoneTimeline* findBoneTimeline(int bone, BoneTimeline::Kind kind) const;
    const ColorTimeline* findColorTimeline(int slot) const;
};

class SkeletonData {
  public:
    /// Loads a skeleton from its JSON file and atlas file, both found through FileUtils. `scale`
    /// multiplies lengths and positions (bones, attachments, translate keys). Never null: when the
    /// atlas is missing or broken the error is "Error reading atlas file.", when the JSON is missing
    /// or broken it is "Error reading skeleton data file."; either way the text is logged once,
    /// followed by a line naming the file and why ("cannot read skeleton atlas hero.atlas: atlas
    /// line 3: ..."), stored in `error`, and an empty skeleton (no bones, slots or animations) is
    /// returned.
    /// `error` is cleared on success.
    static std::shared_ptr<SkeletonData> loadFromFiles(const std::string& jsonPath,
                                                       const std::string& atlasPath, float scale = 1,
                                                       std::string* error = nullptr);
    /// The same from the texts themselves.
    static std::shared_ptr<SkeletonData> loadFromStrings(const std::string& json,
                                                         const std::string& atlasText, float scale = 1,
                                                         std::string* error = nullptr);
    /// The same with an atlas already loaded (null counts as a broken atlas).
    static std::shared_ptr<SkeletonData> loadFromJson(const std::string& json,
                                                      std::shared_ptr<const Atlas> atlas, float scale = 1,
                                                      std::string* error = nullptr);

    /// True when nothing was loaded (a failed load, or a file without bones).
    bool isEmpty() const { return bones.empty() && slots.empty() && animations.empty(); }

    int findBone(const std::string& name) const;  ///< index or -1
    int findSlot(const std::string& name) const;  ///< index or -1
    const Skin* findSkin(const std::string& name) const;
    const AnimationData* findAnimation(const std::string& name) const;
    int findEvent(const std::string& name) const;  ///< index or -1
    /// Animation names in file order.
    std::vector<std::string> getAnimationNames() const;
    /// Duration in seconds of the animation of that exact name; 0 when there is none.
    float getAnimationDuration(const std::string& name) const;

    std::string hash, version, imagesPath;
    float width = 0, height = 0;
    std::vector<BoneData> bones;  ///< parents before children
    std::vector<SlotData> slots;  ///< in setup draw order
    Skin defaultSkin;             ///< the skin named "default" (may be empty)
    std::vector<Skin> skins;      ///< the other named skins
    std::vector<SkeletonEventData> events;
    std::vector<AnimationData> animations;  ///< in file order
    std::shared_ptr<const Atlas> atlas;
};

}  // namespace bw
