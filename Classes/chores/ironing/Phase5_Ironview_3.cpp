#include "chores/ironing/Phase5_Ironview_3.h"

#include <algorithm>
#include <new>
#include <vector>

#include "app/ChoreKit.h"
#include "app/Globals.h"
#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/ToolRack.h"
#include "app/Toolkit.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/director.h"
#include "engine/random.h"
#include "screens/SettingPanel.h"

namespace {

constexpr int kPairs = 6;

/// Where each pair waits, and comes back to.
bw::Vec2 gloveHome() {
    return bw::Vec2(900 * POSX + i5(), 392 * POSY);
}

bool onLowerShelf(const bw::Node* pair) {
    return pair->getTag() < 5;
}

/// Slots in arrival order; only the first upper slot takes the wide-layout shift.
bw::Vec2 lowerSlot(int n) {
    static const float xs[5] = {0, 196, 314, 446, 565};
    return P(xs[n], 202);
}

bw::Vec2 upperSlot(int n) {
    return n == 1 ? bw::Vec2(229 * POSX - i5(), 400 * POSY) : P(528, 400);
}

/// A pair slides in from the right to where it waits.
bw::FiniteTimeAction* slideToHome() {
    return bw::EaseBackOut::create(bw::MoveTo::create(0.6f, gloveHome()));
}

}  // namespace

bw::Scene* Phase5_Ironview_3::createScene() {
    return sceneOf<Phase5_Ironview_3>();
}

Phase5_Ironview_3* Phase5_Ironview_3::create() {
    return made(new (std::nothrow) Phase5_Ironview_3());
}

bool Phase5_Ironview_3::init() {
    if (!bw::Layer::init()) return false;
    openView(5);
    hint_layer = HintAnimation::create();
    addChild(hint_layer, 50);
    addRewardLayer(50);
    // The great-job popup's extra burst has a layer of its own, so its deadline stands apart.
    second_reward_layer = ParticleSetup::create();
    addChild(second_reward_layer, 50);
    addSettingPanel();

    addBackground(this, "ph5_v3_background.png");
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    Create_PlayArea();
    // View 2 hands over with input off and no transition: this lock is what brings it back.
    Touch_Method(2.0f);
    fitWideScreen();
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");

    SceneProtocol::TouchForms forms;
    forms.cancelAsRelease = true;
    forms.holding = [this] { return glove_grabbed != 0; };
    SceneProtocol::addTouchListener(
        this, &touch_point, [this](const bw::Vec2& p) { onTouchBegan(p); },
        [this](const bw::Vec2& p) { onTouchMoved(p); }, [this](const bw::Vec2& p) { onTouchEnded(p); },
        forms);
    return true;
}

void Phase5_Ironview_3::Create_PlayArea() {
    glove_turn = 1;
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    door = createSprite(this, "ph5_v3_door.png", P(242, 377), 3);
    door->setTag(1);
    door_handle = createSprite(door, "ph5_v3_handle.png", bw::Vec2(1065, 418), 3);
    door_paper = createSprite(door, "Drawpaper.png", bw::Vec2(652, 407), 3);
    door_tape = createSprite(door, "papertap.png", bw::Vec2(652, 407), 5);
    // The finished door, shown when the board hands its picture back; each is drawn over the last.
    photo = createSprite(this, "ph5_v3_background.png", bw::Vec2(win.width / 2, win.height / 2), 5);
    photo->setOpacity(0);
    decorated_door = createSprite(this, "ph5_v3_door1.png", P(242, 377), 5);
    decorated_door->setOpacity(0);
    decorated_door_handle = createSprite(decorated_door, "ph5_v3_handle.png", bw::Vec2(1065, 418), 3);
    picture_tape = createSprite(this, "papertap.png", P(352, 391), 5);
    picture_tape->setOpacity(0);

    door->runAction(bw::Sequence::create(bw::DelayTime::create(1.5f),
                                         bw::MoveBy::create(1.0f, bw::Vec2(-700 * POSX - i5(), 0))));
    runAction(bw::Sequence::create(bw::DelayTime::create(1.5f),
                                   SoundAction::create("Cupboard Open.mp3", 2.37f, 0)));

    stand_back = createSprite(this, "ph5_v3_stand1.png", P(375, 200), 1);
    stand_front = createSprite(this, "ph5_v3_stand2.png", P(375, 200), 2);
    makeGloves();

    // The character waits off screen for the great-job popup: this view has no greeting.
    character = SceneProtocol::createCharacter(this, 5);
    AddParticle(this, "backDustyParticles.plist", P(512, 384), false, false, 100)->setScale(SCALE_XY);
}

void Phase5_Ironview_3::makeGloves() {
    for (int i = 1; i <= kPairs; ++i) {
        gloves[i] = createSprite(this, getFormatedString("ph5_v3_gloves%d.png", i), P(1500, 335), 5);
        held_gloves[i] = createSprite(this, getFormatedString("ph5_v3_new_gloves%d.png", i), P(1500, 335), 5);
        gloves[i]->setTag(i);
    }
    const std::vector<int> order = ChoreKit::drawOrder(kPairs);
    for (int i = 1; i <= kPairs; ++i) glove_order[i] = order[static_cast<size_t>(i - 1)];
    currentPair()->runAction(bw::Sequence::create(bw::DelayTime::create(3.0f), slideToHome()));
    runAction(bw::Sequence::create(bw::DelayTime::create(3.0f),
                                   SoundAction::create("Tool Entry & Exit 2.mp3", 0.52f, 0)));
    shelfHint(4.0f);
}

bw::Sprite* Phase5_Ironview_3::currentPair() const {
    if (glove_turn < 1 || glove_turn > kPairs) return nullptr;
    return gloves[glove_order[glove_turn]];
}

bw::Sprite* Phase5_Ironview_3::currentDragImage() const {
    if (glove_turn < 1 || glove_turn > kPairs) return nullptr;
    return held_gloves[glove_order[glove_turn]];
}

void Phase5_Ironview_3::shelfHint(float delay) {
    const bool lower = onLowerShelf(currentPair());
    // Only the first pair of each shelf is shown the way.
    if ((lower ? lower_filled : upper_filled) != 0) return;
    const bw::Vec2 to = lower ? P(216, 221) : P(225, 405);
    hint_layer->OneWayHintAnimation(delay, 922 * POSX - i5(), 370 * POSY, to.x, to.y, -1, 1);
}

// ---- protocol -----------------------------------------------------------------------------------

void Phase5_Ironview_3::Tap_Sound() {
    TapButtonSound();
}

void Phase5_Ironview_3::Start_Vocal() {
    SceneProtocol::Start_Vocal("Let's put the clothes in the kids kabbinet.mp3");
}

void Phase5_Ironview_3::Navigation() {
    SceneProtocol::toLevelScreen(1.0f);
}

void Phase5_Ironview_3::random_appreciation() {
    SceneProtocol::random_appreciation(kPraiseVoices4);
}

// ---- touch began: the current pair, or the paper once all six are away ----------------------------

void Phase5_Ironview_3::onTouchBegan(const bw::Vec2& point) {
    if (glove_turn > kPairs) {
        tapPaper(point);
        return;
    }
    if (ChoreKit::holds(currentPair(), point)) pickPair(point);
}

void Phase5_Ironview_3::pickPair(const bw::Vec2& point) {
    bw::Sprite* pair = currentPair();
    pair->setVisible(false);
    // The drag image shows where it stands; the first move brings it under the finger.
    currentDragImage()->setVisible(true);
    hint_layer->HideHint();
    glove_grabbed = 1;
    Tap_Sound();
    pair->setPosition(point);
}

// ---- touch moved: the drag, dropped by the finger's point on the pair's shelf ---------------------

void Phase5_Ironview_3::onTouchMoved(const bw::Vec2& point) {
    if (!glove_grabbed) return;
    bw::Sprite* pair = currentPair();
    bw::Sprite* image = currentDragImage();
    setting_panel->setVisible(false);
    const bw::Vec2 drawn(point.x, point.y + 80 * POSY);
    image->setPosition(drawn);
    pair->setPosition(drawn);
    image->setLocalZOrder(5);
    pair->setLocalZOrder(5);
    // Over the other shelf the drag goes on; the panel shows for that move only.
    if (ToolRack::fingerIn(point, 157, 180, 460, 80)) {
        setting_panel->setVisible(true);
        if (onLowerShelf(pair)) {
            glows_put();
            SceneProtocol::playEffect("Cloth Put in Cupboard.mp3");
        }
    } else if (ToolRack::fingerIn(point, 210, 343, 365, 170)) {
        setting_panel->setVisible(true);
        if (!onLowerShelf(pair)) {
            glows_put();
            SceneProtocol::playEffect("Cloth Put in Cupboard.mp3");
        }
    }
}

void Phase5_Ironview_3::glows_put() {
    if ((bw::Random::next() & 3) == 0)
        scheduleOnce([this](float) { random_appreciation(); }, 0.5f, "random_appreciation");
    bw::Sprite* pair = currentPair();
    bw::Sprite* image = currentDragImage();
    pair->setVisible(true);
    image->setVisible(false);
    image->setPosition(ChoreKit::parkingSpot());

    bw::Vec2 slot;
    if (onLowerShelf(pair)) {
        lower_filled = std::min(lower_filled + 1, 4);
        slot = lowerSlot(lower_filled);
    } else {
        upper_filled = upper_filled == 0 ? 1 : 2;
        slot = upperSlot(upper_filled);
    }
    pair->runAction(bw::Sequence::create(bw::MoveTo::create(0.3f, slot),
                                         bw::JumpBy::create(0.2f, bw::Vec2(0, 10 * POSY), 10, 2)));
    // Over the back of the stand, under its front.
    pair->setLocalZOrder(1);
    reward_layer->ResetParticle(false, slot, 0.5f);
    glove_grabbed = 0;
    glove_turn += 1;

    if (glove_turn > kPairs) {
        // The door closes one I5_Width further right than it stood at the start.
        door->runAction(bw::Sequence::create(bw::DelayTime::create(1.5f),
                                             bw::MoveBy::create(1.0f, bw::Vec2(700 * POSX + 2 * i5(), 0))));
        runAction(bw::Sequence::create(bw::DelayTime::create(1.5f),
                                       SoundAction::create("Cupboard Close.mp3", 1.92f, 0)));
        hint_layer->ShowTapHintHand(P(300, 400), 0, 2.5f);
        return;
    }
    Touch_Method(2.0f);
    currentPair()->runAction(bw::Sequence::create(bw::DelayTime::create(1.5f), slideToHome()));
    runAction(bw::Sequence::create(bw::DelayTime::create(1.5f),
                                   SoundAction::create("Tool Entry & Exit 2.mp3", 0.52f, 0)));
    shelfHint(2.0f);
}

// ---- touch ended: a pair let go outside its shelf flies back --------------------------------------

void Phase5_Ironview_3::onTouchEnded(const bw::Vec2&) {
    if (glove_grabbed) missedDrop();
}

void Phase5_Ironview_3::missedDrop() {
    bw::Sprite* pair = currentPair();
    bw::Sprite* image = currentDragImage();
    setting_panel->setVisible(true);
    SceneProtocol::Touch_End_MovingSprite(this, pair, gloveHome());
    ToolRack::sendHome(this, image, gloveHome());
    image->runAction(bw::Sequence::create(bw::DelayTime::create(0.3f), bw::Hide::create()));
    pair->runAction(bw::Sequence::create(bw::DelayTime::create(0.3f), bw::Show::create()));
    glove_grabbed = 0;
    shelfHint(2.0f);
}

// ---- the paper on the closed door and the board ---------------------------------------------------

void Phase5_Ironview_3::tapPaper(const bw::Vec2& point) {
    const bw::Vec2 onDoor = door->convertToNodeSpace(convertToWorldSpace(point));
    // Not while the door still closes, and only once.
    if (!door_paper->getBoundingBox().containsPoint(onDoor) || paper_opened || !ChoreKit::isIdle(door))
        return;
    Tap_Sound();
    hint_layer->HideHint();
    paper_opened = 1;
    handBacks.opened();
    BoardOpener::open(this, this, setting_panel, BoardOpener::Board::One,
                      {BoardOpener::SoundOn::Opener, 0.5f});
}

void Phase5_Ironview_3::SetPaintPhoto(const std::string& path) {
    if (!handBacks.owed("SetPaintPhoto")) return;
    // The board writes under a name it reuses: read the file afresh.
    setTextureAfresh(photo, path);
    photo->setScale(1.08f);
    photo->setPosition(P(214, 387));
    photo->setOpacity(255);
    door_paper->setOpacity(0);
    decorated_door->setOpacity(255);
    picture_tape->setScale(1.08f);
    picture_tape->setOpacity(255);
}

void Phase5_Ironview_3::PaintDone() {
    if (!handBacks.take("PaintDone")) return;
    setting_panel->setVisible(true);
    CreateGreatJobPopup();
}

void Phase5_Ironview_3::CreateGreatJobPopup() {
    // Ironing ends with a tool burst on the second reward layer besides the phase burst.
    GreatJobPopup::Params p;
    p.toolBurstLayer = second_reward_layer;
    p.toolBurstPoint = P(362, 384);
    p.toolBurstDelay = 1.0f;
    popup = GreatJobPopup::show({this, character, setting_panel, reward_layer, [this] { Navigation(); }}, p);
}
