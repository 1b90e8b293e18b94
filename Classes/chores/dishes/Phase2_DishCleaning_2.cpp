/*
 * Drives the sorting of plates and glasses and then the hanging of the paper as one sequence kept
 * in currentItem: 1 to 8 picks an entry of the shuffled itemOrder, and 9 hands the touches over to
 * the paper. The handlers share itemHeld and paperHeld. A drop is decided while the finger moves,
 * so the end handler deals with what is still held at release. glows_put settles an item, advances
 * currentItem and sends in the next. Hanging the paper schedules Paint_open; the board answers
 * through SetPaintPhoto and PaintDone, which leads to the popup and Navigation.
 */
#include "chores/dishes/Phase2_DishCleaning_2.h"

#include <new>

#include "app/ChoreKit.h"
#include "app/Globals.h"
#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/trace.h"
#include "screens/SettingPanel.h"

namespace {

const bw::Vec2 kArrival(86, 350);
const bw::Vec2 kPaperHome(109, 351);
// Indexed by item number, so entry 0 is a filler: 1 to 4 are places in the rack, 5 to 8 on the
// glass table. These are design coordinates; Create_PlayArea converts them with P() into
// slotPosition.
const bw::Vec2 kSlots[9] = {{0, 0},     {523, 402}, {443, 400}, {385, 398}, {311, 395},
                            {738, 530}, {873, 530}, {738, 364}, {869, 364}};
const bw::Vec2 kBars[6] = {{0, 0}, {550, 389}, {488, 387}, {425, 385}, {358, 383}, {293, 380}};

/// Item numbers 1..4 are plates, 5..8 glasses.
bool isPlate(const bw::Node* item) {
    // Relies on the tags 1 to 8 that Create_PlayArea gives the items; the same number also indexes
    // the slot, the shadow and the resting z, so a tag must not be reused as a state mark here.
    return item->getTag() <= 4;
}

}  // namespace

bw::Scene* Phase2_DishCleaning_2::createScene() {
    return sceneOf<Phase2_DishCleaning_2>();
}

Phase2_DishCleaning_2* Phase2_DishCleaning_2::create() {
    return made(new (std::nothrow) Phase2_DishCleaning_2());
}

bool Phase2_DishCleaning_2::init() {
    if (!bw::Layer::init()) return false;
    openView(2);
    // Nothing of view 1 plays on, its running water included.
    bw::AudioEngine::getInstance().stopAllEffects();
    // A lock view 1 took just before it left has lost its unlock with view 1's layer.
    Touch_Enable();
    // Must exist before Create_PlayArea, which ends by asking for the first hint through this
    // layer.
    hintLayer = HintAnimation::create();
    addChild(hintLayer, 20);
    addSettingPanel();
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    background = createSprite(this, "ph2_v2_background.png", bw::Vec2(win.width / 2, win.height / 2), 1);
    drawingPaper = createSprite(this, "Drawpaper.png", P(-300, 351), 1);
    drawingPaper->setScale(0.35f);
    paperTape = createSprite(this, "ph2_bandaid.png", P(371, 735), 3);
    // With the anchor on the left edge and a width scale of 0, the tape is invisible now and later
    // unrolls to the right from x 371 when hangPaper scales it to 1.
    paperTape->setAnchorPoint(bw::Vec2(0, 0.5f));
    paperTape->setScaleX(0);
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    Create_PlayArea();
    addRewardLayer(100);
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");

    SceneProtocol::TouchForms forms;
    forms.cancelAsRelease = true;
    // Reads the two flags at the moment it is called, so it must cover whatever can be dragged; a
    // new draggable thing needs its flag added here.
    forms.holding = [this] { return itemHeld != 0 || paperHeld != 0; };
    forms.logEveryEnd = false;  // the end handler logs, and not under the board
    SceneProtocol::addTouchListener(
        this, &touch_point, [this](const bw::Vec2& p) { onTouchesBegan(p); },
        [this](const bw::Vec2& p) { onTouchesMoved(p); }, [this](const bw::Vec2& p) { onTouchesEnded(p); },
        forms);

    fitWideScreen();
    return true;
}

// ---- play area ----------------------------------------------------------------------------------

void Phase2_DishCleaning_2::Create_PlayArea() {
    // Set before the order is used below, because getItemInPlay returns null for 0.
    currentItem = 1;
    glassTable = createSprite(this, "glass-table.png", P(768, 485), 1);
    rack = createSprite(this, "ph2_v2_dishStand1.png", P(405, 383), 1);
    for (int i = 1; i <= 8; ++i) {
        const bool plate = i <= 4;
        bw::Sprite* it = createSprite(
            this, plate ? getFormatedString("ph2_v2_dish%d.png", i) : "ph2_v2_Glass.png", P(-300, 350), i);
        // The items wait off screen at x -300. The tag is the link from a sprite back to its
        // number once the order is shuffled.
        it->setTag(i);
        item[static_cast<size_t>(i)] = it;
        // A child of the item, so it travels along and its position is in the item's own space; z
        // -1 draws it behind the item.
        bw::Sprite* shadow = plate ? createSprite(it, "ph2_v2_dishShadow.png", 52, 79, -1)
                                   : createSprite(it, "ph2_glass_shadow.png", 56, 56, -1);
        shadow->setOpacity(150);
        itemShadow[static_cast<size_t>(i)] = shadow;
        const bw::Size s = it->getContentSize();
        itemShine[static_cast<size_t>(i)] =
            AddParticle(it, "shine.plist", bw::Vec2(s.width / 2, s.height / 2), false, false, i);
        itemShine[static_cast<size_t>(i)]->setScale(1.0f);
        slotPosition[static_cast<size_t>(i)] = P(kSlots[i].x, kSlots[i].y);
    }
    // The bars take z 1 to 5, interleaved with the plates' z 1 to 4, so that a plate stands
    // between two bars.
    for (int j = 1; j <= 5; ++j) createSprite(this, "ph2_v2_dishStand3.png", P(kBars[j].x, kBars[j].y), j);
    AddParticle(this, "backDustyParticles.plist", P(512, 384), false, false, 100)->setScale(SCALE_XY);
    character = SceneProtocol::createCharacter(this, 5);

    // Entry 0 stays -1 because counting starts at 1. If the draw begins 3, 7, then itemOrder[1] is
    // 3 and itemOrder[2] is 7: plate 3 comes first, then glass 7, bound for slot (738, 364).
    itemOrder.fill(-1);
    const std::vector<int> order = ChoreKit::drawOrder(8);
    for (size_t n = 0; n < order.size(); ++n) itemOrder[n + 1] = order[n];

    // The item sets off at 2.0 s together with its sound and arrives at 2.6 s, so the hint, asked
    // for with a delay of 3.0 s, points at an item already in place.
    getItemInPlay()->runAction(
        bw::Sequence::create(bw::DelayTime::create(2.0f),
                             bw::EaseBackOut::create(bw::MoveTo::create(0.6f, P(kArrival.x, kArrival.y)))));
    runAction(bw::Sequence::create(bw::DelayTime::create(2.0f),
                                   SoundAction::create("Tool Entry & Exit 2.mp3", 0.52f, 0)));
    hintRule(true);
}

bw::Sprite* Phase2_DishCleaning_2::getItemInPlay() const {
    if (currentItem < 1 || currentItem > 8) return nullptr;
    return item[static_cast<size_t>(itemOrder[static_cast<size_t>(currentItem)])];
}

// ---- protocol -----------------------------------------------------------------------------------

void Phase2_DishCleaning_2::Start_Vocal() {
    SceneProtocol::Start_Vocal("arrange tha pltes and glasses at the right place.mp3");
}

void Phase2_DishCleaning_2::Tap_Sound() {
    TapButtonSound();
}

void Phase2_DishCleaning_2::Touch_End_MovingSprite(bw::Node* sprite, const bw::Vec2& home) {
    SceneProtocol::Touch_End_MovingSprite(this, sprite, home);
}

// ---- touches ------------------------------------------------------------------------------------

void Phase2_DishCleaning_2::onTouchesBegan(const bw::Vec2& point) {
    if (currentItem <= 8) {
        bw::Sprite* it = getItemInPlay();
        if (!ChoreKit::holds(it, point)) return;
        Tap_Sound();
        // The shadow is hidden while the item is lifted; both glows_put and a release without a
        // placing show it again.
        itemShadow[static_cast<size_t>(it->getTag())]->setVisible(false);
        hintLayer->HideHint();
        itemHeld = 1;
        Tap_Sound();
        it->setPosition(point);
        return;
    }
    if (SceneProtocol::isGrabbable(drawingPaper, point)) {
        Tap_Sound();
        hintLayer->HideHint();
        paperHeld = 1;
        drawingPaper->setPosition(point);
    }
}

void Phase2_DishCleaning_2::onTouchesMoved(const bw::Vec2& point) {
    if (itemHeld) {
        bw::Sprite* it = getItemInPlay();
        // The item is drawn 80 design units above the finger so that it stays in sight, but the
        // target tests below use the finger's own point. A z of 10 keeps it in front of the bars
        // during the drag.
        it->setPosition(point.x, point.y + 80 * POSY);
        it->setLocalZOrder(10);
        // The panel is hidden for the drag; each way out of it, by placing or by release, has to
        // show the panel again.
        setting_panel->setVisible(false);
        // A plate over the glass table, or a glass over the rack, stays in the finger.
        if (ChoreKit::inDesignRect(271, 304, 300, 160, point)) {
            setting_panel->setVisible(true);
            if (isPlate(it)) {
                glows_put();
                platePlaced = 1;
                // The 0.4 s wait lets the 0.3 s slide into the slot finish before the sound is
                // heard.
                background->runAction(bw::Sequence::create(bw::DelayTime::create(0.4f),
                                                           SoundAction::create("Plates Put.mp3", 0.37f, 0)));
            }
        } else if (ChoreKit::inDesignRect(664, 300, 250, 330, point)) {
            setting_panel->setVisible(true);
            if (!isPlate(it)) {
                glassPlaced = 1;
                glows_put();
                background->runAction(bw::Sequence::create(bw::DelayTime::create(0.4f),
                                                           SoundAction::create("Glass Put.mp3", 0.48f, 0)));
            }
        }
        return;
    }
    if (!paperHeld) return;
    drawingPaper->setPosition(point.x, point.y + 80 * POSY);
    drawingPaper->setLocalZOrder(10);
    setting_panel->setVisible(false);
    // The finger decides, not the picture: with the finger at design height 600 the paper is drawn
    // at 680, and 600 is what is tested.
    if (ChoreKit::inDesignRect(309, 591, 200, 130, point) && drawingPaper->getOpacity() == kItemAvailable)
        hangPaper();
}

void Phase2_DishCleaning_2::hangPaper() {
    SceneProtocol::markUsed(drawingPaper);
    setting_panel->setVisible(true);
    drawingPaper->runAction(bw::JumpTo::create(0.5f, P(412, 672), 30, 1));
    drawingPaper->setLocalZOrder(2);
    // Ends the drag at once, so the coming release finds nothing held and does not send the paper
    // home.
    paperHeld = 0;
    // The steps follow each other: the paper lands at 0.5 s, the tape at z 3 unrolls over it until
    // 0.8 s, and the board opens at 1.0 s.
    paperTape->runAction(
        bw::Sequence::create(bw::DelayTime::create(0.5f), bw::ScaleTo::create(0.3f, 1.0f, 1.0f)));
    Tap_Sound();
    scheduleOnce([this](float) { Paint_open(); }, 1.0f, "Paint_open");
}

void Phase2_DishCleaning_2::onTouchesEnded(const bw::Vec2& point) {
    SceneProtocol::logTouchPoint(point);
    // An item still held here was not placed, since glows_put clears the flag. It flies back in
    // 0.45 s, and both the time given to Touch_Method and the shadow's return are 0.5 s, just
    // after the landing. Its z drops from 10 to its own number when it has arrived.
    if (itemHeld) {
        bw::Sprite* it = getItemInPlay();
        const int k = it->getTag();
        setting_panel->setVisible(true);
        Touch_Method(0.5f);
        it->runAction(bw::Sequence::create(
            bw::EaseBackOut::create(bw::MoveTo::create(0.45f, P(kArrival.x, kArrival.y))),
            ZorderLocal::create(static_cast<unsigned>(k))));
        itemShadow[static_cast<size_t>(k)]->runAction(
            bw::Sequence::create(bw::DelayTime::create(0.5f), bw::Show::create()));
        SceneProtocol::playEffect(ChoreKit::kToolSound);
        itemHeld = 0;
        hintRule(false);
        return;
    }
    if (paperHeld) {
        Touch_End_MovingSprite(drawingPaper, P(kPaperHome.x, kPaperHome.y));
        SceneProtocol::playEffect(ChoreKit::kToolSound);
        paperHeld = 0;
        setting_panel->setVisible(true);
        if (drawingPaper->getOpacity() == kItemAvailable) hint(1.0f, bw::Vec2(78, 351), bw::Vec2(415, 693));
    }
}

// ---- placing ------------------------------------------------------------------------------------

void Phase2_DishCleaning_2::glows_put() {
    // Taken before currentItem advances, so that the actions below stay with the item just
    // dropped.
    const size_t k = static_cast<size_t>(itemOrder[static_cast<size_t>(currentItem)]);
    // It rests 10 above its slot, in front of the bar of its z and behind the next one.
    item[k]->runAction(bw::Sequence::create(bw::MoveTo::create(0.3f, slotPosition[k]),
                                            ZorderLocal::create(static_cast<unsigned>(k)),
                                            bw::JumpBy::create(0.2f, bw::Vec2(0, 10 * POSY), 10, 2)));
    itemShadow[k]->setVisible(true);
    scheduleOnce([this](float) { random_appreciation(); }, 0.4f, "random_appreciation");
    // Clearing the flag makes further moves of the same finger do nothing, so one drop cannot
    // place two items.
    itemHeld = 0;
    currentItem += 1;
    // After the eighth item there is no next one, and getItemInPlay would return null, so this
    // branch must leave early. The paper arrives at 0.9 s, just ahead of its hint at 1.0 s.
    if (currentItem == 9) {
        hint(1.0f, bw::Vec2(78, 351), bw::Vec2(415, 693));
        drawingPaper->runAction(bw::Sequence::create(
            bw::DelayTime::create(0.5f), ChoreKit::withSound(bw::EaseBackOut::create(
                                             bw::MoveTo::create(0.4f, P(kPaperHome.x, kPaperHome.y))))));
        return;
    }
    Touch_Method(2.0f);
    // The next item starts at 1.5 s, when the placed one has settled (0.3 s slide and 0.2 s hop),
    // and arrives at 2.1 s.
    getItemInPlay()->runAction(
        bw::Sequence::create(bw::DelayTime::create(1.5f),
                             bw::EaseBackOut::create(bw::MoveTo::create(0.6f, P(kArrival.x, kArrival.y)))));
    runAction(bw::Sequence::create(bw::DelayTime::create(1.5f),
                                   SoundAction::create("Tool Entry & Exit 2.mp3", 0.52f, 0)));
    hintRule(false);
}

void Phase2_DishCleaning_2::hintRule(bool first) {
    const bw::Sprite* it = getItemInPlay();
    if (!it) return;
    const bool plate = isPlate(it);
    if (!first && (plate ? platePlaced : glassPlaced)) return;
    // A plate's hint leads to the rack, a glass's to the glass table, both from the place of
    // arrival.
    hint(3.0f, bw::Vec2(103, 350), plate ? bw::Vec2(400, 359) : bw::Vec2(727, 352));
}

void Phase2_DishCleaning_2::hint(float delay, const bw::Vec2& from, const bw::Vec2& to) {
    // The scaling to the screen happens here, so callers pass plain design coordinates and not
    // points already run through P().
    hintLayer->OneWayHintAnimation(delay, POSX * from.x, POSY * from.y, POSX * to.x, POSY * to.y, -1, 1);
}

void Phase2_DishCleaning_2::random_appreciation() {
    SceneProtocol::random_appreciation(kPraiseVoices4);
}

// ---- wall picture and the end -------------------------------------------------------------------

void Phase2_DishCleaning_2::Paint_open() {
    // Recorded before the board opens, because SetPaintPhoto and PaintDone consult handBacks and
    // return without effect when it refuses them.
    handBacks.opened();
    BoardOpener::open(this, this, setting_panel, BoardOpener::Board::Two,
                      {BoardOpener::SoundOn::Opener, 0.1f});
}

void Phase2_DishCleaning_2::SetPaintPhoto(const std::string& path) {
    if (!handBacks.owed("SetPaintPhoto")) return;
    // Every board writes under the same name: read the file again, never an older picture.
    setTextureAfresh(drawingPaper, path);
}

void Phase2_DishCleaning_2::PaintDone() {
    if (!handBacks.take("PaintDone")) return;
    setting_panel->setVisible(true);
    CreateGreatJobPopup();
}

void Phase2_DishCleaning_2::CreateGreatJobPopup() {
    popup = GreatJobPopup::show({this, character, setting_panel, reward_layer, [this] { Navigation(); }});
}

void Phase2_DishCleaning_2::Navigation() {
    SceneProtocol::toLevelScreen(1.0f);
}
