/*
 * Sends simulated touches at menus and checks which item's callback runs, how items look while
 * pressed and when a menu's touch listener goes away. The fixture writes two small pictures,
 * starts a scene and builds items whose callbacks append their name to one shared list, so that
 * list shows both who was activated and how often. Tests place items in a menu at the origin, send
 * touches through the harness in design coordinates and compare the list. The pictures have to be
 * on disk before an item is created from them.
 */
#include "engine/menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "harness.h"

using namespace bw;

namespace {

// Fills w * h * 4 bytes with the value 200, four bytes to a pixel, so a 40 by 20 picture takes
// 3200 bytes. The image comes from new, so the reference it starts with has to be given up by
// release() after saving.
void writePicture(const std::string& path, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 200);
    auto* img = new Image();
    img->initWithRawData(w, h, px.data());
    img->saveToFile(path, true);
    img->release();
}

// gtest builds a fresh fixture for each test, so the harness, the scene and the list of calls
// start anew each time.
struct MenuTest : ::testing::Test {
    bwtest::Harness h;
    Scene* scene = nullptr;
    // Names in the order their callbacks ran. A test that checks several gestures clears it
    // between them or compares the growing list.
    std::vector<std::string> calls;

    void SetUp() override {
        // Points file lookup at the harness's directory, so the bare names used by item() resolve
        // to the pictures written below.
        FileUtils::instance().setSearchPaths({h.writableDir()});
        writePicture(h.writableDir() + "button.png", 40, 20);
        writePicture(h.writableDir() + "button_down.png", 40, 20);
        scene = Scene::create();
        h.runScene(scene);
    }

    // The callback holds the name by value because it runs long after this function has returned,
    // and holds the fixture by pointer to reach the list. The item has no owner until it is put in
    // a menu.
    MenuItemImage* item(const std::string& name, float x, float y) {
        auto* it = MenuItemImage::create("button.png", "button_down.png",
                                         [this, name](Ref*) { calls.push_back(name); });
        it->setPosition(x, y);
        return it;
    }

    // A menu at the origin, so item positions are world positions.
    Menu* menuOf(std::vector<MenuItem*> items, Node* parent = nullptr) {
        Menu* m = Menu::createWithArray(items);
        // A new menu starts at the window centre, (512, 384), so an item at (100, 100) would
        // otherwise stand at (612, 484).
        m->setPosition(0, 0);
        (parent ? parent : scene)->addChild(m);
        return m;
    }

    // Sends a cancel for touch 0 straight to the Director, after turning the design point into the
    // view coordinates that the handler takes.
    void cancel(float x, float y) {
        Vec2 v = bwhost::Player::designToView(x, y);
        Director::getInstance()->handleTouchesCancel(0, v.x, v.y);
    }
};

TEST_F(MenuTest, ImageItemTakesItsSizeFromTheNormalPictureAndShowsTheSelectedOneWhilePressed) {
    MenuItemImage* a = item("a", 100, 100);
    Menu* m = menuOf({a});
    EXPECT_EQ(a->getContentSize(), Size(40, 20));
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // With the anchor in the middle, the left edge is 100 - 40 / 2 = 80 and the bottom edge is 100
    // - 20 / 2 = 90.
    EXPECT_EQ(a->rect(), Rect(80, 90, 40, 20));
    // Asserted rather than expected, since the lines below call methods through this pointer.
    ASSERT_NE(a->getSelectedImage(), nullptr);

    h.down(100, 100);
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_TRUE(calls.empty());  // nothing before the finger lifts
    h.up(100, 100);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    EXPECT_FALSE(a->getSelectedImage()->isVisible());
    EXPECT_EQ(calls, std::vector<std::string>{"a"});

    // A menu created without a position stands at the window centre.
    EXPECT_EQ(Menu::create()->getPosition(), Vec2(512, 384));
    (void)m;
}

// Each case builds a fresh holder, menu and item, lets its setup function change one of them, taps
// a single point and counts the callbacks.
TEST_F(MenuTest, HitRules) {
    struct Case {
        const char* name;
        std::function<void(Node* holder, Menu* menu, MenuItem* item)> setup;
        Vec2 tap;
        bool hit;
    };
    // The unchanged item covers x 80 to 120 and y 90 to 110, so (120, 110) is its corner and x =
    // 121 is outside. Moving the menu by 200 puts the item's centre at 300. At scale 2 the half
    // width grows from 20 to 40, so the item reaches x = 140 and a tap at 135 hits.
    const std::vector<Case> cases = {
        {"plain", [](Node*, Menu*, MenuItem*) {}, {100, 100}, true},
        {"edge counts", [](Node*, Menu*, MenuItem*) {}, {120, 110}, true},
        {"just outside", [](Node*, Menu*, MenuItem*) {}, {121, 100}, false},
        {"hidden ancestor",
         [](Node* holder, Menu*, MenuItem*) { holder->setVisible(false); },
         {100, 100},
         false},
        {"hidden menu", [](Node*, Menu* m, MenuItem*) { m->setVisible(false); }, {100, 100}, false},
        {"hidden item", [](Node*, Menu*, MenuItem* i) { i->setVisible(false); }, {100, 100}, false},
        {"disabled menu", [](Node*, Menu* m, MenuItem*) { m->setEnabled(false); }, {100, 100}, false},
        {"disabled item", [](Node*, Menu*, MenuItem* i) { i->setEnabled(false); }, {100, 100}, false},
        {"item at scale 0", [](Node*, Menu*, MenuItem* i) { i->setScale(0); }, {100, 100}, false},
        {"item at x scale 0", [](Node*, Menu*, MenuItem* i) { i->setScaleX(0); }, {100, 100}, false},
        // A flattened ancestor maps every point to the origin; an item there must still not be hit.
        {"ancestor at scale 0",
         [](Node* holder, Menu*, MenuItem* i) {
             holder->setScale(0);
             i->setPosition(0, 0);
         },
         {0, 0},
         false},
        {"moved menu", [](Node*, Menu* m, MenuItem*) { m->setPosition(200, 0); }, {300, 100}, true},
        {"moved menu, old place",
         [](Node*, Menu* m, MenuItem*) { m->setPosition(200, 0); },
         {100, 100},
         false},
        {"scaled item", [](Node*, Menu*, MenuItem* i) { i->setScale(2); }, {135, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        Node* holder = Node::create();
        scene->addChild(holder);
        MenuItemImage* it = item("a", 100, 100);
        Menu* m = menuOf({it}, holder);
        c.setup(holder, m, it);
        h.tap(c.tap.x, c.tap.y);
        // Compares the count, so a tap that ran the callback twice would fail as well.
        EXPECT_EQ(calls.size(), c.hit ? 1u : 0u);
        EXPECT_FALSE(it->isSelected());
        // Takes the case's menu away, or it would still be in the scene to catch the next case's
        // tap at the same place.
        holder->removeFromParent();
    }
}

TEST_F(MenuTest, ATouchOnAnItemIsSwallowedAndOneElsewhereGoesOnToListenersBelow) {
    Node* below = Node::create();
    scene->addChild(below);
    int belowBegan = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&belowBegan](Touch*, Event*) {
        ++belowBegan;
        return true;
    };
    // The node was added to the scene before the menu and has the same z, so the menu is in front
    // and is offered each touch first.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, below);
    menuOf({item("a", 100, 100)});

    h.tap(100, 100);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    EXPECT_EQ(belowBegan, 0);
    // This point is outside the item, so the menu lets the touch pass and the listener below
    // counts it.
    h.tap(500, 500);
    EXPECT_EQ(belowBegan, 1);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MenuTest, TheTopMostOfOverlappingItemsWins) {
    MenuItemImage* a = item("a", 100, 100);
    MenuItemImage* b = item("b", 110, 100);
    Menu* m = menuOf({a, b});
    // Item a covers x 80 to 120 and b covers 90 to 130, so 105 is inside both. With equal z, b
    // wins because it was added later.
    h.tap(105, 100);
    EXPECT_EQ(calls, std::vector<std::string>{"b"});

    a->setLocalZOrder(1);  // now drawn above b
    h.tap(105, 100);
    // The extra parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));

    // A hidden top item lets the one beneath take the touch.
    a->setScale(0);
    h.tap(105, 100);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "b"}));
    (void)m;
}

TEST_F(MenuTest, OnlyTheItemUnderTheFingerWhenItLiftsIsActivated) {
    MenuItemImage* a = item("a", 100, 100);
    MenuItemImage* b = item("b", 300, 100);
    Menu* m = menuOf({a, b});

    // Moving off cancels the press.
    h.down(100, 100);
    // Item a ends at x = 120 and b begins at 280, so 200 is over neither of them.
    h.move(200, 100);
    EXPECT_FALSE(a->isSelected());
    h.up(200, 100);
    EXPECT_TRUE(calls.empty());

    // Off and back on again: pressed again, activated.
    h.down(100, 100);
    h.move(200, 100);
    h.move(105, 100);
    EXPECT_TRUE(a->isSelected());
    h.up(105, 100);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});

    // Onto another item: that one is pressed and activated.
    calls.clear();
    h.down(100, 100);
    h.move(300, 100);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    h.up(300, 100);
    EXPECT_EQ(calls, std::vector<std::string>{"b"});

    // A cancelled touch only releases the item.
    calls.clear();
    h.down(100, 100);
    cancel(100, 100);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(calls.empty());

    // A menu disabled while the finger is down activates nothing at the end.
    h.down(100, 100);
    m->setEnabled(false);
    h.up(100, 100);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(calls.empty());
}

TEST_F(MenuTest, ACallbackMayRemoveItsMenuAndTheListenerGoesWithTheMenu) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    // Taken before the menu exists, so listeners that are already registered do not disturb the
    // comparisons below.
    const size_t before = d->listenerCount();
    Menu* m = nullptr;
    // The callback holds m by reference because the menu can only be built after its item. The
    // variable is filled in before the first touch, so the callback sees the real menu.
    auto* it = MenuItemImage::create("button.png", "", [&m, this](Ref* sender) {
        calls.push_back(std::to_string(static_cast<Node*>(sender)->getTag()));
        // Runs while the menu is still handling the touch that led here, so the menu and its item
        // have to last until that handling is done.
        m->removeFromParent();
    });
    it->setTag(7);
    it->setPosition(100, 100);
    m = menuOf({it});
    EXPECT_EQ(d->listenerCount(), before + 1);

    h.down(100, 100);
    EXPECT_TRUE(it->getNormalImage()->isVisible());  // no selected picture: the normal one stays
    h.up(100, 100);
    // Lets a frame pass before counting, so that work left for the end of the frame is finished.
    h.frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"7"});
    EXPECT_EQ(d->listenerCount(), before);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
