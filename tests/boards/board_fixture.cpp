/*
 * Builds a small world for the board tests: generated pictures, a scene and an opener node that
 * records what a board hands back. SetUp writes the pictures and points file lookups at them;
 * open() then sets the mode globals and asks BoardOpener for a board, making an opener first if
 * there is none. Taps are given as nodes or board points and turned into window points for the
 * harness. Results are read from the trace, the opener's records and the output folder. The
 * globals are shared by the whole process, so they are reset before and after each test.
 */
#include "board_fixture.h"

#include <algorithm>
#include <filesystem>

#include "app/Globals.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/trace.h"
#include "paint/DecorationBoard.h"

namespace boardtest {

TestOpener* TestOpener::create() {
    auto* opener = new TestOpener();
    return bw::autoreleased(opener, opener->init());
}

// The file check and the time are taken during the call, so a test can tell whether the picture
// existed at the handover, whatever happens to it later.
void TestOpener::SetPaintPhoto(const std::string& path) {
    calls.push_back("SetPaintPhoto");
    photoPath = path;
    photoExisted = std::filesystem::exists(path);
    photoTime = bw::Trace::instance().time();
}

void TestOpener::PaintDone() {
    calls.push_back("PaintDone");
}

void BoardTest::SetUp() {
    // The reset comes first so that it cannot undo the two globals set right after it.
    resetGlobals();
    isIphone5 = true;
    I5_Width = 110;
    assets_ = h_.writableDir() + "assets/";
    std::filesystem::create_directories(assets_);
    // Output has its own folder beside the assets, so writtenFiles() and fileExists() do not see
    // the generated pictures.
    std::string writable = h_.writableDir() + "out/";
    bw::FileUtils::instance().setWritablePath(writable);
    bw::FileUtils::instance().setSearchPaths({assets_});

    const bw::Color4B clear(0, 0, 0, 0);
    solidAsset("Complete_PopupBg.png", 8, 8, {50, 50, 50, 255});
    solidAsset("paint_view_bord.png", 120, 80, {0, 0, 200, 255});
    solidAsset("LivingView_PaintBoard_Frame_1.png", 120, 80, {0, 0, 200, 255});
    solidAsset("LivingView_PaintBoard_Frame_2.png", 4, 4, clear);
    solidAsset("papertap.png", 4, 4, clear);
    solidAsset("paint_view_right.png", 40, 40, {0, 160, 0, 255});
    solidAsset("Pencil_Brush.png", 1, 1, {255, 255, 255, 255});
    solidAsset("line.png", 1, 1, clear);
    // A width of 0 writes no file, so this name is listed here but cannot be found.
    solidAsset("bigSuccessSparkles.plist", 0, 0, clear);
    // The plate: two areas split by a black column at x 233, in the mask's reach.
    asset("dinner_view_Plate_1.png", 260, 110, [](int x, int) {
        if (x == 233) return bw::Color4B(0, 0, 0, 255);
        return x < 233 ? bw::Color4B(200, 150, 100, 255) : bw::Color4B(100, 200, 150, 255);
    });
    // The plate's shape: an ellipse of 24 x 20, white inside, transparent outside.
    asset("dinner_view_Plate_1 copy.png", 24, 20, [](int x, int y) {
        // Adding 0.5 measures from the pixel's centre. Pixel (0, 10) gives about 0.918 + 0.003,
        // within 1, so it is white; corner (0, 0) gives about 0.918 + 0.903, so it is transparent.
        const float dx = (x + 0.5f - 12) / 12, dy = (y + 0.5f - 10) / 10;
        return dx * dx + dy * dy <= 1 ? bw::Color4B(255, 255, 255, 255) : bw::Color4B(0, 0, 0, 0);
    });
    solidAsset("Drawpaper.png", 24, 20, {255, 255, 255, 255});
    // The panels at their design size, so that icons and items lie where the boards place them.
    solidAsset("paint_view_Main_panel.png", 290, 768, {90, 90, 90, 255});
    solidAsset("paint_view2_Panel.png", 290, 768, {90, 90, 90, 255});
    for (int k = 1; k <= 10; ++k) {
        // Stickers are solid yellow and the close button below solid red, so one pixel of a saved
        // picture tells which of them was drawn.
        solidAsset(bw::formatString("paint_view_3_Use_%d.png", k), 40, 40, {255, 255, 0, 255});
        solidAsset(bw::formatString("paint_view_3_Use_Glow_%d.png", k), 4, 4, clear);
    }
    solidAsset("close.png", 10, 10, {255, 0, 0, 255});
    solidAsset("LivingView_Drawpaper.png", 24, 20, {255, 255, 255, 255});
    scene_ = bw::Scene::create();
    h_.runScene(scene_);
}

void BoardTest::TearDown() {
    // The factory is set on the class, not on an object, so one left by a test would reach the
    // next.
    BoardOpener::setFactory({});
    resetGlobals();
}

void BoardTest::makeOpener() {
    opener_ = TestOpener::create();
    // Squeezes x only, so x positions below the opener differ from window positions and taps have
    // to be converted.
    opener_->setScaleX(0.85f);
    scene_->addChild(opener_);
    opener_->settingPanel = bw::Node::create();
    opener_->addChild(opener_->settingPanel, 1000);
}

// Keeps the current opener between calls; a test that wants a new one sets opener_ to null first.
// The globals must be set before the board is opened. Mode 1 gets plate 1 unless the test has
// already chosen a plate.
bw::Node* BoardTest::open(BoardOpener::Board kind, int mode, BoardOpener::OpenSound sound) {
    if (!opener_) makeOpener();
    Runningview = mode;
    if (mode == 1 && SelectedPlate == 0) SelectedPlate = 1;
    board_ = BoardOpener::open(opener_, opener_, opener_->settingPanel, kind, sound);
    return board_;
}

void BoardTest::asset(const std::string& name, int w, int h, const ColourAt& colourAt) {
    writePicture(assets_ + name, w, h, colourAt);
}

void BoardTest::solidAsset(const std::string& name, int w, int h, const bw::Color4B& colour) {
    if (w == 0) return;  // left missing on purpose
    asset(name, w, h, [colour](int, int) { return colour; });
}

void BoardTest::tapIcon(int i) {
    tapNode(panel().getSectionIcon(i));
}

void BoardTest::tapItem(int section, int k) {
    tapNode(panel().getItem(section, k));
}

// Both boards are reached through their common base, so the helpers work for either. A board must
// have been opened first.
PaintPanel& BoardTest::panel() {
    return dynamic_cast<DecorationBoard*>(board_)->getPanel();
}

bw::Vec2 BoardTest::onScreen(const bw::Vec2& boardPoint) const {
    return board_->convertToWorldSpace(boardPoint);
}

void BoardTest::tapBoard(const bw::Vec2& boardPoint) {
    const bw::Vec2 p = onScreen(boardPoint);
    h_.tap(p.x, p.y);
}

// A node's position is in its parent's space, so the parent converts it; the node must therefore
// have a parent.
void BoardTest::tapNode(bw::Node* node) {
    const bw::Vec2 p = node->getParent()->convertToWorldSpace(node->getPosition());
    h_.tap(p.x, p.y);
}

std::vector<std::string> BoardTest::writtenFiles() const {
    std::vector<std::string> names;
    // With the error code a folder that does not exist gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(bw::FileUtils::instance().getWritablePath(), ec))
        names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
}

size_t BoardTest::sounds(const std::string& file) const {
    return h_.trace().count("sound", {{"file", file}});
}

std::vector<double> BoardTest::soundTimes(const std::string& file) const {
    std::vector<double> times;
    for (const auto& e : h_.trace().find("sound", {{"file", file}})) times.push_back(e["t"].get<double>());
    return times;
}

bool BoardTest::fileExists(const std::string& name) const {
    return std::filesystem::exists(bw::FileUtils::instance().getWritablePath() + name);
}

}  // namespace boardtest
