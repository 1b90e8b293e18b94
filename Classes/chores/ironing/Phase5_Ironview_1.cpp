/*
 * Runs a drag game in which touch-began picks up the iron or a cloth, touch-moved passes to
 * ironStroke or carryCloth, and touch-ended puts back whatever is still held. The fields
 * iron_grabbed, held_cloth and cloth_on_board decide which branch runs, and board_cloth names the
 * cloth that the strokes belong to. landCloth turns the held cloth into the board cloth, and
 * clothDone empties the board for the next one. The fourth clothDone schedules Navigation.
 */
#include "chores/ironing/Phase5_Ironview_1.h"

#include <new>

#include "app/ChoreKit.h"
#include "app/Globals.h"
#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/ToolRack.h"
#include "app/Toolkit.h"
#include "chores/ironing/Phase5_Ironview_2.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/trace.h"
#include "engine/transition.h"
#include "screens/SettingPanel.h"

namespace {

/// Where the iron rests, and comes back to.
bw::Vec2 ironRest() {
    return bw::Vec2(937 * POSX + i5(), 604 * POSY);
}

/// Where a landed cloth lies on the board.
bw::Vec2 boardSpot() {
    return bw::Vec2(785 * POSX + i5(), 342 * POSY);
}

/// The iron never goes left of this x.
float ironLeftEdge() {
    return 645 * POSX;
}

// The half-ironed look is tested with == before the finished one, so this value has to stay below
// kIronedStroke. As set, the finished look follows 116 - 75 = 41 strokes after the half-ironed
// one.
constexpr int kHalfIronedStroke = 75;
constexpr int kIronedStroke = 116;
// Clothes are numbered from 1, because 0 in held_cloth means an empty hand; slot 0 of the cloth
// arrays stays unused.
constexpr int kClothes = 4;

// Paired by index with kPickVoiceSeconds: a draw r reads entry r - 1 of both, so the two arrays
// must keep the same length and order, and the draw in pickCloth must match that length.
const char* const kPickVoices[] = {"Pick another one.mp3", "Iron/Pick the next one to iron.mp3",
                                   "Let's iron some more clothes.mp3"};
const float kPickVoiceSeconds[] = {1.3f, 1.87f, 1.87f};

}  // namespace

bw::Scene* Phase5_Ironview_1::createScene() {
    return sceneOf<Phase5_Ironview_1>();
}

Phase5_Ironview_1* Phase5_Ironview_1::create() {
    return made(new (std::nothrow) Phase5_Ironview_1());
}

bool Phase5_Ironview_1::init() {
    if (!bw::Layer::init()) return false;
    openView(5);
    addRewardAndSettings();
    play_layer = bw::Layer::create();
    addChild(play_layer);
    // Has to exist before Create_PlayArea runs, since that calls basketHint, which uses
    // hint_layer.
    hint_layer = HintAnimation::create();
    play_layer->addChild(hint_layer, 4);
    // The round fade that brings the view in switches input on when it ends, after 1.0 s.
    Touch_Method(8.0f);

    // Added to play_layer, not to the view, so the picture zooms together with the board and the
    // iron. pickCloth also uses this sprite to carry a voice action.
    addBackground(play_layer, "ph5_view1_background.png");
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    Create_PlayArea();
    fitWideScreen();
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    scheduleOnce([this](float) { reg_touch(); }, 7.5f, "reg_touch");
    return true;
}

void Phase5_Ironview_1::Create_PlayArea() {
    iron_basket =
        createSprite(play_layer, "ph5_view1_iron-basket.png", bw::Vec2(882 * POSX + i5(), 527 * POSY), 1);
    iron_table =
        createSprite(play_layer, "ph5_view1_iron-table.png", bw::Vec2(736 * POSX + i5() + 15, 349 * POSY), 1);
    clothes_basket =
        createSprite(play_layer, "ph5_view1_basket.png", bw::Vec2(-250 * POSX - i5(), 442 * POSY), 1);

    // These spots serve twice: as the end of the opening slide, and as the place a dropped cloth
    // glides back to in returnCloth.
    cloth_homes[1] = bw::Vec2(37 * POSX - i5(), 463 * POSY);
    cloth_homes[2] = bw::Vec2(30 * POSX - i5(), 470 * POSY);
    cloth_homes[3] = bw::Vec2(60 * POSX - i5(), 279 * POSY);
    cloth_homes[4] = bw::Vec2(30 * POSX - i5(), 343 * POSY);
    // Each cloth is two sprites with the same number. The basket one is shown or hidden at its
    // home; the board one stays parked until pickCloth puts it under the finger.
    for (int i = 1; i <= kClothes; ++i) {
        basket_clothes[i] = createSprite(play_layer, getFormatedString("ph5_view1_cloth%d.png", i),
                                         ChoreKit::parkingSpot(), 1);
        board_clothes[i] = createSprite(play_layer, getFormatedString("ph5_view1_cloth%d_1.png", i),
                                        ChoreKit::parkingSpot(), 5);
        board_clothes[i]->setScale(0.75f * SCALE_XY);
    }
    iron = createSprite(play_layer, "ph5_view1_iron.png", ironRest(), 2);
    // setPosition places this point of the picture, not its middle, so it is where the finger
    // holds the iron during a drag.
    iron->setAnchorPoint(bw::Vec2(0.25f, 0.8f));
    // One fixed zone serves all four clothes. It stays in place while the board is empty, which is
    // why ironStroke also checks cloth_on_board.
    ironing_zone = HitArea::create(play_layer, 1.5f * SCALE_XY, 5, "ph5_view1_cloth4.png");
    HitArea::place(ironing_zone, P(775, 325));
    // Parked whenever the iron is not in use; ironStroke brings it to the iron, and releaseIron
    // and clothDone park it again.
    hot_plate = HitArea::create(play_layer, 6 * SCALE_XY, 5);
    HitArea::place(hot_plate, ChoreKit::parkingSpot());
    iron_hand = createSprite(play_layer, "Common_Indication_Hand.png", ChoreKit::parkingSpot(), 5);
    iron_sound = EffectPlayer(this, "Iron on Cloth.mp3", 3.08f, "is_iron");

    // Basket and clothes slide in together from the left edge and arrive at 1.7 s.
    clothes_basket->runAction(bw::Sequence::create(
        bw::DelayTime::create(1.2f), bw::MoveTo::create(0.5f, bw::Vec2(80 * POSX - i5(), 442 * POSY))));
    // Leaving i5() aside, cloth 1 starts at (37 - 250) * POSX = -213 * POSX and ends at 37 * POSX,
    // with the same delay and duration as the basket.
    for (int i = 1; i <= kClothes; ++i) {
        const bw::Vec2 home = cloth_homes[i];
        basket_clothes[i]->setPosition(home.x - 250 * POSX - i5(), home.y);
        basket_clothes[i]->runAction(
            bw::Sequence::create(bw::DelayTime::create(1.2f), bw::MoveTo::create(0.5f, home)));
    }
    runAction(
        bw::Sequence::create(bw::DelayTime::create(1.0f),
                             SoundAction::create(ChoreKit::kSlideSound, ChoreKit::kSlideSoundSeconds, 0)));
    basketHint(8);

    steam = AddParticle(play_layer, "steam_1.plist", P(744, 315), true, false, 3);
    steam->setScale(1.5f * SCALE_XY);

    // The greeting comes one second later than the usual one; the 8 s lock and the late touch
    // listener cover it.
    character = SceneProtocol::createCharacter(this, 5);
    SceneProtocol::character_entry(this, character, 1.0f);

    AddParticle(this, "backDustyParticles.plist", P(512, 384), false, false, 100)->setScale(SCALE_XY);
}

// Called with 8 s at the start, 4 s after a finished cloth and 0.5 s after a dropped one;
// pickCloth hides the hint as soon as a cloth is taken.
void Phase5_Ironview_1::basketHint(float delay) {
    hint_layer->OneWayHintAnimation(delay, 143 * POSX - i5(), 364 * POSY, 848 * POSX, 367 * POSY, -1, 1);
}

// ---- protocol -----------------------------------------------------------------------------------

void Phase5_Ironview_1::Tap_Sound() {
    TapButtonSound();
}

void Phase5_Ironview_1::Start_Vocal() {
    SceneProtocol::Start_Vocal("Time to Iron the clothes.mp3");
}

void Phase5_Ironview_1::reg_touch() {
    SceneProtocol::TouchForms forms;
    forms.cancelAsRelease = true;
    // Reads the fields when it is called, so the answer is the state of the drag at that moment
    // and not at registration.
    forms.holding = [this] { return iron_grabbed != 0 || held_cloth != 0; };
    SceneProtocol::addTouchListener(
        this, &touch_point, [this](const bw::Vec2& p) { onTouchBegan(p); },
        [this](const bw::Vec2& p) { onTouchMoved(p); }, [this](const bw::Vec2& p) { onTouchEnded(p); },
        forms);
}

void Phase5_Ironview_1::Navigation() {
    bw::Director::getInstance()->replaceScene(
        bw::TransitionMoveInR::create(1.0f, Phase5_Ironview_2::createScene()));
}

void Phase5_Ironview_1::onExitTransitionDidStart() {
    ChoreView::onExitTransitionDidStart();
    // The transition switches input off: the finger's lift would never come.
    iron_grabbed = 0;
    // With both fields at 0, a late move or lift passes through onTouchMoved and onTouchEnded
    // without doing anything.
    held_cloth = 0;
}

void Phase5_Ironview_1::is_iron() {
    iron_sound.release();
}

void Phase5_Ironview_1::random_appreciation() {
    SceneProtocol::random_appreciation(kPraiseVoices7);
}

// ---- touch began: the iron, then a cloth from the basket ----------------------------------------

void Phase5_Ironview_1::onTouchBegan(const bw::Vec2& point) {
    if (ChoreKit::holds(iron, point)) grabIron(point);
    // One cloth at a time: until clothDone clears the flag, a touch on the basket picks nothing.
    if (cloth_on_board) return;
    // Where clothes overlap, the highest number wins, as the loop stops at the first hit.
    for (int i = kClothes; i >= 1; --i) {
        // The visibility test keeps a cloth from being taken twice: its basket sprite is hidden on
        // picking, and only returnCloth shows it again.
        if (basket_clothes[i]->isVisible() && ChoreKit::holds(basket_clothes[i], point)) {
            pickCloth(i, point);
            return;
        }
    }
}

// Works with an empty board too; the iron then moves but counts no strokes. The warning voice runs
// as an action on iron_table, the same node that is asked whether it is idle before another
// warning starts.
void Phase5_Ironview_1::grabIron(const bw::Vec2& point) {
    Tap_Sound();
    iron_grabbed = 1;
    // Once the first cloth lies on the board, this ends the demonstration for good: later clothes
    // land with ironed_count above 0, and landCloth does not start it again.
    iron_hand->stopAllActions();
    iron_hand->setVisible(false);
    iron->setPosition(point);
    // Above the landed cloth, which lies at z 2; the first move raises the iron further, to 10.
    iron->setLocalZOrder(3);
    play_layer->runAction(bw::ScaleTo::create(0.3f, 1.15f));
    // The warning on one grab in three, never over itself.
    if (ChoreKit::isIdle(iron_table) && ChoreKit::drawEntry(3) == 1)
        iron_table->runAction(SoundAction::create("Use the iron carefully,it's hot.mp3", 2.48f, 0));
}

// Swaps the basket sprite for the board sprite under the finger. Only held_cloth is set here;
// cloth_on_board waits for landCloth, so until then the cloth can still go back to the basket.
void Phase5_Ironview_1::pickCloth(int i, const bw::Vec2& point) {
    // From the second cloth on, a voice asks for the next one, never over another.
    if (ironed_count > 0 && ChoreKit::isIdle(background)) {
        const int r = ChoreKit::drawEntry(3);
        background->runAction(SoundAction::create(kPickVoices[r - 1], kPickVoiceSeconds[r - 1], 0));
    }
    hint_layer->HideHint();
    Tap_Sound();
    held_cloth = i;
    basket_clothes[i]->setVisible(false);
    board_clothes[i]->setPosition(point);
    board_clothes[i]->setVisible(true);
}

// ---- touch moved: ironing, or carrying a cloth ---------------------------------------------------

void Phase5_Ironview_1::onTouchMoved(const bw::Vec2& point) {
    if (iron_grabbed) {
        ironStroke(point);
        return;
    }
    if (held_cloth) carryCloth(point);
}

void Phase5_Ironview_1::ironStroke(const bw::Vec2& point) {
    // Hidden for the length of the drag; clothDone and releaseIron show it again.
    setting_panel->setVisible(false);
    // The sole trails the iron by one move: it is placed where the iron was before this one.
    HitArea::place(hot_plate, bw::Vec2(iron->getPositionX() - 80 * POSX, iron->getPositionY()));
    // A finger at x 600 * POSX leaves the iron at 645 * POSX, while y still follows the finger.
    // The next move then places the sole at (645 - 80) * POSX = 565 * POSX.
    iron->setPosition(point.x > ironLeftEdge() ? point : bw::Vec2(ironLeftEdge(), point.y));
    iron->setLocalZOrder(10);
    if (!cloth_on_board || !ChoreKit::meet(hot_plate, ironing_zone)) return;

    stroke_count += 1;
    bw::logf("delay=%d", stroke_count);
    iron_sound.play();
    // The count rises by one at a time and is reset only in clothDone, so this branch runs once
    // per cloth, even if the iron is put down and taken up again in between.
    if (stroke_count == kHalfIronedStroke) {
        board_clothes[board_cloth]->runAction(
            ImageChange::create(getFormatedString("ph5_view1_cloth%d_2.png", board_cloth)));
        steam->resetSystem();
        return;
    }
    if (stroke_count >= kIronedStroke) clothDone();
}

// Frees the board at once, although the sprite is still there; board_cloth keeps its number so
// that the actions below reach the right cloth. Clearing iron_grabbed at the end also means that
// the coming lift of the finger does not send the iron home a second time.
void Phase5_Ironview_1::clothDone() {
    setting_panel->setVisible(true);
    stroke_count = 0;
    cloth_on_board = 0;
    ironed_count += 1;
    iron_sound.stop();
    // The pause and the slide take 0.8 + 0.2 = 1.0 s, as long as the input lock below, so the next
    // cloth cannot be picked while this one is leaving.
    board_clothes[board_cloth]->runAction(bw::Sequence::create(
        ImageChange::create(getFormatedString("ph5_view1_cloth%d_3.png", board_cloth)),
        bw::DelayTime::create(0.8f), bw::MoveBy::create(0.2f, bw::Vec2(500 * POSX + i5(), 0))));
    // Input off for 1.0 s while the iron goes home.
    ToolRack::sendHome(this, iron, ironRest(), ToolRack::kToolSound, 1.0f);
    play_layer->runAction(bw::ScaleTo::create(0.3f, 1.0f));
    HitArea::place(hot_plate, ChoreKit::parkingSpot());
    reward_layer->ResetParticle(false, P(770, 365), 0.1f);
    // ironed_count was raised above, so it already includes this cloth. After the last one there
    // is neither a basket hint nor a random praise voice.
    if (ironed_count == kClothes) {
        scheduleOnce([this](float) { Navigation(); }, 5.0f, "Navigation");
        SceneProtocol::playEffect("All the Clothes are ironed,you did a fantastic job.mp3");
    } else {
        basketHint(4);
        random_appreciation();
    }
    // The finger still on the glass no longer drags the iron.
    iron_grabbed = 0;
}

void Phase5_Ironview_1::carryCloth(const bw::Vec2& point) {
    board_clothes[held_cloth]->setPosition(point);
    setting_panel->setVisible(false);
    // Tests the finger's point, not the outline of the cloth. Landing sets held_cloth to 0, so the
    // rest of the same drag no longer moves the cloth.
    if (SceneProtocol::targetRect(706, 264, 100, 100).containsPoint(point)) landCloth();
}

void Phase5_Ironview_1::landCloth() {
    setting_panel->setVisible(true);
    SceneProtocol::playEffect("Cloth Put in Cupboard.mp3");
    bw::Sprite* cloth = board_clothes[held_cloth];
    cloth->setPosition(boardSpot());
    const float s = SCALE_XY;
    // Two quick bounces of 0.4 s in all, ending at 0.75 * s, the scale the board clothes were
    // given in Create_PlayArea.
    cloth->runAction(
        bw::Sequence::create(bw::ScaleTo::create(0.1f, 0.85f * s), bw::ScaleTo::create(0.1f, 0.75f * s),
                             bw::ScaleTo::create(0.1f, 0.85f * s), bw::ScaleTo::create(0.1f, 0.75f * s)));
    if (ironed_count == 0) {
        // The first cloth shows how to iron, until the iron is first taken.
        const float x = i5();
        // One round is six moves of 0.5 s and a pause of 1.5 s, 4.5 s in all. From the second
        // round on, the first move follows Hide, so the hand goes back to the iron unseen.
        iron_hand->runAction(bw::RepeatForever::create(bw::Sequence::create(
            bw::MoveTo::create(0.5f, bw::Vec2(917 * POSX + x, 595 * POSY)), bw::Show::create(),
            bw::MoveTo::create(0.5f, bw::Vec2(795 * POSX + x, 419 * POSY)),
            bw::MoveTo::create(0.5f, bw::Vec2(740 * POSX + x, 421 * POSY)),
            bw::MoveTo::create(0.5f, bw::Vec2(663 * POSX + x, 367 * POSY)),
            bw::MoveTo::create(0.5f, bw::Vec2(703 * POSX + x, 300 * POSY)),
            bw::MoveTo::create(0.5f, bw::Vec2(829 * POSX + x, 339 * POSY)), bw::Hide::create(),
            bw::DelayTime::create(1.5f))));
    }
    // Down from z 5, so that the iron passes over the cloth.
    cloth->setLocalZOrder(2);
    // The number has to be copied before held_cloth is cleared below; ironStroke and clothDone use
    // it to find the sprite.
    board_cloth = held_cloth;
    cloth_on_board = 1;
    held_cloth = 0;
}

// ---- touch ended: the iron goes home, a cloth back to the basket ---------------------------------

void Phase5_Ironview_1::onTouchEnded(const bw::Vec2&) {
    // The iron comes first, as in onTouchMoved. After a landing or a finished cloth both fields
    // are 0, and the lift does nothing.
    if (iron_grabbed) {
        releaseIron();
    } else if (held_cloth > 0) {
        returnCloth();
    }
}

// Undoes what grabIron and ironStroke changed, apart from the stroke count. If the child lets go
// at stroke 60, the next grab needs 15 more strokes for the half-ironed look and 56 for the
// finished one.
void Phase5_Ironview_1::releaseIron() {
    setting_panel->setVisible(true);
    ToolRack::sendHome(this, iron, ironRest());
    iron_sound.stop();
    play_layer->runAction(bw::ScaleTo::create(0.3f, 1.0f));
    iron_grabbed = 0;
    // The strokes stay counted: the next grab goes on from them.
    HitArea::place(hot_plate, ChoreKit::parkingSpot());
}

// The steps are timed to follow one another: the board sprite arrives and hides at 0.45 s, the
// basket sprite appears at 0.5 s, and the input lock lasts 0.6 s, so the cloth cannot be picked in
// between. held_cloth indexes all of this and is therefore cleared last.
void Phase5_Ironview_1::returnCloth() {
    setting_panel->setVisible(true);
    basketHint(0.5f);
    board_clothes[held_cloth]->runAction(
        bw::Sequence::create(bw::MoveTo::create(0.45f, cloth_homes[held_cloth]), bw::Hide::create()));
    SceneProtocol::playEffect("Tool Entry & Exit 4.mp3");
    Touch_Method(0.6f);
    basket_clothes[held_cloth]->runAction(
        bw::Sequence::create(bw::DelayTime::create(0.5f), bw::Show::create()));
    held_cloth = 0;
}
