/*
 * Runs a table-laying chore: the player moves four chairs to the table, spreads a cloth, sets out
 * two candles and two bowls, lays four plates, spoons and glasses, then pours four juices and gets
 * the great-job popup. A touch picks an item and notes it in heldItem, a move carries it and
 * places it as soon as it meets a target, and a release sends back what is still held. Finishing a
 * step slides in what the next one needs, which keeps the order. DishCounter numbers the serving,
 * 1 to 4, in the plate, spoon, glass and juice steps. After a plate lands a paint board opens and
 * answers through SetPaintPhoto, then PaintDone.
 */
#include "chores/dinner/DinnerView.h"

#include <new>

#include "app/Globals.h"
#include "app/ParticleSetup.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "engine/actions.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/progress_timer.h"
#include "engine/trace.h"
#include "screens/SettingPanel.h"

namespace {

/// Where the side panels wait off screen to the left, and come in to.
bw::Vec2 smallPanelAway() {
    return bw::Vec2(-185 * POSX - i5(), 382 * POSY);
}

// Shared by buildLayout and HappyAnimation, so the slots hidden at the start are the same ones
// hidden again after the dog's pose is reset.
const char* const kDogSlotTexts[] = {"belt", "BOWL", "cap", "Dressup", "Food", "Hair", "googles"};

// The dog's idle table: a silent "Idle_EB" half as often as each of the other four.
const std::vector<SkeletonIdleLoop::Move> kDogIdles = {
    {"Sleepy2", "sleepy2.mp3"}, {"Lookaround", "dog look around.mp3"},
    {"Tounge", "tongue.mp3"},   {"Sleepy1", "sleepy1.mp3"},
    {"Idle_EB", nullptr},       {"Sleepy1", "sleepy1.mp3"},
    {"Sleepy2", "sleepy2.mp3"}, {"Lookaround", "dog look around.mp3"},
    {"Tounge", "tongue.mp3"},
};

// End of a chair's slide: a point in design coordinates, which tapChair passes through P(), and an
// angle in degrees.
struct ChairMove {
    float x, y, angle;
};
// Indexed by chair number, with entry 0 as filler. 355 degrees is the same orientation as -5, so
// chairs 1 and 2 lean by as much as chairs 3 and 4, the other way.
const ChairMove kChairPlaces[5] = {{0, 0, 0}, {245, 376, 355}, {134, 180, 355}, {785, 364, 5}, {872, 197, 5}};

// Thumb rows of the four small panels (the glass and juice panels put their fourth lower).
const bw::Vec2 kThumbRows[5] = {{0, 0}, {65, 400}, {65, 300}, {65, 200}, {65, 100}};
const bw::Vec2 kLowThumbRows[5] = {{0, 0}, {65, 400}, {65, 300}, {65, 200}, {70, 90}};

// Shelf points in design coordinates, passed through P() where used. An item slides in to its
// shelf point and missedDrop sends it back to the same one, so both follow a change made here.
const bw::Vec2 kClothShelf(198, 659);
const bw::Vec2 kCandleShelf(180, 668);
const bw::Vec2 kBowlShelf(180, 605);
const bw::Vec2 kSmallPanelIn(85, 382);
const bw::Vec2 kSmallPanelOut(-185, 382);

/// The hop of an item set on its place: a jump on the spot, height 5, two jumps, 0.2 s.
bw::FiniteTimeAction* hop() {
    // The jump has no displacement, so the item ends exactly where setPosition put it just before.
    return bw::JumpBy::create(0.2f, bw::Vec2(0, 0), 5, 2);
}

// Suits the place markers, which are built invisible: the delay lets them appear in step with the
// panel or item that slides in for them.
bw::FiniteTimeAction* showAfter(float seconds) {
    return bw::Sequence::create(bw::DelayTime::create(seconds), bw::Show::create());
}

}  // namespace

bw::Scene* DinnerView::createScene() {
    return sceneOf<DinnerView>();
}

DinnerView* DinnerView::create() {
    return made(new (std::nothrow) DinnerView());
}

// The order matters. The layout is built before the touch listener is added, because
// onTouchesBegan uses the panels, chairs and dog without null checks, and before the background is
// rescaled at the end.
bool DinnerView::init() {
    if (!bw::Layer::init()) return false;
    openView(1);
    SetTouchWithDuration(7.0f);
    // Servings are numbered from 1, since entry 0 of the plate, spoon and glass arrays is unused.
    DishCounter = 1;
    setting_panel = SettingPanel::create();
    addChild(setting_panel, 1000);
    setting_panel->setPositionX(setting_panel->getPositionX() + static_cast<float>(I5_Width / 2));
    addRewardLayer(100);
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    buildLayout();
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");

    SceneProtocol::TouchForms forms;
    // With a cancel treated as a release, an item in hand still goes through missedDrop; otherwise
    // heldItem would stay set with no finger down.
    forms.cancelAsRelease = true;
    forms.holding = [this] { return heldItem != kNothing; };
    forms.logEveryEnd = false;  // the end handler logs after its own work, and not under a board
    SceneProtocol::addTouchListener(
        this, &touch_point, [this](const bw::Vec2& p) { onTouchesBegan(p); },
        [this](const bw::Vec2& p) { onTouchesMoved(p); }, [this](const bw::Vec2& p) { onTouchesEnded(p); },
        forms);

    // The layer is squeezed to 0.85 of its width and the background inside it stretched to make up
    // for it: 0.85 * 1.25 = 1.0625, so the picture ends slightly wider than unscaled.
    if (isIphone5) {
        setScaleX(0.85f);
        background->setScaleX(1.25f);
    }
    return true;
}

// ---- layout -------------------------------------------------------------------------------------

void DinnerView::buildLayout() {
    // Everything except the carried spoons, glasses and bottles is made here at once. What belongs
    // to a later step waits off screen, invisible or at scale 0, and the step before it brings it
    // out.
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    const bw::Vec2 centre(win.width / 2, win.height / 2);
    hintHand = createSprite(this, "Common_Indication_Hand.png", ChoreKit::parkingSpot(), 100);
    background = createSprite(this, "dinner_view_background.png", centre, 1);
    AddParticle(this, "backDustyParticles.plist", centre, false, false, 50)->setScale(1.5f * SCALE_XY);

    dog = createSkeletonAnimation(this, "Dog.json", "Dog.atlas", 1.0f, P(506, 430), 1);
    // HappyAnimation plays "Tap" on this same track 1, so the tap takes the idle's place instead
    // of playing on top of it.
    dog->setAnimation(1, "Idle", true);
    dog->setScale(0.5f);
    for (const char* text : kDogSlotTexts) HideSlotSubStr(dog, text);
    createSprite(dog, "ChooseCharacter_shadow.png", bw::Vec2(0, 60), -1)->setScale(2);
    dogLoop = SkeletonIdleLoop(this, dog,
                               {kDogIdles, "Idle", false, 1, 1.5f, "IdleAnimationCall", "IdleAnimation"});
    dogLoop.start(0);

    character = SceneProtocol::createCharacter(this, 5);
    character_entry();

    table = createSprite(this, "dinner_view_table.png", P(519, 236), 3);
    chairs[1] = createSprite(this, "dinner_view_Chair_1.png", P(170, 431), 2);
    // The ghost lies exactly on chair 1 with the same picture and stays at scale 0 until
    // ShowHint's loop enlarges it. It is the hint for the chairs, used in place of the hand.
    ghostChair = createSprite(this, "dinner_view_Chair_1.png", P(170, 431), 2);
    ghostChair->setOpacity(100);
    ghostChair->setScale(0);
    chairs[2] = createSprite(this, "dinner_view_Chair_1.png", P(78, 280), 2);
    chairs[3] = createSprite(this, "dinner_view_Chair_2.png", P(852, 449), 2);
    chairs[4] = createSprite(this, "dinner_view_Chair_2.png", P(960, 301), 2);
    scheduleHint(2.0f);

    clothThumb =
        createSprite(this, "dinner_view_TableCloth_Thumb_1.png", bw::Vec2(-198 * POSX - i5(), 659 * POSY), 3);
    clothThumb->setScale(1.2f);
    tableCloth = createSprite(this, "dinner_view_TableCloth_Use_1.png", P(511, 235), 5);
    // The invisible cloth has two jobs. It is the target the folded cloth is dropped on, and its
    // visibility later tells closeClothPanel whether a design was put on the table.
    tableCloth->setVisible(false);
    clothPanel = createSprite(this, "dinner_view_Panel.png", bw::Vec2(-145 * POSX - i5(), 382 * POSY), 10);
    // Two pages of five designs share the same five rows. Design 7 gets row (7 - 1) % 5 = 1 and y
    // = 564 - 120 = 444, the same spot as design 2, so one page has to be at scale 0 while the
    // other shows.
    for (int k = 1; k <= 10; ++k) {
        const int row = (k - 1) % 5;
        clothDesigns[k] =
            createSprite(clothPanel, getFormatedString("dinner_view_TableCloth_Thumb_%d.png", k),
                         P(65, 564 - 120.0f * static_cast<float>(row)), 1);
        clothDesigns[k]->setScale(0);
        if (k <= 5) clothDesigns[k]->setScale(1);
    }
    panelUp = createSprite(clothPanel, "paint_view_up.png", P(67, 630), 3);
    panelUp->setOpacity(150);
    panelDown = createSprite(clothPanel, "paint_view_down.png", P(67, 5), 3);
    panelClose = createSprite(clothPanel, "paint_view_right.png", P(150, 637), 3);

    for (int k = 1; k <= 2; ++k) {
        candles[k] = createSprite(this, "dinner_view_Candle_1.png", P(-180, 640), 7);
        const bw::Size c = candles[k]->getContentSize();
        // The flame is a child of the candle, so it moves with it through the slide, the drag and
        // the hop.
        AddParticle(candles[k], "candleFire.plist", bw::Vec2(c.width / 2, c.height - 20), false, false, 1);
    }
    candlePlaces[1] = createSprite(this, "dinner_view_CandleShadow.png", P(285, 290), 5);
    candlePlaces[2] = createSprite(this, "dinner_view_CandleShadow.png", P(736, 286), 5);
    bowls[1] = createSprite(this, "dinner_view_Bowl_1.png", P(-180, 668), 5);
    bowls[2] = createSprite(this, "dinner_view_Bowl_2.png", P(-180, 668), 5);
    bowlPlaces[1] = createSprite(this, "dinner_view_Bowl_1.png", P(527, 321), 5);
    bowlPlaces[2] = createSprite(this, "dinner_view_Bowl_2.png", P(533, 174), 5);
    // Bowls and their places are both anchored at the middle of the bottom edge. setOnPlace copies
    // the position as it is, so a different anchor on one of them would shift the bowl when it
    // lands.
    for (int k = 1; k <= 2; ++k) {
        candlePlaces[k]->setVisible(false);
        bowls[k]->setAnchorPoint(bw::Vec2(0.5f, 0));
        bowlPlaces[k]->setVisible(false);
        bowlPlaces[k]->setAnchorPoint(bw::Vec2(0.5f, 0));
    }
    buildPanels();
}

bw::Sprite* DinnerView::buildSmallPanel() {
    return createSprite(this, "dinner_view_small_panel.png", smallPanelAway(), 10);
}

void DinnerView::buildPanels() {
    platePanel = buildSmallPanel();
    const bw::Vec2 platePlaceAt[5] = {{0, 0}, {360, 393}, {669, 394}, {291, 159}, {748, 161}};
    for (int k = 1; k <= 4; ++k) {
        plateThumbs[k] = createSprite(platePanel, getFormatedString("dinner_view_Plate_Thumb_%d.png", k),
                                      P(kThumbRows[k].x, kThumbRows[k].y), 1);
        plateThumbs[k]->setScale(0.9f);
    }
    for (int k = 1; k <= 4; ++k) {
        // The four plates are made once and reused: pickThumb gives the current one its picture
        // and a miss hides it again. Spoons, glasses and bottles are instead created at pick-up
        // and removed on a miss.
        plates[k] =
            createSprite(this, getFormatedString("dinner_view_Plate_%d.png", k), ChoreKit::parkingSpot(), 6);
        plates[k]->setVisible(false);
        plates[k]->setScale(0.3f);
    }
    for (int k = 1; k <= 4; ++k) {
        platePlaces[k] =
            createSprite(this, "dinner_view_DishShadow.png", P(platePlaceAt[k].x, platePlaceAt[k].y), 5);
        platePlaces[k]->setVisible(false);
        // Places 1 and 2 are the far side of the table and 3 and 4 the near side, so the far
        // markers are smaller. placePlate sizes the plates in the same way.
        platePlaces[k]->setScale(k <= 2 ? 0.7f : 0.9f);
    }

    spoonPanel = buildSmallPanel();
    spoonColors[1] = bw::Color3B(229, 223, 252);
    spoonColors[2] = bw::Color3B(250, 224, 226);
    spoonColors[3] = bw::Color3B(234, 245, 250);
    spoonColors[4] = bw::Color3B(234, 229, 248);
    const bw::Vec2 spoonPlaceAt[5] = {{0, 0}, {355, 332}, {665, 336}, {227, 83}, {753, 82}};
    for (int k = 1; k <= 4; ++k) {
        spoonThumbs[k] = createSprite(spoonPanel, getFormatedString("dinner_view_Spoon_Thumb_%d.png", k),
                                      P(kThumbRows[k].x, kThumbRows[k].y), 1);
        spoonThumbs[k]->setScale(0.75f);
        spoonThumbs[k]->setColor(spoonColors[k]);
    }
    for (int k = 1; k <= 4; ++k) {
        spoonPlaces[k] = createSprite(this, getFormatedString("dinner_view_Spoon_Shadow_%d.png", k),
                                      P(spoonPlaceAt[k].x, spoonPlaceAt[k].y), 5);
        spoonPlaces[k]->setVisible(false);
        spoonPlaces[k]->setScale(0.7f);
        // Places 1 and 3 are on the left of the table and show the mirrored picture. placeSpoon
        // flips the spoon for the same two numbers, so the two tests have to agree.
        if (k == 1 || k == 3) spoonPlaces[k]->setFlippedX(true);
    }

    glassPanel = buildSmallPanel();
    const bw::Vec2 glassPlaceAt[5] = {{0, 0}, {425, 458}, {614, 468}, {404, 130}, {636, 130}};
    for (int k = 1; k <= 4; ++k) {
        glassThumbs[k] = createSprite(glassPanel, getFormatedString("dinner_view_Glass_%d.png", k),
                                      P(kLowThumbRows[k].x, kLowThumbRows[k].y), 1);
        createSprite(glassThumbs[k], "dinner_view_Glass_Shadow.png",
                     bw::Vec2(glassThumbs[k]->getContentSize().width / 2, 5), -1);
    }
    for (int k = 1; k <= 4; ++k) {
        glassPlaces[k] = createSprite(this, getFormatedString("dinner_view_Glass_Shadow_%d.png", 1),
                                      P(glassPlaceAt[k].x, glassPlaceAt[k].y), 6);
        glassPlaces[k]->setVisible(false);
        if (k >= 3) glassPlaces[k]->setLocalZOrder(7);
    }

    juicePanel = buildSmallPanel();
    for (int k = 1; k <= 4; ++k)
        juiceThumbs[k] =
            createSprite(juicePanel, getFormatedString("dinner_view_Bottle_JuiceThumb_%d.png", k),
                         P(kLowThumbRows[k].x, kLowThumbRows[k].y), 1);
}

// ---- protocol -----------------------------------------------------------------------------------

void DinnerView::SetTouchWithDuration(float seconds) {
    SceneProtocol::SetTouchWithDuration(this, seconds);
}

void DinnerView::Start_Vocal() {
    SceneProtocol::Start_Vocal("It's dinner time,Let's arrange the table properly.mp3");
}

void DinnerView::character_entry() {
    // The voices run on the character, so a chair tap, which stops the character, ends them too.
    SceneProtocol::character_entry(character, character, 1.0f);
}

void DinnerView::Navigation() {
    SceneProtocol::toLevelScreen(1.0f);
}

// ---- touch began: the tests in their order ------------------------------------------------------

void DinnerView::onTouchesBegan(const bw::Vec2& point) {
    // Panel children are tested in their panel's space.
    const bw::Vec2 world = convertToWorldSpace(point);
    const bw::Vec2 inCloth = clothPanel->convertToNodeSpace(world);

    // 1. Chairs: a chair that is hit ends the handler.
    for (int k = 1; k <= 4; ++k) {
        bw::Sprite* chair = chairs[k];
        // Once chairsDone is 1 a touch on a chair no longer ends the handler here, and the tests
        // below get to see it even where an item lies over a chair.
        if (SceneProtocol::isGrabbable(chair, point) && ChoreKit::isIdle(chair) && chairsDone == 0) {
            tapChair(k);
            return;
        }
    }
    // Every other test runs whatever the earlier ones did.
    // 2. The dog.
    if (ChoreKit::holds(dog, point) && ChoreKit::isIdle(background)) tapDog();
    // 3. The folded cloth.
    if (ChoreKit::holds(clothThumb, point) && ChoreKit::isIdle(clothThumb)) pickCloth();
    // 4. The page arrows; the arrow of the page already shown is dimmed and takes no tap.
    if (SceneProtocol::isGrabbable(panelDown, inCloth)) turnClothPage(true);
    if (SceneProtocol::isGrabbable(panelUp, inCloth)) turnClothPage(false);
    // 5. The designs (those of the hidden page are at scale 0: their boxes are empty).
    for (int k = 1; k <= 10; ++k)
        if (ChoreKit::holds(clothDesigns[k], inCloth)) tapClothDesign(k);
    // 6. The close arrow, else a tap beside the open panel.
    if (clothPanelOpen == 1 && ChoreKit::holds(panelClose, inCloth) && ChoreKit::isIdle(panelClose))
        closeClothPanel(true);
    // When the arrow took the touch, closeClothPanel has already cleared clothPanelOpen, so this
    // test fails and the panel is not closed a second time by the same touch.
    if (clothPanelOpen == 1 && getBoundingBox().containsPoint(point) && point.x > 145) closeClothPanel(false);
    // 7. Candles and bowls on their shelf.
    bw::Sprite* const shelf[] = {candles[1], candles[2], bowls[1], bowls[2]};
    for (int i = 0; i < 4; ++i) {
        bw::Sprite* item = shelf[i];
        if (SceneProtocol::isGrabbable(item, point) && ChoreKit::isIdle(item))
            pickShelfItem(item, kCandle1 + i);
    }
    // 8. The thumbs of the four small panels.
    bw::Sprite* const panels[] = {platePanel, spoonPanel, glassPanel, juicePanel};
    // Runs parallel to panels, and kPlate + p turns the index into the item code. The plate,
    // spoon, glass and juice codes therefore have to follow one another in this order.
    const std::array<bw::Sprite*, 5>* thumbs[] = {&plateThumbs, &spoonThumbs, &glassThumbs, &juiceThumbs};
    for (int p = 0; p < 4; ++p) {
        const bw::Vec2 inPanel = panels[p]->convertToNodeSpace(world);
        for (int k = 1; k <= 4; ++k) {
            bw::Sprite* thumb = (*thumbs[p])[k];
            if (ChoreKit::holds(thumb, inPanel) && ChoreKit::isIdle(thumb)) pickThumb(kPlate + p, k);
        }
    }
}

// Sends a chair to its place at the table, in whatever order the chairs are tapped, and opens the
// cloth step after the fourth.
void DinnerView::tapChair(int k) {
    bw::Sprite* chair = chairs[k];
    TapButtonSound();
    ChoreKit::park(ghostChair);
    SceneProtocol::markUsed(chair);
    // Cuts the click just played, the greeting and any voice still playing.
    bw::AudioEngine::getInstance().stopAllEffects();
    // Ends the greeting that runs on the character before sending it away, so that the old actions
    // don't compete with the jump.
    character->stopAllActions();
    character->runAction(bw::Spawn::create(bw::JumpTo::create(0.4f, SceneProtocol::parkingPoint(), 30, 1),
                                           SoundAction::create("character entry.mp3", 0.16f, 0)));
    // Has to come after stopAllEffects, which would cut it off. It is spoken for the first chair
    // tapped, whichever one that is.
    if (chairCount == 0) SceneProtocol::playEffect("Arrange those chairs.mp3");
    chairCount += 1;
    const ChairMove& to = kChairPlaces[k];
    chair->runAction(
        bw::Spawn::create(bw::MoveTo::create(0.5f, P(to.x, to.y)), bw::RotateTo::create(0.5f, to.angle),
                          SoundAction::create(ChoreKit::kSlideSound, ChoreKit::kSlideSoundSeconds, 0)));
    if (chairCount == 4) {
        // Moving the count past 4 keeps this block from running twice, while chairsDone closes the
        // chair test and moves ShowHint on to the cloth.
        chairCount = 5;
        chairsDone = 1;
        SceneProtocol::playEffect("Very good.mp3");
        ChoreKit::slideIn(clothThumb, P(kClothShelf.x, kClothShelf.y), 0.5f);
        scheduleHint(1.5f);
    }
}

void DinnerView::tapDog() {
    // The cool-down also holds back the cloth voice that waits on the background.
    background->runAction(bw::DelayTime::create(3.0f));
    // Stops the loop now rather than 0.1 s later in HappyAnimation, so no idle move starts in
    // between.
    dogLoop.stop();
    scheduleOnce([this](float) { HappyAnimation(); }, 0.1f, "HappyAnimation");
}

void DinnerView::pickCloth() {
    TapButtonSound();
    heldItem = kCloth;
    // Remembered before the cloth is raised to 10, because missedDrop puts this value back. The
    // other pick-ups follow the same order.
    heldZOrder = clothThumb->getLocalZOrder();
    clothThumb->setLocalZOrder(10);
    // The settings panel is out of the way while something is carried; onTouchesEnded shows it
    // again whether the drop succeeded or missed.
    setting_panel->setVisible(false);
    if (ChoreKit::coolDown(background, 2.0f)) SceneProtocol::playEffect("Spread a Table Mate.mp3");
    resetHint();
}

void DinnerView::turnClothPage(bool toSecond) {
    bw::Sprite* arrow = toSecond ? panelDown : panelUp;
    TapButtonSound();
    ScaleInOutEffectOnce(arrow);
    panelDown->setOpacity(toSecond ? 150 : 255);
    panelUp->setOpacity(toSecond ? 255 : 150);
    // All ten go to scale 0 first, then the five of the wanted page come back. For the second page
    // k starts at 6 and last is 6 + 4 = 10; for the first they are 1 and 5.
    for (int k = 1; k <= 10; ++k) clothDesigns[k]->setScale(0);
    for (int k = toSecond ? 6 : 1, last = k + 4; k <= last; ++k) clothDesigns[k]->setScale(1);
}

void DinnerView::tapClothDesign(int k) {
    TapButtonSound();
    ScaleInOutEffectOnce(clothDesigns[k]);
    const std::string file = getFormatedString("dinner_view_TableCloth_Use_%d.png", k);
    // A throwaway copy grows from the finger to the table in 0.5 s and then removes itself. The
    // real cloth changes its picture at that same 0.5 s, as the copy reaches it.
    bw::Sprite* flying = createSprite(this, file, touch_point, 5);
    flying->setScale(0.1f);
    flying->runAction(bw::Sequence::create(
        bw::Spawn::create(bw::MoveTo::create(0.5f, tableCloth->getPosition()),
                          bw::ScaleTo::create(0.5f, 1.0f)),
        SoundAction::create("Sparkle For Pattern Design.mp3", 1.36f, 0), bw::RemoveSelf::create()));
    // Showing the cloth also marks a design as chosen for closeClothPanel. Another tap on a design
    // simply runs this again, so the child can try several before closing.
    tableCloth->runAction(
        bw::Sequence::create(bw::DelayTime::create(0.5f), ImageChange::create(file, 0), bw::Show::create()));
}

// Both ways of closing lead to the same next step; byArrow decides whether the click and the
// candle voice are played.
void DinnerView::closeClothPanel(bool byArrow) {
    if (byArrow) TapButtonSound();
    // Set even when no design was tapped, since the first design is then used. From here on
    // ShowHint points to the candle instead of the cloth.
    clothChosen = 1;
    clothPanel->runAction(
        bw::Sequence::create(bw::DelayTime::create(0.52f), ChoreKit::slideTo(P(-300, 382))));
    clothPanelOpen = 0;
    // Closed without a design: the first one.
    if (!tableCloth->isVisible())
        tableCloth->runAction(bw::Sequence::create(bw::DelayTime::create(0),
                                                   ImageChange::create("dinner_view_TableCloth_Use_1.png", 0),
                                                   bw::Show::create()));
    // The markers appear at 0.55 s, the delay given to the first candle's slide as well, so the
    // targets are there when the candle comes in.
    for (int k = 1; k <= 2; ++k) candlePlaces[k]->runAction(showAfter(0.55f));
    if (byArrow) SceneProtocol::playEffect("Candles.mp3");
    ChoreKit::slideIn(candles[1], P(kCandleShelf.x, kCandleShelf.y), 0.55f);
    scheduleHint(1.0f);
}

void DinnerView::pickShelfItem(bw::Sprite* item, int code) {
    setting_panel->setVisible(false);
    TapButtonSound();
    heldItem = code;
    heldZOrder = item->getLocalZOrder();
    item->setLocalZOrder(10);
    resetHint();
}

// Puts serving number DishCounter of the given kind in the child's hand, with the design of thumb
// k.
void DinnerView::pickThumb(int code, int k) {
    setting_panel->setVisible(false);
    TapButtonSound();
    heldItem = code;
    bw::Sprite* item = nullptr;
    switch (code) {
        case kPlate:
            // The plate already exists, so this replaces its picture. The number of the plate
            // comes from DishCounter and its design from k: the third plate laid may well use
            // design 1.
            item = plates[DishCounter];
            item->setTexture(getFormatedString("dinner_view_Plate_%d.png", k));
            break;
        case kSpoon:
            item = createSprite(this, getFormatedString("dinner_view_Spoon_Use_%d.png", k),
                                ChoreKit::parkingSpot(), 5);
            spoons[DishCounter] = item;
            break;
        case kGlass:
            item = createSprite(this, getFormatedString("dinner_view_Glass_%d.png", k),
                                ChoreKit::parkingSpot(), 5);
            glasses[DishCounter] = item;
            break;
        default: {
            item = createSprite(this, getFormatedString("dinner_view_Bottle_JuiceUse_%d.png", k),
                                ChoreKit::parkingSpot(), 50);
            juiceBottle = item;
            const bw::Size b = item->getContentSize();
            juiceParticle = AddParticle(item, getFormatedString("juice_%d.plist", k),
                                        bw::Vec2(b.width - 10, b.height - 10), true, false, 1);
            // Cancels the bottle's tilt. pourJuice turns the bottle by 45 degrees and 45 - 45 = 0,
            // so the stream keeps its own direction while the bottle leans.
            juiceParticle->setRotation(-45);
            break;
        }
    }
    // Read before the item is raised. It is 6 for a plate and 5 for a spoon or glass, and the
    // placing methods restore it once the item is down.
    heldZOrder = item->getLocalZOrder();
    item->setLocalZOrder(code == kJuice ? 50 : 10);
    // A missed plate is shrunk to 0 on its way back and needs this to regain its size.
    heldScale = item->getScale();
    // The point a missed item slides back to, and the one the bottle returns to after pouring.
    grabPoint = touch_point;
    item->setPosition(touch_point);
    item->setVisible(true);
    bw::Sprite* thumb = nullptr;
    if (code == kPlate) {
        // The plate's design is kept apart from heldThumb, which serves the other three kinds.
        // placePlate and missedDrop use it to bring the right thumb back.
        SelectedPlate = k;
        thumb = plateThumbs[k];
    } else {
        heldThumb = k;
        thumb = (code == kSpoon ? spoonThumbs : code == kGlass ? glassThumbs : juiceThumbs)[k];
    }
    // At scale 0 the thumb's box is empty, so it can't be picked again while its item is out. A
    // placement, a finished pour or a miss brings it back.
    thumb->setScale(0);
    if (code == kPlate) bw::logf("Bgin DishCounter===%d", DishCounter);
    resetHint();
}

// ---- touch moved: the drag and its drops --------------------------------------------------------

bw::Sprite* DinnerView::heldSprite(int code) const {
    // DishCounter is checked against 5 because the arrays end at index 4. Callers treat a null
    // result as nothing to carry or send back.
    const int dc = DishCounter;
    switch (code) {
        case kCloth:
            return clothThumb;
        case kCandle1:
            return candles[1];
        case kCandle2:
            return candles[2];
        case kBowl1:
            return bowls[1];
        case kBowl2:
            return bowls[2];
        case kPlate:
            return dc < 5 ? plates[dc] : nullptr;
        case kSpoon:
            return dc < 5 ? spoons[dc] : nullptr;
        case kGlass:
            return dc < 5 ? glasses[dc] : nullptr;
        case kJuice:
            return juiceBottle;
        default:
            return nullptr;
    }
}

void DinnerView::onTouchesMoved(const bw::Vec2& point) {
    // Also covers the rest of a touch whose item was just placed: the placing methods clear
    // heldItem, so further movement of that finger does nothing.
    if (heldItem == kNothing) return;
    if (heldItem >= kPlate && DishCounter >= 5) return;
    bw::Sprite* item = heldSprite(heldItem);
    if (!item) return;
    if (heldItem >= kPlate) item->setVisible(true);
    // Drawn above the finger, so the child sees what it carries.
    item->setPosition(point.x, point.y + 50);

    // The first target that accepts ends the tests: one placement per move.
    auto free = [](const bw::Node* t) { return ChoreKit::isFree(t); };
    switch (heldItem) {
        case kCloth:
            if (ChoreKit::meet(clothThumb, tableCloth)) dropCloth();
            break;
        case kCandle1:
        case kCandle2: {
            // A place taken by the other candle is at scale 0.
            const int j = ChoreKit::firstMet(item, {candlePlaces[1], candlePlaces[2]},
                                             [](const bw::Node* t) { return t->getScaleX() == 1.0f; });
            // j counts from 0 and the places from 1. Holding kCandle2 over the first place gives j
            // = 0 and the call placeCandle(2, 1), so either candle may stand on either place.
            if (j >= 0) placeCandle(heldItem - kCandle1 + 1, j + 1);
            break;
        }
        case kBowl1:
        case kBowl2: {
            const int j = ChoreKit::firstMet(item, {bowlPlaces[1], bowlPlaces[2]});
            if (j >= 0) placeBowl(heldItem - kBowl1 + 1, j + 1);
            break;
        }
        case kPlate:
        case kSpoon:
        case kGlass:
        case kJuice: {
            // Juice has no markers of its own: its targets are the four glasses set in the step
            // before. pourJuice marks a glass as used, which takes it out of the free test.
            const auto& targets = heldItem == kPlate   ? platePlaces
                                  : heldItem == kSpoon ? spoonPlaces
                                  : heldItem == kGlass ? glassPlaces
                                                       : glasses;
            const int j = ChoreKit::firstMet(item, {targets[1], targets[2], targets[3], targets[4]}, free);
            if (j < 0) break;
            if (heldItem == kPlate)
                placePlate(j + 1);
            else if (heldItem == kSpoon)
                placeSpoon(j + 1);
            else if (heldItem == kGlass)
                placeGlass(j + 1);
            else
                pourJuice(j + 1);
            break;
        }
        default:
            break;
    }
}

void DinnerView::dropCloth() {
    // Cleared first, so the release that follows does not treat the cloth as missed and slide it
    // back to the shelf.
    heldItem = kNothing;
    // The cloth hops on the table for 0.5 s and vanishes, and the design panel follows at 0.52 s,
    // just after it is gone.
    clothThumb->runAction(bw::Sequence::create(
        bw::Spawn::create(bw::JumpTo::create(0.5f, P(457, 366), 10, 1),
                          SoundAction::create(ChoreKit::kSlideSound, ChoreKit::kSlideSoundSeconds, 0)),
        bw::ScaleTo::create(0, 0), bw::Place::create(ChoreKit::parkingSpot())));
    clothPanelOpen = 1;
    clothPanel->runAction(
        bw::Sequence::create(bw::DelayTime::create(0.52f), ChoreKit::slideTo(P(140, 382)),
                             SoundAction::create("Select your favorite table mate.mp3", 2.0f, 0)));
}

// The part of a landing shared by plates, spoons and glasses. The marker is shrunk and marked used
// so that nothing else lands there, and the item takes its exact position, dropping the 50 units
// it was held above the finger. The drawing order is left to the caller.
void DinnerView::landOn(bw::Node* item, bw::Node* place, const char* voice) {
    heldItem = kNothing;
    place->setScale(0);
    SceneProtocol::markUsed(place);
    SceneProtocol::playEffect(voice);
    item->setPosition(place->getPosition());
    item->runAction(hop());
}

// Counts one serving of the spoon or glass step. It returns false for servings 1 to 3 and moves
// on; for the fourth it goes back to 1, ready for the next step, and returns true. Callers must
// fetch spoons[DishCounter] or glasses[DishCounter] before calling it.
bool DinnerView::lastOfStep() {
    if (DishCounter != 4) {
        DishCounter += 1;
        return false;
    }
    setting_panel->setVisible(true);
    SetTouchWithDuration(0.5f);
    DishCounter = 1;
    return true;
}

void DinnerView::slideOut(bw::Node* panel, float after) {
    ChoreKit::slideIn(panel, P(kSmallPanelOut.x, kSmallPanelOut.y), after);
}

void DinnerView::setOnPlace(bw::Node* item, const bw::Node* place) {
    item->setPosition(place->getPosition());
    item->runAction(hop());
    item->setLocalZOrder(heldZOrder);
}

void DinnerView::placeCandle(int k, int place) {
    bw::Sprite* candle = candles[k];
    heldItem = kNothing;
    (k == 1 ? candle1Placed : candle2Placed) = 1;
    // The marker of the place that was met is removed, not the one with the candle's own number,
    // and scale 0 also shuts that place to the other candle.
    candlePlaces[place]->setScale(0);
    SceneProtocol::markUsed(candle);
    SceneProtocol::playEffect("Candle Put.mp3");
    setOnPlace(candle, candlePlaces[place]);
    if (k == 1) {
        // No hint: the next one is the bowl's, after candle 2.
        ChoreKit::slideIn(candles[2], P(kCandleShelf.x, kCandleShelf.y), 0.3f);
        return;
    }
    SceneProtocol::playEffect("Lovely.mp3");
    bowls[1]->runAction(bw::Sequence::create(bw::DelayTime::create(0.3f),
                                             ChoreKit::slideTo(P(kBowlShelf.x, kBowlShelf.y)),
                                             SoundAction::create("Noodles.mp3", 1.0f, 0)));
    scheduleHint(1.5f);
}

void DinnerView::placeBowl(int k, int metPlace) {
    // Each bowl has its own place, whichever one it met.
    bw::Sprite* bowl = bowls[k];
    bw::Sprite* place = bowlPlaces[k];
    heldItem = kNothing;
    (k == 1 ? bowl1Placed : bowl2Placed) = 1;
    place->setScale(0);
    SceneProtocol::markUsed(bowl);
    SceneProtocol::playEffect("Food Bowl Put.mp3");
    setOnPlace(bowl, place);
    // The shadow is added on landing, so a bowl that is being carried has none. At -1 it is drawn
    // behind the bowl.
    createSprite(bowl, "dinner_view_Bowl_shadow.png", bw::Vec2(bowl->getContentSize().width / 2, 20), -1);
    if (k == 1) {
        ChoreKit::slideIn(bowls[2], P(kBowlShelf.x, kBowlShelf.y), 0.3f);
        scheduleHint(1.5f);
        return;
    }
    scheduleHint(metPlace == 1 ? 1.0f : 1.5f);
    SceneProtocol::playEffect("Arrange the plates Properly.mp3");
    ChoreKit::slideIn(platePanel, P(kSmallPanelIn.x, kSmallPanelIn.y), 0.3f);
    for (int j = 1; j <= 4; ++j) platePlaces[j]->runAction(showAfter(0.3f));
}

// Sets the plate down and leads to the paint board. DishCounter is not moved on here:
// SetPaintPhoto still needs it to find this plate, and PaintDone advances it afterwards.
void DinnerView::placePlate(int j) {
    bw::Sprite* plate = plates[DishCounter];
    landOn(plate, platePlaces[j], "Plates Put.mp3");
    // The thumb comes back at once, so the same design can be used for more than one plate.
    plateThumbs[SelectedPlate]->setScale(0.9f);
    plate->setLocalZOrder(heldZOrder);
    bw::logf("move 1 DishCounter===%d", DishCounter);
    if (j <= 2) {
        plate->setScale(0.28f);
    } else {
        if (j == 3) plate->setLocalZOrder(5);
        plate->setScale(0.32f);
    }
    // Holds input off until the board opens at 1.0 s, so no second plate can be picked up in
    // between.
    SetTouchWithDuration(1.0f);
    scheduleOnce([this](float) { OpenPaint(); }, 1.0f, "OpenPaint");
    if (DishCounter == 4) {
        // Set before the last plate is painted, so that the ShowHint call in PaintDone already
        // moves on to the spoons.
        platesDone = 1;
        SetTouchWithDuration(0.5f);  // the 1.0 s deadline above stands
        slideOut(platePanel, 0.3f);
    }
}

void DinnerView::placeSpoon(int j) {
    bw::Sprite* spoon = spoons[DishCounter];
    landOn(spoon, spoonPlaces[j], "Spoon Put.mp3");
    spoonThumbs[heldThumb]->setScale(0.7f);
    spoon->setLocalZOrder(heldZOrder);
    if (j == 1 || j == 3) spoon->setFlippedX(true);
    // Everything below belongs to the fourth spoon and brings in the glasses.
    if (!lastOfStep()) return;
    spoonsDone = 1;
    slideOut(spoonPanel, 0.3f);
    // One sequence on the panel: a voice, the slide in, then the second voice. The hint waits 3.0
    // s so that it doesn't point at a panel that is still away.
    glassPanel->runAction(bw::Sequence::create(bw::DelayTime::create(0.5f),
                                               SoundAction::create("Everyone needs a Glass.mp3", 2.0f, 0),
                                               ChoreKit::slideTo(P(kSmallPanelIn.x, kSmallPanelIn.y)),
                                               SoundAction::create("Arrange the Glasses.mp3", 2.0f, 0)));
    for (int k = 1; k <= 4; ++k) glassPlaces[k]->runAction(showAfter(0.5f));
    scheduleHint(3.0f);
}

void DinnerView::placeGlass(int j) {
    bw::Sprite* glass = glasses[DishCounter];
    landOn(glass, glassPlaces[j], "Glass Put.mp3");
    createSprite(glass, "dinner_view_Glass_Shadow.png", bw::Vec2(glass->getContentSize().width / 2, 5), -1);
    glassThumbs[heldThumb]->setScale(1.0f);
    // The near places draw their glass over the table's front edge.
    glass->setLocalZOrder(j <= 2 ? heldZOrder : 6);
    // The tag keeps the glass's design for pourJuice, which needs it to choose a juice picture of
    // matching shape.
    glass->setTag(heldThumb);
    if (!lastOfStep()) return;
    glassesDone = 1;
    slideOut(glassPanel, 0.3f);
    SceneProtocol::playEffect("Serve the Juice.mp3");
    ChoreKit::slideIn(juicePanel, P(kSmallPanelIn.x, kSmallPanelIn.y), 0.5f);
    scheduleHint(1.5f);
}

// Pours the held bottle into glass j, which need not be the glass with the serving's number;
// DishCounter merely counts the pours here.
void DinnerView::pourJuice(int j) {
    bw::Sprite* glass = glasses[j];
    SetTouchWithDuration(3.0f);
    heldItem = kNothing;
    SceneProtocol::markUsed(glass);
    // The stream and its sound both start at 0.5 s, once the bottle is already tilted over the
    // glass.
    scheduleOnce([this](float) { Startparticle(); }, 0.5f, "Startparticle");
    runAction(bw::Sequence::create(bw::DelayTime::create(0.5f),
                                   SoundAction::create("Liquid pour in glass.mp3", 1.82f, 0)));
    const bw::Vec2 g = glass->getPosition();
    // The bottle jumps to a point 60 left of and 70 above the glass, leans for 2.5 s, straightens,
    // slides back to where it was picked up and is removed. The stream is its child and goes with
    // it.
    juiceBottle->runAction(bw::Sequence::createWithVector(
        {ZorderLocal::create(5), bw::Place::create(bw::Vec2(g.x - 60, g.y + 70)), bw::RotateTo::create(0, 45),
         bw::DelayTime::create(2.5f), bw::RotateTo::create(0, 0), ZorderLocal::create(10),
         ChoreKit::slideTo(grabPoint), bw::ScaleTo::create(0, 0), bw::Place::create(ChoreKit::parkingSpot()),
         bw::RemoveSelf::create()}));

    // The juice rises from the middle of the glass's bottom edge.
    auto* fill = bw::ProgressTimer::create(
        bw::Sprite::create(bw::formatString("dinner_view_Juice_%d_%d.png", heldThumb, glass->getTag())));
    fill->setType(bw::ProgressTimer::Type::BAR);
    fill->setPercentage(0);
    fill->setMidpoint(bw::Vec2(0.5f, 0));
    const bw::Size gs = glass->getContentSize();
    fill->setPosition(gs.width / 2, gs.height / 2);
    // At -1 the juice is drawn behind the glass picture, so it looks as if it were inside. The
    // file name joins juice and glass: juice 2 in a glass tagged 3 uses dinner_view_Juice_2_3.png.
    glass->addChild(fill, -1);
    // The glass is full at 0.2 + 1.5 = 1.7 s, before the bottle straightens at 2.5 s.
    fill->runAction(bw::Sequence::create(bw::DelayTime::create(0.2f), bw::ProgressTo::create(1.5f, 100)));

    juiceThumbs[heldThumb]->runAction(
        bw::Sequence::create(bw::DelayTime::create(2.5f), bw::ScaleTo::create(0, 1.0f)));
    // Counts like lastOfStep, but leaves the settings panel alone.
    if (DishCounter != 4) {
        DishCounter += 1;
        return;
    }
    SetTouchWithDuration(0.5f);  // the pour's 3.0 s deadline stands
    DishCounter = 1;
    SceneProtocol::playEffect("You did a great job, lain the table,Well Done.mp3");
    slideOut(juicePanel, 3.0f);
    // Called while the last pour is still running; the juice panel leaves at 3.0 s, when that
    // pour's lock ends.
    scheduleOnce([this](float) { CreateGreatJobPopup(); }, 0.1f, "CreateGreatJobPopup");
}

// ---- touch ended: what is still held missed -----------------------------------------------------

void DinnerView::onTouchesEnded(const bw::Vec2& point) {
    setting_panel->setVisible(true);
    // A successful drop has already cleared heldItem during the move, so whatever is left here met
    // no target.
    if (heldItem != kNothing) missedDrop();
    SceneProtocol::logTouchPoint(point);
}

void DinnerView::missedDrop() {
    const int code = heldItem;
    bw::Sprite* item = heldSprite(code);
    // Cleared after heldSprite has used the code but before the null check, so the hand is emptied
    // even when there is no sprite to send back.
    heldItem = kNothing;
    if (!item) return;
    if (code < kPlate) {
        // Relies on the order of the codes: the cloth and the shelf items come before kPlate, and
        // the candles before the bowls.
        const bw::Vec2 shelf = code == kCloth ? kClothShelf : code <= kCandle2 ? kCandleShelf : kBowlShelf;
        // The old drawing order returns after the slide, so the item stays in front of the others
        // on its way back.
        item->runAction(bw::Sequence::create(ChoreKit::slideTo(P(shelf.x, shelf.y)),
                                             ZorderLocal::create(static_cast<unsigned>(heldZOrder))));
        // Candle 2 brings no hint back.
        if (code != kCandle2) scheduleHint(1.0f);
        return;
    }
    // The common start for tableware: slide to the pick-up point, vanish, go to the parking spot.
    // DishCounter is untouched, so the next pick-up is for the same serving.
    std::vector<bw::FiniteTimeAction*> back = {ChoreKit::slideTo(grabPoint), bw::ScaleTo::create(0, 0),
                                               bw::Place::create(ChoreKit::parkingSpot())};
    if (code == kPlate) {
        // The plate waits, hidden far away, for the next pick-up.
        back.push_back(bw::ScaleTo::create(0, heldScale));
        back.push_back(ZorderLocal::create(static_cast<unsigned>(heldZOrder)));
    } else {
        // Spoons, glasses and bottles are made anew at every pick-up, so a missed one is removed
        // instead of kept.
        back.push_back(bw::RemoveSelf::create());
    }
    item->runAction(bw::Sequence::createWithVector(back));

    bw::Sprite* thumb = nullptr;
    float scale = 1.0f;
    switch (code) {
        case kPlate:
            thumb = plateThumbs[SelectedPlate];
            scale = 0.9f;
            break;
        case kSpoon:
            thumb = spoonThumbs[heldThumb];
            scale = 0.7f;
            break;
        case kGlass:
            thumb = glassThumbs[heldThumb];
            break;
        default:
            thumb = juiceThumbs[heldThumb];
            break;
    }
    // The thumb reappears after 0.5 s, which leaves the item time to travel back towards its
    // panel.
    thumb->runAction(bw::Sequence::create(bw::DelayTime::create(0.5f), bw::ScaleTo::create(0, scale)));
    if (code == kPlate) bw::logf("End DishCounter===%d", DishCounter);
    // A missed bottle brings no hint back.
    if (code != kJuice) scheduleHint(1.0f);
}

// ---- decoration board ---------------------------------------------------------------------------

void DinnerView::OpenPaint() {
    // Notes that a board is out. SetPaintPhoto and PaintDone ask handBacks first and do nothing
    // when no answer is expected.
    handBacks.opened();
    BoardOpener::open(this, this, setting_panel, BoardOpener::Board::One,
                      {BoardOpener::SoundOn::Board, 0.0f});
}

void DinnerView::SetPaintPhoto(const std::string& path) {
    if (!handBacks.owed("SetPaintPhoto")) return;
    // Has to run before PaintDone, which moves DishCounter on: until then it still names the plate
    // just set down.
    bw::Sprite* plate = plates[DishCounter];
    // Every board writes under the same name: drop the previous plate's picture from the cache so
    // the file is read again, and each plate keeps the texture it was given.
    setTextureAfresh(plate, path);
}

void DinnerView::PaintDone() {
    if (!handBacks.take("PaintDone")) return;
    SelectedPlate = 0;
    setting_panel->setVisible(true);
    // The serving counter for plates advances here, once the painting is over. Plates 1 to 3 wait
    // for the next pick-up; the fourth resets the counter and opens the spoon step.
    if (DishCounter != 4) {
        DishCounter += 1;
        bw::logf("move 2 DishCounter===%d", DishCounter);
        return;
    }
    DishCounter = 1;
    spoonPanel->runAction(bw::Sequence::create(bw::DelayTime::create(1.5f),
                                               ChoreKit::slideTo(P(kSmallPanelIn.x, kSmallPanelIn.y))));
    SceneProtocol::playEffect("Arrange the fock and knife properly.mp3");
    for (int k = 1; k <= 4; ++k) spoonPlaces[k]->runAction(showAfter(1.5f));
    // Called directly because the spoon hint has its own wait of 2.5 s, which outlasts the 1.5 s
    // before the panel starts to slide in.
    ShowHint();
}

void DinnerView::Startparticle() {
    // Runs 0.5 s into a pour. The emitter was made with the bottle in pickThumb, and the bottle
    // stays over the glass until 2.5 s.
    if (juiceParticle) juiceParticle->resetSystem();
}

// ---- dog ----------------------------------------------------------------------------------------

void DinnerView::IdleAnimationCall() {
    dogLoop.pauseStep();
}

void DinnerView::IdleAnimation() {
    dogLoop.drawStep();
}

void DinnerView::HappyAnimation() {
    dogLoop.stop();
    // The setup pose shows every slot again.
    dog->setToSetupPose();
    // Must follow the setup pose, which would otherwise leave the dog wearing everything during
    // the tap animation.
    for (const char* text : kDogSlotTexts) HideSlotSubStr(dog, text);
    dog->setAnimation(1, "Tap", false);
    SceneProtocol::playEffect("tap.mp3");
    // Waits for the length of "Tap", so the idle loop doesn't cut it short.
    dogLoop.resumeAfter(GetAnimationDuration(dog, "Tap"));
}

// ---- hint ---------------------------------------------------------------------------------------

void DinnerView::scheduleHint(float seconds) {
    scheduleOnce([this](float) { ShowHint(); }, seconds, "ShowHint");
}

// Called at pick-up. Parking removes a hand that is already showing, and unscheduling stops one
// that is still due from appearing while the child carries the item.
void DinnerView::resetHint() {
    ChoreKit::park(hintHand);
    unschedule("ShowHint");
}

void DinnerView::ShowHint() {
    if (chairsDone == 0) {
        // A faint copy of chair 1 slides towards the table once every 5 s.
        bw::FiniteTimeAction* slide = bw::Sequence::create(
            bw::Spawn::create(bw::MoveTo::create(0.5f, P(214, 347)), bw::RotateTo::create(0.5f, 358)),
            bw::ScaleTo::create(0, 0), bw::DelayTime::create(2.0f));
        // The inner slide takes 0.5 + 2.0 = 2.5 s and is repeated twice, which makes the 5 s. Its
        // first pass ends at scale 0 and the outer sequence alone restores scale 1, so the second
        // pass runs unseen and serves as a pause.
        ghostChair->runAction(bw::RepeatForever::create(
            bw::Sequence::create(bw::Place::create(chairs[1]->getPosition()), bw::RotateTo::create(0, 0),
                                 bw::ScaleTo::create(0, 1.0f), bw::Repeat::create(slide, 2))));
        return;
    }
    // Hand points are plain layer coordinates.
    ChoreKit::HintStroke stroke;
    float waitBefore = 0;
    // The flags are tested in the order of the steps and the first one still at 0 picks the
    // stroke. Candle 2 has no branch, so a call made while it waits would show the bowl's stroke.
    if (clothChosen == 0) {
        stroke.from = {250, 620};
        stroke.to = {475, 264};
    } else if (candle1Placed == 0) {
        stroke.from = {250, 620};
        stroke.to = {330, 264};
    } else if (bowl1Placed == 0) {
        stroke.from = {223, 593};
        stroke.to = {526, 306};
    } else if (bowl2Placed == 0) {
        stroke.from = {223, 593};
        stroke.to = {526, 180};
    } else if (platesDone == 0) {
        stroke.from = {91, 371};
        stroke.to = {345, 95};
    } else if (spoonsDone == 0) {
        stroke.from = {91, 371};
        stroke.to = {269, 48};
        waitBefore = 2.5f;
    } else {
        // Serves both glasses and juice, whose panels slide in to the same point, so glassesDone
        // is not tested.
        stroke.from = {91, 371};
        stroke.to = {454, 54};
    }
    ChoreKit::loopHint(hintHand, stroke, 2, waitBefore);
}

// ---- the end ------------------------------------------------------------------------------------

void DinnerView::CreateGreatJobPopup() {
    // Navigation is passed as the callback, so the popup decides when the chore returns to the
    // level screen. The settings panel is named as the node to move out of sight.
    GreatJobPopup::Params p;
    p.lockSeconds = 13.0f;
    p.lockKeepsPendingUnlock = true;
    p.goodWorkSeconds = 1.12f;
    p.backdropZ = 20;
    p.moveOutOfSight = setting_panel;
    popup = GreatJobPopup::show({this, character, setting_panel, reward_layer, [this] { Navigation(); }}, p);
}
