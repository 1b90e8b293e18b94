/*
 * Runs the first dish-washing scene: the child plugs the sink, pours soap, opens a tap, drags four
 * dishes into the water, then scrubs, rinses and hands them over one by one before the next scene
 * replaces this one. A pick method sets a held flag, the move handler drags that item and itself
 * decides the drop, and the drop clears the flag, so whatever is still held when the finger lifts
 * has missed and goes home. After the fourth landing currentStep (1 to 4) selects the dish through
 * dishOrder, and that dish's tag carries its progress.
 */
#include "chores/dishes/Phase2_DishCleaning_1.h"

#include <new>

#include "app/Globals.h"
#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "chores/dishes/Phase2_DishCleaning_2.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/director.h"
#include "engine/random.h"
#include "engine/scheduler.h"
#include "engine/trace.h"
#include "screens/SettingPanel.h"

namespace {

// Where the n-th dish to land in the sink goes, whichever dish it is.
const bw::Vec2 kSinkPlaces[5] = {{0, 0}, {807, 383}, {711, 235}, {446, 242}, {449, 384}};

// Design coordinates, scaled by P() where they are used. The plug, soap and sponge homes repeat
// numbers written out in Create_PlayArea, where the tools start further left and are slid in
// later, so a change has to be made in both places.
const bw::Vec2 kPlugHome(138, 250);
const bw::Vec2 kSoapHome(158, 175);
const bw::Vec2 kSpongeHome(155, 509);
const bw::Vec2 kScrubPlace(157, 220);
const bw::Vec2 kSpongeHintHome(118, 493);

// Dirt opacity: a rub takes 10 off while at least 26 is left; the foam starts at 105 (the 15th
// rub) and the dish is clean at 25 or less (the 23rd).
constexpr int kRubStep = 10;
// Tied to kCleanAt: a dish at 25 takes no further rub, so 25 already has to count as clean. With a
// clean limit of 20 the dirt would stick at 25 and the dish could not be finished.
constexpr int kRubLeast = 26;
// Compared with == in scrub, so the rubs must land on it exactly: 255 - 15 * 10 = 105. A step of
// 20 would pass from 115 to 95 and the foam would not start.
constexpr int kFoamAt = 105;
constexpr int kCleanAt = 25;

// Tags of two different nodes, the soap bottle and the sink water, so the equal values do not
// clash.
constexpr int kSoapPoured = 2;
constexpr int kWaterRuns = 2;
// Tags of the dish in play, set in this order by callToScrubPlace, dishClean, rinse and handOver.
// Rinsing asks for kScrubbed and the hand-over for kRinsed, so a dish cannot skip a stage.
constexpr int kDirty = 1, kScrubbed = 3, kRinsed = 5, kHandedOver = 6;

// i5() is added after the scaling here, in inHandOverArea, in handOver and in pathHint, so the
// hands, the drop area, the landing spot and the hint shift together.
bw::Vec2 receivingHandsWaiting() {
    return bw::Vec2(936 * POSX + i5(), 481 * POSY);
}

// With factors of 1 and i5() at 0 this spans x 755 to 910 and y 423 to 533. The caller passes the
// finger's point, not the dish's position, which is drawn 50 higher.
bool inHandOverArea(const bw::Vec2& point) {
    return bw::Rect(755 * POSX + i5(), 423 * POSY, 155 * POSX, 110 * POSY).containsPoint(point);
}

}  // namespace

bw::Scene* Phase2_DishCleaning_1::createScene() {
    return sceneOf<Phase2_DishCleaning_1>();
}

Phase2_DishCleaning_1* Phase2_DishCleaning_1::create() {
    return made(new (std::nothrow) Phase2_DishCleaning_1());
}

bool Phase2_DishCleaning_1::init() {
    if (!bw::Layer::init()) return false;
    openView(2);
    // The first bubble gets 101, one above this value, and burstBubble ends its search at 101, so
    // the two numbers belong together.
    bubbleTag = 100;
    addRewardLayer(100);
    hintLayer = HintAnimation::create();
    addChild(hintLayer, 20);
    addSettingPanel();
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    background = createSprite(this, "ph2_v1_background.png", bw::Vec2(win.width / 2, win.height / 2));
    scrubSound =
        EffectPlayer(this, "Dish Clean Sponge.mp3", 1.55f, "scrub_active", [this] { scrub_active(); });
    water = LoopingSound("Water pour in sink.mp3");
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    Create_PlayArea();
    // The listener arrives at the same 7.5 s that Touch_Method is given, so the child cannot pick
    // anything up while the greeting runs and the dishes are moved away.
    scheduleOnce([this](float) { reg_touch(); }, 7.5f, "reg_touch");
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    Touch_Method(7.5f);
    fitWideScreen();
    return true;
}

// ---- play area ----------------------------------------------------------------------------------

void Phase2_DishCleaning_1::Create_PlayArea() {
    basin = createSprite(this, "ph2_v1_basin.png", P(645, 323), 1);
    for (int i = 1; i <= 2; ++i)
        subTap[i] = createSprite(this, getFormatedString("ph2_Subtap%d_1.png", i), P(632, 562), 1);
    subTap[1]->setPosition(P(753, 599));
    subTap[2]->setPosition(P(515, 599));
    dishHome[1] = P(157, 204);
    dishHome[2] = P(168, 221);
    dishHome[3] = P(145, 223);
    dishHome[4] = P(125, 228);
    for (int i = 1; i <= 4; ++i) {
        // The dish number is also its z-order, so dish 4 lies on top. onTouchesBegan relies on
        // this when it tests from 4 down, and missedSinkDish restores the same value.
        dish[i] = createSprite(this, getFormatedString("ph2_v1_dish%d.png", i), dishHome[i], i);
        const bw::Size s = dish[i]->getContentSize();
        const bw::Vec2 centre(s.width / 2, s.height / 2);
        dishFoam[i] = AddParticle(dish[i], "plateFoam.plist", centre, true, false, 3);
        dishFoam[i]->setPositionType(bw::ParticleSystem::PositionType::GROUPED);
        dishFoam[i]->setScale(0.8f);
        dishShine[i] = AddParticle(dish[i], "shine.plist", centre, true, false, i);
        dishShine[i]->setScale(1.0f);
    }
    character = SceneProtocol::createCharacter(this, 5);
    plug = createSprite(this, "ph2_plug_1.png", bw::Vec2(POSX * 138 - 450, POSY * 250), 1);
    // Twin of the plug that is shown instead of it during the drag. Both get the same positions,
    // so the plug's jump into the hole starts where the twin was last seen.
    plugDragImage = createSprite(this, "ph2_plug_1_1.png", P(138, 250), 1);
    plugDragImage->setVisible(false);
    soapBottle = createSprite(this, "ph2_shampoo1.png", bw::Vec2(POSX * 158 - 450, POSY * 175), 1);
    soapCream = bw::ProgressTimer::create(bw::Sprite::create("ph2_cream.png"));
    soapCream->setPosition(P(627, 272));
    addChild(soapCream, 1);
    soapCream->setPercentage(0);
    soapCream->setMidpoint(bw::Vec2(0.5f, 0.5f));
    soapCream->setBarChangeRate(bw::Vec2(0, 0));
    soapCream->setScaleX(-1);
    // Hands 1 and 2 point at the taps, 3 shows the way of a scrubbed dish through the water, and 4
    // points at the sponge. The loop below replaces the position the hands are created with.
    const bw::Vec2 handAt[5] = {{0, 0}, {756, 712}, {519, 709}, {163, 225}, {118, 493}};
    for (int i = 1; i <= 4; ++i) {
        hintHand[i] = createSprite(this, "Common_Indication_Hand.png", P(192, 265), 4);
        hintHand[i]->setVisible(false);
        hintHand[i]->setScale(0.7f * SCALE_XY);
        hintHand[i]->setRotation(220);
        hintHand[i]->setPosition(P(handAt[i].x, handAt[i].y));
    }
    hintHand[3]->setRotation(0);
    hintHand[3]->setScale(0.8f);
    hintHand[4]->setScale(0.8f);
    hintHand[4]->setFlippedY(true);
    sinkWater = createSprite(this, "ph2_water.png", P(606, 275), 2);
    // Invisible until pressTap grows it. Whether the water runs is read from the tag, not from
    // this scale.
    sinkWater->setScale(0);
    createSprite(this, "ph2_Maintap.png", P(632, 562), 2);
    soapStream = createSprite(soapBottle, "ph2_shampoo-part.png", bw::Vec2(22, 212), 2);
    // The stream grows out of its lower right corner. As a child of the bottle it follows the
    // bottle through the whole pouring movement.
    soapStream->setAnchorPoint(bw::Vec2(1, 0));
    soapStream->setScale(0);
    waterWave = AddParticle(this, "waterWave.plist", P(614, 286), true, false, 2);
    liquidSoapFoam = AddParticle(this, "liquidSoapFoam.plist", P(622, 328), true, false, 2);
    liquidSoapFoam->setScale(0.9f);
    soapLiquidBubbles = AddParticle(this, "soapLiquidBubbles.plist", P(627, 275), true, false, 2);
    soapLiquidBubbles->setScale(0.9f);
    waterFlow = AddParticle(this, "waterFlow.plist", P(639, 445), true, false, 3);
    waterSplash = AddParticle(this, "waterSplash1.plist", P(639, 455), true, false, 2);
    for (int i = 1; i <= 4; ++i) {
        // The dirt is a child of its dish and travels with it. Its opacity is the scrubbing
        // progress, which is why it has to start at 255.
        dishDirt[i] = createSprite(dish[i], "ph2_v1_dishdirt.png", bw::Vec2(117, 110), 4);
        dishDirt[i]->setOpacity(255);
    }
    for (int i = 1; i <= 2; ++i)
        rinseSplash[i] =
            AddParticle(this, getFormatedString("waterSplash_0%d.plist", i), P(647, 290), true, false, i);
    drawDishOrder();
    sponge = createSprite(this, "ph2_scrub.png", bw::Vec2(POSX * 155 - 400, POSY * 509), 1);
    spongeBubbles = AddParticle(sponge, "bubblesSoap.plist", bw::Vec2(69, 20), false, false, -1);
    spongeBubbles->setScale(0.8f);
    // Unseen sprite that is moved along with the sponge and used for the rub test in its place;
    // scrub sets its position before testing.
    spongeCollider = createSprite(this, "fire.png", P(-300, 265), 10);
    spongeCollider->setVisible(false);
    spongeCollider->setScale(4);
    // The two hand pictures have z 2 and z 4, and handOver gives the dish z 3, so the dish ends up
    // lying between them.
    receivingHand = createSprite(this, "ph2_hand.png", P(1400, 481), 2);
    receivingHandUp = createSprite(this, "ph2_hand_up.png", P(1400, 481), 4);
    receivingHandUp->setVisible(false);
    character_entry();
}

void Phase2_DishCleaning_1::drawDishOrder() {
    // Slot 0 keeps -1 because steps count from 1. A draw of 3, 1, 4, 2 gives dishOrder[1] = 3, so
    // dish 3 is the first to be scrubbed.
    dishOrder.fill(-1);
    const std::vector<int> order = ChoreKit::drawOrder(4);
    for (size_t k = 0; k < order.size(); ++k) dishOrder[k + 1] = order[k];
}

// ---- protocol -----------------------------------------------------------------------------------

void Phase2_DishCleaning_1::Start_Vocal() {
    SceneProtocol::Start_Vocal("Time to clean the plates.mp3");
}

void Phase2_DishCleaning_1::reg_touch() {
    SceneProtocol::TouchForms forms;
    // A cancelled touch runs onTouchesEnded too; otherwise a held flag would stay set and the item
    // would hang where the touch broke off.
    forms.cancelAsRelease = true;
    forms.holding = [this] { return isHolding(); };
    SceneProtocol::addTouchListener(
        this, &touch_point, [this](const bw::Vec2& p) { onTouchesBegan(p); },
        [this](const bw::Vec2& p) { onTouchesMoved(p); }, [this](const bw::Vec2& p) { onTouchesEnded(p); },
        forms);
}

void Phase2_DishCleaning_1::Tap_Sound() {
    TapButtonSound();
}

void Phase2_DishCleaning_1::Touch_End_MovingSprite(bw::Node* sprite, const bw::Vec2& home) {
    SceneProtocol::Touch_End_MovingSprite(this, sprite, home);
}

// The touch listener asks this through forms.holding, so a new held flag has to be added here as
// well.
bool Phase2_DishCleaning_1::isHolding() const {
    return plugHeld || soapHeld || sinkDishIndex > 0 || spongeHeld || dishHeld;
}

bw::Sprite* Phase2_DishCleaning_1::getCurrentDish() const {
    // There is no dish in play until the fourth one lands in the sink and sets the step to 1.
    // After the last hand-over the step stays at 4, so the dish already given away is still
    // returned; onTouchesBegan rules it out by its kHandedOver tag.
    if (currentStep < 1 || currentStep > 4) return nullptr;
    return at(dish, dishOrder[static_cast<size_t>(currentStep)]);
}

// ---- timed side ---------------------------------------------------------------------------------

void Phase2_DishCleaning_1::character_entry() {
    SceneProtocol::character_entry(this, character);
    for (int i = 1; i <= 4; ++i) {
        // An offset, not a target: dish 1 at x 157 moves by 157 - 800 = -643 to -486, off the left
        // edge. The way back in pressTap goes to dishHome itself, so it need not mirror this
        // offset.
        const bw::Vec2 away(dishHome[i].x - POSX * 800 - i5(), dishHome[i].y);
        ChoreKit::slideBy(dish[i], away, 7.0f, 0.1f);
    }
    ChoreKit::slideBy(plug, bw::Vec2(450 * POSX, 0), 7.5f, 0.5f);
    background->runAction(bw::Sequence::create(bw::DelayTime::create(7.5f),
                                               SoundAction::create("Close the plug hole.mp3", 1.51f, 0)));
    hint(8.0f, bw::Vec2(146, 240), bw::Vec2(632, 250));
}

void Phase2_DishCleaning_1::hint(float delay, const bw::Vec2& from, const bw::Vec2& to) {
    hintLayer->OneWayHintAnimation(delay, POSX * from.x, POSY * from.y, POSX * to.x, POSY * to.y, -1, 1);
}

void Phase2_DishCleaning_1::Particle_method() {
    waterWave->resetSystem();
    liquidSoapFoam->resetSystem();
    soapLiquidBubbles->resetSystem();
    schedule([this](float) { balloonGenerate(); }, 2.0f, bw::Scheduler::REPEAT_FOREVER, 1.0f,
             "balloonGenerate");
}

void Phase2_DishCleaning_1::balloonGenerate() {
    // The remainder 0 to 430 plus 370 puts the bubble at x 370 to 800, over the sink.
    const float x = static_cast<float>(bw::Random::next() % 431 + 370);
    // Raised before use, so bubbles get distinct tags and burstBubble can look them up one at a
    // time.
    bubbleTag += 1;
    const int image = static_cast<int>(bw::Random::next() % 3) + 1;
    lastBubble = createSprite(this, getFormatedString("ph2_bubbles%d.png", image), P(x, 200), 10);
    lastBubble->setTag(bubbleTag);
    const float rise = static_cast<float>(ChoreKit::drawFour() + 5);
    lastBubble->runAction(bw::MoveTo::create(rise, P(x, 1000)));
}

void Phase2_DishCleaning_1::Splash_show() {
    // Plays at the spot dropInSink set last. When two dishes share one splash, it appears at the
    // second one's place.
    SceneProtocol::playEffect("Dish Put in Water.mp3");
    waterSplash->resetSystem();
}

void Phase2_DishCleaning_1::Hand_indication() {
    SceneProtocol::playEffect("Press the Tap.mp3");
    ChoreKit::bobHint(hintHand[1], 1.5f, 15 * POSY);
    ChoreKit::bobHint(hintHand[2], 1.5f, 15 * POSY);
}

void Phase2_DishCleaning_1::scrub_active() {
    scrubSound.release();
}

void Phase2_DishCleaning_1::Dish_tap() {
    // Reopens the latch that rinse closes, so a dish kept in the water can restart the splash
    // after 3.0 s. It has nothing to do with the taps.
    rinseSplashActive = 0;
}

void Phase2_DishCleaning_1::Navigation() {
    bw::Director::getInstance()->replaceScene(Phase2_DishCleaning_2::createScene());
}

// ---- touch began: the tests in their order ------------------------------------------------------

void Phase2_DishCleaning_1::onTouchesBegan(const bw::Vec2& point) {
    // 1. A bubble under the finger bursts and takes the whole touch.
    if (burstBubble(point)) return;
    // 2. One of the tools, or the dish in play.
    if (SceneProtocol::isGrabbable(plug, point))
        pickPlug(point);
    else if (SceneProtocol::isGrabbable(soapBottle, point))
        pickSoap(point);
    else if (ChoreKit::holds(sponge, point))
        pickSponge(point);
    else if (getCurrentDish() && ChoreKit::holds(getCurrentDish(), point) &&
             getCurrentDish()->getTag() != kHandedOver)
        pickCurrentDish(point);
    // 3. Both taps, whatever happened above.
    for (int i = 1; i <= 2; ++i)
        if (SceneProtocol::isGrabbable(subTap[i], point) && soapBottle->getTag() == kSoapPoured) pressTap(i);
    // 4. The dishes for the sink, the one on top first.
    for (int k = 4; k >= 1; --k) {
        // Dishes already in the sink were marked used by dropInSink and are out of this test; the
        // one in play is found further up with holds() instead. The return keeps a touch on
        // overlapping dishes from taking two.
        if (SceneProtocol::isGrabbable(dish[k], point)) {
            pickSinkDish(k, point);
            return;
        }
    }
}

bool Phase2_DishCleaning_1::burstBubble(const bw::Vec2& point) {
    // Goes from the newest bubble to the oldest, so where bubbles overlap the latest one bursts.
    // True tells onTouchesBegan to skip its other tests, so a bubble in front of a dish shields it
    // from that touch.
    for (int tag = bubbleTag; tag >= 101; --tag) {
        bw::Node* bubble = getChildByTag(tag);
        if (!ChoreKit::holds(bubble, point)) continue;
        // It rises on, invisible, with an empty box.
        bubble->setScale(0);
        AddParticle(this, "bubbleExplode.plist", bubble->getPosition(), false, false, 0)->setScale(SCALE_XY);
        SceneProtocol::playEffect("Bubble Burst.mp3");
        return true;
    }
    return false;
}

void Phase2_DishCleaning_1::pickPlug(const bw::Vec2& point) {
    Tap_Sound();
    plugHeld = 1;
    hintLayer->HideHint();
    plug->setVisible(false);
    plugDragImage->setVisible(true);
    plug->setPosition(point);
    plugDragImage->setPosition(point);
}

void Phase2_DishCleaning_1::pickSoap(const bw::Vec2& point) {
    Tap_Sound();
    soapBottle->runAction(ImageChange::create("ph2_shampoo2.png", 0.0f));
    soapHeld = 1;
    hintLayer->HideHint();
    soapBottle->setPosition(point);
}

void Phase2_DishCleaning_1::pickSponge(const bw::Vec2& point) {
    Tap_Sound();
    spongeHeld = 1;
    hintLayer->HideHint();
    hintHand[4]->setVisible(false);
    hintHand[4]->stopAllActions();
    // The layer stays stretched while the sponge is held. Both ways of letting go, dishClean and
    // releaseSponge, have to call zoom(0.8f, 1.0f) to undo it.
    zoom(0.9f, 1.1f);
    sponge->setPosition(point);
}

void Phase2_DishCleaning_1::pickCurrentDish(const bw::Vec2& point) {
    Tap_Sound();
    hintHand[3]->setVisible(false);
    hintHand[3]->stopAllActions();
    hintLayer->HideHint();
    dishHeld = 1;
    Tap_Sound();
    getCurrentDish()->setPosition(point);
}

void Phase2_DishCleaning_1::pressTap(int i) {
    SceneProtocol::playEffect("Tap Push OFF.mp3");
    // Either tap may come first, and that press alone starts the water and brings the dishes back.
    // A later press of the other tap plays the sound and changes its picture, nothing more.
    if (sinkWater->getTag() != kWaterRuns) {
        water.start();
        hint(2.0f, bw::Vec2(199, 183), bw::Vec2(643, 274));
        for (int h = 1; h <= 2; ++h) {
            hintHand[h]->setVisible(false);
            hintHand[h]->stopAllActions();
        }
        SceneProtocol::markUsed(subTap[i]);
        // The tag at once, so that a press of the other tap in this frame is a later press.
        sinkWater->setTag(kWaterRuns);
        // The water grows from 0.5 s to 1.5 s while the cream below fades from 0.8 s to 1.3 s, so
        // the cream is gone before the water has reached full size.
        sinkWater->runAction(
            bw::Sequence::create(bw::DelayTime::create(0.5f), bw::ScaleTo::create(1.0f, 1.0f)));
        soapCream->runAction(bw::Sequence::create(bw::DelayTime::create(0.8f), bw::FadeTo::create(0.5f, 0)));
        waterFlow->resetSystem();
        scheduleOnce([this](float) { Particle_method(); }, 1.0f, "Particle_method");
        background->runAction(bw::Sequence::create(
            bw::DelayTime::create(1.6f), SoundAction::create("Put the dishes into the sink.mp3", 1.91f, 0)));
        for (int j = 1; j <= 4; ++j) ChoreKit::slideToWithSound(dish[j], dishHome[j], 1.5f, 0.1f);
    }
    subTap[i]->runAction(ImageChange::create(getFormatedString("ph2_Subtap%d_2.png", i), 0.1f));
}

void Phase2_DishCleaning_1::pickSinkDish(int k, const bw::Vec2& point) {
    Tap_Sound();
    hintLayer->HideHint();
    sinkDishIndex = k;
    dish[k]->setPosition(point);
}

// ---- touch moved: the drags and their drops -----------------------------------------------------

void Phase2_DishCleaning_1::onTouchesMoved(const bw::Vec2& point) {
    // The plug is checked on its own; the others form a chain, so at most one of them follows the
    // finger. A drag that reaches its target clears its flag, and later moves of the same touch
    // leave that item alone.
    if (plugHeld) dragPlug(point);
    if (soapHeld)
        dragSoap(point);
    else if (sinkDishIndex > 0)
        dragSinkDish(point);
    else if (spongeHeld)
        scrub(point);
    else if (dishHeld)
        dragCurrentDish(point);
}

void Phase2_DishCleaning_1::dragPlug(const bw::Vec2& point) {
    plug->setLocalZOrder(5);
    plugDragImage->setLocalZOrder(5);
    // Hidden while something is dragged. Each drop and each miss has to show it again, or the
    // settings would stay out of reach.
    setting_panel->setVisible(false);
    const bw::Vec2 drawn(point.x, point.y + 60 * POSY);
    plug->setPosition(drawn);
    plugDragImage->setPosition(drawn);
    // The finger is tested, not the drawn plug, which sits 60 higher so that the finger does not
    // cover it. With factors of 1, a finger at y 215 already counts while the plug is seen at 275,
    // close to its final 272.
    if (ChoreKit::inDesignRect(560, 215, 150, 80, point)) dropPlug();
}

void Phase2_DishCleaning_1::dropPlug() {
    SceneProtocol::markUsed(plug);
    setting_panel->setVisible(true);
    plug->setLocalZOrder(1);
    plugDragImage->setVisible(false);
    plug->setVisible(true);
    plugDragImage->setPosition(ChoreKit::parkingSpot());
    plug->runAction(
        bw::Sequence::create(bw::JumpTo::create(0.5f, P(629, 272), 15, 1),
                             bw::Spawn::create(SoundAction::create("Plug hole Cover.mp3", 0.35f, 0),
                                               ImageChange::create("ph2_plug_2.png", 0.0f))));
    ChoreKit::slideBy(soapBottle, bw::Vec2(450 * POSX, 0), 1.0f, 0.5f);
    hint(1.5f, bw::Vec2(199, 183), bw::Vec2(643, 274));
    reward_layer->ResetParticle(false, plug->getPosition(), 0.5f);
    background->runAction(bw::Sequence::create(bw::DelayTime::create(1.0f),
                                               SoundAction::create("Pore some liquid soap.mp3", 1.69f, 0)));
    // From here on the finger may still be down, but the release finds nothing held and does not
    // send the plug home.
    plugHeld = 0;
}

void Phase2_DishCleaning_1::dragSoap(const bw::Vec2& point) {
    soapBottle->setLocalZOrder(5);
    soapBottle->setRotation(-30);
    setting_panel->setVisible(false);
    soapBottle->setPosition(point.x, POSY * point.y);
    if (ChoreKit::inDesignRect(560, 233, 150, 80, point)) pourSoap();
}

void Phase2_DishCleaning_1::pourSoap() {
    setting_panel->setVisible(true);
    // The bottle pours over the sink, goes home, and leaves; only then (4.55 s) do the taps answer.
    soapBottle->runAction(bw::Sequence::createWithVector({
        bw::MoveTo::create(0, P(786, 321)),
        bw::MoveTo::create(0.42f, P(680, 323)),
        bw::MoveTo::create(0.5f, P(655, 194)),
        bw::MoveTo::create(0.7f, P(927, 188)),
        bw::MoveTo::create(0.6f, P(901, 313)),
        bw::MoveTo::create(0.38f, P(792, 330)),
        bw::RotateTo::create(0.1f, 0),
        ImageChange::create("ph2_shampoo1.png", 0.2f),
        bw::MoveTo::create(0.5f, P(kSoapHome.x, kSoapHome.y)),
        bw::DelayTime::create(0.5f),
        ChoreKit::withSound(bw::MoveBy::create(0.5f, bw::Vec2(-450 * POSX, 0))),
        TagChange::create(kSoapPoured),
    }));
    // Matched to the pour: the moves over the sink take 0.42 + 0.5 + 0.7 + 0.6 + 0.38 = 2.6 s, the
    // cream fills in 2.55 s, and the stream spurts 7 times 0.35 s, which is 2.45 s.
    soapCream->runAction(bw::Sequence::create(bw::DelayTime::create(0), bw::ProgressTo::create(2.55f, 100)));
    soapStream->runAction(bw::Repeat::create(
        bw::Sequence::create(bw::ScaleTo::create(0.35f, 1.0f), bw::ScaleTo::create(0, 0)), 7));
    runAction(bw::Sequence::createWithVector(
        {SoundAction::create("cream put.mp3", 0.52f, 0), bw::DelayTime::create(0.5f),
         SoundAction::create("cream put.mp3", 0.52f, 0), bw::DelayTime::create(0.5f),
         SoundAction::create("cream put.mp3", 0.52f, 0), bw::DelayTime::create(0.5f)}));
    // The plug now lies in the drain, so its position serves as the spot for the reward in the
    // sink.
    reward_layer->ResetParticle(false, plug->getPosition(), 4.0f);
    SceneProtocol::markUsed(soapBottle);
    soapBottle->setLocalZOrder(1);
    // Cleared while the bottle is still moving; otherwise dragSoap would keep setting its position
    // against the running moves.
    soapHeld = 0;
    scheduleOnce([this](float) { Hand_indication(); }, 4.0f, "Hand_indication");
}

void Phase2_DishCleaning_1::dragSinkDish(const bw::Vec2& point) {
    bw::Sprite* d = dish[sinkDishIndex];
    d->setPosition(point.x, point.y + 60 * POSY);
    d->setLocalZOrder(5);
    setting_panel->setVisible(false);
    // Covers x 374 to 874 and y 209 to 429, which takes in the four landing places, so the child
    // need not aim for a particular one.
    if (ChoreKit::inDesignRect(374, 209, 500, 220, point)) dropInSink();
}

void Phase2_DishCleaning_1::dropInSink() {
    bw::Sprite* d = dish[sinkDishIndex];
    SceneProtocol::markUsed(d);
    // Raised before the lookup because places count from 1. The third dish dropped goes to (446,
    // 242), whatever its own number.
    dishesInSink += 1;
    setting_panel->setVisible(true);
    const bw::Vec2 place = P(kSinkPlaces[dishesInSink].x, kSinkPlaces[dishesInSink].y);
    waterSplash->setPosition(place);
    d->runAction(bw::Sequence::create(bw::JumpTo::create(0.5f, place, 30, 1), ZorderLocal::create(1)));
    // Two landings within 0.4 s give one splash: the pending one keeps its deadline.
    scheduleOnce([this](float) { Splash_show(); }, 0.4f, "Splash_show");
    // The fourth landing starts the second half: the sponge slides in and the first dish of the
    // drawn order is called. Input is locked for 2.0 s, the delay after which callToScrubPlace
    // makes the dish jump.
    if (dishesInSink == 4) {
        Touch_Method(2.0f);
        currentStep = 1;
        ChoreKit::slideBy(sponge, bw::Vec2(400 * POSX, 0), 1.5f, 0.5f);
        background->runAction(bw::Sequence::create(bw::DelayTime::create(1.6f),
                                                   SoundAction::create("Scrub the plates.mp3", 1.37f, 0)));
        callToScrubPlace(getCurrentDish());
        hint(2.0f, bw::Vec2(175, 507), bw::Vec2(175, 200));
    }
    // Reset last, since the dish was looked up by this index; 0 means that no sink dish is held.
    sinkDishIndex = 0;
}

void Phase2_DishCleaning_1::callToScrubPlace(bw::Sprite* next) {
    next->runAction(bw::Sequence::create(bw::DelayTime::create(2.0f),
                                         bw::Spawn::create(bw::EaseBackOut::create(bw::JumpTo::create(
                                                               0.5f, P(kScrubPlace.x, kScrubPlace.y), 50, 1)),
                                                           ZorderLocal::create(2))));
    // Set at the call and not on landing, so the stage is already right if the dish is touched
    // during its 2.0 s wait.
    next->setTag(kDirty);
    runAction(
        bw::Sequence::create(bw::DelayTime::create(2.0f), SoundAction::create("plate entry.mp3", 0.31f, 0)));
}

void Phase2_DishCleaning_1::scrub(const bw::Vec2& point) {
    sponge->setPosition(point.x, point.y + 60 * POSY);
    sponge->setLocalZOrder(5);
    setting_panel->setVisible(false);
    spongeCollider->setPosition(POSX * sponge->getPositionX(), POSY * sponge->getPositionY());
    bw::Sprite* current = getCurrentDish();
    if (!current) return;
    bw::Sprite* dirt = dishDirt[static_cast<size_t>(dishOrder[static_cast<size_t>(currentStep)])];
    // One move event that hits is one rub, whatever distance the finger covered; a finger resting
    // on the dish scrubs nothing. A finished dish has opacity 0 and gives no more hits.
    if (!ChoreKit::rubHits(spongeCollider, dirt, kRubLeast)) return;
    bw::logf("aaaaaaaaaaaa=%d", static_cast<int>(dirt->getOpacity()));
    scrubSound.play();
    const int left = ChoreKit::rubAway(dirt, kRubStep);
    if (left == kFoamAt)
        dishFoam[static_cast<size_t>(dishOrder[static_cast<size_t>(currentStep)])]->resetSystem();
    else if (left <= kCleanAt)
        dishClean(dirt);
}

void Phase2_DishCleaning_1::dishClean(bw::Sprite* dirt) {
    // The count decides about hints: the way through the water is shown after the first clean
    // dish, and releaseSponge repeats its sponge hint while this is still 0.
    cleanCount += 1;
    if (cleanCount == 1) pathHint();
    setting_panel->setVisible(true);
    scrubSound.stop();
    water.start();
    dirt->setOpacity(0);
    getCurrentDish()->setTag(kScrubbed);
    reward_layer->ResetParticle(false, P(153, 224), 0.1f);
    Touch_End_MovingSprite(sponge, P(kSpongeHome.x, kSpongeHome.y));
    SceneProtocol::playEffect(ChoreKit::kToolSound);
    receivingHand->runAction(bw::MoveTo::create(0.5f, receivingHandsWaiting()));
    receivingHandUp->runAction(bw::MoveTo::create(0.5f, receivingHandsWaiting()));
    // The sponge leaves the hand although the finger may still be down, so the child has to touch
    // again to pick up the dish.
    spongeHeld = 0;
    zoom(0.8f, 1.0f);
}

void Phase2_DishCleaning_1::dragCurrentDish(const bw::Vec2& point) {
    bw::Sprite* current = getCurrentDish();
    current->setPosition(point.x, point.y + 50 * POSY);
    current->setLocalZOrder(2);
    setting_panel->setVisible(false);
    // The hands take a rinsed dish only. A dirty or merely scrubbed one over them falls through to
    // the last branch and stays in the hand.
    if (inHandOverArea(point) && current->getTag() == kRinsed) {
        handOver(current);
    } else if (ChoreKit::inDesignRect(565, 231, 160, 100, point)) {
        rinse(current);
    } else {
        rinseSplash[1]->stopSystem();
        rinseSplash[2]->stopSystem();
    }
}

void Phase2_DishCleaning_1::rinse(bw::Sprite* current) {
    // Move events come in quick succession, so without this latch the splash would restart on each
    // one. Dish_tap opens it again after 3.0 s.
    if (rinseSplashActive == 0) {
        rinseSplashActive = 1;
        rinseSplash[1]->resetSystem();
        rinseSplash[2]->resetSystem();
        scheduleOnce([this](float) { Dish_tap(); }, 3.0f, "Dish_tap");
    }
    // A dirty dish in the water gets a splash but no progress; from the second dish on, the hand
    // then points at the sponge. The idle test keeps further moves from starting that hint again.
    // The first dish had its own hint from dropInSink.
    if (currentStep >= 2 && current->getTag() == kDirty && ChoreKit::isIdle(hintHand[4])) spongeHint();
    // Lets a dish through once: the tag becomes kRinsed below, so more moves in the water do not
    // repeat the shine and the sound.
    if (current->getTag() != kScrubbed) return;
    const size_t i = static_cast<size_t>(dishOrder[static_cast<size_t>(currentStep)]);
    dishShine[i]->resetSystem();
    dishFoam[i]->stopSystem();
    dishFoam[i]->setVisible(false);
    current->setTag(kRinsed);
    hintHand[4]->setVisible(false);
    hintHand[4]->setOpacity(255);
    hintHand[4]->stopAllActions();
    AddParticle(this, "popUpShine.plist", P(614, 286), false, false, 3)->setScale(1.0f);
    SceneProtocol::playEffect("PARTICLE 1.mp3");
}

void Phase2_DishCleaning_1::handOver(bw::Sprite* current) {
    setting_panel->setVisible(true);
    // Opens the latch early, so the next dish need not wait out the rest of the 3.0 s for its
    // splash.
    rinseSplashActive = 0;
    current->setLocalZOrder(3);
    current->setTag(kHandedOver);
    // The dish jumps for 0.3 s and rests for 0.5 s, and the lower hand waits the same 0.8 s, so
    // they leave together. The 464 is the hand's own way from 936 to 1400.
    current->runAction(bw::Sequence::create(
        bw::Spawn::create(bw::ScaleTo::create(0.3f, 0.75f),
                          bw::JumpTo::create(0.3f, bw::Vec2(812 * POSX + i5(), 475 * POSY), 10, 1)),
        bw::DelayTime::create(0.5f), bw::MoveBy::create(0.3f, bw::Vec2(464 * POSX, 0))));
    receivingHand->runAction(
        bw::Sequence::create(bw::DelayTime::create(0.8f), bw::MoveTo::create(0.3f, P(1400, 481))));
    // The upper hand appears after 0.3 s, just as the dish lands, and seems to close over it. It
    // hides again once off screen, ready for the next dish.
    receivingHandUp->runAction(bw::Sequence::createWithVector(
        {bw::DelayTime::create(0.3f), bw::Show::create(), bw::DelayTime::create(0.5f),
         bw::MoveTo::create(0.3f, P(1400, 481)), bw::Hide::create()}));
    dishHeld = 0;
    // True for the fourth dish. The step is not raised any further, and the scene changes after
    // 3.5 s, which leaves time for the closing words.
    if (currentStep > 3) {
        bw::logf("completed");
        background->runAction(bw::Sequence::create(
            bw::DelayTime::create(0.1f),
            SoundAction::create("All the plates are clean now,Great job.mp3", 3.35f, 0)));
        scheduleOnce([this](float) { Navigation(); }, 3.5f, "Navigation");
        return;
    }
    currentStep += 1;
    callToScrubPlace(getCurrentDish());
}

// ---- touch ended: what is still held missed -----------------------------------------------------

void Phase2_DishCleaning_1::onTouchesEnded(const bw::Vec2&) {
    rinseSplash[1]->stopSystem();
    // Successful drops have cleared their flags during the move, so a flag still set here means a
    // miss. The scrubbing stage has its own chain below.
    if (plugHeld)
        missedPlug();
    else if (soapHeld)
        missedSoap();
    else if (sinkDishIndex > 0)
        missedSinkDish();
    if (dishHeld)
        releaseDish();
    else if (spongeHeld)
        releaseSponge();
}

void Phase2_DishCleaning_1::missedPlug() {
    setting_panel->setVisible(true);
    Touch_End_MovingSprite(plug, P(kPlugHome.x, kPlugHome.y));
    SceneProtocol::playEffect(ChoreKit::kToolSound);
    plugHeld = 0;
    // Swaps the twin back for the real plug, which has to be visible again for the way home.
    plugDragImage->setVisible(false);
    plug->setVisible(true);
    hint(1.0f, bw::Vec2(146, 240), bw::Vec2(632, 250));
}

void Phase2_DishCleaning_1::missedSoap() {
    setting_panel->setVisible(true);
    Touch_End_MovingSprite(soapBottle, P(kSoapHome.x, kSoapHome.y));
    SceneProtocol::playEffect(ChoreKit::kToolSound);
    soapHeld = 0;
    // Undoes the tilt from dragSoap and the picture from pickSoap; the tap stage has not been
    // reached, so the bottle can be picked up again.
    soapBottle->setRotation(0);
    soapBottle->runAction(ImageChange::create("ph2_shampoo1.png", 0.0f));
    hint(1.0f, bw::Vec2(199, 183), bw::Vec2(643, 274));
}

void Phase2_DishCleaning_1::missedSinkDish() {
    const int k = sinkDishIndex;
    setting_panel->setVisible(true);
    // Repeated only until the first dish has landed; after that the child knows the move.
    if (dishesInSink == 0) hint(1.0f, bw::Vec2(199, 183), bw::Vec2(643, 274));
    // Locks input for 0.5 s, a little longer than the 0.45 s way home, so the dish is not caught
    // in flight.
    Touch_Method(0.5f);
    // The z-order goes back first, so the dish slides home at its own level in the stack and not
    // above the others.
    dish[k]->runAction(bw::Sequence::create(ZorderLocal::create(static_cast<unsigned>(k)),
                                            bw::EaseBackOut::create(bw::MoveTo::create(0.45f, dishHome[k]))));
    SceneProtocol::playEffect(ChoreKit::kToolSound);
    sinkDishIndex = 0;
}

void Phase2_DishCleaning_1::releaseSponge() {
    hintHand[4]->setPosition(P(kSpongeHintHome.x, kSpongeHintHome.y));
    hintHand[4]->setVisible(false);
    hintHand[4]->stopAllActions();
    if (cleanCount == 0) hint(2.0f, bw::Vec2(175, 507), bw::Vec2(175, 200));
    setting_panel->setVisible(true);
    scrubSound.stop();
    Touch_End_MovingSprite(sponge, P(kSpongeHome.x, kSpongeHome.y));
    SceneProtocol::playEffect(ChoreKit::kToolSound);
    // The dirt keeps its opacity, so scrubbing resumes where it stopped: at 155 the dish needs
    // (155 - 25) / 10 = 13 more rubs.
    spongeHeld = 0;
    water.start();
    zoom(0.8f, 1.0f);
}

void Phase2_DishCleaning_1::releaseDish() {
    bw::Sprite* current = getCurrentDish();
    setting_panel->setVisible(true);
    Touch_Method(0.5f);
    hintHand[4]->stopAllActions();
    hintHand[4]->setPosition(P(kSpongeHintHome.x, kSpongeHintHome.y));
    hintHand[4]->setVisible(false);
    // The dish returns to the scrub place, not the sink, and keeps its tag, so a rinsed dish that
    // missed the hands need not be rinsed again.
    current->runAction(bw::Sequence::create(
        bw::EaseBackOut::create(bw::MoveTo::create(0.45f, P(kScrubPlace.x, kScrubPlace.y))),
        ZorderLocal::create(2)));
    SceneProtocol::playEffect(ChoreKit::kToolSound);
    dishHeld = 0;
    // For the first dish, the way is shown again as long as it is scrubbed but not yet rinsed.
    if (currentStep == 1 && current->getTag() == kScrubbed) pathHint();
}

// ---- hints and zoom -----------------------------------------------------------------------------

void Phase2_DishCleaning_1::pathHint() {
    bw::Sprite* hand = hintHand[3];
    // Both dishClean and releaseDish can call this, so the old loop is stopped before a new one
    // starts; two would pull the hand in different directions.
    hand->stopAllActions();
    // One round takes 1.0 + 4 * 0.7 + 1.0 = 4.8 s: from the scrub place, around in the rinsing
    // water, then to a point inside the hand-over area.
    hand->runAction(bw::RepeatForever::create(bw::Sequence::createWithVector({
        bw::DelayTime::create(1.0f),
        bw::Show::create(),
        bw::MoveTo::create(0, P(163, 225)),
        bw::MoveTo::create(0.7f, P(600, 261)),
        bw::MoveTo::create(0.7f, P(650, 218)),
        bw::MoveTo::create(0.7f, P(692, 257)),
        bw::MoveTo::create(0.7f, P(648, 281)),
        bw::MoveTo::create(1.0f, bw::Vec2(828 * POSX + i5(), 490 * POSY)),
        bw::Hide::create(),
    })));
}

void Phase2_DishCleaning_1::spongeHint() {
    ChoreKit::bobHint(hintHand[4], 1.0f, 15 * POSY);
}

void Phase2_DishCleaning_1::zoom(float sx, float sy) {
    // Scales the whole layer to fixed values, not by a factor, so repeated calls do not add up.
    runAction(bw::ScaleTo::create(0.2f, sx, sy));
}
