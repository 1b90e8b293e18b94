/*
 * Turns skeleton JSON and an atlas into SkeletonData, and samples the resulting timelines at a
 * given time. A Reader fills bones, slots, skins, events and animations in that order, because
 * later parts look up earlier ones by name and store indices. Bad data is thrown as an exception,
 * which the loader turns into a logged error and an empty but non-null skeleton. Sampling finds
 * the last key at or before the time and eases towards the next through the earlier key's curve.
 * Times before the first key yield no value.
 */
#include "engine/skeleton_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/file_utils.h"
#include "engine/numeric.h"
#include "engine/trace.h"

namespace bw {

namespace {

const char* const kAtlasError = "Error reading atlas file.";
const char* const kJsonError = "Error reading skeleton data file.";

// ordered_json keeps the file order of objects, so animations and skins list as the file lists them.
using Json = nlohmann::ordered_json;

/// Thrown inside the reader for data that parses as JSON but does not describe a skeleton; caught
/// by the loader, never beyond it.
struct BadData : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing or null field gives the default, while a value of the wrong type rejects the whole
// file. The readers below for whole numbers, texts, objects, arrays and colours follow the same
// rule.
float num(const Json& obj, const char* key, float def) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return def;
    if (!it->is_number()) throw BadData(std::string("not a number: ") + key);
    return it->get<float>();
}

/// A whole-number field: a real is truncated toward zero and held to the int range, since casting
/// an out-of-range real to int is undefined.
int whole(const Json& obj, const char* key, int def) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return def;
    if (!it->is_number()) throw BadData(std::string("not a number: ") + key);
    return truncateToInt(it->get<double>());
}

std::string str(const Json& obj, const char* key, const std::string& def) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return def;
    if (!it->is_string()) throw BadData(std::string("not a text: ") + key);
    return it->get<std::string>();
}

// The reference points either into `obj` or to a shared static empty object, so callers can loop
// over the result without a null check but must keep `obj` alive.
const Json& objectOrEmpty(const Json& obj, const char* key) {
    static const Json empty = Json::object();
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return empty;
    if (!it->is_object()) throw BadData(std::string("not an object: ") + key);
    return *it;
}

const Json& arrayOrEmpty(const Json& obj, const char* key) {
    static const Json empty = Json::array();
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return empty;
    if (!it->is_array()) throw BadData(std::string("not an array: ") + key);
    return *it;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "RRGGBBAA" (or "RRGGBB", opaque) to floats in [0, 1].
Color4F parseColor(const std::string& hex) {
    if (hex.size() != 8 && hex.size() != 6) throw BadData("bad colour: " + hex);
    float c[4] = {1, 1, 1, 1};
    // "FF800040" gives red 1, green 128/255 or about 0.502, blue 0 and alpha 64/255 or about
    // 0.251. With six digits the loop stops after three channels and alpha keeps its 1.
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int hi = hexDigit(hex[i * 2]), lo = hexDigit(hex[i * 2 + 1]);
        if (hi < 0 || lo < 0) throw BadData("bad colour: " + hex);
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

Color4F colorOr(const Json& obj, const char* key, Color4F def) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return def;
    if (!it->is_string()) throw BadData(std::string("not a colour: ") + key);
    return parseColor(it->get<std::string>());
}

/// A key's curve: absent = linear, "stepped", [c1,c2,c3,c4] (older exports) or c1 with "c2", "c3",
/// "c4" keys beside it (newer exports).
Curve readCurve(const Json& key) {
    Curve curve;
    auto it = key.find("curve");
    if (it == key.end() || it->is_null()) return curve;
    if (it->is_string()) {
        // Any text other than "stepped" leaves the curve at its default type instead of failing.
        if (it->get<std::string>() == "stepped") curve.type = Curve::Type::Stepped;
        return curve;
    }
    float c[4];
    if (it->is_array()) {
        if (it->size() < 4) throw BadData("bad curve");
        for (int i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number()) throw BadData("bad curve");
            c[i] = (*it)[i].get<float>();
        }
    } else if (it->is_number()) {
        // In this form only c1 is sure to be present; the other three fall back to 0, 1 and 1.
        c[0] = it->get<float>();
        c[1] = num(key, "c2", 0);
        c[2] = num(key, "c3", 1);
        c[3] = num(key, "c4", 1);
    } else {
        throw BadData("bad curve");
    }
    curve.type = Curve::Type::Bezier;
    // The x of both control points must stay in [0, 1] for time to move forward along the curve.
    curve.cx1 = std::clamp(c[0], 0.0f, 1.0f);
    // The y values are not clamped, so an eased value may overshoot its keys or swing back before
    // the first one.
    curve.cy1 = c[1];
    curve.cx2 = std::clamp(c[2], 0.0f, 1.0f);
    curve.cy2 = c[3];
    return curve;
}

/// Deeper than any timeline nests its keys (deform keys sit five levels down); a broken or hostile
/// file nested deeper would otherwise overflow the stack of the recursive walk below.
constexpr int kMaxKeyDepth = 32;

/// The largest "time" of any keyframe object below `node`, down to kMaxKeyDepth levels: unsupported
/// timelines still count towards an animation's duration, as they would lengthen it when played.
float maxKeyTime(const Json& node, int depth = 0) {
    float best = 0;
    if (depth > kMaxKeyDepth) return best;
    if (node.is_array()) {
        for (const Json& item : node) {
            // A "time" counts only in an object that is an array element. Objects reached by name
            // are searched for nested arrays, but a "time" of their own is ignored.
            if (item.is_object()) {
                auto t = item.find("time");
                if (t != item.end() && t->is_number()) best = std::max(best, t->get<float>());
            }
            best = std::max(best, maxKeyTime(item, depth + 1));
        }
    } else if (node.is_object()) {
        for (const auto& item : node.items()) best = std::max(best, maxKeyTime(item.value(), depth + 1));
    }
    return best;
}

// Turns the short way round: from 350 to 10 the difference of -340 becomes 20, so halfway gives
// 360. The result is not wrapped back into one turn.
float lerpAngle(float from, float to, float p) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d * p;
}

/// Index of the last key whose time is <= t, or -1 when t is before the first key.
template <typename Key>
int keyBefore(const std::vector<Key>& keys, float t) {
    if (keys.empty() || t < keys[0].time) return -1;
    // Needs keys sorted by time. upper_bound finds the first later key, so among keys with equal
    // times the last one counts: for times 0, 1, 1, 2 and t = 1 the index is 2.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

/// Eased progress between key i and key i + 1 at time t.
template <typename Key>
float progress(const std::vector<Key>& keys, int i, float t) {
    // Key i + 1 must exist; the sampling methods handle the last key before they call this.
    const Key& k0 = keys[i];
    const Key& k1 = keys[i + 1];
    float span = k1.time - k0.time;
    // Two keys at the same time would divide by zero, so an empty span counts as finished.
    float p = span > 0 ? std::clamp((t - k0.time) / span, 0.0f, 1.0f) : 1.0f;
    return k0.curve.apply(p);
}

// Fills a SkeletonData that it does not own. When a read throws, the data stays half filled and
// readSkeleton discards it. One reader serves one skeleton, as its two sets remember what has been
// logged for it.
class Reader {
  public:
    Reader(SkeletonData& data, float scale) : d_(data), scale_(scale) {}

    // The order of the calls is part of the contract. Slots look up bones, skins look up slots,
    // and animations look up all of these except skins, plus the events, whose values serve as
    // defaults for event keys.
    void read(const Json& root) {
        if (!root.is_object()) throw BadData("not an object");
        const Json& info = objectOrEmpty(root, "skeleton");
        d_.hash = str(info, "hash", "");
        d_.version = str(info, "spine", "");
        d_.width = num(info, "width", 0) * scale_;
        d_.height = num(info, "height", 0) * scale_;
        d_.imagesPath = str(info, "images", "");
        readBones(arrayOrEmpty(root, "bones"));
        readSlots(arrayOrEmpty(root, "slots"));
        for (const char* constraint : {"ik", "transform", "path"})
            if (root.contains(constraint)) skip(std::string(constraint) + " constraints");
        readSkins(root);
        readEvents(objectOrEmpty(root, "events"));
        for (const auto& item : objectOrEmpty(root, "animations").items())
            readAnimation(item.key(), item.value());
    }

  private:
    // insert() reports whether the kind is new, so a feature used by hundreds of keys is logged
    // once per skeleton.
    void skip(const std::string& kind) {
        if (skipped_.insert(kind).second) logLine("skeleton: " + kind + " are not supported, skipped");
    }

    void readBones(const Json& bones) {
        for (const Json& b : bones) {
            if (!b.is_object()) throw BadData("bad bone");
            BoneData bone;
            bone.name = str(b, "name", "");
            if (bone.name.empty()) throw BadData("bone without name");
            // The index equals the position in the vector, so what findBone returns can be used
            // directly as a subscript.
            bone.index = static_cast<int>(d_.bones.size());
            std::string parent = str(b, "parent", "");
            if (!parent.empty()) {
                // Only bones read so far can be found, so a parent has to be listed before its
                // children and its index is lower than theirs. That also rules out cycles and
                // bones that are their own parent.
                bone.parent = d_.findBone(parent);
                if (bone.parent < 0) throw BadData("parent bone not found: " + parent);
            }
            // Lengths and positions take the load scale; rotation, shear and the bone's own scale
            // factors do not, as they have no length unit.
            bone.length = num(b, "length", 0) * scale_;
            bone.x = num(b, "x", 0) * scale_;
            bone.y = num(b, "y", 0) * scale_;
            bone.rotation = num(b, "rotation", 0);
            bone.scaleX = num(b, "scaleX", 1);
            bone.scaleY = num(b, "scaleY", 1);
            bone.shearX = num(b, "shearX", 0);
            bone.shearY = num(b, "shearY", 0);
            d_.bones.push_back(bone);
        }
    }

    void readSlots(const Json& slots) {
        for (const Json& s : slots) {
            if (!s.is_object()) throw BadData("bad slot");
            SlotData slot;
            slot.name = str(s, "name", "");
            if (slot.name.empty()) throw BadData("slot without name");
            slot.index = static_cast<int>(d_.slots.size());
            std::string bone = str(s, "bone", "");
            // A slot without a bone fails here too, because bones with an empty name are rejected.
            slot.bone = d_.findBone(bone);
            if (slot.bone < 0) throw BadData("slot bone not found: " + bone);
            slot.color = colorOr(s, "color", slot.color);
            slot.attachmentName = str(s, "attachment", "");
            slot.blend = str(s, "blend", "normal");
            d_.slots.push_back(slot);
        }
    }

    void readSkins(const Json& root) {
        auto it = root.find("skins");
        if (it == root.end() || it->is_null()) return;
        // Two layouts are accepted: an object that maps skin names to their slots, and an array of
        // skins that each carry "name" and "attachments". Both end up in readSkin with the same
        // slot map.
        if (it->is_object()) {
            for (const auto& skin : it->items()) readSkin(skin.key(), skin.value());
        } else if (it->is_array()) {
            for (const Json& skin : *it) {
                if (!skin.is_object()) throw BadData("bad skin");
                readSkin(str(skin, "name", ""), objectOrEmpty(skin, "attachments"));
            }
        } else {
            throw BadData("bad skins");
        }
    }

    void readSkin(const std::string& name, const Json& slots) {
        if (!slots.is_object()) throw BadData("bad skin: " + name);
        Skin skin;
        skin.name = name;
        for (const auto& slotItem : slots.items()) {
            int slot = d_.findSlot(slotItem.key());
            if (slot < 0) throw BadData("skin slot not found: " + slotItem.key());
            if (!slotItem.value().is_object()) throw BadData("bad skin slot: " + slotItem.key());
            for (const auto& att : slotItem.value().items()) {
                const Json& a = att.value();
                if (!a.is_object()) throw BadData("bad attachment: " + att.key());
                std::string type = str(a, "type", "region");
                if (type != "region") {
                    skip(type + " attachments");
                    continue;
                }
                // Stored under the slot index and the key used in the skin, not under the
                // attachment's "name", which may differ. The same key can therefore appear under
                // several slots.
                skin.attachments[{slot, att.key()}] = readRegion(att.key(), a);
            }
        }
        // The default skin is kept apart from the list, so code that walks `skins` does not meet
        // it; findSkin handles its name separately.
        if (name == "default") {
            d_.defaultSkin = std::move(skin);
        } else {
            d_.skins.push_back(std::move(skin));
        }
    }

    RegionAttachment readRegion(const std::string& key, const Json& a) {
        RegionAttachment r;
        // The name falls back to the key and the path to the name. Key "arm" with name "arm-1" and
        // no path looks for the region "arm-1".
        r.name = str(a, "name", key);
        r.path = str(a, "path", r.name);
        r.x = num(a, "x", 0) * scale_;
        r.y = num(a, "y", 0) * scale_;
        r.rotation = num(a, "rotation", 0);
        r.scaleX = num(a, "scaleX", 1);
        r.scaleY = num(a, "scaleY", 1);
        r.width = num(a, "width", 32) * scale_;
        r.height = num(a, "height", 32) * scale_;
        r.color = colorOr(a, "color", r.color);
        // Points into the atlas, which the skeleton data shares ownership of, so the region lives
        // as long as the data. It stays null when there is no such region; the attachment is kept
        // all the same and its corners come from its own size.
        r.region = d_.atlas ? d_.atlas->findRegion(r.path) : nullptr;
        if (!r.region && missingRegions_.insert(r.path).second)
            logLine("skeleton: region not found in atlas: " + r.path);
        computeOffset(r);
        return r;
    }

    /// Bone-space corners of the attachment. When the atlas stripped whitespace, the quad shrinks to
    /// the packed pixels, placed by the region's offset inside its original size.
    static void computeOffset(RegionAttachment& r) {
        float localX = -r.width / 2 * r.scaleX, localY = -r.height / 2 * r.scaleY;
        float localX2 = -localX, localY2 = -localY;
        const AtlasRegion* reg = r.region;
        if (reg && reg->origWidth > 0 && reg->origHeight > 0) {
            // Units per original atlas pixel. For width 100, original width 50 and scale 1 this is
            // 2. With offset 5 and packed width 30 the left edge moves from -50 to -40, and the
            // right edge lies 60 further on, at 20.
            float regionScaleX = r.width / reg->origWidth * r.scaleX;
            float regionScaleY = r.height / reg->origHeight * r.scaleY;
            localX += reg->offsetX * regionScaleX;
            localY += reg->offsetY * regionScaleY;
            localX2 = localX + reg->width * regionScaleX;
            localY2 = localY + reg->height * regionScaleY;
        }
        float rad = r.rotation * 3.14159265358979f / 180.0f;
        float cs = std::cos(rad), sn = std::sin(rad);
        // The corners go round the quad, from the lower x and y edges to the upper y, then the
        // upper x, then back to the lower y. Code that pairs them with texture coordinates depends
        // on this order.
        const float corners[4][2] = {
            {localX, localY}, {localX, localY2}, {localX2, localY2}, {localX2, localY}};
        for (int i = 0; i < 4; ++i) {
            float px = corners[i][0], py = corners[i][1];
            // Rotates around the attachment's own centre first and moves it to its place on the
            // bone afterwards; the other way round, the position would be rotated as well. The
            // result is stored as alternating x and y.
            r.offset[i * 2] = px * cs - py * sn + r.x;
            r.offset[i * 2 + 1] = px * sn + py * cs + r.y;
        }
    }

    void readEvents(const Json& events) {
        for (const auto& item : events.items()) {
            const Json& e = item.value();
            if (!e.is_object()) throw BadData("bad event: " + item.key());
            SkeletonEventData ev;
            ev.name = item.key();
            ev.intValue = whole(e, "int", 0);
            ev.floatValue = num(e, "float", 0);
            ev.stringValue = str(e, "string", "");
            d_.events.push_back(ev);
        }
    }

    // A key without a "time" sits at 0.
    static float keyTime(const Json& key) { return num(key, "time", 0); }

    // The duration is the latest key time over all timelines, including those that are skipped. An
    // unknown bone, slot or event name rejects the whole skeleton, not just this animation.
    void readAnimation(const std::string& name, const Json& a) {
        if (!a.is_object()) throw BadData("bad animation: " + name);
        AnimationData anim;
        anim.name = name;
        float duration = 0;

        for (const auto& boneItem : objectOrEmpty(a, "bones").items()) {
            int bone = d_.findBone(boneItem.key());
            if (bone < 0) throw BadData("animated bone not found: " + boneItem.key());
            if (!boneItem.value().is_object()) throw BadData("bad bone timelines: " + boneItem.key());
            for (const auto& tl : boneItem.value().items()) {
                BoneTimeline timeline;
                timeline.bone = bone;
                // What a key means when a field is absent: 0 for most kinds, but 1 for scale,
                // since 0 would collapse the bone. `first` is the JSON field that goes into key.a,
                // and only translate values are lengths that take the load scale.
                float def = 0, valueScale = 1;
                const char* first = "x";
                if (tl.key() == "rotate") {
                    timeline.kind = BoneTimeline::Kind::Rotate;
                    first = "angle";
                } else if (tl.key() == "translate") {
                    timeline.kind = BoneTimeline::Kind::Translate;
                    valueScale = scale_;
                } else if (tl.key() == "scale") {
                    timeline.kind = BoneTimeline::Kind::Scale;
                    def = 1;
                } else if (tl.key() == "shear") {
                    timeline.kind = BoneTimeline::Kind::Shear;
                } else {
                    skip("bone " + tl.key() + " timelines");
                    // The timeline is dropped, but its last key still counts, so the animation
                    // does not end earlier than the file intends.
                    duration = std::max(duration, maxKeyTime(tl.value()));
                    continue;
                }
                if (!tl.value().is_array()) throw BadData("bad timeline");
                for (const Json& k : tl.value()) {
                    if (!k.is_object()) throw BadData("bad key");
                    BoneTimeline::Key key;
                    key.time = keyTime(k);
                    key.a = num(k, first, def) * valueScale;
                    key.b = num(k, "y", def) * valueScale;
                    key.curve = readCurve(k);
                    timeline.keys.push_back(key);
                }
                sortKeys(timeline.keys);
                // Dropping empty timelines keeps back() valid on the next line and means that each
                // stored timeline has at least one key.
                if (timeline.keys.empty()) continue;
                duration = std::max(duration, timeline.keys.back().time);
                anim.boneTimelines.push_back(std::move(timeline));
            }
        }

        for (const auto& slotItem : objectOrEmpty(a, "slots").items()) {
            int slot = d_.findSlot(slotItem.key());
            if (slot < 0) throw BadData("animated slot not found: " + slotItem.key());
            if (!slotItem.value().is_object()) throw BadData("bad slot timelines: " + slotItem.key());
            for (const auto& tl : slotItem.value().items()) {
                if (tl.key() == "attachment") {
                    AttachmentTimeline timeline;
                    timeline.slot = slot;
                    for (const Json& k : arrayOrEmpty(slotItem.value(), "attachment")) {
                        if (!k.is_object()) throw BadData("bad key");
                        // Attachment keys have no curve: a name holds until the next key. A null
                        // name is stored as empty text.
                        timeline.keys.push_back({keyTime(k), str(k, "name", "")});
                    }
                    sortKeys(timeline.keys);
                    if (timeline.keys.empty()) continue;
                    duration = std::max(duration, timeline.keys.back().time);
                    anim.attachmentTimelines.push_back(std::move(timeline));
                } else if (tl.key() == "color") {
                    ColorTimeline timeline;
                    timeline.slot = slot;
                    for (const Json& k : arrayOrEmpty(slotItem.value(), "color")) {
                        if (!k.is_object()) throw BadData("bad key");
                        ColorTimeline::Key key;
                        key.time = keyTime(k);
                        // A key without a colour keeps the initial colour of ColorTimeline::Key.
                        key.color = colorOr(k, "color", key.color);
                        key.curve = readCurve(k);
                        timeline.keys.push_back(key);
                    }
                    sortKeys(timeline.keys);
                    if (timeline.keys.empty()) continue;
                    duration = std::max(duration, timeline.keys.back().time);
                    anim.colorTimelines.push_back(std::move(timeline));
                } else {
                    skip("slot " + tl.key() + " timelines");
                    duration = std::max(duration, maxKeyTime(tl.value()));
                }
            }
        }

        for (const Json& k : arrayOrEmpty(a, "events")) {
            if (!k.is_object()) throw BadData("bad event key");
            std::string evName = str(k, "name", "");
            int ev = d_.findEvent(evName);
            if (ev < 0) throw BadData("event not found: " + evName);
            // This reference stays valid because events are complete before animations are read,
            // so the vector no longer grows.
            const SkeletonEventData& def = d_.events[ev];
            EventKey key;
            key.time = keyTime(k);
            key.event = ev;
            // Each field falls back separately, so a key that sets only "int" keeps the event's
            // default float and text.
            key.intValue = whole(k, "int", def.intValue);
            key.floatValue = num(k, "float", def.floatValue);
            key.stringValue = str(k, "string", def.stringValue);
            anim.events.push_back(key);
            duration = std::max(duration, key.time);
        }
        // Events with the same time stay in file order.
        sortKeys(anim.events);

        // Whatever else the animation holds is unsupported: it is logged once per kind and counts
        // towards the duration. With supported keys up to 2.0 and a deform key at 2.5, the
        // animation lasts 2.5.
        for (const auto& item : a.items()) {
            const std::string& kind = item.key();
            if (kind == "bones" || kind == "slots" || kind == "events") continue;
            if (kind == "drawOrder" || kind == "draworder") {
                skip("draw order timelines");
            } else if (kind == "deform" || kind == "ffd") {
                skip("deform timelines");
            } else if (kind == "ik" || kind == "transform" || kind == "path" || kind == "paths") {
                skip(kind + " constraint timelines");
            } else {
                skip(kind + " timelines");
            }
            duration = std::max(duration, maxKeyTime(item.value()));
        }
        anim.duration = duration;
        d_.animations.push_back(std::move(anim));
    }

    template <typename Key>
    static void sortKeys(std::vector<Key>& keys) {
        // Files need not list their keys in order, but the binary search in keyBefore does need
        // it. The stable sort lets the later of two keys with equal times, as listed in the file,
        // win there.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& x, const Key& y) { return x.time < y.time; });
    }

    SkeletonData& d_;
    float scale_;
    std::set<std::string> skipped_;
    std::set<std::string> missingRegions_;
};

/// The reader's own error text, logged and stored in `error`, and, when the failure came from a
/// file, a second line naming it and why it could not be read.
std::shared_ptr<SkeletonData> failed(const char* message, std::string* error,
                                     const std::string& whichFile = std::string()) {
    logLine(message);
    if (!whichFile.empty()) logLine(whichFile);
    if (error) *error = message;
    return std::make_shared<SkeletonData>();
}

/// The skeleton read from the JSON text over `atlas`. On broken JSON the reader's error, followed,
/// when `jsonPath` is given, by a line naming that file and why.
std::shared_ptr<SkeletonData> readSkeleton(const std::string& json, std::shared_ptr<const Atlas> atlas,
                                           float scale, std::string* error,
                                           const std::string* jsonPath = nullptr) {
    auto data = std::make_shared<SkeletonData>();
    data->atlas = std::move(atlas);
    // JSON syntax errors and the reader's own BadData both derive from std::exception and end in
    // the same handler, so no exception of either kind leaves this function.
    try {
        Json root = Json::parse(json);
        Reader(*data, scale).read(root);
    } catch (const std::exception& e) {
        return failed(kJsonError, error,
                      jsonPath ? "cannot read skeleton file " + *jsonPath + ": " + e.what() : std::string());
    }
    // Clearing the text lets a caller tell success from failure even when it reuses the same
    // string.
    if (error) error->clear();
    return data;
}

}  // namespace

float Curve::apply(float p) const {
    switch (type) {
        case Type::Linear:
            return p;
        case Type::Stepped:
            // Holds the earlier key's value for the whole span and jumps only when the next key is
            // reached.
            return p >= 1 ? 1.0f : 0.0f;
        case Type::Bezier:
            break;
    }
    // The ends are returned exactly, without the small error of the search below.
    if (p <= 0) return 0;
    if (p >= 1) return 1;
    // x(u) rises monotonically from 0 to 1 (control x values are kept in [0, 1]), so halving the
    // interval finds the curve parameter for this x; 30 steps are below float precision.
    auto bez = [](float c1, float c2, float u) {
        // One coordinate of a cubic Bezier curve whose end points are fixed at 0 and 1: the start
        // term vanishes and the end term is just u cubed. It serves for x and for y.
        float v = 1 - u;
        return 3 * v * v * u * c1 + 3 * v * u * u * c2 + u * u * u;
    };
    float lo = 0, hi = 1;
    for (int i = 0; i < 30; ++i) {
        float mid = (lo + hi) / 2;
        if (bez(cx1, cx2, mid) < p) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    // Progress is an x on the curve, so u is found from x first and y is then read at that u. With
    // both x controls at 0.5 and both y controls at 0, a progress of 0.5 gives u = 0.5 and returns
    // 0.125.
    return bez(cy1, cy2, (lo + hi) / 2);
}

// Looks in this skin alone; there is no fallback to the default skin here. The pointer leads into
// the map and is lost with the skin.
const RegionAttachment* Skin::getAttachment(int slot, const std::string& name) const {
    auto it = attachments.find({slot, name});
    return it == attachments.end() ? nullptr : &it->second;
}

// Returns false before the first key and leaves `a` and `b` untouched, so the caller can keep its
// own pose. From the last key on, that key's values hold.
bool BoneTimeline::sample(float t, float* a, float* b) const {
    int i = keyBefore(keys, t);
    if (i < 0) return false;
    const Key& k0 = keys[i];
    if (i + 1 >= static_cast<int>(keys.size())) {
        *a = k0.a;
        *b = k0.b;
        return true;
    }
    const Key& k1 = keys[i + 1];
    // The curve shapes one progress value that both components share. Only the first component of
    // a rotate timeline takes the short way round; the rest are interpolated directly.
    float p = progress(keys, i, t);
    *a = kind == Kind::Rotate ? lerpAngle(k0.a, k1.a, p) : k0.a + (k1.a - k0.a) * p;
    *b = k0.b + (k1.b - k0.b) * p;
    return true;
}

// Follows the same rules as the bone timelines: false before the first key, the last colour held
// at the end, and one eased progress for all four channels.
bool ColorTimeline::sample(float t, Color4F* out) const {
    int i = keyBefore(keys, t);
    if (i < 0) return false;
    const Color4F& c0 = keys[i].color;
    if (i + 1 >= static_cast<int>(keys.size())) {
        *out = c0;
        return true;
    }
    const Color4F& c1 = keys[i + 1].color;
    float p = progress(keys, i, t);
    *out = {c0.r + (c1.r - c0.r) * p, c0.g + (c1.g - c0.g) * p, c0.b + (c1.b - c0.b) * p,
            c0.a + (c1.a - c0.a) * p};
    return true;
}

// Gives the key in force at time t, or null before the first one. Nothing is blended, as
// attachments switch at once.
const AttachmentTimeline::Key* AttachmentTimeline::keyAt(float t) const {
    int i = keyBefore(keys, t);
    return i < 0 ? nullptr : &keys[i];
}

// Null means that the animation does not touch this property of the bone. If a file yields two
// timelines of the same kind for a bone, the first is used.
const BoneTimeline* AnimationData::findBoneTimeline(int bone, BoneTimeline::Kind kind) const {
    for (const BoneTimeline& tl : boneTimelines)
        if (tl.bone == bone && tl.kind == kind) return &tl;
    return nullptr;
}

const ColorTimeline* AnimationData::findColorTimeline(int slot) const {
    for (const ColorTimeline& tl : colorTimelines)
        if (tl.slot == slot) return &tl;
    return nullptr;
}

std::shared_ptr<SkeletonData> SkeletonData::loadFromFiles(const std::string& jsonPath,
                                                          const std::string& atlasPath, float scale,
                                                          std::string* error) {
    std::string atlasError;
    // The atlas is read first because regions are resolved while skins are read. When both files
    // are missing, the atlas error is therefore the one reported.
    std::shared_ptr<const Atlas> atlas = Atlas::loadFromFile(atlasPath, &atlasError);
    if (!atlas)
        return failed(kAtlasError, error, "cannot read skeleton atlas " + atlasPath + ": " + atlasError);
    FileUtils& files = FileUtils::instance();
    std::string full = files.fullPathForFilename(jsonPath);
    bool ok = false;
    // `ok` stays false when the path could not be resolved, so a missing and an unreadable file
    // take the same branch and differ only in the logged reason.
    std::string json = full.empty() ? std::string() : files.getStringFromFile(full, &ok);
    if (!ok)
        return failed(kJsonError, error,
                      "cannot read skeleton file " + jsonPath + ": " +
                          (full.empty() ? "file not found" : "the file cannot be read"));
    return readSkeleton(json, std::move(atlas), scale, error, &jsonPath);
}

std::shared_ptr<SkeletonData> SkeletonData::loadFromStrings(const std::string& json,
                                                            const std::string& atlasText, float scale,
                                                            std::string* error) {
    // Without a directory, page paths are just the page names. The atlas parser's own message is
    // not collected, so a bad atlas reports only the general atlas error.
    return loadFromJson(json, Atlas::loadFromString(atlasText, "", nullptr), scale, error);
}

std::shared_ptr<SkeletonData> SkeletonData::loadFromJson(const std::string& json,
                                                         std::shared_ptr<const Atlas> atlas, float scale,
                                                         std::string* error) {
    if (!atlas) return failed(kAtlasError, error);
    return readSkeleton(json, std::move(atlas), scale, error);
}

// Also called while the bones are still being read, when it sees only those added so far. With
// duplicate names the first bone wins.
int SkeletonData::findBone(const std::string& name) const {
    for (const BoneData& b : bones)
        if (b.name == name) return b.index;
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (const SlotData& s : slots)
        if (s.name == name) return s.index;
    return -1;
}

// "default" gives a skin even when the file defines none; other unknown names give null.
const Skin* SkeletonData::findSkin(const std::string& name) const {
    if (name == "default") return &defaultSkin;
    for (const Skin& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationData* SkeletonData::findAnimation(const std::string& name) const {
    for (const AnimationData& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

int SkeletonData::findEvent(const std::string& name) const {
    // Events carry no index of their own, so the position in the vector is returned; event keys
    // store that number.
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> SkeletonData::getAnimationNames() const {
    std::vector<std::string> names;
    names.reserve(animations.size());
    for (const AnimationData& a : animations) names.push_back(a.name);
    return names;
}

// An unknown animation reports 0, just like one whose keys all sit at time 0; use findAnimation to
// tell them apart.
float SkeletonData::getAnimationDuration(const std::string& name) const {
    const AnimationData* a = findAnimation(name);
    return a ? a->duration : 0;
}

}  // namespace bw
