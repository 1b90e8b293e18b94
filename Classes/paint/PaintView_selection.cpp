/*
 * Shows the coloring book as a popup and decides what a touch on one of its eight pages does. init
 * adds the pages locked and grey, then unlocks those whose CompletePhase entry is not 0; from then
 * on the page's tag is what onTouchBegan goes by. An unlocked page opens the coloring screen as a
 * tagged child, which blocks the book's own touches while it exists. A locked page closes the book
 * and asks the level screen for a hint. close sets closing_ before the shrinking starts, so that
 * no new screen opens on a book about to be removed.
 */
#include "paint/PaintView_selection.h"

#include <new>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/trace.h"
#include "paint/MainPaintView.h"
#include "screens/LevelScreen.h"

PaintView_selection* PaintView_selection::create() {
    auto* layer = new (std::nothrow) PaintView_selection();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

bw::Vec2 PaintView_selection::pagePoint(int n) {
    static const bw::Vec2 points[kPages] = {{410, 322}, {617, 391}, {221, 536}, {221, 370},
                                            {410, 505}, {806, 298}, {617, 544}, {806, 496}};
    // Pages count from 1 and the table from 0, and n is not checked: page 2 reads points[1], (617,
    // 391), scaled by POSX and POSY.
    const bw::Vec2& p = points[n - 1];
    return bw::Vec2(POSX * p.x, POSY * p.y);
}

bool PaintView_selection::init() {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen("brindlewick : PaintView_selection");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    // Also ends the lock the level screen set when its coloring-book icon was tapped.
    SetTouchWithDuration(1.0f);
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");

    content_ = bw::Layer::create();
    addChild(content_, 5);
    content_->setAnchorPoint(bw::Vec2(0, 1));
    // The zero-length ScaleTo first sets the scale to 0, so the book grows from nothing to full
    // size in half a second while the sound plays.
    content_->runAction(
        bw::Sequence::create(bw::ScaleTo::create(0, 0),
                             bw::Spawn::create(bw::ScaleTo::create(0.5f, 1.0f),
                                               SoundAction::create("pop up Window open.mp3", 0.39f, 0))));

    const bw::Size win = bw::Director::getInstance()->getWinSize();
    background_ = createSprite(content_, "Complete_PopupBg.png", bw::Vec2(win.width / 2, win.height / 2), 1);
    background_->setScaleX(1.3f);
    book_ = createSprite(content_, "MainPaint_Book.png", bw::Vec2(win.width / 2, win.height / 2 + 20), 1);
    close_button_ = createSprite(content_, "MainPaint_Close.png", bw::Vec2(930, 620), 1);
    for (int n = 1; n <= kPages; ++n) {
        bw::Sprite* page =
            createSprite(content_, getFormatedString("MainPaint_Thumb_%d.png", n), pagePoint(n), 1);
        // Every page starts grey and locked; the second loop below lifts this for the finished
        // ones.
        page->runAction(bw::TintTo::create(0, 180, 180, 180));
        page->setTag(kLockedTag);
        pages_[n - 1] = page;
    }
    // Parked far off the screen until ResetParticle or openColoringScreen moves it onto a page.
    sparkle_ = AddParticle(content_, "smallSparkles.plist", bw::Vec2(100000, 100000), true, false, 5);

    for (int n = 1; n <= kPages; ++n) {
        // CompletePhase counts from 0, so page n looks at entry n - 1; 0 leaves the page locked.
        if (CompletePhase[n - 1] == 0) continue;
        bw::Sprite* page = pages_[n - 1];
        // The tag changes at once but the colour returns only after a second, the same time for
        // which input was switched off above.
        page->setTag(kUnlockedTag);
        page->runAction(
            bw::Sequence::create(bw::DelayTime::create(1.0f), bw::TintTo::create(0, 255, 255, 255)));
        // Pending once: a later page keeps the first deadline, so the sparkle runs once.
        scheduleOnce([this](float) { ResetParticle(); }, 1.0f, "ResetParticle");
    }
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");

    SceneProtocol::addTouchListener(this, &touch_point_, [this](const bw::Vec2& p) { onTouchBegan(p); }, {},
                                    {});
    return true;
}

void PaintView_selection::cleanup() {
    // Asked before the base cleanup, which drops the pending unlock; without this call input would
    // stay off after the picker is gone.
    if (isScheduled(SceneProtocol::kUnlockKey)) Touch_Enable();
    bw::Layer::cleanup();
}

void PaintView_selection::ResetParticle() {
    // The range check protects the array: 3 puts the sparkle on pages_[2], while 0 means no page
    // was newly opened.
    if (RecentlyOpenPhase >= 1 && RecentlyOpenPhase <= kPages) {
        sparkle_->setPosition(pages_[RecentlyOpenPhase - 1]->getPosition());
        sparkle_->resetSystem();
    }
    // Cleared in either case, so the next opening of the book does not sparkle for the same page
    // again.
    RecentlyOpenPhase = 0;
}

void PaintView_selection::SetTouchWithDuration(float seconds) {
    SceneProtocol::SetTouchWithDuration(this, seconds);
}

void PaintView_selection::Touch_Enable() {
    SceneProtocol::Touch_Enable();
}

void PaintView_selection::Touch_Disable() {
    SceneProtocol::Touch_Disable();
}

void PaintView_selection::Start_Vocal() {
    SceneProtocol::Start_Vocal("Select the picture you want to paint.mp3");
}

void PaintView_selection::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

void PaintView_selection::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    // Other keys are ignored. The back key closes the book even while a coloring screen is open,
    // and close deals with that screen.
    if (static_cast<int>(code) != kBackKeyCode) return;
    demoClass::Promotion_ShowMoreButton();
    close();
}

MainPaintView* PaintView_selection::getColoringScreen() const {
    // Null both when no child has the tag and when the child is not a MainPaintView.
    return dynamic_cast<MainPaintView*>(getChildByTag(kColoringScreenTag));
}

void PaintView_selection::onTouchBegan(const bw::Vec2& p) {
    // The touch belongs to the coloring screen as long as that child is there.
    if (getChildByTag(kColoringScreenTag)) return;
    for (int n = 1; n <= kPages; ++n) {
        bw::Sprite* page = pages_[n - 1];
        if (!page->getBoundingBox().containsPoint(p)) continue;
        if (page->getTag() == kUnlockedTag) {
            // A screen opened now would go with the book, its input lock never lifted.
            if (!closing_) openColoringScreen(n);
            continue;
        }
        // Only locked pages get here. The number is kept in SelectedPaint and passed to the level
        // screen for its hint.
        SelectedPaint = n;
        SceneProtocol::playEffect("Other button.mp3");
        close();
        // The parent is still set, because close removes the book only when its actions have
        // ended. Under any other kind of parent the book closes without a hint.
        if (auto* level = dynamic_cast<LevelScreen*>(getParent())) level->Show_indication(n);
    }
    if (close_button_->getBoundingBox().containsPoint(p)) {
        demoClass::Promotion_ShowMoreButton();
        SceneProtocol::playEffect("Other button.mp3");
        close();
    }
}

void PaintView_selection::openColoringScreen(int n) {
    bw::Sprite* page = pages_[n - 1];
    SelectedPaint = n;
    ScaleInOutEffectOnce(page);
    TapButtonSound();
    sparkle_->setPosition(page->getPosition());
    sparkle_->resetSystem();
    MainPaintView* screen = MainPaintView::create();
    // Nothing has been added yet, so the book stays open and goes on taking touches.
    if (!screen) {
        bw::logLine("coloring screen not made");
        return;
    }
    screen->setScale(0);
    // This tag is what getColoringScreen and the test at the start of onTouchBegan look for.
    screen->setTag(kColoringScreenTag);
    addChild(screen, kColoringScreenZ);
    // Under the level screen's horizontal 0.8 the screen shows at horizontal scale 1.
    screen->runAction(
        bw::Sequence::create(SoundAction::create("PARTICLE.mp3", 0.5f, 0),
                             bw::Spawn::create(bw::ScaleTo::create(0.1f, 1.25f, 1.0f),
                                               SoundAction::create("pop up Window open.mp3", 0.39f, 0))));
}

void PaintView_selection::close() {
    // Set first: touches can still arrive during the shrinking, and onTouchBegan opens no coloring
    // screen once this is true.
    closing_ = true;
    // The coloring screen goes with the book: a lock it started now would never be lifted.
    if (MainPaintView* screen = getColoringScreen()) screen->ignoreTouches();
    // RemoveSelf comes last in the sequence, so the book stays in its parent until the shrinking
    // is over.
    runAction(bw::Sequence::create(bw::Spawn::create(bw::ScaleTo::create(0.5f, 0.0f),
                                                     SoundAction::create("pop up Window close.mp3", 0.7f, 0)),
                                   bw::RemoveSelf::create()));
}
