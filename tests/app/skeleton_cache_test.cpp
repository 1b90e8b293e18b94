#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/SkeletonDataCache.h"
#include "app_harness.h"
#include "engine/engine.h"
#include "engine/user_default.h"

using apptest::AppHarness;

namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(BW_FIXTURES_DIR) + "/skeleton/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SkeletonCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skeleton files of the test, in the writable folder where asset lookups also find them.
        for (const char* name : {"Boy_1", "Boy_2", "Santa", "Dog"}) {
            files(name);
        }
        h.launch();
    }
    void files(const std::string& name) {
        apptest::writeFile(h.writableDir(), name + ".json", fixture("hero.json"));
        apptest::writeFile(h.writableDir(), name + ".atlas", fixture("hero.atlas"));
    }
    void removeFiles(const std::string& name) {
        std::remove((h.writableDir() + name + ".json").c_str());
        std::remove((h.writableDir() + name + ".atlas").c_str());
    }
    std::shared_ptr<const bw::SkeletonData> load(const std::string& name) {
        return SkeletonDataCache::load(name + ".json", name + ".atlas");
    }
    bool fromFile(const std::string& atlas) { return h.logCount(atlas + " Created From File ") > 0; }
    size_t fromFileCount(const std::string& atlas) { return h.logCount(atlas + " Created From File "); }
    size_t fromCacheCount(const std::string& atlas) {
        return h.logCount(atlas + " Created From Cache Animations ");
    }
    bw::UserDefault& store() { return bw::UserDefault::getInstance(); }

    AppHarness h;
};

TEST_F(SkeletonCacheTest, ASecondNodeOfAnAtlasComesFromMemory) {
    bw::SkeletonAnimation* first = SkeletonDataCache::createSkeleton("Boy_1.json", "Boy_1.atlas");
    EXPECT_EQ(fromFileCount("Boy_1.atlas"), 1u);
    EXPECT_TRUE(store().getBoolForKey("IsAppOpenFirsTime_Spine"));
    EXPECT_TRUE(store().getBoolForKey("SpineDataFlag_Boy_1.atlas"));
    EXPECT_EQ(store().getIntegerForKey("SpineDataIndexNumber_Boy_1.atlas"), 1);
    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 2);
    EXPECT_EQ(store().getStringForKey("1000"), "Boy_1.atlas");
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1001);
    EXPECT_FALSE(first->getState().getData().isEmpty());
    // A node that leaves its screen leaves the data behind.
    h.scene()->addChild(first);
    first->removeFromParent();
    h.frames(1);

    removeFiles("Boy_1");  // a cached atlas reads no file
    size_t writes = h.trace().count("store");
    auto again = load("Boy_1");
    EXPECT_EQ(fromCacheCount("Boy_1.atlas"), 1u);
    EXPECT_EQ(fromFileCount("Boy_1.atlas"), 1u);
    EXPECT_FALSE(again->isEmpty());
    EXPECT_EQ(again, mydata[1]);
    EXPECT_EQ(h.trace().count("store"), writes);
    // The key is the atlas: another JSON of that atlas gets the first skeleton.
    EXPECT_EQ(SkeletonDataCache::load("Other.json", "Boy_1.atlas"), mydata[1]);
}

TEST_F(SkeletonCacheTest, NamesAreRecordedInLoadOrderAndClearedAtTheNextLaunch) {
    for (const char* name : {"Boy_1", "Boy_2", "Santa"}) load(name);
    EXPECT_EQ(store().getStringForKey("1000"), "Boy_1.atlas");
    EXPECT_EQ(store().getStringForKey("1001"), "Boy_2.atlas");
    EXPECT_EQ(store().getStringForKey("1002"), "Santa.atlas");
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1003);
    EXPECT_EQ(store().getIntegerForKey("SpineDataIndexNumber_Santa.atlas"), 3);

    h.relaunch();
    for (const char* atlas : {"Boy_1.atlas", "Boy_2.atlas", "Santa.atlas"})
        EXPECT_FALSE(store().getBoolForKey(std::string("SpineDataFlag_") + atlas)) << atlas;
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000);
    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 1);
    EXPECT_FALSE(store().getBoolForKey("IsAppOpenFirsTime_Spine"));

    // The new run reads the files again, and the first atlas it loads takes slot 1.
    h.trace().clear();
    load("Santa");
    load("Boy_1");
    EXPECT_EQ(fromFileCount("Santa.atlas"), 1u);
    EXPECT_EQ(fromFileCount("Boy_1.atlas"), 1u);
    EXPECT_EQ(store().getIntegerForKey("SpineDataIndexNumber_Santa.atlas"), 1);
    EXPECT_EQ(store().getIntegerForKey("SpineDataIndexNumber_Boy_1.atlas"), 2);
    EXPECT_EQ(store().getStringForKey("1000"), "Santa.atlas");
}

// Memory decides: what the store says about a slot counts only when the slot holds that atlas.
TEST_F(SkeletonCacheTest, AStoreThatDisagreesWithMemoryLoadsFromTheFiles) {
    load("Boy_1");  // slot 1
    struct Case {
        const char* what;
        int slot;
    } cases[] = {{"an empty slot", 5},
                 {"slot 0", 0},
                 {"past the slots", 200},
                 {"negative", -3},
                 {"another atlas's slot", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.trace().clear();
        store().setBoolForKey("SpineDataFlag_Dog.atlas", true);
        store().setIntegerForKey("SpineDataIndexNumber_Dog.atlas", c.slot);
        auto data = load("Dog");
        EXPECT_FALSE(data->isEmpty());
        EXPECT_EQ(fromFileCount("Dog.atlas"), 1u);
        EXPECT_EQ(fromCacheCount("Dog.atlas"), 0u);
        EXPECT_EQ(mydata[1], load("Boy_1"));  // the other atlas keeps its slot
        // Recorded afresh: the next node of the atlas comes from memory.
        int slot = store().getIntegerForKey("SpineDataIndexNumber_Dog.atlas");
        EXPECT_GE(slot, 2);
        EXPECT_EQ(mydata[slot], data);
        EXPECT_EQ(load("Dog"), data);
        EXPECT_EQ(fromCacheCount("Dog.atlas"), 1u);
        // Forget it in memory for the next case, as a new process would.
        mydata[slot].reset();
    }
}

TEST_F(SkeletonCacheTest, ANextSlotOutsideTheSlotsTakesTheFirstFreeOne) {
    load("Boy_1");
    for (int next : {0, 200, -1, 1}) {  // 1 is taken by Boy_1
        SCOPED_TRACE(next);
        store().setIntegerForKey("SpineIndex", next);
        auto data = load("Dog");
        EXPECT_EQ(mydata[2], data);
        EXPECT_EQ(store().getIntegerForKey("SpineDataIndexNumber_Dog.atlas"), 2);
        EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 3);
        mydata[2].reset();
    }
}

TEST_F(SkeletonCacheTest, AFailedLoadCachesNothing) {
    size_t writes = h.trace().count("store");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        auto data = load("Missing");
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->isEmpty());
        EXPECT_EQ(h.logCount("Error reading atlas file."), static_cast<size_t>(attempt));
    }
    EXPECT_EQ(h.trace().count("store"), writes);
    EXPECT_FALSE(fromFile("Missing.atlas"));
    // A broken JSON with a good atlas fails the same way.
    apptest::writeFile(h.writableDir(), "Broken.atlas", fixture("hero.atlas"));
    apptest::writeFile(h.writableDir(), "Broken.json", "{ not json");
    EXPECT_TRUE(load("Broken")->isEmpty());
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_Broken.atlas"));
    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 1);
    // Once the files are there the atlas loads and is cached.
    files("Missing");
    EXPECT_FALSE(load("Missing")->isEmpty());
    EXPECT_TRUE(store().getBoolForKey("SpineDataFlag_Missing.atlas"));
}

TEST_F(SkeletonCacheTest, TheLaunchResetStopsAtTheLastNameKey) {
    store().setIntegerForKey("SpineResetData", 2000000000);
    store().setStringForKey("1199", "Last.atlas");
    store().setBoolForKey("SpineDataFlag_Last.atlas", true);
    store().setStringForKey("1200", "Beyond.atlas");
    store().setBoolForKey("SpineDataFlag_Beyond.atlas", true);
    h.relaunch();
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_Last.atlas"));
    EXPECT_TRUE(store().getBoolForKey("SpineDataFlag_Beyond.atlas"));
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000);
    // The stale flag has no data behind it in this process: the files are read.
    files("Beyond");
    EXPECT_FALSE(load("Beyond")->isEmpty());
    EXPECT_EQ(fromFileCount("Beyond.atlas"), 1u);
}

TEST_F(SkeletonCacheTest, OnlyTheFirstNodeOfARunSetsTheStartValues) {
    SkeletonDataCache::createSkeleton("Boy_1.json", "Boy_1.atlas");
    h.trace().clear();
    SkeletonDataCache::createSkeleton("Boy_2.json", "Boy_2.atlas");
    EXPECT_EQ(h.storeCount("IsAppOpenFirsTime_Spine"), 0u);
    EXPECT_EQ(store().getIntegerForKey("SpineDataIndexNumber_Boy_2.atlas"), 2);
}

}  // namespace
