#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "chores/dinner/DinnerView.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/image.h"
#include "engine/trace.h"
#include "engine/user_default.h"
#include "frontend_support.h"
#include "screens/LanguageSelection.h"
#include "screens/MainScreen.h"
#include "screens/SettingPanel.h"

using fe1::Game;

namespace {

const int kColumn[] = {SettingPanel::kMusicTag, SettingPanel::kEffectsTag, SettingPanel::kScreenshotTag};

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string imageOf(const bw::MenuItemImage* item) {
    return static_cast<bw::Sprite*>(item->getNormalImage())->getFileName();
}

// Whether the column stands open below the toggle, one toggle height apart.
void expectOpenColumn(const SettingPanel* p) {
    const bw::MenuItemImage* toggle = p->getItem(SettingPanel::kToggleTag);
    const float step = toggle->getContentSize().height;
    for (int i = 0; i < 3; ++i) {
        const bw::MenuItemImage* item = p->getItem(kColumn[i]);
        EXPECT_FLOAT_EQ(item->getPositionX(), toggle->getPositionX()) << i;
        EXPECT_NEAR(item->getPositionY(), toggle->getPositionY() - step * static_cast<float>(i + 1), 1e-3)
            << i;
        EXPECT_TRUE(item->isEnabled()) << i;
    }
}

void expectClosedColumn(const SettingPanel* p) {
    const bw::MenuItemImage* toggle = p->getItem(SettingPanel::kToggleTag);
    for (int tag : kColumn) {
        EXPECT_NEAR(p->getItem(tag)->getPositionX(), toggle->getPositionX(), 1e-3) << tag;
        EXPECT_NEAR(p->getItem(tag)->getPositionY(), toggle->getPositionY(), 1e-3) << tag;
    }
}

// From the main screen, the language popup's English button: a new main screen.
void pickEnglish(Game& g) {
    g.tapNode(g.mainScreen()->getLanguageButton());
    ASSERT_NE(g.popup(), nullptr);
    g.tapNode(g.popup()->getLanguageItem(10));
    g.advance(1.0 / 60);
}

TEST(SettingPanelTest, TheColumnKeepsItsStoredStateAcrossMainScreensOfARun) {
    Game g;
    g.launchToMainScreen();
    SettingPanel* p = g.panel();
    EXPECT_EQ(p->getLocalZOrder(), 1000);
    EXPECT_TRUE(p->isOpen());
    expectOpenColumn(p);
    EXPECT_FLOAT_EQ(p->getHomeButton()->getScaleX(), 0.0f);

    g.tapNode(p->getItem(SettingPanel::kToggleTag));
    EXPECT_FALSE(p->isOpen());
    EXPECT_FALSE(bw::UserDefault::getInstance().getBoolForKey("isOpenSettingPanel", true));
    for (int tag : kColumn) EXPECT_FALSE(p->getItem(tag)->isEnabled());
    g.advance(0.5);
    expectClosedColumn(p);

    g.advance(1.0);
    pickEnglish(g);
    p = g.panel();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->isOpen());
    expectClosedColumn(p);

    // Opening: the buttons move out and work once their move has ended.
    g.tapNode(p->getItem(SettingPanel::kToggleTag));
    EXPECT_TRUE(p->isOpen());
    EXPECT_TRUE(bw::UserDefault::getInstance().getBoolForKey("isOpenSettingPanel", false));
    g.advance(0.25);
    for (int tag : kColumn) EXPECT_FALSE(p->getItem(tag)->isEnabled());
    g.advance(0.3);
    expectOpenColumn(p);

    g.tapNode(p->getItem(SettingPanel::kToggleTag));
    g.advance(0.6);
    EXPECT_FALSE(p->isOpen());
    // A relaunch stores the column open again.
    g.relaunch();
    g.advance(0.2);
    ASSERT_NE(g.panel(), nullptr);
    EXPECT_TRUE(g.panel()->isOpen());
    expectOpenColumn(g.panel());
}

TEST(SettingPanelTest, MusicAndEffectsSwitchTheirVolumeAndPicture) {
    struct Case {
        int tag;
        int* flag;
        const char* on;
        const char* off;
        float (bw::AudioEngine::*volume)() const;
    } cases[] = {
        {SettingPanel::kMusicTag, &music, "Setting_3.png", "Setting_33.png",
         &bw::AudioEngine::getBackgroundMusicVolume},
        {SettingPanel::kEffectsTag, &effects, "Setting_4.png", "Setting_44.png",
         &bw::AudioEngine::getEffectsVolume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off);
        Game g;
        g.launchToMainScreen();
        g.advance(1.0);
        auto& audio = bw::AudioEngine::getInstance();
        bw::MenuItemImage* item = g.panel()->getItem(c.tag);
        g.tapNode(item);
        EXPECT_EQ(*c.flag, 0);
        EXPECT_FLOAT_EQ((audio.*c.volume)(), 0.0f);
        EXPECT_TRUE(endsWith(imageOf(item), c.off));
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());  // silenced, not stopped
        g.advance(0.5);
        g.tapNode(item);
        EXPECT_EQ(*c.flag, 1);
        EXPECT_FLOAT_EQ((audio.*c.volume)(), 1.0f);
        EXPECT_TRUE(endsWith(imageOf(item), c.on));
        EXPECT_EQ(g.logCount("Tag " + std::to_string(c.tag)), 2u);

        // Off again, then a chore: its panel has no such button and keeps the sound off; the next
        // main screen shows the off picture.
        g.advance(0.5);
        g.tapNode(item);
        isMainScreen = false;
        bw::Director::getInstance()->replaceScene(DinnerView::createScene());
        g.advance(1.0 / 60);
        EXPECT_FLOAT_EQ((audio.*c.volume)(), 0.0f);
        bw::Director::getInstance()->replaceScene(MainScreen::createScene());
        g.advance(1.0 / 60);
        EXPECT_TRUE(endsWith(imageOf(g.panel()->getItem(c.tag)), c.off));
        EXPECT_FLOAT_EQ((audio.*c.volume)(), 0.0f);
    }
}

// ---- screenshot ----------------------------------------------------------------------------------

const bw::Color4B kGrey(90, 90, 90, 255);
const bw::Color4B kRed(255, 0, 0, 255);
const bw::Color4B kGreen(0, 255, 0, 255);
const bw::Color4B kBlue(0, 0, 255, 255);
const bw::Color4B kYellow(255, 255, 0, 255);
const bw::Color4B kCyan(0, 255, 255, 255);

// A room whose pictures say where they were drawn: the background grey, the potty red, the lamp at
// the top edge green, the play button blue, the language button yellow, the panel's buttons cyan
// and wide enough to reach into the picture.
void writeRoom(const std::string& dir) {
    fe1::writePng(dir, "MainScreen_bg.png", 1024, 768, kGrey);
    fe1::writePng(dir, "MainScreen_potty.png", 20, 20, kRed);
    fe1::writePng(dir, "MainScreen_ligh1.png", 40, 8, kGreen);
    fe1::writePng(dir, "MainScreen_play.png", 80, 80, kBlue);
    fe1::writePng(dir, "Setting_multi.png", 60, 60, kYellow);
    for (int n = 1; n <= 5; ++n) fe1::writePng(dir, "Setting_" + std::to_string(n) + ".png", 200, 60, kCyan);
}

// The PNG colour type byte of the IHDR chunk: 2 is RGB, 6 RGBA.
int pngColourType(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
}

size_t indexOf(const Game& g, const std::string& ev, const std::string& field, const std::string& value) {
    const auto& events = g.trace().events();
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i]["ev"] == ev && events[i].contains(field) && events[i][field] == value) return i;
    return events.size();
}

TEST(SettingPanelTest, ScreenshotShowsTheScreenAloneUnsqueezedAndUprightThenGoesToTheShareSheet) {
    Game g;
    g.launch();
    writeRoom(g.writableDir());
    g.advance(0.2);
    g.advance(1.5);  // everything has popped in
    MainScreen* m = g.mainScreen();
    SettingPanel* p = g.panel();
    // The banner squeezes the scene to 0.9.
    bw::UserDefault::getInstance().setFloatForKey("Scale_Ratio", 0.9f);
    g.scene()->setScaleY(0.9f);
    bw::Vec2 shot = fe1::worldPosition(p->getItem(SettingPanel::kScreenshotTag));
    g.tap(shot.x, shot.y);

    // Everything is back as it was.
    EXPECT_FLOAT_EQ(m->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(g.scene()->getScaleY(), 0.9f);
    EXPECT_TRUE(m->getPlayButton()->isVisible());
    EXPECT_TRUE(m->getLanguageButton()->isVisible());
    EXPECT_TRUE(p->getMenu()->isVisible());

    auto files = g.trace().find("file");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]["path"], "Image_Save.png");
    EXPECT_EQ(files[0]["width"], 1024);
    EXPECT_EQ(files[0]["height"], 768);
    const std::string path = g.writableDir() + "Image_Save.png";
    EXPECT_EQ(pngColourType(path), 2);

    bw::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(path));
    auto rgb = [&](int x, int yUp) {
        bw::Color4B c = picture.getPixel(x, 767 - yUp);
        return bw::Color4B(c.r, c.g, c.b, 255);
    };
    EXPECT_EQ(rgb(637, 295), kRed);    // the potty where horizontal scale 1 puts it
    EXPECT_EQ(rgb(612, 295), kGrey);   // not where the screen's 0.8 would
    EXPECT_EQ(rgb(452, 765), kGreen);  // the lamp at the top: upright
    EXPECT_EQ(rgb(452, 2), kGrey);
    EXPECT_EQ(rgb(435, 451), kGrey);  // no play button
    EXPECT_EQ(rgb(65, 700), kGrey);   // no language button
    EXPECT_EQ(rgb(20, 700), kGrey);   // no panel
    EXPECT_EQ(rgb(20, 640), kGrey);

    // The host is asked to share only after the file exists.
    auto shares = g.trace().find("host", {{"method", "SaveImageAndroidJNI"}});
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["arg"], "Image_Save.png");
    EXPECT_EQ(shares[0]["exists"], true);
    EXPECT_LT(indexOf(g, "file", "path", "Image_Save.png"),
              indexOf(g, "host", "method", "SaveImageAndroidJNI"));

    // The share lasts 1.5 s for the screens; the menu is off for 2.0 s.
    EXPECT_TRUE(IsShare);
    EXPECT_FALSE(p->getMenu()->isEnabled());
    const size_t shows = g.hostCount("showMore");
    g.advance(1.5);
    EXPECT_FALSE(IsShare);
    EXPECT_EQ(g.hostCount("showMore"), shows + 1);
    EXPECT_FALSE(p->getMenu()->isEnabled());
    g.advance(0.5);
    EXPECT_TRUE(p->getMenu()->isEnabled());
}

TEST(SettingPanelTest, AScreenshotThatCannotBeSavedIsNotShared) {
    Game g;
    g.launchToMainScreen();
    // A folder in the way of the picture: the rename onto it fails.
    ASSERT_EQ(::mkdir((g.writableDir() + "Image_Save.png").c_str(), 0755), 0);
    g.advance(1.0);
    g.tapNode(g.panel()->getItem(SettingPanel::kScreenshotTag));
    EXPECT_EQ(g.trace().count("file"), 0u);
    EXPECT_EQ(g.hostCount("SaveImageAndroidJNI"), 0u);
    EXPECT_EQ(g.logCount("screenshot not saved: share skipped"), 1u);
    EXPECT_TRUE(g.mainScreen()->getPlayButton()->isVisible());
}

TEST(SettingPanelTest, InAChoreOnlyTheHomeButtonShowsAndOnePressLeavesForTheLevelScreen) {
    Game g;
    isMainScreen = false;
    g.runScene(DinnerView::createScene());
    g.advance(7.5);  // the greeting's lock is over
    ASSERT_TRUE(g.inputEnabled());
    auto* chore = static_cast<DinnerView*>(g.scene()->getChildren().front());
    SettingPanel* p = chore->getSettingPanel();
    for (int tag : {SettingPanel::kToggleTag, SettingPanel::kMusicTag, SettingPanel::kEffectsTag,
                    SettingPanel::kScreenshotTag})
        EXPECT_FLOAT_EQ(p->getItem(tag)->getScaleX(), 0.0f) << tag;
    EXPECT_GT(p->getHomeButton()->getScaleX(), 0.0f);

    auto& audio = bw::AudioEngine::getInstance();
    audio.playBackgroundMusic("theme.mp3", true);
    unsigned loop = audio.playEffect("scrub.mp3", true);
    g.tapNode(p->getHomeButton());
    g.advance(0.1);
    g.tapNode(p->getHomeButton());
    EXPECT_EQ(g.logCount("Tag 8988"), 1u);
    EXPECT_EQ(g.soundCount("Other button.mp3"), 1u);
    EXPECT_TRUE(audio.isEffectPlaying(loop));

    g.advance(0.2);
    EXPECT_FALSE(audio.isEffectPlaying(loop));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    g.advance(1.1);
    EXPECT_EQ(g.sceneNames(), (std::vector<std::string>{"DinnerView", "TransitionRoundFade", "LevelScreen"}));
}

}  // namespace
