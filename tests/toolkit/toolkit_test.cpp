/*
 * Exercises the shared helper functions that build sprites, backgrounds, labels, skeletons and
 * particles, together with the pulse effects, click sounds, hit test, format helper and skeleton
 * slot tools. Much of it turns on the design factors, which follow the window size: tests set a
 * window, often one whose two factors differ, call a helper with a parent node and read back the
 * resulting scale, place and z. Effects without a node to look at, such as sounds and log lines,
 * are read from the trace. Each test builds its harness before it touches the engine.
 */
#include "app/Toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/Globals.h"
#include "app/SkeletonDataCache.h"
#include "engine/engine.h"
#include "engine/menu.h"
#include "engine/texture_cache.h"
#include "harness.h"
#include "toolkit_fixtures.h"

using namespace bw;
using toolkit_test::writePng;

namespace {

// Changes the design resolution from which the factors are computed, so it affects helpers called
// after it and not nodes that already have their scale.
void setWindow(float w, float h) {
    Director::getInstance()->setDesignResolutionSize(w, h);
}

// Texts of the log lines in trace order. It reads the global trace, while tests clear theirs
// through the harness; the two have to be the same object for the comparisons to hold.
std::vector<std::string> logs() {
    std::vector<std::string> out;
    for (const auto& e : Trace::instance().find("log")) out.push_back(e["text"].get<std::string>());
    return out;
}

// ---- design factors -----------------------------------------------------------------------------

TEST(ToolkitFactorsTest, ComputedFromTheWindowAtEveryUse) {
    struct Case {
        float w, h, posX, posY;
    };
    bwtest::Harness h;
    // Landscape divides width and height by 1024 and 768, portrait by 768 and 1024, and the square
    // case divides both by 1024. For 2048 x 768 that gives 2 and 1, and SCALE_XY is their mean,
    // 1.5. The window changes between cases without any reset, so a factor kept from an earlier
    // case would fail.
    for (const Case& c :
         {Case{1024, 768, 1, 1}, Case{2048, 1536, 2, 2}, Case{2048, 768, 2, 1}, Case{768, 1024, 1, 1},
          Case{1536, 2048, 2, 2}, Case{1000, 1000, 1000 / 1024.0f, 1000 / 1024.0f}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        setWindow(c.w, c.h);
        EXPECT_FLOAT_EQ(POSX, c.posX);
        EXPECT_FLOAT_EQ(POSY, c.posY);
        EXPECT_FLOAT_EQ(SCALE_XY, (c.posX + c.posY) / 2);
    }
}

// ---- createSprite -------------------------------------------------------------------------------

struct SpriteCase {
    const char* name;
    // Parent and sprite come from factories, so that they are made inside the loop, after the
    // window size has been set; the scale depends on that size at the time of the call.
    std::function<Node*()> parent;
    std::function<Sprite*(Node*)> make;
    Vec2 scale;
    int z;
    Vec2 position;
};

// The factors apply if the parent is a layer or derives from one, as the menu case shows. Under a
// sprite, plain node or skeleton the scale stays 1. Position and z are passed through unscaled in
// every case.
TEST(CreateSpriteTest, ScaledByTheFactorsOnlyUnderALayer) {
    bwtest::Harness h;
    writePng("ball.png", 8, 8);
    auto layer = [] { return static_cast<Node*>(Layer::create()); };
    auto at = [](const char* file) {
        // The returned lambda keeps only the pointer, which holds because the callers pass string
        // literals.
        return [file](Node* p) { return createSprite(p, file, Vec2(10, 20), 3); };
    };
    const std::vector<SpriteCase> cases = {
        {"layer, point and z", layer, at("ball.png"), {2, 1}, 3, {10, 20}},
        {"layer, x y and z",
         layer,
         [](Node* p) { return createSprite(p, "ball.png", 30, 40, 5); },
         {2, 1},
         5,
         {30, 40}},
        {"layer, point",
         layer,
         [](Node* p) { return createSprite(p, "ball.png", Vec2(1, 2)); },
         {2, 1},
         0,
         {1, 2}},
        {"layer, x y", layer, [](Node* p) { return createSprite(p, "ball.png", 3, 4); }, {2, 1}, 0, {3, 4}},
        {"layer, texture: z set after adding",
         layer,
         [](Node* p) { return createSprite(p, TextureCache::getInstance().addImage("ball.png"), 5, 6, 7); },
         {2, 1},
         7,
         {5, 6}},
        {"colour layer",
         [] { return static_cast<Node*>(LayerColor::create(Color4B(0, 0, 0, 255))); },
         at("ball.png"),
         {2, 1},
         3,
         {10, 20}},
        {"menu (a layer)",
         [] { return static_cast<Node*>(Menu::create()); },
         at("ball.png"),
         {2, 1},
         3,
         {10, 20}},
        {"sprite",
         [] { return static_cast<Node*>(Sprite::create("ball.png")); },
         at("ball.png"),
         {1, 1},
         3,
         {10, 20}},
        {"plain node", [] { return Node::create(); }, at("ball.png"), {1, 1}, 3, {10, 20}},
        {"skeleton",
         [] { return static_cast<Node*>(toolkit_test::hero()); },
         at("ball.png"),
         {1, 1},
         3,
         {10, 20}},
        {"missing image: the placeholder", layer, at("nowhere.png"), {2, 1}, 3, {10, 20}},
    };
    setWindow(2048, 768);  // POSX 2, POSY 1: the axes stay apart
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = c.parent();
        Sprite* s = c.make(parent);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getParent(), parent);
        EXPECT_FLOAT_EQ(s->getScaleX(), c.scale.x);
        EXPECT_FLOAT_EQ(s->getScaleY(), c.scale.y);
        EXPECT_EQ(s->getLocalZOrder(), c.z);
        EXPECT_EQ(s->getPosition(), c.position);
        ASSERT_NE(s->getTexture(), nullptr);
    }
}

TEST(CreateSpriteTest, UnderALayerEvenUnitFactorsAreSetAndTheMissingImageIsThePlaceholder) {
    bwtest::Harness h;
    Layer* layer = Layer::create();
    Sprite* s = createSprite(layer, "nowhere.png", Vec2(0, 0), 1);
    // Both sprites show the placeholder picture; the changed scale of the first must not carry
    // over to the second.
    s->setScale(0.5f);
    Sprite* t = createSprite(layer, "nowhere.png", Vec2(0, 0), 1);
    EXPECT_FLOAT_EQ(t->getScaleX(), 1);
    EXPECT_TRUE(t->getTexture()->isPlaceholder());
    EXPECT_EQ(t->getContentSize(), Size(TextureCache::kPlaceholderSize, TextureCache::kPlaceholderSize));
    setWindow(2048, 1536);
    EXPECT_FLOAT_EQ(createSprite(layer, "nowhere.png", 0, 0)->getScaleY(), 2);
}

// ---- background, label, skeleton ---------------------------------------------------------------

TEST(CreateBackgroundTest, PlainAndScaledOrWideAndUnscaled) {
    // The wide picture needs both a file name and the layout flag; otherwise the plain one is
    // shown. The plain one is scaled by the factors even though the parent here is no layer,
    // unlike createSprite, and the wide one keeps scale 1.
    struct Case {
        const char* name;
        const char* wideFile;
        bool wideLayout;
        const char* shown;
        Vec2 scale;
    };
    bwtest::Harness h;
    writePng("bg.png", 16, 12);
    writePng("bg_wide.png", 20, 12);
    setWindow(2048, 768);
    for (const Case& c : {Case{"no wide file", nullptr, true, "bg.png", {2, 1}},
                          Case{"wide layout off", "bg_wide.png", false, "bg.png", {2, 1}},
                          Case{"wide file, wide layout", "bg_wide.png", true, "bg_wide.png", {1, 1}}}) {
        SCOPED_TRACE(c.name);
        isIphone5 = c.wideLayout;
        Node* parent = Node::create();
        Sprite* bg = createBackground(parent, "bg.png", c.wideFile);
        // The flag is global, so it is set to true straight after the call, ahead of the checks,
        // and later tests do not inherit false.
        isIphone5 = true;
        EXPECT_EQ(bg->getParent(), parent);
        EXPECT_EQ(bg->getLocalZOrder(), 0);
        EXPECT_EQ(bg->getTexture(), TextureCache::getInstance().addImage(c.shown));
        EXPECT_EQ(bg->getPosition(), Vec2(1024, 384));
        EXPECT_FLOAT_EQ(bg->getScaleX(), c.scale.x);
        EXPECT_FLOAT_EQ(bg->getScaleY(), c.scale.y);
    }
    Sprite* missing = createBackground(Layer::create(), "nothing.png", nullptr);
    EXPECT_TRUE(missing->getTexture()->isPlaceholder());
}

TEST(CreateLabelSystemTest, AnchorZScaleTagAndColour) {
    bwtest::Harness h;
    setWindow(2048, 768);
    Sprite* parent = Sprite::create();  // scaled whatever the parent
    Label* label = createLabelSystem(parent, "Good Work...", "Arial Rounded MT BOLD", 512, 400, 90,
                                     Color3B(255, 200, 0), 77);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), parent);
    EXPECT_EQ(label->getLocalZOrder(), 1);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.7f));
    EXPECT_EQ(label->getPosition(), Vec2(512, 400));
    EXPECT_FLOAT_EQ(label->getScaleX(), 2);
    EXPECT_FLOAT_EQ(label->getScaleY(), 1);
    EXPECT_EQ(label->getTag(), 77);
    EXPECT_EQ(label->getColor(), Color3B(255, 200, 0));
    EXPECT_EQ(label->getString(), "Good Work...");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 90);
    EXPECT_EQ(label->getDimensions(), Size(0, 0));
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::LEFT);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::TOP);
    // The given y lies 30 % of the height below the top.
    Rect box = label->getBoundingBox();
    // With an anchor of 0.7 the part above the point is 1 - 0.7 = 0.3 of the height. The y scale
    // of 1 in this window lets the unscaled content height stand for the box height.
    EXPECT_NEAR(box.getMaxY() - 400, 0.3f * label->getContentSize().height, 1e-3);
}

TEST(CreateSkeletonAnimationTest, ThroughTheCacheScaledPlacedAndAdded) {
    bwtest::Harness h;
    // Without this reset, an entry left by an earlier test could keep the first creation from
    // being logged as read from the file.
    SkeletonDataCache::resetAtLaunch();
    const std::string json = toolkit_test::kSkeletonDir + "hero.json";
    const std::string atlas = toolkit_test::kSkeletonDir + "hero.atlas";
    Layer* layer = Layer::create();
    SkeletonAnimation* first = createSkeletonAnimation(layer, json, atlas, 0.8f, Vec2(757, -290), 5);
    // Same file pair as the first, so it comes from the cache. Scale and z belong to the node and
    // differ, while the data object compared at the end is shared.
    SkeletonAnimation* second = createSkeletonAnimation(layer, json, atlas, 0.5f, Vec2(1, 2), 6);
    for (auto [node, scale, z] : {std::tuple{first, 0.8f, 5}, std::tuple{second, 0.5f, 6}}) {
        EXPECT_EQ(node->getParent(), layer);
        EXPECT_FLOAT_EQ(node->getScaleX(), scale);
        EXPECT_FLOAT_EQ(node->getScaleY(), scale);
        EXPECT_EQ(node->getLocalZOrder(), z);
        EXPECT_EQ(node->getCurrent(0), nullptr);  // no animation set
        EXPECT_NE(node->findBone("hand"), nullptr);
    }
    EXPECT_EQ(first->getPosition(), Vec2(757, -290));
    EXPECT_EQ(h.trace().count("log", {{"text", atlas + " Created From File "}}), 1u);
    EXPECT_EQ(h.trace().count("log", {{"text", atlas + " Created From Cache Animations "}}), 1u);
    EXPECT_EQ(&first->getState().getData(), &second->getState().getData());
}

// ---- pulses -------------------------------------------------------------------------------------

TEST(PulseTest, BothPulsesEndAtScaleXY) {
    struct Case {
        const char* name;
        void (*pulse)(Node*);
        bool eased;
    };
    for (const Case& c :
         {Case{"ScaleInOutEffectOnce", ScaleInOutEffectOnce, false}, Case{"TapEffect", TapEffect, true}}) {
        SCOPED_TRACE(c.name);
        bwtest::Harness h;
        setWindow(2048, 1536);  // SCALE_XY 2
        Scene* scene = Scene::create();
        Node* n = Node::create();
        // An uneven start scale, different from the target on both axes, shows that the pulse ends
        // at SCALE_XY and does not return to where it began.
        n->setScale(0.8f, 0.5f);
        scene->addChild(n);
        h.runScene(scene);
        c.pulse(n);
        std::vector<float> scales;
        // A pulse takes 0.4 s, 24 frames: 23 are sampled with the action still running, and the
        // 24th must finish it. Sample 11 is the 12th frame, 0.2 s, where the plain pulse stands at
        // 1.1 * 2 = 2.2.
        for (int i = 0; i < 23; ++i) {
            h.frames(1);
            EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
            scales.push_back(n->getScaleX());
        }
        h.frames(1);  // 0.4 s
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(n->getScaleX(), 2);
        EXPECT_FLOAT_EQ(n->getScaleY(), 2);
        auto peak = std::max_element(scales.begin(), scales.end());
        EXPECT_GT(*peak, 2.1f);
        if (!c.eased) {
            // Half-way (0.2 s) the plain pulse is at its peak and never dips below where it ends.
            EXPECT_FLOAT_EQ(scales[11], static_cast<float>(1.1 * 2));
            EXPECT_GE(*std::min_element(peak, scales.end()), 2.0f);
        } else {
            // Back-out runs the whole sequence past its end and back: the shrink overshoots too.
            EXPECT_LT(*std::min_element(peak, scales.end()), 2.0f);
        }
    }
}

// A second pulse does not replace the first: both run at once under the same tag. The calls with
// null at the end check that a missing node is accepted.
TEST(PulseTest, ScaleInOutCarriesItsTagAndASecondRunsBeside) {
    bwtest::Harness h;
    Node* n = Node::create();
    ScaleInOutEffectOnce(n);
    ScaleInOutEffectOnce(n);
    EXPECT_NE(n->getActionByTag(kScaleInOutEffectTag), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    TapEffect(nullptr);
    ScaleInOutEffectOnce(nullptr);
}

// ---- sounds and particles -----------------------------------------------------------------------

TEST(ClickTest, EachPlaysItsEffectOnce) {
    bwtest::Harness h;
    TapSound();
    TapButtonSound();
    auto s = h.trace().find("sound");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]["file"], "Other button.mp3");
    EXPECT_EQ(s[1]["file"], "Tap Button.mp3");
    EXPECT_EQ(s[0]["loop"], false);
    EXPECT_EQ(s[1]["loop"], false);
}

// A missing description still yields an emitter in the layer, but an inactive one, though no stop
// was asked for. The scale stays 1 with factors of 2, unlike that of a sprite under a layer.
TEST(AddParticleTest, PlacesAddsAndSetsTheFlags) {
    struct Case {
        const char* file;
        bool stopNow, autoRemove, active;
    };
    for (const Case& c : {Case{"burst.plist", false, true, true}, Case{"burst.plist", true, false, false},
                          Case{"missing.plist", false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.file << " stop " << c.stopNow);
        bwtest::Harness h;
        toolkit_test::writeParticle("burst.plist");
        setWindow(2048, 1536);
        Layer* layer = Layer::create();
        ParticleSystem* p = AddParticle(layer, c.file, Vec2(300, 200), c.stopNow, c.autoRemove, 10);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getParent(), layer);
        EXPECT_EQ(p->getLocalZOrder(), 10);
        EXPECT_EQ(p->getPosition(), Vec2(300, 200));
        EXPECT_FLOAT_EQ(p->getScaleX(), 1);  // not scaled
        EXPECT_EQ(p->isAutoRemoveOnFinish(), c.autoRemove);
        EXPECT_EQ(p->isActive(), c.active);
    }
}

// ---- isObjectIntersect --------------------------------------------------------------------------

TEST(IsObjectIntersectTest, BothBranches) {
    // The point is in the coordinates of the space node, so the space's own position of (10, 10)
    // does not enter any box. A direct child is tested by its bounding box, a deeper node by its
    // unscaled, unturned content size around its position. Edges count as inside in both.
    bwtest::Harness h;
    writePng("box.png", 100, 50);
    writePng("tile.png", 40, 20);
    Node* space = Node::create();
    space->setPosition(10, 10);
    // Child of the space: its bounding box, scale and rotation included.
    Sprite* child = Sprite::create("box.png");
    child->setPosition(200, 200);
    child->setScale(2);  // box 100..300 x 150..250
    space->addChild(child);
    // Grandchild: the unscaled content centred on its position in the space, whatever its anchor.
    Node* holder = Node::create();
    holder->setPosition(50, 0);
    space->addChild(holder);
    Sprite* grand = Sprite::create("tile.png");
    // Seen from the space this is 50 + 100 = 150 across and 0 + 100 = 100 up; the 40 x 20 content
    // then reaches 20 and 10 to either side. The anchor, scale and rotation set below must change
    // nothing.
    grand->setPosition(100, 100);  // (150, 100) in the space: box 130..170 x 90..110
    grand->setAnchorPoint(Vec2(0, 0));
    grand->setScale(3);
    grand->setRotation(45);
    holder->addChild(grand);

    struct Case {
        const char* name;
        Node* object;
        Vec2 point;
        bool hit;
    };
    for (const Case& c : {
             Case{"child: inside", child, {250, 240}, true},
             Case{"child: on the corner", child, {300, 250}, true},
             Case{"child: on the left edge", child, {100, 200}, true},
             Case{"child: just outside", child, {300.5f, 200}, false},
             Case{"child: outside the unscaled size only", child, {120, 160}, true},
             Case{"grandchild: inside", grand, {140, 95}, true},
             Case{"grandchild: on the edge", grand, {170, 110}, true},
             Case{"grandchild: just outside", grand, {170.5f, 100}, false},
             Case{"grandchild: inside the scaled box only", grand, {200, 150}, false},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isObjectIntersect(c.point, c.object, space), c.hit);
    }
    // A quarter turn swaps the box's sides, 200 x 100 becoming 100 x 200 around the same centre.
    // The point (120, 200) was inside before the turn and is now out.
    child->setRotation(90);  // box 150..250 x 100..300
    EXPECT_TRUE(isObjectIntersect(Vec2(150, 300), child, space));
    EXPECT_FALSE(isObjectIntersect(Vec2(120, 200), child, space));
}

// ---- getFormatedString --------------------------------------------------------------------------

TEST(GetFormatedStringTest, FillsOneIntAndLeavesAnyOtherFormatAlone) {
    struct Case {
        const char* format;
        int n;
        const char* result;
        bool logged;
    };
    // The format must hold exactly one conversion that takes an int; a width such as 02 and a
    // doubled percent sign are accepted. The others come back unchanged with one log line: in
    // printf terms %s and %n expect pointers, %ld a long, %*d and %d_%d a second int, and a lone
    // percent sign at the end is incomplete.
    for (const Case& c : {
             Case{"LevelScreen_View_%d.png", 3, "LevelScreen_View_3.png", false},
             Case{"MainPaint_Level_%d.png", 12, "MainPaint_Level_12.png", false},
             Case{"page_%02d.png", 7, "page_07.png", false},
             Case{"100%%_%i", -4, "100%_-4", false},
             Case{"plain.png", 1, "plain.png", true},
             Case{"%s.png", 1, "%s.png", true},
             Case{"%d_%d.png", 1, "%d_%d.png", true},
             Case{"%ld.png", 1, "%ld.png", true},
             Case{"%*d.png", 1, "%*d.png", true},
             Case{"%d_%n", 1, "%d_%n", true},
             Case{"trailing %d %", 1, "trailing %d %", true},
         }) {
        SCOPED_TRACE(c.format);
        bwtest::Harness h;
        EXPECT_EQ(getFormatedString(c.format, c.n), c.result);
        EXPECT_EQ(h.trace().count("log"), c.logged ? 1u : 0u);
    }
}

// ---- skeleton utilities -------------------------------------------------------------------------

TEST(SkeletonUtilityTest, AnimationDurationsByExactName) {
    bwtest::Harness h;
    SkeletonAnimation* hero = toolkit_test::hero();
    h.trace().clear();  // the loader's own lines
    // An unmatched name, including one that differs only in case or is cut short, gives 0 rather
    // than an error.
    for (auto [name, seconds] : std::vector<std::pair<const char*, float>>{
             {"blink", 0.5f}, {"wave", 1}, {"walk", 2}, {"Walk", 0}, {"wal", 0}, {"", 0}}) {
        SCOPED_TRACE(name);
        EXPECT_FLOAT_EQ(GetAnimationDuration(hero, name), seconds);
    }
    PrintAllAnimation(hero);
    // One line per animation, name and duration joined by a comma, with six decimals as %f prints
    // them.
    EXPECT_EQ(logs(), (std::vector<std::string>{"blink,0.500000", "wave,1.000000", "walk,2.000000"}));
}

TEST(SkeletonUtilityTest, HideAndShowSlotsByName) {
    bwtest::Harness h;
    SkeletonAnimation* hero = toolkit_test::hero();
    h.trace().clear();
    Slot* hat = hero->findSlot("hat/top left");
    HideSlot(hero, "hat/top left");
    EXPECT_FLOAT_EQ(hat->color.a, 0);
    EXPECT_FLOAT_EQ(hat->color.r, 1);
    EXPECT_NEAR(hat->color.g, 128 / 255.0f, 1e-6);  // red, green and blue stay
    ShowSlot(hero, "hat/top left");
    EXPECT_FLOAT_EQ(hat->color.a, 1);
    HideSlot(hero, "hat");  // not the exact name
    ShowSlot(hero, "nobody");
    EXPECT_FLOAT_EQ(hat->color.a, 1);
    EXPECT_TRUE(logs().empty());
}

// The match is a case-sensitive substring: ha finds hand and hat/top left, HA finds nothing.
TEST(SkeletonUtilityTest, SlotsBySubstringWithTheirLogLines) {
    struct Case {
        const char* text;
        std::vector<float> alphas;  // body, hand, hat after hiding
        std::vector<int> hidden;
    };
    for (const Case& c : {Case{"", {0, 0, 0}, {0, 1, 2}}, Case{"ha", {1, 0, 0}, {1, 2}},
                          Case{"HA", {1, 1, 1}, {}}, Case{"unknown", {1, 1, 1}, {}}}) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        bwtest::Harness h;
        SkeletonAnimation* hero = toolkit_test::hero();
        // Starts from full alpha in each slot, so that a slot still at 1 after hiding is one that
        // did not match.
        for (Slot& s : hero->getState().getSlots()) s.color.a = 1;
        h.trace().clear();
        HideSlotSubStr(hero, c.text);
        std::vector<std::string> expected;
        const char* names[] = {"body", "hand", "hat/top left"};
        // Hiding logs two lines for each slot, matched or not, and a third with the index for a
        // match. The names above must therefore stand in the skeleton's slot order.
        for (int i = 0; i < 3; ++i) {
            expected.push_back(std::string("Slot ") + names[i]);
            expected.push_back(std::string("Str ") + c.text);
            if (std::count(c.hidden.begin(), c.hidden.end(), i))
                expected.push_back("Hidden " + std::to_string(i));
            EXPECT_FLOAT_EQ(hero->findSlot(names[i])->color.a, c.alphas[static_cast<size_t>(i)]) << names[i];
        }
        EXPECT_EQ(logs(), expected);

        h.trace().clear();
        // Showing logs just the matches, so the expected list holds their indices alone. Slots
        // that did not match still have the alpha of 1 they started with.
        ShowSlotSubStr(hero, c.text);
        expected.clear();
        for (int i : c.hidden) expected.push_back("show " + std::to_string(i));
        EXPECT_EQ(logs(), expected);
        for (const char* n : names) EXPECT_FLOAT_EQ(hero->findSlot(n)->color.a, 1) << n;
    }
}

}  // namespace
