#pragma once
// Skeleton data kept for the rest of the run, one data set per atlas file name.
//
// The first node of an atlas reads its JSON and atlas files; later nodes of that atlas share the
// loaded data (the JSON name plays no part in the key). The data sits in the slots of `mydata`;
// the store keeps the bookkeeping ("SpineDataFlag_<atlas>", "SpineDataIndexNumber_<atlas>",
// "SpineIndex", "SpineResetData", the atlas names under "1000" upward,
// "IsAppOpenFirsTime_Spine"), which launch clears for the names the last run recorded.
//
// The store only mirrors memory: a stored flag counts only when its slot holds that atlas's data
// in this process, so a store left by another run, or edited, never hands out a wrong or empty
// skeleton. A failed load caches nothing.
//
//     auto* boy = SkeletonDataCache::createSkeleton("Boy_1.json", "Boy_1.atlas");
#include <memory>
#include <string>

#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"

class SkeletonDataCache {
  public:
    SkeletonDataCache() = delete;

    /// A new skeleton node of the files, built from the cache (prepareNode, then load).
    static bw::SkeletonAnimation* createSkeleton(const std::string& json, const std::string& atlas,
                                                 float scale = 1.0f);
    /// What every skeleton node does before its data is loaded: the first of a run sets the
    /// bookkeeping to its start values.
    static void prepareNode();
    /// The data of `atlas`: from memory when cached in this run, else read from the files (with
    /// `scale`) and recorded. Never null; an empty skeleton when the files cannot be read.
    static std::shared_ptr<const bw::SkeletonData> load(const std::string& json, const std::string& atlas,
                                                        float scale = 1.0f);
    /// Launch: clears the flags of the names the last run recorded and sets the bookkeeping back to
    /// its start values. The slots are emptied too, as at a process start.
    static void resetAtLaunch();
};
