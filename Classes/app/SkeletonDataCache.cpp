#include "app/SkeletonDataCache.h"

#include "app/Globals.h"
#include "engine/trace.h"
#include "engine/user_default.h"

namespace {

constexpr int kFirstNameKey = 1000;
// The first free slot and the first name key of a run.
constexpr int kFirstSlot = 1;
constexpr int kLastSlot = kSkeletonSlots - 1;
// One name per slot at most: the keys 1000 to 1198, and 1199 as the next key after a full run.
constexpr int kLastNameKey = kFirstNameKey + kLastSlot;

// The atlas each slot holds in this process; what the store says is checked against it.
std::string g_slotAtlas[kSkeletonSlots];

std::string flagKey(const std::string& atlas) {
    return "SpineDataFlag_" + atlas;
}
std::string slotKey(const std::string& atlas) {
    return "SpineDataIndexNumber_" + atlas;
}

bool validSlot(int slot) {
    return slot >= kFirstSlot && slot <= kLastSlot;
}

void writeStartValues(bw::UserDefault& store) {
    store.setIntegerForKey("SpineIndex", kFirstSlot);
    store.setBoolForKey("IsAppOpenFirsTime_Spine", false);
    store.setIntegerForKey("SpineResetData", kFirstNameKey);
}

// The slot holding `atlas` in this process, or 0.
int cachedSlot(bw::UserDefault& store, const std::string& atlas) {
    if (!store.getBoolForKey(flagKey(atlas))) return 0;
    int slot = store.getIntegerForKey(slotKey(atlas));
    if (!validSlot(slot) || !mydata[slot] || g_slotAtlas[slot] != atlas) return 0;
    return slot;
}

// The slot for a new atlas: the stored next one when it is free, else the first free one; 0 when
// every slot is taken (the data is then used without being cached).
int freeSlot(bw::UserDefault& store) {
    int slot = store.getIntegerForKey("SpineIndex");
    if (validSlot(slot) && !mydata[slot]) return slot;
    for (int s = kFirstSlot; s <= kLastSlot; ++s)
        if (!mydata[s]) return s;
    return 0;
}

void record(bw::UserDefault& store, const std::string& atlas, int slot,
            const std::shared_ptr<const bw::SkeletonData>& data) {
    mydata[slot] = data;
    g_slotAtlas[slot] = atlas;
    store.setBoolForKey(flagKey(atlas), true);
    store.setIntegerForKey(slotKey(atlas), slot);
    store.setIntegerForKey("SpineIndex", slot + 1);
    // The name list must stay within the keys the launch reset reads.
    int key = store.getIntegerForKey("SpineResetData");
    if (key < kFirstNameKey || key >= kLastNameKey) key = kFirstNameKey + slot - 1;
    store.setStringForKey(std::to_string(key), atlas);
    store.setIntegerForKey("SpineResetData", key + 1);
}

}  // namespace

bw::SkeletonAnimation* SkeletonDataCache::createSkeleton(const std::string& json, const std::string& atlas,
                                                         float scale) {
    prepareNode();
    return bw::SkeletonAnimation::createWithData(load(json, atlas, scale), json);
}

void SkeletonDataCache::prepareNode() {
    auto& store = bw::UserDefault::getInstance();
    if (store.getBoolForKey("IsAppOpenFirsTime_Spine")) return;
    store.setIntegerForKey("SpineIndex", kFirstSlot);
    store.setBoolForKey("IsAppOpenFirsTime_Spine", true);
    store.setIntegerForKey("SpineResetData", kFirstNameKey);
}

std::shared_ptr<const bw::SkeletonData> SkeletonDataCache::load(const std::string& json,
                                                                const std::string& atlas, float scale) {
    auto& store = bw::UserDefault::getInstance();
    if (int slot = cachedSlot(store, atlas)) {
        bw::logf("%s Created From Cache Animations ", atlas.c_str());
        return mydata[slot];
    }
    std::string error;
    std::shared_ptr<const bw::SkeletonData> data =
        bw::SkeletonData::loadFromFiles(json, atlas, scale, &error);
    // The reader has logged its error; a later node of this atlas tries the files again.
    if (!error.empty()) return data;
    bw::logf("%s Created From File ", atlas.c_str());
    if (int slot = freeSlot(store)) record(store, atlas, slot, data);
    return data;
}

void SkeletonDataCache::resetAtLaunch() {
    auto& store = bw::UserDefault::getInstance();
    int last = store.getIntegerForKey("SpineResetData");
    if (last > kLastNameKey) last = kLastNameKey;
    for (int n = kFirstNameKey; n <= last; ++n)
        store.setBoolForKey(flagKey(store.getStringForKey(std::to_string(n))), false);
    writeStartValues(store);
    for (int s = 0; s < kSkeletonSlots; ++s) {
        mydata[s].reset();
        g_slotAtlas[s].clear();
    }
}
