/*
 * Tests the skeleton code without a scene or a node: reading an atlas, loading skeleton data and
 * playing animations on a state. Text or fixture files become shared data, a SkeletonState is
 * built on that data, animations are set or queued on numbered tracks, and update() moves time on
 * before bones, slots or callbacks are checked. Log lines are counted through the process-wide
 * trace, which the fixture empties before a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/skeleton_atlas.h"
#include "engine/skeleton_data.h"
#include "engine/skeleton_state.h"
#include "engine/trace.h"

namespace {

const std::string kDir = std::string(BW_FIXTURES_DIR) + "/skeleton/";
constexpr float kFrame = 1.0f / 60;

// Loads at scale 1, so lengths in the fixture appear unchanged in the checks. A failed load gives
// empty data, not a null pointer, so a caller that wants the reason passes error.
std::shared_ptr<bw::SkeletonData> loadHero(std::string* error = nullptr) {
    return bw::SkeletonData::loadFromFiles(kDir + "hero.json", kDir + "hero.atlas", 1.0f, error);
}

size_t logCount(const std::string& text) {
    return bw::Trace::instance().count("log", {{"text", text}});
}

/// Steps whole frames until the track's current animation is `name`; the frame count, or -1.
int framesUntilCurrent(bw::SkeletonState& s, int track, const std::string& name, int limit) {
    // The first step comes before the first look, so an animation that is already current is
    // reported as 1, not 0.
    for (int frame = 1; frame <= limit; ++frame) {
        s.update(kFrame);
        bw::TrackEntry* e = s.getCurrent(track);
        if (e && e->getAnimationName() == name) return frame;
    }
    return -1;
}

// The hero fixture with the older export layout: skins as an object and curves as arrays.
const char* kOlderFormat = R"({
"skeleton": { "spine": "3.5.51" },
"bones": [ { "name": "root", "x": 5, "rotation": 90 }, { "name": "hand", "parent": "root", "x": 10 } ],
"slots": [
  { "name": "body", "bone": "root", "attachment": "body" },
  { "name": "hand", "bone": "hand", "attachment": "hand" },
  { "name": "hat/top left", "bone": "hand", "color": "ff8000c0", "attachment": "hat" }
],
"skins": {
  "default": {
    "body": { "body": { "width": 20, "height": 40 } },
    "hand": { "hand": { "x": 2, "width": 8, "height": 8 }, "handmesh": { "type": "mesh" } },
    "hat/top left": { "hat": { "width": 10, "height": 6, "rotation": -90 } }
  },
  "red": { "hat/top left": { "hat": { "path": "redhat", "width": 12, "height": 6 } } }
},
"animations": {
  "wave": { "bones": {
    "hand": { "rotate": [ { "time": 0, "angle": 0, "curve": [ 0.5, 0, 0.5, 1 ] }, { "time": 1, "angle": 100 } ] },
    "root": { "scale": [ { "time": 0, "x": 1, "y": 1, "curve": "stepped" }, { "time": 0.5, "x": 2, "y": 3 } ] }
  } }
}
})";

class SkeletonTest : public ::testing::Test {
  protected:
    // The trace is one instance shared by the tests in the process; left full, it would add
    // earlier log lines to the exact counts.
    void SetUp() override { bw::Trace::instance().clear(); }
};

TEST_F(SkeletonTest, AtlasReadsPagesRegionsAndDefaultsWithCrlf) {
    // A blank line separates the pages, and one also stands before the first page, where it must
    // not open an empty page. The carriage returns must not end up in names such as "first.png".
    std::string text =
        "\r\nfirst.png\r\nsize: 64,32\r\nformat: RGBA8888\r\nfilter: Linear,Nearest\r\nrepeat: none\r\n"
        "a\r\n  rotate: true\r\n  xy: 1, 2\r\n  size: 3, 4\r\n  orig: 5, 6\r\n  offset: 1, 1\r\n  index: "
        "7\r\n"
        "b\r\n  rotate: 90\r\n  xy: 10, 0\r\n  size: 8, 9\r\n"
        "\r\nsecond.png\r\nsize: 16,16\r\nc\r\n  xy: 0, 0\r\n  size: 2, 2\r\n";
    auto atlas = bw::Atlas::loadFromString(text, "dir/");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_EQ(atlas->pages()[0].path, "dir/first.png");
    EXPECT_EQ(atlas->pages()[0].width, 64);
    EXPECT_EQ(atlas->pages()[0].magFilter, "Nearest");
    EXPECT_EQ(atlas->pages()[1].name, "second.png");
    ASSERT_EQ(atlas->regions().size(), 3u);
    const bw::AtlasRegion* a = atlas->findRegion("a");
    ASSERT_TRUE(a);
    // "rotate: true" and "rotate: 90" both come out as 90 degrees.
    EXPECT_EQ(a->rotate, 90);
    EXPECT_EQ(a->x, 1);
    // Sizes are kept as written even for a turned region: "3, 4" gives height 4, with no swap.
    EXPECT_EQ(a->height, 4);
    EXPECT_EQ(a->origWidth, 5);
    EXPECT_EQ(a->offsetY, 1);
    EXPECT_EQ(a->index, 7);
    const bw::AtlasRegion* b = atlas->findRegion("b");
    EXPECT_EQ(b->rotate, 90);
    EXPECT_EQ(b->origWidth, 8);  // no "orig": nothing was stripped
    EXPECT_EQ(b->index, -1);
    EXPECT_EQ(atlas->findRegion("c")->page, 1);

    std::string error;
    // Empty text is an error, not an atlas without pages.
    EXPECT_FALSE(bw::Atlas::loadFromString("", "", &error));
    EXPECT_FALSE(bw::Atlas::loadFromString("p.png\nsize: 4,4\nr\n  xy: one, 2\n", "", &error));
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
}

TEST_F(SkeletonTest, LoadsFixtureWithDurationsNamesAndSkippedKinds) {
    // Success has to clear what the string held before, or a caller that reuses it would see an
    // old error.
    std::string error = "stale";
    auto data = loadHero(&error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(data->bones.size(), 2u);
    ASSERT_EQ(data->slots.size(), 3u);
    EXPECT_EQ(data->bones[1].parent, 0);
    EXPECT_EQ(data->slots[2].blend, "additive");
    // Colours are hexadecimal rrggbbaa scaled to 0..1: in ff8000c0, 80 is 128 and c0 is 192.
    EXPECT_NEAR(data->slots[2].color.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(data->slots[2].color.a, 192 / 255.0f, 1e-6);
    // The order is not alphabetical ("wave" stands before "walk"), so sorting the names would
    // break this.
    EXPECT_EQ(data->getAnimationNames(), (std::vector<std::string>{"blink", "wave", "walk"}));
    EXPECT_FLOAT_EQ(data->getAnimationDuration("blink"), 0.5f);
    EXPECT_FLOAT_EQ(data->getAnimationDuration("wave"), 1.0f);
    EXPECT_FLOAT_EQ(data->getAnimationDuration("walk"), 2.0f);
    EXPECT_FLOAT_EQ(data->getAnimationDuration("missing"), 0.0f);

    // The mesh is skipped with one line, and the region attachments around it still load.
    EXPECT_EQ(logCount("skeleton: mesh attachments are not supported, skipped"), 1u);
    EXPECT_EQ(logCount("skeleton: ik constraints are not supported, skipped"), 1u);
    EXPECT_EQ(logCount("skeleton: draw order timelines are not supported, skipped"), 1u);
    EXPECT_EQ(logCount("skeleton: deform timelines are not supported, skipped"), 1u);
    EXPECT_EQ(data->defaultSkin.getAttachment(1, "handmesh"), nullptr);
    const bw::RegionAttachment* hand = data->defaultSkin.getAttachment(1, "hand");
    ASSERT_TRUE(hand);
    ASSERT_TRUE(hand->region);
    EXPECT_EQ(hand->region->rotate, 90);
}

TEST_F(SkeletonTest, MissingOrBrokenFilesGiveEmptyDataAndTheExactError) {
    std::string atlasText = bw::FileUtils::instance().getStringFromFile(kDir + "hero.atlas");
    std::string json = bw::FileUtils::instance().getStringFromFile(kDir + "hero.json");
    const std::string atlasError = "Error reading atlas file.";
    const std::string jsonError = "Error reading skeleton data file.";
    // Each load function breaks one input and leaves the other good, so the message shows which of
    // the two was rejected.
    struct Case {
        const char* what;
        std::function<std::shared_ptr<bw::SkeletonData>(std::string*)> load;
        std::string error;
    } cases[] = {
        {"missing json",
         [&](std::string* e) {
             return bw::SkeletonData::loadFromFiles(kDir + "nope.json", kDir + "hero.atlas", 1, e);
         },
         jsonError},
        {"missing atlas",
         [&](std::string* e) {
             return bw::SkeletonData::loadFromFiles(kDir + "hero.json", kDir + "nope.atlas", 1, e);
         },
         atlasError},
        {"broken json",
         [&](std::string* e) { return bw::SkeletonData::loadFromStrings("{ \"bones\": [", atlasText, 1, e); },
         jsonError},
        {"unknown parent",
         [&](std::string* e) {
             // Well-formed JSON is not enough: a parent that names no bone rejects the whole
             // skeleton, it does not turn the bone into a root.
             return bw::SkeletonData::loadFromStrings(R"({"bones":[{"name":"a","parent":"zz"}]})", atlasText,
                                                      1, e);
         },
         jsonError},
        {"bad colour",
         [&](std::string* e) {
             return bw::SkeletonData::loadFromStrings(
                 R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","color":"red"}]})", atlasText, 1,
                 e);
         },
         jsonError},
        {"broken atlas", [&](std::string* e) { return bw::SkeletonData::loadFromStrings(json, "", 1, e); },
         atlasError},
    };
    for (const Case& c : cases) {
        // Four cases share one message, so the count of 1 holds only with a trace emptied for each
        // case.
        bw::Trace::instance().clear();
        std::string error;
        auto data = c.load(&error);
        ASSERT_TRUE(data) << c.what;
        EXPECT_TRUE(data->isEmpty()) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(logCount(c.error), 1u) << c.what;
        // An empty skeleton is still usable.
        bw::SkeletonState state(data);
        EXPECT_EQ(state.setAnimation(0, "walk", true), nullptr);
        state.update(kFrame);
        EXPECT_TRUE(state.getBoundingBox().isEmpty());
    }
}

TEST_F(SkeletonTest, BothSkinFormatsAndBothCurveSyntaxesPoseAlike) {
    std::string atlasText = bw::FileUtils::instance().getStringFromFile(kDir + "hero.atlas");
    std::string error;
    std::shared_ptr<bw::SkeletonData> datas[] = {
        loadHero(), bw::SkeletonData::loadFromStrings(kOlderFormat, atlasText, 1, &error)};
    EXPECT_EQ(error, "");
    // x of the curve (0.5, 0, 0.5, 1) at parameter 0.25 is 0.296875, where its y is 0.15625.
    for (const auto& data : datas) {
        // "default" is kept apart in defaultSkin, so only "red" is counted here. The default skin
        // has three attachments because the mesh is dropped.
        ASSERT_EQ(data->skins.size(), 1u);
        EXPECT_EQ(data->defaultSkin.attachments.size(), 3u);
        bw::SkeletonState s(data);
        EXPECT_EQ(s.findSlot("hat/top left")->attachment->width, 10);
        ASSERT_TRUE(s.setSkin("red"));
        // Setting a skin swaps the attachments already shown, without an update(): the hat
        // changes, while the body, which "red" does not define, keeps its default.
        EXPECT_EQ(s.findSlot("hat/top left")->attachment->path, "redhat");
        EXPECT_EQ(s.findSlot("body")->attachmentName, "body");  // from the default skin
        EXPECT_FALSE(s.setSkin("blue"));

        ASSERT_TRUE(s.setAnimation(0, "wave", false));
        s.update(0.296875f);
        // The eased angle is 100 * 0.15625 = 15.625 degrees; a straight line would give 29.6875.
        EXPECT_NEAR(s.findBone("hand")->rotation, 15.625f, 1e-3);
        EXPECT_FLOAT_EQ(s.findBone("root")->scaleX, 1.0f);  // stepped: holds until the next key
        s.update(0.25f);
        EXPECT_FLOAT_EQ(s.findBone("root")->scaleX, 2.0f);
        EXPECT_FLOAT_EQ(s.findBone("root")->scaleY, 3.0f);
    }
}

TEST_F(SkeletonTest, TranslateUnderRotatedParentGivesWorldPosition) {
    bw::SkeletonState s(loadHero());
    s.setPosition(100, 50);
    ASSERT_TRUE(s.setAnimation(0, "walk", true));
    s.update(0.1f);
    bw::Bone* hand = s.findBone("hand");
    EXPECT_FLOAT_EQ(hand->x, 30.0f);  // setup 10 + key 20
    // The root stands at (5, 0) turned by 90 degrees, so the hand's local x runs up the screen.
    EXPECT_NEAR(hand->worldX, 105.0f, 1e-4);
    // The state's own position is included: 100 + 5 across and 50 + 30 up.
    EXPECT_NEAR(hand->worldY, 80.0f, 1e-4);
    EXPECT_FLOAT_EQ(hand->rotation, 40.0f);
    EXPECT_NEAR(hand->getWorldRotationX(), 130.0f, 1e-4);
    EXPECT_NEAR(hand->getWorldScaleX(), 1.0f, 1e-5);
    bw::Vec2 back = hand->worldToLocal(hand->localToWorld({3, -2}));
    EXPECT_NEAR(back.x, 3.0f, 1e-4);
    EXPECT_NEAR(back.y, -2.0f, 1e-4);

    s.setFlipX(true);
    // Recomputes the world values without advancing time; x becomes 100 - 5 = 95.
    s.updateWorldTransform();
    EXPECT_NEAR(hand->worldX, 95.0f, 1e-4);  // mirrored about the skeleton's origin
    EXPECT_NEAR(hand->worldY, 80.0f, 1e-4);
}

TEST_F(SkeletonTest, QueuedAfterNonLoopingStartsWhenItEnds) {
    bw::SkeletonState s(loadHero());
    std::vector<std::string> calls;
    auto note = [&calls](const char* what) {
        return [&calls, what](bw::TrackEntry* e) {
            calls.push_back(std::string(what) + " " + e->getAnimationName());
        };
    };
    // The listeners go in before the first animation, since an empty track starts its entry inside
    // addAnimation and "start blink" would be lost.
    s.setStartListener(note("start"));
    s.setInterruptListener(note("interrupt"));
    s.setEndListener(note("end"));
    s.setCompleteListener(note("complete"));

    // On an empty track a queued entry is current at once.
    bw::TrackEntry* blink = s.addAnimation(1, "blink", false, 0);
    ASSERT_TRUE(blink);
    EXPECT_EQ(s.getCurrent(1), blink);
    bw::TrackEntry* wave = s.addAnimation(1, "wave", false, 0);
    EXPECT_EQ(blink->next, wave);
    // A delay of 0 is resolved when the entry is queued: it becomes the duration of the entry
    // before it, blink's 0.5 s.
    EXPECT_FLOAT_EQ(wave->delay, 0.5f);

    EXPECT_EQ(framesUntilCurrent(s, 1, "wave", 200), 30);  // 0.5 s
    EXPECT_EQ(calls, (std::vector<std::string>{"start blink", "complete blink", "interrupt blink",
                                               "end blink", "start wave"}));

    // A finished non-looping entry stays current on its last frame.
    calls.clear();
    // 1.5 s is well past wave's 1 s: complete must come once, not on each frame after the end.
    for (int i = 0; i < 90; ++i) s.update(kFrame);
    EXPECT_EQ(s.getCurrent(1), wave);
    EXPECT_TRUE(wave->isComplete());
    EXPECT_NEAR(s.findBone("hand")->rotation, 100.0f, 1e-3);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete wave"}));

    // An entry queued after a finished one starts on the next frame.
    ASSERT_TRUE(s.addAnimation(1, "blink", false, 0));
    s.update(kFrame);
    EXPECT_EQ(s.getCurrent(1)->getAnimationName(), "blink");
}

TEST_F(SkeletonTest, QueuedAfterLoopingStartsAtTheEndOfACycle) {
    // Frame 60 ends the first cycle. Delay 0 switches there, 60 - 15 = 45 frames after queueing;
    // -0.25 s switches 15 frames earlier, before a complete. The last case lands on 15 + 105 =
    // 120, the end of the second cycle, hence two completes.
    struct Case {
        float delay;
        int expectedFrame;  // counted from the moment of queueing, 15 frames into the loop
        int completes;      // loop ends of the first entry before the switch
    } cases[] = {{0, 45, 1}, {-0.25f, 30, 0}, {1.5f, 105, 2}};
    for (const Case& c : cases) {
        bw::SkeletonState s(loadHero());
        int completes = 0;
        s.setCompleteListener([&completes](bw::TrackEntry* e) {
            if (e->getAnimationName() == "wave") ++completes;
        });
        ASSERT_TRUE(s.setAnimation(1, "wave", true));
        for (int i = 0; i < 15; ++i) s.update(kFrame);
        ASSERT_TRUE(s.addAnimation(1, "blink", false, c.delay));
        EXPECT_EQ(framesUntilCurrent(s, 1, "blink", 300), c.expectedFrame) << c.delay;
        EXPECT_EQ(completes, c.completes) << c.delay;
    }
}

TEST_F(SkeletonTest, SetupPoseRestoresColoursAndAttachmentsAfterTimelines) {
    bw::SkeletonState s(loadHero());
    bw::Slot* hat = s.findSlot("hat/top left");
    bw::Slot* hand = s.findSlot("hand");
    ASSERT_TRUE(hat && hand);
    ASSERT_TRUE(s.setAnimation(0, "blink", false));
    s.update(0.25f);
    EXPECT_NEAR(hat->color.a, 0.5f, 1e-5);  // fractional alpha half-way through the fade
    EXPECT_EQ(hand->attachmentName, "");    // keyed off at 0.25 s
    EXPECT_EQ(hand->attachment, nullptr);
    s.update(0.5f);
    EXPECT_NEAR(hat->color.a, 0.0f, 1e-6);

    // The checks follow without another update(), because the finished animation is still current
    // and would apply its keys again.
    s.setSlotsToSetupPose();
    EXPECT_NEAR(hat->color.r, 1.0f, 1e-6);
    EXPECT_NEAR(hat->color.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(hat->color.a, 192 / 255.0f, 1e-6);
    EXPECT_EQ(hand->attachmentName, "hand");
    EXPECT_TRUE(hand->attachment);

    // Taking an attachment off counts as success; a name that cannot be resolved returns false and
    // leaves the shown one in place.
    EXPECT_TRUE(s.setAttachment("hand", nullptr));
    EXPECT_EQ(hand->attachment, nullptr);
    EXPECT_TRUE(s.setAttachment("hand", "hand"));
    EXPECT_TRUE(hand->attachment);
    EXPECT_FALSE(s.setAttachment("hand", "handmesh"));  // skipped kind: not a region
    EXPECT_EQ(hand->attachmentName, "hand");
}

TEST_F(SkeletonTest, ListenerMayReplaceTheEntryThatCompleted) {
    bw::SkeletonState s(loadHero());
    int ends = 0;
    bw::TrackEntry* blink = s.setAnimation(1, "blink", false);
    ASSERT_TRUE(blink);
    blink->onEnd = [&ends](bw::TrackEntry*) { ++ends; };
    // Runs inside update(), around frame 30, while blink itself is being processed: the entry has
    // to survive its own callback and still report its end once. The blink pointer is not used
    // after the loop.
    blink->onComplete = [&s](bw::TrackEntry*) { s.setAnimation(1, "wave", true); };
    for (int i = 0; i < 40; ++i) s.update(kFrame);
    EXPECT_EQ(ends, 1);
    ASSERT_TRUE(s.getCurrent(1));
    EXPECT_EQ(s.getCurrent(1)->getAnimationName(), "wave");
    EXPECT_TRUE(s.getCurrent(1)->loop);
    s.clearTracks();
    EXPECT_EQ(s.getCurrent(1), nullptr);
}

TEST_F(SkeletonTest, UnknownAnimationChangesNothing) {
    bw::SkeletonState s(loadHero());
    bw::TrackEntry* walk = s.setAnimation(0, "walk", true);
    ASSERT_TRUE(walk);
    EXPECT_EQ(s.setAnimation(0, "fly", false), nullptr);
    EXPECT_EQ(s.addAnimation(0, "fly", false, 0), nullptr);
    EXPECT_EQ(logCount("animation not found: fly"), 2u);
    EXPECT_EQ(s.getCurrent(0), walk);
    EXPECT_EQ(walk->next, nullptr);
    EXPECT_EQ(s.getCurrent(5), nullptr);
}

TEST_F(SkeletonTest, CrossfadeBlendsLinearlyAndEndsTheOldEntryAfterIt) {
    bw::SkeletonState s(loadHero());
    // The mix belongs to the step from walk to wave and has to be in place before wave is set.
    s.setMix("walk", "wave", 0.5f);
    bool walkEnded = false;
    ASSERT_TRUE(s.setAnimation(0, "walk", true));
    s.update(kFrame);
    bw::TrackEntry* wave = s.setAnimation(0, "wave", false);
    ASSERT_TRUE(wave);
    ASSERT_TRUE(wave->mixingFrom);
    // Setting wave moved walk's entry to mixingFrom, where it lives on through the fade, so its
    // end callback is attached there.
    wave->mixingFrom->onEnd = [&walkEnded](bw::TrackEntry*) { walkEnded = true; };
    s.update(0.25f);
    bw::Curve curve;
    curve.type = bw::Curve::Type::Bezier;
    curve.cx1 = 0.5f, curve.cy1 = 0, curve.cx2 = 0.5f, curve.cy2 = 1;
    float waveAngle = 100 * curve.apply(0.25f);
    // Half of the 0.5 s mix has passed, so the angle is midway between walk's 40 and wave's eased
    // angle.
    EXPECT_NEAR(s.findBone("hand")->rotation, 40 + (waveAngle - 40) * 0.5f, 1e-3);
    // Fading towards the setup value of 10 would give 20 here.
    EXPECT_FLOAT_EQ(s.findBone("hand")->x, 30.0f);  // only walk keys it: held at its pose
    s.update(0.25f);
    EXPECT_NEAR(s.findBone("hand")->rotation, 50.0f, 1e-3);  // wave alone, half-way by its curve
    EXPECT_FALSE(walkEnded);
    s.update(kFrame);
    // The old entry ends one update after the mix reaches full weight, not in the same one.
    EXPECT_TRUE(walkEnded);
    EXPECT_EQ(wave->mixingFrom, nullptr);
}

TEST_F(SkeletonTest, EventsFireOncePerPassedKeyWithTheirValues) {
    bw::SkeletonState s(loadHero());
    std::vector<bw::SkeletonEvent> fired;
    s.setEventListener([&fired](bw::TrackEntry*, const bw::SkeletonEvent& e) { fired.push_back(e); });
    ASSERT_TRUE(s.setAnimation(0, "walk", true));
    for (int i = 0; i < 60 * 4 + 30; ++i) s.update(kFrame);  // 4.5 s: keys at 1 s and 3 s
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].data->name, "step");
    EXPECT_EQ(fired[0].intValue, 3);
    EXPECT_EQ(fired[0].stringValue, "left");
    // The time is the key's place inside the animation, 1 s, also for the pass at 3 s on the
    // track.
    EXPECT_FLOAT_EQ(fired[1].time, 1.0f);
}

TEST_F(SkeletonTest, BoundingBoxCoversShownRegionsInSkeletonSpace) {
    bw::SkeletonState s(loadHero());
    // Body 20x40 and hand 8x8 (shifted 2) and hat 10x6 (turned -90) under the root turned by 90.
    bw::Rect box = s.getBoundingBox();
    EXPECT_NEAR(box.getMinX(), -15, 1e-4);
    EXPECT_NEAR(box.getMaxX(), 25, 1e-4);
    EXPECT_NEAR(box.getMinY(), -10, 1e-4);
    EXPECT_NEAR(box.getMaxY(), 16, 1e-4);
    ASSERT_TRUE(s.setAttachment("body", ""));
    box = s.getBoundingBox();
    // The hat's -90 cancels the root's 90, so it covers x 0 to 10 and y 7 to 13; the hand still
    // gives the top.
    EXPECT_NEAR(box.getMinX(), 0, 1e-4);
    EXPECT_NEAR(box.getMaxX(), 10, 1e-4);
    EXPECT_NEAR(box.getMinY(), 7, 1e-4);
    EXPECT_NEAR(box.getMaxY(), 16, 1e-4);
    s.setAttachment("hand", "");
    s.setAttachment("hat/top left", "");
    // With nothing shown the result is the default rectangle, not one around the bones.
    EXPECT_EQ(s.getBoundingBox(), bw::Rect());
}

}  // namespace
