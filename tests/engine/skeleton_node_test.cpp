/*
 * Exercises a skeleton node inside a scene: when its pose moves, which animation calls reach the
 * trace, where its box lies and what a node without files does. One test loads the hero fixture
 * off stage and then puts it in a running scene; the other asks for files that do not exist.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/skeleton_animation.h"
#include "harness.h"

using namespace bw;

namespace {

const std::string kDir = std::string(BW_FIXTURES_DIR) + "/skeleton/";

TEST(SkeletonNodeTest, PoseAdvancesOnlyOnStageAndTracksAreTraced) {
    bwtest::Harness h;
    auto* hero = SkeletonAnimation::createWithJsonFile(kDir + "hero.json", kDir + "hero.atlas");
    hero->retain();  // kept off stage for a second
    hero->setAnimation(0, "walk", false);
    hero->addAnimation(1, "blink", true, 0);
    h.advance(1);  // not on stage: the pose waits
    Bone* hand = hero->findBone("hand");
    ASSERT_NE(hand, nullptr);
    // Still the setup pose: the root at (5, 0) is turned by 90 degrees, so the hand's x of 10
    // points up.
    EXPECT_NEAR(hand->worldX, 5, 1e-3);
    EXPECT_NEAR(hand->worldY, 10, 1e-3);

    Scene* s = Scene::create();
    s->addChild(hero);
    hero->release();
    hero->setPosition(100, 100);
    h.runScene(s);
    h.frames(1);
    // Bone coordinates stay in skeleton space, without the node's position of (100, 100); the box
    // below does include it, hence the offsets added there.
    EXPECT_NEAR(hand->worldX, 5, 1e-3);
    EXPECT_NEAR(hand->worldY, 30, 1e-3);  // translated 20 along the turned root
    ASSERT_NE(hero->getCurrent(0), nullptr);
    EXPECT_EQ(hero->getCurrent(0)->getAnimationName(), "walk");

    auto ev = h.trace().find("skeleton");
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0]["what"], "set");
    EXPECT_EQ(ev[0]["name"], "walk");
    EXPECT_EQ(ev[1]["what"], "add");
    EXPECT_EQ(ev[1]["track"], 1);
    EXPECT_EQ(ev[1]["loop"], true);

    Rect box = hero->getBoundingBox();
    EXPECT_GT(box.size.width, 0);
    EXPECT_TRUE(box.containsPoint(Vec2(100 + 5, 100 + 30)));
    EXPECT_NEAR(hero->getAnimationDuration("walk"), 2.0f, 1e-6);
}

TEST(SkeletonNodeTest, MissingFilesGiveAnEmptySkeletonStandingAsAPlaceholder) {
    bwtest::Harness h;
    auto* ghost = SkeletonAnimation::createWithJsonFile("nobody.json", "nobody.atlas");
    EXPECT_EQ(ghost->setAnimation(0, "Idle", true), nullptr);
    EXPECT_TRUE(ghost->getAnimationNames().empty());
    // Without its art it stands as a placeholder box on its origin, so it can still be tapped.
    ghost->setPosition(200, 100);
    EXPECT_TRUE(ghost->isPlaceholder());
    EXPECT_TRUE(ghost->getBoundingBox().containsPoint(Vec2(200, 130)));
    EXPECT_FALSE(ghost->getBoundingBox().containsPoint(Vec2(200, 90)));
    // Both files are missing, yet the atlas error is the one expected, logged once.
    EXPECT_EQ(h.trace().count("log", {{"text", "Error reading atlas file."}}), 1u);
}

}  // namespace
