/*
 * Builds the screens and pictures the coloring tests run on and gives them small helpers to drive
 * and question those screens. SetUp resets the globals and writes the base pictures first; host,
 * coloringScreen and levelScreen then each run a new scene and let time pass until it can be used.
 * Taps, two-finger moves and clock jumps act on the running scene, and queries on the trace or the
 * canvas read back what happened. Screens and tests also share state through the globals, so
 * TearDown resets them again.
 */
#include "coloring_fixture.h"

#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "engine/trace.h"
#include "paint/MainPaintView.h"
#include "paint/MutableTexture.h"
#include "paint/PaintView_selection.h"
#include "paint/SpriteFloodFill.h"
#include "screens/LevelScreen.h"

namespace coloring {

PanelHost* PanelHost::create(const PaintPanelTable& table) {
    auto* layer = new PanelHost();
    return bw::autoreleased(layer, layer->initWith(table));
}

// The canvas is textured, placed and added before panel.build, because the panel is handed the
// canvas along with this layer.
bool PanelHost::initWith(const PaintPanelTable& table) {
    if (!bw::Layer::init()) return false;
    canvas = SpriteFloodFill::create();
    canvas->createTexture(bw::Sprite::create("page.png"), "page.png", "page.png");
    canvas->Change_Picture("page.png", "page.png", bw::Color4B(255, 0, 0, 255));
    canvas->setPosition(400, 200);
    addChild(canvas, 5);
    canvas->setEnabledDrawing(true);
    isMultiColorOn = true;
    Selected_Section = 2;
    canvas->setBrushSize(1.0f);
    // The first of the four callbacks passes the panel's lock time on to SceneProtocol; the other
    // three are empty, so the host adds no behaviour of its own there.
    panel.build(this, canvas, table,
                {[this](float s) { SceneProtocol::SetTouchWithDuration(this, s); }, {}, {}, {}});

    auto* listener = bw::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<bw::Touch*>& touches, bw::Event*) {
        const bw::Vec2 p = convertToNodeSpace(touches[0]->getLocation());
        const int icon = panel.iconAt(p);
        // The clear icon is compared before the section range, so its number cannot be taken for a
        // section. A hit on an icon or an arrow returns early; otherwise the item, delete button
        // and sticker tests all see the same point.
        if (icon == panel.getTable().clearIcon) return panel.clear();
        if (icon >= 1 && icon <= panel.sectionCount()) return panel.chooseSection(icon);
        if (panel.tapArrow(p)) return;
        panel.tapItem(p);
        panel.tapDeleteButton(p);
        panel.tapSticker(p);
    };
    listener->onTouchesMoved = [this](const std::vector<bw::Touch*>& touches, bw::Event*) {
        panel.moveHeldSticker(touches, convertToNodeSpace(touches[0]->getLocation()));
    };
    listener->onTouchesEnded = [this](const std::vector<bw::Touch*>& touches, bw::Event*) {
        const bw::Vec2 p = convertToNodeSpace(touches[0]->getLocation());
        panel.tintItemsUnder(p);
        panel.releaseSticker();
        panel.logTouchEnd(p);
    };
    bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void ColoringTest::SetUp() {
    resetGlobals();
    // Set after resetGlobals, which could otherwise overwrite it.
    I5_Width = 110;
    bw::FileUtils::instance().setSearchPaths({h.writableDir()});
    plain("Pencil_Brush.png", 10, 10);
    plain("page.png", 8, 8);
    // The panel column spans the left of the screen, centred at (145, 382).
    plain("paint_view_Main_panel.png", 290, 764, {90, 90, 200, 255});
    plain("paint_view2_Panel.png", 290, 764, {90, 90, 200, 255});
}

void ColoringTest::TearDown() {
    resetGlobals();
}

void ColoringTest::picture(const std::string& name, int w, int h_, const ColourAt& colourAt) const {
    painttest::writePicture(h.writableDir(), name, w, h_, colourAt);
}

void ColoringTest::plain(const std::string& name, int w, int h_, bw::Color4B c) const {
    picture(name, w, h_, [c](int, int) { return c; });
}

PanelHost* ColoringTest::host(const PaintPanelTable& table) {
    bw::Scene* scene = bw::Scene::create();
    PanelHost* layer = PanelHost::create(table);
    scene->addChild(layer);
    h.runScene(scene);
    h.frames(1);
    // A lock left by the previous host's screen died with it.
    SceneProtocol::Touch_Enable();
    return layer;
}

void ColoringTest::writePage() const {
    const ColourAt page = [](int x, int) {
        return x >= 398 && x <= 401 ? bw::Color4B(0, 0, 0, 255) : bw::Color4B(255, 255, 255, 255);
    };
    picture("MainPaint_BG.png", 480, 120, page);
    picture("MainPaint_Level_1.png", 480, 120, page);
    for (int k = 1; k <= 10; ++k)
        plain(bw::formatString("paint_view_3_Use_%d.png", k), 20, 20, {255, 0, 0, 255});
    plain("close.png", 10, 10, {0, 0, 255, 255});
}

MainPaintView* ColoringTest::coloringScreen(bool settle) {
    writePage();
    Runningview = 9;
    SelectedPaint = 1;
    bw::Scene* scene = bw::Scene::create();
    // Scenes are anchored at their top centre, so the banner squeeze keeps the top edge.
    scene->setAnchorPoint(bw::Vec2(0.5f, 1.0f));
    MainPaintView* screen = MainPaintView::create();
    scene->addChild(screen);
    h.runScene(scene);
    if (settle) h.advance(3.1);
    return screen;
}

bw::Color4B ColoringTest::shown(SpriteFloodFill* canvas, int x, int y) {
    return canvas->getCanvasTexture()->pixelAt(bw::Vec2(static_cast<float>(x), static_cast<float>(y)));
}

LevelScreen* ColoringTest::levelScreen() {
    writePage();
    bw::Scene* scene = LevelScreen::createScene();
    h.runScene(scene);
    h.advance(3.3);
    return dynamic_cast<LevelScreen*>(scene->getChildren().front());
}

// Steps one frame at a time, for at most a second, and stops in the frame the popup appears, so a
// test can time from its creation. The result is null if none came.
PaintView_selection* ColoringTest::openBook(LevelScreen* screen) {
    tapNode(screen->getIcon(LevelScreen::kColoringBook));
    for (int f = 0; f < 60 && !screen->getChildByTag(POPUP_TAG); ++f) h.frames(1);
    return dynamic_cast<PaintView_selection*>(screen->getChildByTag(POPUP_TAG));
}

double ColoringTest::now() const {
    return bw::Director::getInstance()->getTotalTime();
}

void ColoringTest::advanceTo(double origin, double t) {
    h.advance(origin + t - now());
}

double ColoringTest::timeOf(const std::string& ev, const bw::TraceFields& match, double from) const {
    // The 1e-9 margin keeps an event that falls exactly on `from` from being lost to rounding.
    for (const auto& e : h.trace().find(ev, match))
        if (e["t"].get<double>() >= from - 1e-9) return e["t"].get<double>();
    return -1;
}

// A node's position is given in its parent's space, so the parent does the conversion and the node
// must have one.
bw::Vec2 ColoringTest::world(const bw::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

void ColoringTest::tapNode(const bw::Node* node, int finger) {
    const bw::Vec2 p = world(node);
    h.tap(p.x, p.y, finger);
}

void ColoringTest::moveTwo(const bw::Vec2& p0, const bw::Vec2& p1) {
    const bw::Vec2 v0 = bwhost::Player::designToView(p0.x, p0.y);
    const bw::Vec2 v1 = bwhost::Player::designToView(p1.x, p1.y);
    // One call carries both fingers, so they arrive as a single move; ids 0 and 1 should already
    // be down.
    bw::Director::getInstance()->handleTouchesMove(std::vector<int>{0, 1}, {v0, v1});
}

}  // namespace coloring
