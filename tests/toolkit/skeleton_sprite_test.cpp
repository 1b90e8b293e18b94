/*
 * Checks how a sprite hung on a skeleton copies the pose of one of its bones. Creation puts the
 * sprite under the skeleton, AttachBone picks the bone and the offsets, and each later update
 * writes position, scale and rotation, each of which can be switched off. The fixture skeleton
 * supplies known bone values, so expected poses are worked out by hand and compared through one
 * shared helper.
 */
#include <gtest/gtest.h>

#include "app/SkeletonSprite.h"
#include "engine/engine.h"
#include "engine/texture_cache.h"
#include "harness.h"
#include "toolkit_fixtures.h"

using namespace bw;

namespace {

struct BoneStage {
    bwtest::Harness h;
    Scene* scene = Scene::create();
    SkeletonAnimation* hero = toolkit_test::hero();
    SkeletonSprite* leaf = nullptr;
    // The picture must exist before the sprite is created from it. The trace is cleared last, so
    // that log counts in the tests start at zero.
    BoneStage() {
        toolkit_test::writePng("leaf.png", 8, 4);
        hero->setPosition(300, 200);
        scene->addChild(hero);
        leaf = SkeletonSprite::create("leaf.png", hero);
        h.runScene(scene);
        h.trace().clear();
    }
};

void expectPose(const SkeletonSprite* s, Vec2 at, Vec2 scale, float rotation) {
    EXPECT_NEAR(s->getPositionX(), at.x, 1e-3);
    EXPECT_NEAR(s->getPositionY(), at.y, 1e-3);
    EXPECT_NEAR(s->getScaleX(), scale.x, 1e-4);
    EXPECT_NEAR(s->getScaleY(), scale.y, 1e-4);
    EXPECT_NEAR(s->getRotation(), rotation, 1e-3);
}

TEST(SkeletonSpriteTest, MadeOnTheSkeletonAndStillUntilAttached) {
    BoneStage st;
    ASSERT_NE(st.leaf, nullptr);
    EXPECT_EQ(st.leaf->getParent(), st.hero);
    EXPECT_EQ(st.leaf->getSkeletonNode(), st.hero);
    EXPECT_EQ(st.leaf->getContentSize(), Size(8, 4));
    st.hero->setAnimation(0, "walk", true);
    st.h.advance(0.5);
    expectPose(st.leaf, {0, 0}, {1, 1}, 0);
    EXPECT_EQ(st.leaf->GetBone(), nullptr);
}

// The hand lies at (5, 10) in the skeleton and the x offset is 10, which gives (15, 10). Walk
// moves the hand to (5, 30) and so the sprite to (15, 30); the 40 degrees become -40, since the
// sprite's rotation is the offset less the bone's.
TEST(SkeletonSpriteTest, FollowsATranslateTimelineFromTheNextFrame) {
    BoneStage st;
    st.leaf->AttachBone("hand", 10, 0);
    EXPECT_EQ(st.leaf->GetBone(), st.hero->findBone("hand"));
    expectPose(st.leaf, {0, 0}, {1, 1}, 0);  // nothing moves within the call
    st.h.frames(1);
    expectPose(st.leaf, {15, 10}, {1, 1}, 0);  // the setup pose: hand at (5, 10)
    st.leaf->setOpacity(0);                    // still follows when transparent
    st.hero->setAnimation(0, "walk", true);    // hand moved 20 along the turned root, turned 40
    st.h.frames(1);
    expectPose(st.leaf, {15, 30}, {1, 1}, -40);
}

TEST(SkeletonSpriteTest, ScaleAxesCrossAndOffsetsApply) {
    BoneStage st;
    st.hero->setAnimation(0, "wave", false);  // root scale (2, 3) from 0.5 s
    st.h.advance(0.6);
    Bone* root = st.hero->findBone("root");
    ASSERT_NEAR(root->getWorldScaleX(), 2, 1e-4);
    ASSERT_NEAR(root->getWorldScaleY(), 3, 1e-4);
    // The scale offsets cross over with the axes: x is 3 + 0.25 = 3.25 and y is 2 + 0.5 = 2.5. The
    // root lies at (5, 0), so the position offsets 1 and 2 give (6, 2).
    st.leaf->AttachBone("root", 1, 2, 0.5f, 0.25f, 90);
    st.h.frames(1);
    // x from the bone's y scale, y from its x scale; rotation = offset - the local rotation (90).
    expectPose(st.leaf, {6, 2}, {3.25f, 2.5f}, 0);
    EXPECT_FLOAT_EQ(st.leaf->GetOffsetScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(st.leaf->GetOffsetScaleY(), 0.25f);
    EXPECT_FLOAT_EQ(st.leaf->GetOffsetRotation(), 90);

    // The three switches are independent. With position off, the manually set (-7, -7) survives
    // the frame, while the new rotation offset still applies: 30 - 90 = -60.
    st.leaf->CanUpdatePosition(false);
    st.leaf->SetOffsetRotation(30);
    st.leaf->setPosition(-7, -7);
    st.h.frames(1);
    expectPose(st.leaf, {-7, -7}, {3.25f, 2.5f}, -60);  // still turns and scales

    st.leaf->CanUpdateScaling(false);
    st.leaf->CanUpdateRotation(false);
    st.leaf->setScale(1);
    st.leaf->setRotation(5);
    st.h.frames(1);
    expectPose(st.leaf, {-7, -7}, {1, 1}, 5);
    EXPECT_FALSE(st.leaf->GetAttachedPosition() || st.leaf->GetAttachedScaling() ||
                 st.leaf->GetAttachedRotation());
}

// A failed attach leaves the earlier state whole: first no bone and zero offsets, later the hand
// with zero offsets, which is why the last pose is (5, 10) and not shifted by 1 and 2.
TEST(SkeletonSpriteTest, AnUnknownBoneIsLoggedAndChangesNothing) {
    BoneStage st;
    st.leaf->AttachBone("tail", 10, 10);
    EXPECT_EQ(st.h.trace().count("log", {{"text", "Argument must be non-NULL, Can not find Bone"}}), 1u);
    EXPECT_EQ(st.leaf->GetBone(), nullptr);
    EXPECT_FLOAT_EQ(st.leaf->GetOffsetX(), 0);  // offsets untouched
    st.h.advance(0.2);
    expectPose(st.leaf, {0, 0}, {1, 1}, 0);

    st.leaf->AttachBone("hand");
    st.leaf->AttachBone("nobody", 1, 2, 3, 4, 5);  // keeps following the hand
    st.h.frames(1);
    EXPECT_EQ(st.leaf->GetBone(), st.hero->findBone("hand"));
    expectPose(st.leaf, {5, 10}, {1, 1}, 0);
}

TEST(SkeletonSpriteTest, AGoneSkeletonIsNeverTouched) {
    BoneStage st;
    st.leaf->AttachBone("hand", 10, 0);
    st.h.frames(1);
    // Without this reference the sprite would go down with its parent skeleton.
    st.leaf->retain();
    st.hero->removeFromParent();  // the skeleton is destroyed; the sprite lives on
    EXPECT_EQ(st.leaf->getSkeletonNode(), nullptr);
    EXPECT_EQ(st.leaf->GetBone(), nullptr);
    // Called directly because the sprite has left the scene and no frame reaches it; the pose must
    // stay as last written.
    st.leaf->update(1.0f / 60);
    expectPose(st.leaf, {15, 10}, {1, 1}, 0);
    st.leaf->release();
}

TEST(SkeletonSpriteTest, CreationCases) {
    BoneStage st;
    SkeletonSprite* missing = SkeletonSprite::create("nowhere.png", st.hero);
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->getTexture()->isPlaceholder());
    EXPECT_EQ(missing->getParent(), st.hero);

    SkeletonSprite* part = SkeletonSprite::create("leaf.png", Rect(0, 0, 4, 2), st.hero);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(4, 2));

    // Taken before the two failing calls, to show that neither leaves a child behind on the
    // skeleton.
    size_t children = st.hero->getChildrenCount();
    EXPECT_EQ(SkeletonSprite::create("", st.hero), nullptr);
    EXPECT_EQ(st.h.trace().count("log", {{"text", "Invalid filename for sprite"}}), 1u);
    EXPECT_EQ(SkeletonSprite::create("leaf.png", nullptr), nullptr);
    EXPECT_EQ(st.hero->getChildrenCount(), children);

    SkeletonSprite* bare = SkeletonSprite::create();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getTexture(), nullptr);
    EXPECT_EQ(bare->getSkeletonNode(), nullptr);
}

TEST(SkeletonSpriteTest, KeptValuesWithoutEffect) {
    BoneStage st;
    st.leaf->SetTrack(3);
    st.leaf->SetForcedVisibility(true);
    st.leaf->ExcludedAnimationInList("walk");
    EXPECT_EQ(st.h.trace().count("log"), 0u);
    // An unknown name is logged but still kept, as the list at the end shows.
    st.leaf->ExcludedAnimationInList("fly");
    EXPECT_EQ(st.h.trace().count("log", {{"text", "Invalid Animation Name"}}), 1u);
    EXPECT_EQ(st.leaf->GetTrack(), 3);
    EXPECT_TRUE(st.leaf->GetForcedVisibility());
    EXPECT_EQ(st.leaf->getExcludedAnimations(), (std::vector<std::string>{"walk", "fly"}));
}

}  // namespace
