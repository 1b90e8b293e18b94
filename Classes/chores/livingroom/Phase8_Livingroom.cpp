/*
 * Runs the living-room chore as a chain of tasks on one layer: trash into a bag, bag into a
 * dustbin, table onto the sofa, a vacuum to decorate and send over the dirt, two mopping passes
 * with a cloth squeeze between, and the table back, which brings the great-job popup. The touch
 * handlers choose the task from shared state: trashCount and stepNumber, the tags of cloth and
 * mopStick, and the drag flags. A pick starts a drag, the drag method completes the drop as soon
 * as the finger enters the target, and a release before that sends the thing home.
 */
#include "chores/livingroom/Phase8_Livingroom.h"

#include <new>
#include <vector>

#include "app/Globals.h"
#include "app/HintAnimation.h"
#include "app/ItemPager.h"
#include "app/ParticleSetup.h"
#include "app/PhotoButton.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/image.h"
#include "engine/random.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"
#include "screens/SettingPanel.h"

namespace {

void play(const std::string& file) {
    SceneProtocol::playEffect(file);
}

bw::FiniteTimeAction* sound(const std::string& file, float seconds) {
    return SoundAction::create(file, seconds, 0);
}

bw::FiniteTimeAction* delay(float seconds) {
    return bw::DelayTime::create(seconds);
}

// One squash by `by` (the toolkit's squashAndStretch is the one by 0.1): (1 - by, 1 + by),
// (1 + by, 1 - by), (1, 1), 0.1 s each.
bw::FiniteTimeAction* squash(float by) {
    // Ends at an absolute scale of 1, so it suits nodes whose resting scale is 1. With by = 0.01,
    // as the tree lights use it, the scale goes (0.99, 1.01), (1.01, 0.99), (1, 1) in 0.3 s.
    return bw::Sequence::create(bw::ScaleTo::create(0.1f, 1 - by, 1 + by),
                                bw::ScaleTo::create(0.1f, 1 + by, 1 - by), bw::ScaleTo::create(0.1f, 1, 1));
}

// The picture of part i (1 to 8) of category c (1 to 4): "phase8_vacum_use<c>_<i>.png".
std::string partFile(int c, int i) {
    // The inner call fills in the category, and its result with "_%d.png" appended is the format
    // for the part number: c = 2 and i = 5 give "phase8_vacum_use2", then
    // "phase8_vacum_use2_5.png".
    return getFormatedString(getFormatedString("phase8_vacum_use%d", c) + "_%d.png", i);
}

// An arrow that bobs five times over its item, then hides.
void bobArrow(bw::Node* arrow) {
    // Clears an earlier bob so that two runs do not add up. A bob is 0.5 s up and 0.5 s down, so
    // the arrow stays for 5 s, the same time for which tapHintButton holds back a new round. An
    // arrow at scale 0 goes through this unseen, which is how binned items and finished puddles
    // lose theirs.
    arrow->stopAllActions();
    arrow->runAction(bw::Sequence::create(
        bw::Show::create(),
        bw::Repeat::create(bw::Sequence::create(bw::MoveBy::create(0.5f, bw::Vec2(0, 15)),
                                                bw::MoveBy::create(0.5f, bw::Vec2(0, -15))),
                           5),
        bw::Hide::create()));
}

// Runs beside whatever the node is already doing, so a shadow or the drips can come back once a
// flight or a jump has had its time.
void showAfter(bw::Node* node, float seconds) {
    node->runAction(bw::Sequence::create(delay(seconds), bw::Show::create()));
}

// The trash homes of the three layouts: the same nine spots shuffled (layout 1 puts item 6 20
// units higher than the spot that layouts 2 and 3 give items 8 and 2).
const float kTrashHomes[3][10][2] = {
    {{0, 0},
     {541, 504},
     {348, 380},
     {844, 289},
     {313, 154},
     {891, 126},
     {287, 280},
     {602, 394},
     {647, 176},
     {570, 302}},
    {{0, 0},
     {348, 380},
     {844, 289},
     {891, 126},
     {541, 504},
     {313, 154},
     {570, 302},
     {602, 394},
     {287, 260},
     {647, 176}},
    {{0, 0},
     {570, 302},
     {287, 260},
     {602, 394},
     {891, 126},
     {541, 504},
     {647, 176},
     {844, 289},
     {313, 154},
     {348, 380}},
};
// Shadow offsets inside the items; 6 and 7 have none.
const float kShadowOffsets[10][2] = {{0, 0},   {45, 21}, {34, 27}, {25, 33}, {17, 27},
                                     {22, 28}, {45, 35}, {45, 35}, {52, 51}, {29, 37}};
// Slot 0 is filler here and in the other tables that are indexed by item, dirt or category number,
// because those numbers start at 1.
const float kWallItems[8][2] = {{0, 0},     {700, 672}, {977, 688}, {150, 718},
                                {943, 726}, {737, 715}, {427, 718}, {101, 722}};
// Indexed by dirt number; kRouteDirt picks from it in the order in which the vacuum passes. Dirt 2
// at (115, 202), for example, lies by the first stop at (111, 214).
const float kDirtSpots[8][2] = {{0, 0},     {456, 63},  {115, 202}, {163, 96},
                                {955, 189}, {820, 267}, {708, 89},  {371, 135}};

// Vacuum categories: 1 nose, 2 eyes, 3 hat, 4 mouth.
const float kPartPlaces[5][2] = {{0, 0}, {654, 355}, {640, 441}, {640, 505}, {638, 298}};
// Levels on the dress-up board, where the vacuum itself is at 10: hat 10, eyes 11, mouth 12, nose
// 13. The hat shares the vacuum's level and is created after it. A part still in flight uses 16,
// above them all.
const int kPartZ[5] = {0, 13, 11, 10, 12};
const char* const kCategoryVoices[5] = {"", "Select your Favorite Nose.mp3", "Choose your favorite Eyes.mp3",
                                        "Pick a lovely hat.mp3", "Choose a Nice Mouth.mp3"};
const float kIconPlaces[5][2] = {{0, 0}, {73, 597}, {73, 447}, {73, 294}, {73, 139}};
// Thumbnails 5 to 8 of a category take nearly the same four places as 1 to 4, since the panel
// shows a page of four at a time. The pages overlap, so the scale of 0 on the hidden ones is what
// keeps them apart.
const float kThumbPlaces[5][9][2] = {
    {},
    {{0, 0}, {211, 562}, {215, 422}, {221, 282}, {211, 142}, {211, 562}, {200, 422}, {200, 282}, {211, 142}},
    {{0, 0}, {211, 562}, {205, 422}, {211, 282}, {211, 142}, {211, 562}, {212, 422}, {212, 282}, {211, 142}},
    {{0, 0}, {211, 562}, {215, 422}, {211, 282}, {211, 142}, {211, 562}, {212, 422}, {208, 282}, {211, 142}},
    {{0, 0}, {211, 562}, {207, 422}, {211, 282}, {211, 142}, {211, 562}, {210, 422}, {207, 282}, {211, 142}},
};
// The order in which the four part sprites of one item are made and drawn: hat, eyes, nose, mouth.
const int kDrawOrder[4] = {3, 2, 1, 4};

// The vacuum's route: a 1 s wait, then 0.3 s to each stop; the dirt spot under each stop and the
// moment its fade starts.
const float kRoute[7][2] = {{111, 214}, {163, 96}, {374, 138}, {450, 58}, {706, 80}, {960, 189}, {821, 266}};
// Dirt numbers by stop, with stops counted from 0: entry 0 is 2, so the first stop clears dirt 2.
// This list, kRoute and kDirtFadeAt must keep the same length of seven, since Vacum_done pairs
// them by position.
const int kRouteDirt[7] = {2, 3, 7, 1, 6, 4, 5};
// Seconds from the start of the run. The vacuum reaches stop k (from 0) at 1.3 * (k + 1) s, so it
// rests at stop 0 from 1.3 s to 2.3 s and the fade at 2.0 s falls within that wait. If the wait or
// the travel time in Vacum_done changes, these times must follow.
const float kDirtFadeAt[7] = {2.0f, 3.0f, 4.3f, 5.3f, 6.3f, 7.8f, 8.8f};

const float kPuddlePlaces[4][2] = {{0, 0}, {724, 125}, {439, 197}, {902, 242}};

// Every tool and item of the room slides home with the shared tool sound.
const char* const kBackSound = ChoreKit::kToolSound;

}  // namespace

// ---- creation -----------------------------------------------------------------------------------

bw::Scene* Phase8_Livingroom::createScene() {
    return sceneOf<Phase8_Livingroom>();
}

Phase8_Livingroom* Phase8_Livingroom::create() {
    return made(new (std::nothrow) Phase8_Livingroom());
}

// Lays out the opening by timers counted from here: Start_Vocal and EnabledKeyBack run at 1.0 s,
// the touch lock covers 7.0 s, and start_playarea and reg_touch follow at 7.5 s, when the
// character has left at 7.4 s. Returns false before building anything when the base layer cannot
// be initialised.
bool Phase8_Livingroom::init() {
    if (!bw::Layer::init()) return false;
    openView(8);
    // MainTag is the open category of the vacuum panel; 1 agrees with the thumbnails that
    // Create_PlayArea leaves showing.
    MainTag = 1;
    // The mop sound and the praise voices are given the same key, "appre_active", and the same
    // callback, which is why appre_active has to free both of them.
    mopSweep = EffectPlayer(this, "Mop sweep.mp3", 0.63f, "appre_active", [this] { appre_active(); });
    addSettingPanel();
    Touch_Method(7.0f);
    scheduleOnce([this](float) { start_playarea(); }, 7.5f, "start_playarea");
    scheduleOnce([this](float) { reg_touch(); }, 7.5f, "reg_touch");
    hintLayer = HintAnimation::create();
    addChild(hintLayer, 4);
    addRewardLayer(50);
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    backBackground = createSprite(this, "ph8_Bg1.png", win.width / 2 + 1.2f * static_cast<float>(I5_Width),
                                  win.height / 2);
    roomBackground = createSprite(this, "ph8_Bg2.png", win.width / 2, win.height / 2);
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    Create_PlayArea();
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    if (isIphone5) {
        // The layer is narrowed to 0.8, and roomBackground is widened to make up for it: 0.8 * 1.3
        // = 1.04, a little over its normal width.
        setScaleX(0.8f);
        roomBackground->setScaleX(1.3f);
    }
    return true;
}

// ---- protocol -----------------------------------------------------------------------------------

void Phase8_Livingroom::Touch_End_MovingSprite(bw::Node* sprite, const bw::Vec2& home) {
    SceneProtocol::Touch_End_MovingSprite(this, sprite, home, 0.5f, 3);
}

void Phase8_Livingroom::Tap_Sound() {
    TapButtonSound();
}

void Phase8_Livingroom::Start_Vocal() {
    play("Our Living room looks messy,let's clean it up for christmas.mp3");
}

// Tells the listener whether a drag is under way. selectedTrash counts from 1, so 0 means none.
// The bag has no flag of its own: stepNumber 1 stands for the bag being held.
bool Phase8_Livingroom::holdingSomething() const {
    return selectedTrash > 0 || stepNumber == 1 || tableDragged || clothDragged || stickDragged ||
           giftDragged;
}

// Registered late, so touches during the entrance reach none of the handlers below. A cancelled
// touch is treated as a release, which sends the held thing home instead of leaving it where the
// touch broke off.
void Phase8_Livingroom::reg_touch() {
    SceneProtocol::TouchForms forms;
    forms.cancelAsRelease = true;
    forms.holding = [this] { return holdingSomething(); };
    SceneProtocol::addTouchListener(
        this, &touch_point, [this](const bw::Vec2& p) { onTouchesBegan(p); },
        [this](const bw::Vec2& p) { onTouchesMoved(p); }, [this](const bw::Vec2& p) { onTouchesEnded(p); },
        forms);
}

// With the decoration layer open, the back key closes it by the same route as the done button, and
// the true result marks the key as used. Otherwise false leaves the key to choreBackKey.
void Phase8_Livingroom::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    SceneProtocol::choreBackKey(this, code, [this] {
        if (!vacuumLayerOpen) return false;
        Vacum_layer_done();
        return true;
    });
}

void Phase8_Livingroom::Navigation() {
    // The room's sounds that outlive their actions must not follow the child to the level screen.
    bw::AudioEngine::getInstance().stopAllEffects();
    SceneProtocol::toLevelScreen(1.0f);
}

void Phase8_Livingroom::hint(float d, const bw::Vec2& from, const bw::Vec2& to) {
    hintLayer->OneWayHintAnimation(d, from.x, from.y, to.x, to.y, -1, 1);
}

// ---- the play area ------------------------------------------------------------------------------

void Phase8_Livingroom::Create_PlayArea() {
    // Builds the whole room up front. Pieces for later tasks wait off screen, hidden, at scale 0
    // or at opacity 0 until their stage moves or reveals them. The levels matter: the bag, the
    // dustbin and the bucket are each split into a back at 1 and a front at 3, so that what is
    // dropped in can pass between the halves.
    lights = createSprite(this, "ph8_Lights.png", P(513, 726), 1);
    lamp = createSprite(this, "ph8_Lamp.png", P(765, 322), 1);
    lamp->setAnchorPoint(bw::Vec2(0.5f, 0));
    sofa = createSprite(this, "ph8_sofa.png", P(456, 370), 1);
    sofaCloth = createSprite(this, "phase7_sofacloth1.png", P(338, 512), 1);
    // Anchored at its top edge and flat at first, so the scale action at 2.0 s unrolls the cloth
    // downward.
    sofaCloth->setAnchorPoint(bw::Vec2(0.5f, 1));
    sofaCloth->setScaleY(0);
    sofaCloth->runAction(bw::Sequence::create(delay(2.0f), bw::ScaleTo::create(0.3f, POSX, POSY)));
    toy = createSprite(this, "ph8_Toy.png", P(25, 620), 1);
    gift = createSprite(this, "ph8_Gift.png", P(27, 703), 1);
    for (int i = 1; i <= 2; ++i)
        cushions[i] = createSprite(this, getFormatedString("ph8_Cushion%d.png", i),
                                   i == 1 ? P(601, 441) : P(515, 429), 1);
    table = createSprite(this, "ph8_Table1.png", P(527, 238), 1);
    tableShadow = createSprite(table, "ph8_Table1-shadow.png", bw::Vec2(154, 66), -1);
    tableSofaShadow = createSprite(table, "ph8_Table2-shadow.png", bw::Vec2(154, 66), -1);
    // The two shadows take turns, tableShadow on the floor and tableSofaShadow on the sofa.
    // pickTable hides the one in use, and a drop or a release shows the one that fits the place
    // where the table lands.
    tableSofaShadow->setVisible(false);
    for (int i = 1; i <= 7; ++i) {
        wallItems[i] = createSprite(this, getFormatedString("ph8_Item%d.png", i), P(1500, 500), 1);
        dirtSpots[i] = createSprite(this, getFormatedString("ph8_dirt%d.png", i), P(1500, 500), 1);
    }
    for (int i = 1; i <= 7; ++i) {
        wallItems[i]->setPosition(P(kWallItems[i][0], kWallItems[i][1]));
        dirtSpots[i]->setPosition(P(kDirtSpots[i][0], kDirtSpots[i][1]));
    }
    frame1 = createSprite(this, "ph8_Frame1.png", P(1500, 500), 1);
    frame1->setScale(0.45f);
    frame1->setPosition(P(519, 637));
    frame2 = createSprite(this, "ph8_Frame2.png", P(1500, 500), 1);
    frame2->setAnchorPoint(bw::Vec2(0.5f, 1));
    frame2->setPosition(P(349, 700));
    frameBlank = createSprite(frame1, "ph8_Frame-mask.png", bw::Vec2(187, 130), -1);
    framePicture = createSprite(frame1, "ph8_Frame-mask.png", bw::Vec2(187, 130), -1);
    // Two pictures lie behind the frame at the same spot: the blank one is seen until
    // SetPaintPhoto swaps their opacities.
    framePicture->setOpacity(0);
    treeStand = createSprite(this, "Tree2_stand.png", P(105, 428), 1);
    treeLights = createSprite(this, "ph8_Tree-light-off.png", P(105, 242), 1);
    treeLights->setAnchorPoint(bw::Vec2(0.5f, 0));
    treeLights->runAction(bw::RepeatForever::create(
        bw::Sequence::create(bw::RotateBy::create(1.0f, -3), bw::RotateBy::create(1.0f, 3))));
    treeShadow = createSprite(this, "ph8_Shadow.png", P(105, 428), 1);
    treeLightsOn = createSprite(treeLights, "ph8_Tree-light-on.png", bw::Vec2(129, 188), 1);

    // next() % 3 gives 0 to 2, so the layout is 1 to 3 and is used as trashLayout - 1 in the
    // table. The homes are kept in trashHome because releaseTrash needs them to send a missed item
    // back.
    trashLayout = static_cast<int>(bw::Random::next() % 3u) + 1;
    for (int i = 1; i <= 9; ++i)
        trashHome[static_cast<size_t>(i)] =
            P(kTrashHomes[trashLayout - 1][i][0], kTrashHomes[trashLayout - 1][i][1]);
    for (int i = 1; i <= 9; ++i) {
        trashItems[i] =
            createSprite(this, getFormatedString("ph8_Trash%d.png", i), trashHome[static_cast<size_t>(i)], 3);
        trashShadows[i] =
            createSprite(trashItems[i], getFormatedString("ph8_shadow_trash%d.png", i), bw::Vec2(45, 35), -1);
    }
    // Items 6 and 7 have their shadow scaled to 0 and not just hidden: releaseTrash shows the
    // shadow of whichever item was let go, and the scale keeps these two out of sight even then.
    for (int i = 1; i <= 9; ++i) {
        if (i == 6 || i == 7)
            trashShadows[i]->setScale(0);
        else
            trashShadows[i]->setPosition(bw::Vec2(kShadowOffsets[i][0], kShadowOffsets[i][1]));
    }

    dustbinBack = createSprite(this, "ph8_Dustbinpart1.png", P(1250, 194), 1);
    dustbinFront = createSprite(this, "ph8_Dustbinpart2.png", P(1250, 194), 3);
    dustbinLid = createSprite(this, "ph8_Can.png", P(1323, 296), 3);
    // The lid turns about its lower right corner, which makes the 90 degree turn in pickBag swing
    // it open instead of spinning it on its middle.
    dustbinLid->setAnchorPoint(bw::Vec2(1, 0));

    character = SceneProtocol::createCharacter(this, 5);
    SceneProtocol::character_entry(this, character, 1.0f);  // in at 2.0 s, out at 7.4 s

    auto makeHand = [this](const bw::Vec2& at, float rotation) {
        bw::Sprite* hand = createSprite(this, "Common_Indication_Hand.png", at, 4);
        hand->setScale(0.7f * SCALE_XY);
        hand->setVisible(false);
        hand->setRotation(rotation);
        return hand;
    };
    frameHand = makeHand(P(637, 651), -60);
    bagHand = makeHand(P(88, 402), 90);
    bagHand->setFlippedX(true);
    // This hand serves two tasks. dragTable first lets it swing at the vacuum from this place, and
    // later Cloth_hint and endFirstPass give it new angles to point at the cloth.
    clothHand = makeHand(P(192, 265), 220);

    auto particle = [this](const char* file, const bw::Vec2& at, int z) {
        bw::ParticleSystem* p = AddParticle(this, file, at, true, false, z);
        p->setScale(SCALE_XY);
        return p;
    };
    backDust = AddParticle(this, "backDustyParticles.plist", P(512, 384), false, false, 100);
    backDust->setScale(SCALE_XY);
    greenFeathers = particle("feathersPillowGreen.plist", P(598, 444), 5);
    fallingLeaves = particle("leavesFalling.plist", P(104, 433), 1);
    blueFeathers = particle("feathersPillowblue.plist", P(523, 431), 5);
    waterSplash = particle("waterSplash.plist", P(86, 225), 5);
    towelDrops = particle("towelDrops.plist", P(86, 315), 1);
    towelDrops->setVisible(false);
    waterDrops = particle("waterDrops1.plist", P(86, 310), 5);

    bagBack = createSprite(this, "ph8_Trash-empty-part.png", P(-300, 270), 1);
    bagBack->setScale(0.6f);
    bagFront = createSprite(this, "ph8_Trash-empty-part2.png", P(-300, 270), 3);
    bagFront->setScale(0.6f);
    // A see-through copy of item 2 that starts from that item's home in the drawn layout;
    // startGhostTrash sends it into the bag as a demonstration.
    ghostTrash = createSprite(this, "ph8_Trash2.png", trashHome[2], 4);
    ghostTrash->setOpacity(150);
    hintButton = createSprite(this, "HintBtn.png", P(-300, 711), 4);
    hintButton->runAction(bw::RepeatForever::create(bw::Sequence::create(delay(2.0f), squashAndStretch())));
    for (int i = 1; i <= 9; ++i) {
        const bw::Vec2& home = trashHome[static_cast<size_t>(i)];
        // Arrow i marks item i for now. Once the trash is gone, pickMop moves arrows 1 to 3 over
        // the puddles.
        trashArrows[i] =
            createSprite(this, "Common_ArrowIndication.png", bw::Vec2(home.x, home.y + 40 * POSY), 4);
        trashArrows[i]->setVisible(false);
        trashArrows[i]->setScale(0.65f);
    }
    trashBagParticles = particle("trashBagParticles.plist", bw::Vec2(149, 264), 50);

    bucketBack = createSprite(this, "ph8_Bucket-part1.png", P(-300, 184), 1);
    bucketFront = createSprite(this, "ph8_Bucket-part2.png", P(-300, 184), 3);
    cloth = createSprite(this, "ph8_bucket_cloth1.png", P(-300, 354), 2);
    cloth->setTag(1);
    mopStick = createSprite(this, "ph8_Stick.png", P(1350, 455), 3);
    mopStick->setTag(1);
    // This point of the stick lies under the finger in dragMop and is the pivot of the wiggle.
    // ghostStick has the same anchor, so the same position means the same pose for both.
    mopStick->setAnchorPoint(bw::Vec2(0.85f, 0.9f));
    mopHead = createSprite(mopStick, "ph8_Broom.png", bw::Vec2(89, 52), -1);
    // The head is on the stick from the start, at scale 0. When the cloth is dropped on the floor
    // spot, dragCloth shrinks the cloth to 0 and grows this head to 1; endFirstPass turns that
    // round.
    mopHead->setScale(0);
    ghostStick = createSprite(this, "ph8_Stick.png", P(449, 455), 3);
    ghostStick->setAnchorPoint(bw::Vec2(0.85f, 0.9f));
    ghostStick->setOpacity(100);
    ghostStick->setVisible(false);
    ghostMopHead = createSprite(ghostStick, "ph8_Broom.png", bw::Vec2(89, 52), -1);
    for (int i = 1; i <= 3; ++i) {
        puddles[i] = createSprite(this, getFormatedString("ph8_Water%d.png", i), P(449, 455), 2);
        // The puddles are in place but invisible until the first mopping pass brings them in; the
        // second pass takes them away again.
        puddles[i]->setOpacity(0);
        puddles[i]->setPosition(P(kPuddlePlaces[i][0], kPuddlePlaces[i][1]));
    }

    // The robot vacuum on the floor and its decoration layer.
    vacuum = createSprite(this, "ph8_On-Floor.png", P(-300, 171), 4);
    const float floorPlaces[5][2] = {{0, 0}, {101, 34}, {99, 71}, {98, 84}, {94, 13}};
    // The four parts share level 4, so the order in which they are made decides which covers
    // which. They get picture 1 for the time being, and Vacum_done puts in the chosen ones.
    for (int c : kDrawOrder) {
        vacuumParts[c] =
            createSprite(vacuum, partFile(c, 1), bw::Vec2(floorPlaces[c][0], floorPlaces[c][1]), 4);
        vacuumParts[c]->setScale(0);
    }
    vacuumLayer = bw::Layer::create();
    addChild(vacuumLayer, 10);
    // Scale 0 keeps the decoration layer out of sight; openVacuumLayer grows it to 1 and
    // Vacum_layer_done shrinks it back.
    vacuumLayer->setScale(0);
    vacuumBackdrop =
        createSprite(vacuumLayer, "Complete_PopupBg.png", bw::Vec2(win().width / 2, win().height / 2), 1);
    vacuumBackdrop->setScaleX(1.3f);
    vacuumBoard = createSprite(vacuumLayer, "ph8_vacum_bg.png", P(640, 392), 2);
    doneButton = createSprite(vacuumLayer, "paint_view_right.png", P(968, 665), 10);
    saveButton = createSprite(vacuumLayer, "ph8_Savebtn.png", P(336, 665), 10);
    dressupVacuum = createSprite(vacuumLayer, "ph8_On_Dressup.png", P(639, 366), 10);
    // The eight pictures of a category are stacked on one spot at scale 0, 32 sprites in the four
    // categories, and choosePart brings the wanted one to scale 1.
    for (int i = 1; i <= 8; ++i) {
        for (int c : kDrawOrder) {
            dressupParts[c][i] =
                createSprite(vacuumLayer, partFile(c, i), P(kPartPlaces[c][0], kPartPlaces[c][1]), kPartZ[c]);
            dressupParts[c][i]->setScale(0);
        }
    }
    cameraFlash = createSprite(this, "MainPaint_BG.png", bw::Vec2(win().width / 2, win().height / 2), 100);
    cameraFlash->setOpacity(0);
    vacuumPanel = createSprite(vacuumLayer, "phase8_Main_panel.png", P(145, 382), 10);
    for (int c = 1; c <= 4; ++c) {
        categoryIcons[c] =
            createSprite(vacuumPanel, getFormatedString("ph8_main_icon%d.png", c), bw::Vec2(0, 0), 1);
        categoryIcons[c]->setPosition(bw::Vec2(kIconPlaces[c][0], kIconPlaces[c][1]));
    }
    ItemPager::rock(categoryIcons[1]);
    for (int c = 1; c <= 4; ++c) itemsPerCategory[c] = 8;
    for (int c = 1; c <= 4; ++c) {
        for (int i = 1; i <= itemsPerCategory[c]; ++i) {
            thumbnails[c][i] = createSprite(
                vacuumPanel, getFormatedString(getFormatedString("phase8_vacum_thumb%d", c) + "_%d.png", i),
                bw::Vec2(0, 0), 1);
            thumbnails[c][i]->setScale(0);
        }
    }
    // Shows page 1 of category 1, to agree with MainTag as init set it and with the dimmed up
    // arrow below.
    for (int i = 1; i <= 4; ++i) thumbnails[1][i]->setScale(1);
    SetSubPosition();
    pageUpButton = createSprite(vacuumPanel, "ph8_upbtn.png", bw::Vec2(208, 706), 1);
    pageUpButton->setOpacity(ItemPager::kArrowDimmed);
    pageDownButton = createSprite(vacuumPanel, "ph8_downbtn.png", bw::Vec2(209, 8), 1);
}

bw::Size Phase8_Livingroom::win() {
    return bw::Director::getInstance()->getWinSize();
}

// Slides the two halves of the bag in together, with the sound on bagFront alone so that it plays
// once. The hint button follows and is in place at 2.0 s.
void Phase8_Livingroom::start_playarea() {
    bagFront->runAction(bw::Sequence::create(
        delay(0), bw::Spawn::create(sound(ChoreKit::kSlideSound, ChoreKit::kSlideSoundSeconds),
                                    bw::MoveTo::create(0.5f, P(144, 270)))));
    bagBack->runAction(bw::Sequence::create(delay(0), bw::MoveTo::create(0.5f, P(144, 270))));
    startGhostTrash();
    hintButton->runAction(bw::Sequence::create(
        delay(1.5f),
        bw::MoveTo::create(0.5f, bw::Vec2(POSX * 150 - static_cast<float>(I5_Width), POSY * 700))));
    ChoreKit::swingHint(frameHand, 5.0f, bw::Vec2(15 * POSX, 0), 6, 0.3f);
}

// releaseTrash starts this again too, hence the stop first. The two zero-time steps put the ghost
// back at the home of item 2 at full size before the jump. The jump takes 1.0 s and the shrinking
// 1.2 s, so a round lasts 1.2 s.
void Phase8_Livingroom::startGhostTrash() {
    ghostTrash->stopAllActions();
    ghostTrash->runAction(bw::RepeatForever::create(bw::Sequence::create(
        bw::MoveTo::create(0, trashHome[2]), bw::ScaleTo::create(0, 1),
        bw::Spawn::create(bw::JumpTo::create(1.0f, P(129, 347), 100, 1), bw::ScaleTo::create(1.2f, 0)))));
}

void Phase8_Livingroom::Particle_action() {
    trashBagParticles->resetSystem();
}

bw::ParticleSystem* Phase8_Livingroom::getParticle(const std::string& file) const {
    for (bw::ParticleSystem* p : {greenFeathers, blueFeathers, trashBagParticles, fallingLeaves, towelDrops,
                                  waterSplash, waterDrops, backDust})
        if (p && p->getFile() == file) return p;
    return nullptr;
}

// Index 0 is unused in both dimensions and counts as out of range, like a category above 4 or a
// part above 8; the answer is then null.
bw::Sprite* Phase8_Livingroom::getThumbnail(int c, int i) const {
    return c >= 1 && c <= 4 && i >= 1 && i <= 8 ? thumbnails[static_cast<size_t>(c)][static_cast<size_t>(i)]
                                                : nullptr;
}

bw::Sprite* Phase8_Livingroom::getDressupPart(int c, int i) const {
    return c >= 1 && c <= 4 && i >= 1 && i <= 8 ? dressupParts[static_cast<size_t>(c)][static_cast<size_t>(i)]
                                                : nullptr;
}

// ---- touch routing ------------------------------------------------------------------------------

void Phase8_Livingroom::onTouchesBegan(const bw::Vec2& p) {
    // The first match takes the touch, so the order of the tests matters. An open decoration layer
    // takes it whole; otherwise the task objects come first and the side taps last. A task object
    // that is out of its stage lets the touch fall through to the tests below it.
    if (vacuumLayerOpen) {
        vacuumLayerTouch(p);
        return;
    }
    for (int i = 1; i <= 9; ++i) {
        // A binned item is out of play at once, though it still falls into the bag.
        if (ChoreKit::holds(trashItems[i], p) && trashItems[i]->getOpacity() == kItemAvailable) {
            pickTrash(i);
            return;
        }
    }
    // The lid is busy until the dustbin has arrived, 1.4 + 0.5 = 1.9 s after the ninth item, and
    // for 0.2 s after a missed drop. Asking for an idle lid keeps the bag from being picked before
    // there is somewhere to put it.
    if (ChoreKit::holds(bagFront, p) && trashCount == 9 && ChoreKit::isIdle(dustbinLid)) {
        pickBag(p);
        return;
    }
    if (ChoreKit::holds(table, p) && (stepNumber == 2 || stepNumber == 4)) {
        pickTable(p);
        return;
    }
    if (ChoreKit::holds(hintButton, p) && hintButton->getOpacity() == 255) {
        tapHintButton();
        return;
    }
    if (ChoreKit::holds(vacuum, p) && vacuum->getOpacity() == 255) {
        openVacuumLayer();
        return;
    }
    if (ChoreKit::holds(frame1, p)) {
        openFrame();
        return;
    }
    if (clothTouch(p)) return;
    // On the first pass the mop waits until the cloth is on it, which is cloth tag 3. On the
    // second the mop's own tag 3 says so, since the cloth keeps tag 5. With tag 2, between the
    // passes, the mop ignores touches.
    if (ChoreKit::holds(mopStick, p) &&
        ((cloth->getTag() == 3 && mopStick->getTag() == 1) || mopStick->getTag() == 3)) {
        pickMop(p);
        return;
    }
    sideTap(p);
}

// Follows whichever drag is under way. The setting panel is hidden while something moves, so each
// way out of a drag, by drop or by release, has to show it again.
void Phase8_Livingroom::onTouchesMoved(const bw::Vec2& p) {
    if (selectedTrash > 0) return dragTrash(p);
    if (stepNumber == 1) return dragBag(p);
    if (tableDragged) return dragTable(p);
    if (clothDragged) return dragCloth(p);
    if (stickDragged) return dragMop(p);
    if (giftDragged) {
        gift->setLocalZOrder(5);
        gift->setPosition(p);
        setting_panel->setVisible(false);
    }
}

// A drag method that completes its drop clears its own flag or moves stepNumber on, so the finger
// lifting afterwards finds nothing to send home.
void Phase8_Livingroom::onTouchesEnded(const bw::Vec2&) {
    if (selectedTrash > 0) releaseTrash();
    if (stepNumber == 1) return releaseBag();
    if (tableDragged) return releaseTable();
    if (clothDragged) return releaseCloth();
    if (stickDragged) return releaseMop();
    if (giftDragged) releaseGift();
}

// ---- trash --------------------------------------------------------------------------------------

void Phase8_Livingroom::pickTrash(int i) {
    // Puts the helpers away before the drag: the ghost, the arrows and the 5 s latch on
    // backBackground, so that the hint button can call the arrows again at once. The bag's hand is
    // started afresh for this item, and the voice is heard on the first pick alone.
    if (!trashVoicePlayed) {
        trashVoicePlayed = 1;
        play("Trash the unwanted items.mp3");
    }
    Tap_Sound();
    bagHand->setVisible(true);
    bagHand->setPosition(P(88, 402));
    bagHand->stopAllActions();
    ChoreKit::swingHint(bagHand, 0, bw::Vec2(15 * POSX, 0), 6, 0.3f, 3.0f);
    ghostTrash->stopAllActions();
    ghostTrash->setVisible(false);
    backBackground->stopAllActions();  // ends the hint button's latch
    for (int k = 1; k <= 9; ++k) {
        trashArrows[k]->stopAllActions();
        trashArrows[k]->setVisible(false);
    }
    selectedTrash = i;
    trashItems[i]->setPosition(touch_point);
    trashShadows[i]->setVisible(false);
}

// The item is drawn 110 units above the finger so that the finger does not cover it, and at level
// 5, over the front of the bag. binTrash sets selectedTrash to 0, so nothing that needs the index
// may come after that call.
void Phase8_Livingroom::dragTrash(const bw::Vec2& p) {
    bw::Sprite* item = trashItems[selectedTrash];
    item->setPosition(bw::Vec2(p.x, p.y + 110 * POSY));
    item->setLocalZOrder(5);
    setting_panel->setVisible(false);
    hintButton->setVisible(false);
    // The finger, not the item drawn above it, enters the bag's mouth.
    if (SceneProtocol::targetRect(45, 325, 150, 110).containsPoint(p)) binTrash(selectedTrash);
}

// Finishes one item and, on the ninth, sets the next stage going. Level 2 puts the item between
// bagBack at 1 and bagFront at 3: it turns for 0.3 s over the mouth, then sinks behind the front
// while it shrinks.
void Phase8_Livingroom::binTrash(int i) {
    setting_panel->setVisible(true);
    hintButton->setVisible(true);
    bagHand->setVisible(false);
    bagHand->stopAllActions();
    Touch_Method(0.5f);
    play("Objects Put in Bage.mp3");
    bw::Sprite* item = trashItems[i];
    SceneProtocol::markUsed(item);
    item->setLocalZOrder(2);
    item->setPosition(P(128, 420));
    item->runAction(bw::Sequence::create(
        bw::RotateBy::create(0.3f, 360),
        bw::Spawn::create(bw::ScaleTo::create(0.5f, 0), bw::MoveBy::create(0.5f, P(0, -200)))));
    trashArrows[i]->setScale(0);
    selectedTrash = 0;
    trashCount += 1;
    // The ninth item starts a timeline: at 1.0 s the bag changes to its packed picture and its
    // back is hidden, from 1.4 s to 1.9 s the dustbin slides in, and at 2 s the hint shows the way
    // from bag to dustbin.
    if (trashCount != 9) return;

    runAction(bw::Sequence::create(delay(1.0f), sound("dust bin particle.mp3", 1.04f)));
    // The voice runs on roomBackground, whose actions no method here stops; on bagFront it would
    // be cut off when pickBag stops that node.
    roomBackground->runAction(
        bw::Sequence::create(delay(1.0f), sound("Put the trash bag in the dustbin.mp3", 1.91f)));
    trashBagParticles->setPosition(bw::Vec2(149, 264));
    scheduleOnce([this](float) { Particle_action(); }, 1.0f, "Particle_action");
    hintButton->runAction(bw::Sequence::create(delay(1.0f), bw::MoveTo::create(0.5f, P(-500, 711))));
    startBagWiggle();
    bagFront->runAction(bw::Sequence::create(delay(1.0f), bw::ScaleTo::create(0, 0.6f),
                                             ImageChange::create("ph8_Trash-bag-packd.png", 0.1f)));
    bagBack->runAction(bw::Sequence::create(delay(1.0f), bw::Hide::create()));
    dustbinBack->runAction(bw::Sequence::create(
        delay(1.4f), bw::Spawn::create(sound(kBackSound, 0.65f), bw::MoveTo::create(0.5f, P(878, 194)))));
    dustbinFront->runAction(bw::Sequence::create(delay(1.4f), bw::MoveTo::create(0.5f, P(878, 194))));
    dustbinLid->runAction(bw::Sequence::create(delay(1.4f), bw::MoveTo::create(0.5f, P(951, 296))));
    hint(2, P(153, 254), P(893, 298));
}

// A round is 1.0 s of rest and a 0.5 s jump. The turns of -5, 5, -5 and 5 add up to 0, so the bag
// stands upright again after them; pickBag sets the rotation to 0 because it may stop a turn
// halfway.
void Phase8_Livingroom::startBagWiggle() {
    bagFront->runAction(bw::RepeatForever::create(bw::Sequence::create(
        delay(1.0f), bw::Spawn::create(bw::JumpTo::create(0.5f, P(144, 270), 15, 1),
                                       bw::Sequence::create(
                                           bw::RotateBy::create(0.1f, -5), bw::RotateBy::create(0.1f, 5),
                                           bw::RotateBy::create(0.1f, -5), bw::RotateBy::create(0.1f, 5))))));
}

// Sends the item back to its home in this layout. The ghost demonstration, stopped by pickTrash,
// resumes only while trashCount is still 0, so it is gone for good after the first binned item.
void Phase8_Livingroom::releaseTrash() {
    const int i = selectedTrash;
    setting_panel->setVisible(true);
    hintButton->setVisible(true);
    Touch_End_MovingSprite(trashItems[i], trashHome[static_cast<size_t>(i)]);
    play(kBackSound);
    showAfter(trashShadows[i], 0.3f);
    bagHand->setVisible(false);
    bagHand->stopAllActions();
    selectedTrash = 0;
    if (trashCount == 0) {
        ghostTrash->setVisible(true);
        startGhostTrash();
    }
}

// Two latches work here. Opacity 254 blocks the button for 0.3 s; an idle test would not do, as
// the button squashes without end. The 5 s delay on backBackground blocks a new round of arrows
// while the last one runs, 5 * (0.5 + 0.5) = 5 s, though a tap in that time still gives the sound
// and the squash.
void Phase8_Livingroom::tapHintButton() {
    hintButton->setOpacity(254);
    hintButton->runAction(bw::Sequence::create(delay(0.3f), bw::FadeTo::create(0, 255)));
    TapSound();
    hintButton->runAction(squashAndStretch());
    if (!ChoreKit::isIdle(backBackground)) return;
    backBackground->runAction(delay(5.0f));
    for (int k = 1; k <= 9; ++k) bobArrow(trashArrows[k]);
}

// ---- bag ----------------------------------------------------------------------------------------

void Phase8_Livingroom::pickBag(const bw::Vec2& p) {
    // Setting stepNumber to 1 starts the drag. The wiggle has to stop, or its jump would pull the
    // bag away from the finger. The lid is set to its closed pose first, so that the lift of 40
    // and the turn of 90 degrees start from the same place each time.
    Tap_Sound();
    stepNumber = 1;
    hintLayer->HideHint();
    bagFront->setRotation(0);
    bagFront->stopAllActions();
    bagFront->setPosition(p);
    dustbinLid->stopAllActions();
    dustbinLid->setRotation(0);
    dustbinLid->setPosition(P(951, 296));
    dustbinLid->runAction(
        bw::Spawn::create(bw::MoveTo::create(0.2f, P(951, 336)), bw::RotateTo::create(0.2f, 90)));
    dustbinBack->runAction(squashAndStretch());
    dustbinFront->runAction(squashAndStretch());
    play("dust bin open.mp3");
}

// Follows the finger until it enters the target at the dustbin, then plays the drop by timers: the
// bag sinks and is gone at 0.1 + 0.3 + 0.3 = 0.7 s, the lid closes from 0.5 s to 0.7 s, and the
// dustbin leaves from 1.0 s to 1.5 s, which is as long as the touch lock lasts.
void Phase8_Livingroom::dragBag(const bw::Vec2& p) {
    bagFront->setLocalZOrder(5);
    setting_panel->setVisible(false);
    bagFront->setPosition(bw::Vec2(p.x, p.y + 50 * POSY));
    if (!SceneProtocol::targetRect(812, 299, 140, 110).containsPoint(p)) return;

    roomBackground->runAction(
        bw::Sequence::create(delay(1.0f), sound("Pick the table and put it on the sofa.mp3", 2.05f)));
    setting_panel->setVisible(true);
    play("DustBag Put in Bag.mp3");
    trashBagParticles->setPosition(bw::Vec2(884, 321));
    scheduleOnce([this](float) { Particle_action(); }, 0.1f, "Particle_action");
    bagFront->setPosition(P(878, 440));
    // Under dustbinFront's level of 3, so the bag goes down behind the front of the dustbin.
    bagFront->setLocalZOrder(1);
    bagFront->runAction(bw::Sequence::create(bw::ScaleTo::create(0.1f, 0.5f),
                                             bw::MoveBy::create(0.3f, P(0, -170)), delay(0.3f),
                                             bw::ScaleTo::create(0, 0)));
    Touch_Method(1.5f);
    // Drops an opening move that may still be running. The two sequences that follow share the lid
    // without fighting over its position, because the closing ends at 0.7 s and the exit begins at
    // 1.0 s.
    dustbinLid->stopAllActions();
    dustbinLid->runAction(bw::Sequence::create(
        delay(0.5f),
        bw::Spawn::create(bw::MoveTo::create(0.2f, P(951, 296)), bw::RotateTo::create(0.2f, 0))));
    runAction(bw::Sequence::create(delay(0.5f), sound("dust bin close.mp3", 0.52f), delay(0.5f)));
    dustbinBack->runAction(bw::Sequence::create(
        delay(1.0f), bw::Spawn::create(sound(kBackSound, 0.65f), bw::MoveTo::create(0.5f, P(1250, 194)))));
    dustbinFront->runAction(bw::Sequence::create(delay(1.0f), bw::MoveTo::create(0.5f, P(1250, 194))));
    dustbinLid->runAction(bw::Sequence::create(delay(1.0f), bw::MoveTo::create(0.5f, P(1310, 296))));
    stepNumber = 2;
    hint(1, P(578, 236), P(378, 388));
}

// Undoes pickBag: the lid closes, the wiggle and the hint start again, and stepNumber 0 ends the
// drag. trashCount stays at 9, so the bag can be picked again once the lid has come to rest.
void Phase8_Livingroom::releaseBag() {
    setting_panel->setVisible(true);
    play("dust bin close.mp3");
    play(kBackSound);
    hint(1, P(153, 254), P(893, 298));
    startBagWiggle();
    Touch_End_MovingSprite(bagFront, P(144, 270));
    dustbinLid->stopAllActions();
    dustbinLid->runAction(
        bw::Spawn::create(bw::MoveTo::create(0.2f, P(951, 296)), bw::RotateTo::create(0.2f, 0)));
    stepNumber = 0;
}

// ---- table --------------------------------------------------------------------------------------

void Phase8_Livingroom::pickTable(const bw::Vec2& p) {
    // Serves both trips of the table: stepNumber 2 takes it from the floor to the sofa, 4 brings
    // it back. The shadow that is hidden belongs to the place where the trip starts.
    if (stepNumber == 4 && !tableBackVoicePlayed) {
        tableBackVoicePlayed = 1;
        play("Put the table back.mp3");
    }
    Tap_Sound();
    hintLayer->HideHint();
    tableDragged = 1;
    table->setPosition(p);
    (stepNumber == 2 ? tableShadow : tableSofaShadow)->setVisible(false);
}

// The step decides which target counts, the sofa at 2 or the floor spot at 4; passing over the
// other one does nothing. A drop moves the step on and clears tableDragged, so further moves of
// the same touch have no effect.
void Phase8_Livingroom::dragTable(const bw::Vec2& p) {
    table->setLocalZOrder(5);
    table->setPosition(p);
    setting_panel->setVisible(false);
    if (stepNumber == 2 && SceneProtocol::targetRect(287, 407, 130, 60).containsPoint(p)) {
        setting_panel->setVisible(true);
        table->setPosition(P(375, 436));
        table->setLocalZOrder(2);
        play("Table Put on Sofa.mp3");
        table->runAction(bw::Sequence::create(ImageChange::create("ph8_Table2.png", 0.1f),
                                              bw::JumpTo::create(0.3f, P(345, 405), 20, 1)));
        showAfter(tableSofaShadow, 0.3f);
        reward_layer->ResetParticle(false, P(375, 436), 0.4f);
        // The vacuum is in place at 1.0 + 0.5 = 1.5 s, which is also when clothHand below begins
        // to swing at it.
        vacuum->runAction(bw::Sequence::create(
            delay(1.0f), bw::Spawn::create(bw::MoveTo::create(0.5f, P(183, 171)), sound(kBackSound, 0.5f))));
        stepNumber = 3;
        tableDragged = 0;
        ChoreKit::swingHint(clothHand, 1.5f, bw::Vec2(0, 15 * POSY), 6, 0.3f);
    } else if (stepNumber == 4 && SceneProtocol::targetRect(424, 234, 200, 100).containsPoint(p)) {
        setting_panel->setVisible(true);
        table->setPosition(P(527, 260));
        table->setLocalZOrder(1);
        play("Table Put on Sofa.mp3");
        table->runAction(bw::Sequence::create(ImageChange::create("ph8_Table1.png", 0.1f),
                                              bw::JumpTo::create(0.3f, P(527, 238), 20, 1)));
        reward_layer->ResetParticle(false, P(527, 260), 0.5f);
        showAfter(tableShadow, 0.4f);
        stepNumber = 0;
        Touch_Method(500);  // until the popup's own lock takes over
        frameHand->setVisible(false);
        frameHand->stopAllActions();
        scheduleOnce([this](float) { CreateGreatJobPopup(); }, 1.0f, "CreateGreatJobPopup");
        tableDragged = 0;
    }
}

// The table goes back to where this trip began, with the matching shadow and hint. stepNumber is
// left alone, so the same trip can be tried again.
void Phase8_Livingroom::releaseTable() {
    setting_panel->setVisible(true);
    play(kBackSound);
    if (stepNumber == 2) {
        Touch_End_MovingSprite(table, P(527, 238));
        showAfter(tableShadow, 0.3f);
        hint(1, P(578, 236), P(378, 388));
    } else if (stepNumber == 4) {
        Touch_End_MovingSprite(table, P(345, 405));
        hint(1, P(375, 407), P(611, 227));
        showAfter(tableSofaShadow, 0.3f);
    }
    tableDragged = 0;
}

// ---- vacuum decoration layer --------------------------------------------------------------------

void Phase8_Livingroom::SetSubPosition() {
    for (int c = 1; c <= 4; ++c)
        for (int i = 1; i <= 8; ++i)
            if (thumbnails[c][i])
                thumbnails[c][i]->setPosition(bw::Vec2(kThumbPlaces[c][i][0], kThumbPlaces[c][i][1]));
}

// The list counts from 0 while the thumbnails count from 1, so thumbnail i stands at index i - 1.
std::vector<bw::Node*> Phase8_Livingroom::categoryItems(int c) const {
    std::vector<bw::Node*> items;
    for (int i = 1; i <= itemsPerCategory[static_cast<size_t>(c)]; ++i) items.push_back(thumbnails[c][i]);
    return items;
}

void Phase8_Livingroom::resetpanel() {
    for (int c = 1; c <= 4; ++c) ItemPager::hideAll(categoryItems(c));
}

// Shows page panelPage of the open category, so callers run resetpanel and change panelPage before
// this. The range check is needed because MainTag is shared with the boards and may hold a value
// that is no category here, which would index past the thumbnails.
void Phase8_Livingroom::ChangePanel() {
    if (MainTag < 1 || MainTag > 4) return;
    ItemPager::turnTo(categoryItems(MainTag), panelPage, 4, pageUpButton, pageDownButton);
}

// Touches go to the layer from the moment vacuumLayerOpen is set, while the layer starts to grow
// 0.5 s later; the 0.5 s touch lock bridges that gap.
void Phase8_Livingroom::openVacuumLayer() {
    vacuum->setOpacity(254);  // it opens the layer once
    roomBackground->runAction(
        bw::Sequence::create(delay(1.0f), sound("Choose your favorite object.mp3", 1.55f)));
    clothHand->setVisible(false);
    clothHand->stopAllActions();
    Tap_Sound();
    setting_panel->setVisible(false);
    vacuumLayerOpen = 1;
    MainTag = 1;  // a board may have left it at one of its own sections
    Touch_Method(0.5f);
    ScaleInOutEffectOnce(vacuum);
    vacuumLayer->runAction(bw::Sequence::create(delay(0.5f), bw::ScaleTo::create(0.5f, 1)));
    runAction(bw::Sequence::create(delay(0.5f), sound("pop up Window open.mp3", 0.57f)));
}

// Icons, thumbnails and page arrows are children of vacuumPanel and are tested in its own space;
// the done and save buttons sit on vacuumLayer and are tested with p itself. The first hit ends
// the search.
void Phase8_Livingroom::vacuumLayerTouch(const bw::Vec2& p) {
    const bw::Vec2 inPanel = vacuumPanel->convertToNodeSpace(convertToWorldSpace(p));
    for (int c = 1; c <= 4; ++c) {
        if (ChoreKit::holds(categoryIcons[c], inPanel)) {
            switchCategory(c);
            return;
        }
    }
    if (MainTag >= 1 && MainTag <= 4) {
        for (int i = 1; i <= itemsPerCategory[MainTag]; ++i) {
            if (ChoreKit::holds(thumbnails[MainTag][i], inPanel)) {
                choosePart(MainTag, i, p);
                return;
            }
        }
    }
    // The order of a page turn is fixed: hide the old page, change panelPage, then let ChangePanel
    // show the new one. Eight parts at four to a page make two pages.
    if (ItemPager::arrowTakes(pageDownButton, inPanel)) {
        ScaleInOutEffectOnce(pageDownButton);
        TapSound();
        resetpanel();
        Touch_Method(0.5f);
        panelPage += 1;
        ChangePanel();
    } else if (ItemPager::arrowTakes(pageUpButton, inPanel)) {
        ScaleInOutEffectOnce(pageUpButton);
        Touch_Method(0.5f);
        TapSound();
        resetpanel();
        panelPage -= 1;
        ChangePanel();
    } else if (ChoreKit::holds(doneButton, p) && ChoreKit::isIdle(doneButton)) {
        ScaleInOutEffectOnce(doneButton);
        TapSound();
        Vacum_layer_done();
    } else if (ChoreKit::holds(saveButton, p) && ChoreKit::isIdle(saveButton)) {
        takePhoto();
    }
}

// Opens a category at page 1, so with thumbnails 1 to 4, whatever page the last category was on.
// categoryVoicePlayed[c] keeps the spoken prompt to one time for each category.
void Phase8_Livingroom::switchCategory(int c) {
    Tap_Sound();
    resetpanel();
    ItemPager::openTab({categoryIcons[1], categoryIcons[2], categoryIcons[3], categoryIcons[4]}, c, panelPage,
                       pageUpButton, pageDownButton);
    ScaleInOutEffectOnce(categoryIcons[c]);
    ItemPager::showPage(categoryItems(c), 1, 4);
    ItemPager::voiceOnce(categoryVoicePlayed[c], categoryVoice, kCategoryVoices[c]);
}

void Phase8_Livingroom::choosePart(int c, int i, const bw::Vec2& p) {
    Tap_Sound();
    SubTag = i;
    Touch_Method(0.5f);
    ItemPager::choose(categoryItems(c), i);
    if (!ItemPager::toggle(chosenPart[c], i)) {
        // The chosen part tapped again comes off.
        for (int k = 1; k <= 8; ++k) dressupParts[c][k]->setScale(0);
        ItemPager::calmAll(categoryItems(c));
        return;
    }
    scheduleOnce([this](float) { random_appreciation(); }, 0.4f, "random_appreciation");
    for (int k = 1; k <= 8; ++k)
        dressupParts[c][k]->runAction(bw::Sequence::create(delay(0.4f), bw::ScaleTo::create(0, 0)));
    // The loop above sends part i to scale 0 at 0.4 s as well, so this scale to 1 is started after
    // the loop, to be the last one applied.
    dressupParts[c][i]->runAction(bw::Sequence::create(delay(0.4f), bw::ScaleTo::create(0, 1)));
    // The copy is for the flight alone: it grows on the way and removes itself at 0.4 s, the
    // moment the part that stays is brought to scale 1.
    bw::Sprite* copy = createSprite(vacuumLayer, partFile(c, i), p, 16);
    copy->setScale(0);
    copy->runAction(bw::Sequence::create(
        bw::Spawn::create(bw::ScaleTo::create(0.4f, 1),
                          bw::MoveTo::create(0.4f, P(kPartPlaces[c][0], kPartPlaces[c][1]))),
        bw::ScaleTo::create(0, 0), bw::RemoveSelf::create()));
    vacume_particle();
}

void Phase8_Livingroom::vacume_particle() {
    reward_layer->ResetParticle(false, dressupVacuum->getPosition(), 0.5f);
    roomBackground->runAction(
        bw::Sequence::create(delay(0.5f), sound("Sparkle For All Robot Onject Put.mp3", 1.38f)));
}

// The list runs from the board and the vacuum to the parts, in kDrawOrder for each part number. It
// names all 32 parts, worn or not; those not worn are at scale 0.
void Phase8_Livingroom::takePhoto() {
    PhotoButton::flash(cameraFlash);
    Touch_Method(1);
    ScaleInOutEffectOnce(saveButton);
    TapSound();
    std::vector<bw::Node*> drawn{vacuumBoard, dressupVacuum};
    for (int k = 1; k <= 8; ++k)
        for (int c : kDrawOrder) drawn.push_back(dressupParts[c][k]);
    PhotoButton::capture(this, drawn, drawn, bw::Vec2(0, -150));
}

// Reached from the done button and from the back key. vacuumLayerOpen is cleared at once, so
// neither can close the layer a second time. The layer shrinks from 0.5 s to 1.0 s, and the
// vacuum, started at 0.5 s with a 1 s wait, makes its first move at 1.5 s, when the layer is gone.
void Phase8_Livingroom::Vacum_layer_done() {
    Touch_Method(0.5f);
    setting_panel->setVisible(true);
    vacuumLayerOpen = 0;
    scheduleOnce([this](float) { Vacum_done(); }, 0.5f, "Vacum_done");
    vacuumLayer->runAction(bw::Sequence::create(delay(0.5f), bw::ScaleTo::create(0.5f, 0)));
    runAction(bw::Sequence::create(delay(0.5f), sound("pop up Window close.mp3", 0.57f)));
}

// ---- vacuum run ---------------------------------------------------------------------------------

void Phase8_Livingroom::Vacum_done() {
    // Dresses the vacuum and starts several timelines at the same moment: the vacuum serves its
    // seven stops until 7 * 1.3 + 1.0 = 10.1 s and is gone at 10.4 s, the bucket and the cloth
    // come in from 10.5 s and the mop from 11.0 s. They are tied together by these numbers alone,
    // so changing one means adjusting the others.
    reward_layer->ResetParticle(false, vacuum->getPosition(), 0.5f);
    Touch_Method(10);
    for (int c : {2, 1, 4, 3}) {
        if (chosenPart[c] == 0) {
            vacuumParts[c]->setScale(0);
        } else {
            // The floor vacuum wears the same pictures as the dress-up board, at 0.35 of their
            // size.
            vacuumParts[c]->setTexture(bw::TextureCache::getInstance().addImage(partFile(c, chosenPart[c])));
            vacuumParts[c]->setScale(0.35f);
        }
    }
    // This endless shake changes the scale and the route below changes the position, so both can
    // run on the vacuum at once.
    vacuum->runAction(bw::RepeatForever::create(bw::Sequence::create(bw::ScaleTo::create(0.1f, 0.95f, 1.05f),
                                                                     bw::ScaleTo::create(0.1f, 1.05f, 0.95f),
                                                                     bw::ScaleTo::create(0.1f, 1, 1))));
    std::vector<bw::FiniteTimeAction*> route;
    for (const auto& stop : kRoute) {
        route.push_back(delay(1.0f));
        route.push_back(bw::MoveTo::create(0.3f, P(stop[0], stop[1])));
    }
    // Gives the seventh stop its second of rest, like the others, before the vacuum leaves to the
    // right.
    route.push_back(delay(1.0f));
    route.push_back(bw::Spawn::create(bw::MoveTo::create(0.3f, P(1300, 268)), sound(kBackSound, 0.65f)));
    vacuum->runAction(bw::Sequence::createWithVector(route));
    for (int k = 0; k < 7; ++k)
        dirtSpots[kRouteDirt[k]]->runAction(
            bw::Sequence::create(delay(kDirtFadeAt[k]), bw::FadeTo::create(1.0f, 0)));
    for (bw::Sprite* half : {bucketBack, bucketFront})
        half->runAction(bw::Sequence::create(delay(10.5f), bw::MoveTo::create(0.5f, P(86, 184))));
    cloth->runAction(bw::Sequence::create(
        delay(10.5f),
        bw::Spawn::create(bw::MoveTo::create(0.5f, P(89, 354)), sound("Tool Entry & Exit 2.mp3", 0.52f))));
    mopStick->runAction(bw::Sequence::create(
        delay(11.0f),
        bw::Spawn::create(bw::MoveTo::create(0.5f, P(449, 455)), sound("Tool Entry & Exit 2.mp3", 0.52f))));
    // The motor, as two sounds back to back: 1.0 s to 9.52 s.
    roomBackground->runAction(bw::Sequence::create(delay(1.0f), sound("vaccume cleaner.mp3", 5.97f),
                                                   sound("vaccume cleaner.mp3", 2.55f)));
    scheduleOnce([this](float) { Cloth_hint(); }, 11.0f, "Cloth_hint");
}

// ---- mopping ------------------------------------------------------------------------------------

void Phase8_Livingroom::clothDipHint() {
    // Place comes before Show, so the hand returns to the top unseen and the child sees just the
    // downward move. The loop has no end of its own; clothTouch stops it.
    clothHand->runAction(bw::RepeatForever::create(
        bw::Sequence::create(delay(1.0f), bw::Place::create(P(121, 361)), bw::Show::create(),
                             bw::MoveTo::create(1.0f, P(121, 251)), bw::Hide::create())));
}

void Phase8_Livingroom::Cloth_hint() {
    play("Let's clean the floor.mp3");
    clothHand->setRotation(-60);
    clothDipHint();
}

// The cloth's tag is its stage: 1 to be dipped, 2 wet and ready for the floor, 3 on the mop, 4
// back at the bucket to be squeezed, 5 squeezed and ready for the floor again. Tag 4 answers a
// tap, the others start a drag. A true result ends the search in onTouchesBegan.
bool Phase8_Livingroom::clothTouch(const bw::Vec2& p) {
    if (!ChoreKit::holds(cloth, p)) return false;
    const int tag = cloth->getTag();
    if (tag >= 1 && tag <= 3) {
        hintLayer->HideHint();
        clothHand->setVisible(false);
        clothHand->stopAllActions();
        towelDrops->setVisible(false);
        Tap_Sound();
        clothDragged = 1;
        cloth->setPosition(p);
        return true;
    }
    if (tag == 4) {
        squeezeCloth();
        return true;
    }
    if (tag == 5) {
        hintLayer->HideHint();
        towelDrops->setVisible(false);
        Tap_Sound();
        clothDragged = 1;
        cloth->setPosition(p);
        return true;
    }
    return false;
}

// The opacity counts the squeezes: 255 before the first, 254 after it with picture 3, 253 after
// the second with picture 4. The second also sets tag 5, which turns the cloth from something to
// tap into something to drag.
void Phase8_Livingroom::squeezeCloth() {
    hintLayer->HideHint();
    Tap_Sound();
    cloth->setLocalZOrder(2);
    Touch_Method(0.5f);
    clothHand->stopAllActions();
    clothHand->setVisible(false);
    play("Mop Squeeze.mp3");
    if (cloth->getOpacity() == 255) {
        cloth->setOpacity(254);
        waterDrops->resetSystem();
        cloth->runAction(ImageChange::create("ph8_bucket_cloth3.png", 0.1f));
    } else if (cloth->getOpacity() == 254) {
        waterDrops->resetSystem();
        cloth->setOpacity(253);
        cloth->runAction(ImageChange::create("ph8_bucket_cloth4.png", 0.1f));
        towelDrops->setVisible(false);
        cloth->setTag(5);
        hint(1, P(105, 305), P(354, 130));
    }
}

// Demonstrates the mopping stroke. The moves of 500, -250 and 70 leave the ghost 320 to the right,
// so an absolute MoveTo closes the round. The position is also set at the start, because pickMop
// may have stopped an earlier round midway.
void Phase8_Livingroom::startGhostStick() {
    ghostStick->stopAllActions();
    ghostStick->setPosition(P(449, 455));
    ghostStick->runAction(bw::RepeatForever::create(
        bw::Sequence::create(delay(1.0f), bw::Show::create(), bw::MoveBy::create(0.5f, P(500, 0)),
                             bw::MoveBy::create(0.7f, P(-250, 0)), bw::MoveBy::create(0.7f, P(70, 0)),
                             bw::MoveTo::create(0.5f, P(449, 455)), bw::Hide::create())));
}

// Two swings of 10 degrees out and back cancel out, so the stick is upright again between them;
// pickMop sets the rotation to 0 in case it stops one halfway.
void Phase8_Livingroom::startStickWiggle() {
    mopStick->runAction(bw::RepeatForever::create(
        bw::Sequence::create(delay(2.0f), bw::RotateBy::create(0.1f, 10), bw::RotateBy::create(0.1f, -10),
                             bw::RotateBy::create(0.1f, 10), bw::RotateBy::create(0.1f, -10))));
}

// The tag decides which drop counts: tag 1 goes into the bucket, tags 2 and 5 onto the floor spot.
// Over the wrong target the cloth just follows the finger, and releaseCloth takes it home.
void Phase8_Livingroom::dragCloth(const bw::Vec2& p) {
    cloth->setLocalZOrder(5);
    setting_panel->setVisible(false);
    cloth->setPosition(bw::Vec2(p.x, p.y + 90 * POSY));
    const int tag = cloth->getTag();
    if (tag == 1 && SceneProtocol::targetRect(49, 284, 70, 55).containsPoint(p)) {
        setting_panel->setVisible(true);
        play("Mop dip in water.mp3");
        cloth->setPosition(P(85, 279));
        Touch_Method(2.5f);
        // The cloth sinks by 105 in 0.5 s, stays down for 1.0 s and is back at 2.0 s. The drips
        // show at 2.1 s and the hint at 2.2 s, inside the 2.5 s lock. Its level of 2, set below,
        // lets it sink between the halves of the bucket.
        cloth->runAction(bw::Sequence::create(
            bw::Spawn::create(bw::MoveBy::create(0.5f, bw::Vec2(0, -105)), bw::ScaleTo::create(0.3f, 0.8f)),
            delay(1.0f),
            bw::Spawn::create(bw::MoveTo::create(0.5f, P(89, 354)), bw::ScaleTo::create(0.3f, 1))));
        waterSplash->resetSystem();
        towelDrops->resetSystem();
        showAfter(towelDrops, 2.1f);
        cloth->setLocalZOrder(2);
        cloth->setTag(2);
        clothDragged = 0;
        hint(2.2f, P(105, 305), P(354, 130));
        // binTrash scaled these arrows to 0 along with their items; they are wanted again over the
        // puddles.
        for (int i = 1; i <= 3; ++i) trashArrows[i]->setScale(0.65f);
    } else if ((tag == 2 || tag == 5) && SceneProtocol::targetRect(297, 133, 100, 55).containsPoint(p)) {
        setting_panel->setVisible(true);
        play("Let's use the maper.mp3");
        play("Mop Put on land.mp3");
        cloth->runAction(bw::ScaleTo::create(0.1f, 0));
        mopHead->runAction(bw::ScaleTo::create(0.2f, 1));
        startGhostStick();
        // The two passes are told apart here. On the first the cloth takes tag 3 and the mop keeps
        // 1; on the second the mop takes tag 3 and the cloth keeps 5. The mop test in
        // onTouchesBegan reads these same pairs.
        if (tag == 5) {
            mopStick->setTag(3);
        } else {
            cloth->setTag(3);
            startStickWiggle();
        }
        // Needed for the second pass too, since each puddle finished in the first has scaled its
        // arrow to 0.
        for (int i = 1; i <= 3; ++i) trashArrows[i]->setScale(0.65f);
        clothDragged = 0;
    }
}

// No drop was made, so the tag still names the step that is due, and the hint for that step is
// given again. Tag 2 also brings back the drips that clothTouch hid; at tag 5 the cloth has been
// squeezed and they stay hidden.
void Phase8_Livingroom::releaseCloth() {
    setting_panel->setVisible(true);
    play(kBackSound);
    Touch_End_MovingSprite(cloth, P(89, 354));
    clothDragged = 0;
    const int tag = cloth->getTag();
    if (tag == 2) {
        towelDrops->resetSystem();
        showAfter(towelDrops, 0.5f);
        hint(1, P(105, 305), P(354, 130));
    } else if (tag == 5) {
        hint(1, P(105, 305), P(354, 130));
    } else if (tag == 1) {
        clothDipHint();
    }
}

// Clears the demonstration and the wiggle, then moves arrows 1 to 3 to 20 above their puddles. An
// arrow whose puddle is already finished in this pass has scale 0 and stays unseen.
void Phase8_Livingroom::pickMop(const bw::Vec2& p) {
    ghostStick->setVisible(false);
    ghostStick->stopAllActions();
    for (int i = 1; i <= 3; ++i) {
        trashArrows[i]->stopAllActions();
        trashArrows[i]->setPosition(bw::Vec2(puddles[i]->getPositionX(), puddles[i]->getPositionY() + 20));
        bobArrow(trashArrows[i]);
    }
    mopStick->stopAllActions();
    mopStick->setRotation(0);
    Tap_Sound();
    stickDragged = 1;
    mopStick->setPosition(p);
}

// A rub can end the pass, which clears stickDragged; testing the flag in the loop keeps the
// remaining puddles from being wiped by a mop that has just been sent away.
void Phase8_Livingroom::dragMop(const bw::Vec2& p) {
    mopStick->setLocalZOrder(5);
    mopStick->setPosition(p);
    setting_panel->setVisible(false);
    for (int i = 1; i <= 3 && stickDragged; ++i) wipe(i);
}

// Handles one puddle in opposite ways by mop tag: with 1 it is brought in from opacity 0, with 3
// it is shrunk while its scale is still at least 0.2. wipeIn and wipeOut report when the puddle is
// done, and the third one done ends the pass.
void Phase8_Livingroom::wipe(int i) {
    bw::Sprite* puddle = puddles[i];
    if (!ChoreKit::rubHits(mopHead, puddle, 0)) return;
    auto sweep = [this] { mopSweep.play(); };
    // Every wipe hides the arrows over the puddles; a puddle just finished loses its arrow and
    // gives a burst.
    auto afterWipe = [this, i, puddle](bool done) {
        for (int k = 1; k <= 3; ++k) {
            trashArrows[k]->stopAllActions();
            trashArrows[k]->setVisible(false);
        }
        if (!done) return;
        puddleCount += 1;
        trashArrows[i]->setScale(0);
        reward_layer->ResetParticle(false, puddle->getPosition(), 0.1f);
    };
    if (puddle->getOpacity() != 255 && mopStick->getTag() == 1) {
        if (!cleanItWellPlayed) {
            cleanItWellPlayed = 1;
            runAction(bw::Sequence::create(delay(1.2f), sound("Clean it well.mp3", 1.3f)));
        }
        sweep();
        const bool done = ChoreKit::wipeIn(puddle, 10, 240);
        afterWipe(done);
        if (puddleCount == 3) endFirstPass();
    } else if (puddle->getScale() >= 0.2f && mopStick->getTag() == 3) {
        const bool done = ChoreKit::wipeOut(puddle, 0.07, 0.2f);
        sweep();
        afterWipe(done);
        if (puddleCount == 3) endSecondPass();
    }
}

// Turns the mop head back into a cloth. Mop tag 2 takes the stick out of play and cloth tag 4 asks
// for the squeeze. At 0.6 s the head shrinks while the cloth grows at the floor spot, then jumps
// to the bucket and lands at 0.9 s; the drips show at 1.0 s, when the touch lock ends.
void Phase8_Livingroom::endFirstPass() {
    setting_panel->setVisible(true);
    mopSweep.stop();
    mopStick->setTag(2);
    Touch_End_MovingSprite(mopStick, P(449, 455));
    play("Squize the Map.mp3");
    play(kBackSound);
    mopHead->runAction(bw::Sequence::create(delay(0.6f), bw::ScaleTo::create(0.1f, 0)));
    Touch_Method(1);
    cloth->setTag(4);
    cloth->runAction(bw::Sequence::create(delay(0.6f), ImageChange::create("ph8_bucket_cloth2.png", 0),
                                          bw::Place::create(P(297, 133)), bw::ScaleTo::create(0.1f, 1),
                                          bw::JumpTo::create(0.2f, P(89, 334), 50, 1)));
    showAfter(towelDrops, 1.0f);
    stickDragged = 0;
    // Has to be cleared: with 3 left in it, the first rub of the second pass would meet
    // puddleCount == 3 and end that pass at once.
    puddleCount = 0;
    clothHand->setRotation(220);
    clothHand->setPosition(P(93, 433));
    ChoreKit::swingHint(clothHand, 1.5f, bw::Vec2(0, 15 * POSY), 6, 0.3f);
}

// Sends the bucket out to the left and the stick to the right, and opens the table's way back by
// setting stepNumber to 4. The cloth needs no exit, as it has been at scale 0 since it went onto
// the mop.
void Phase8_Livingroom::endSecondPass() {
    setting_panel->setVisible(true);
    mopSweep.stop();
    play(kBackSound);
    play("You did it,The floor look so Good.mp3");
    for (bw::Sprite* half : {bucketBack, bucketFront})
        half->runAction(bw::Sequence::create(
            delay(0.5f), bw::Spawn::create(sound(kBackSound, 0.65f), bw::MoveBy::create(0.5f, P(-300, 0)))));
    mopStick->runAction(bw::MoveBy::create(0.5f, P(1350, 0)));
    Touch_Method(1);
    stepNumber = 4;
    stickDragged = 0;
    hint(1, P(375, 407), P(611, 227));
}

// Wiped puddles keep their state, so the next pick goes on where this one stopped. The ghost
// returns only while no puddle is finished in this pass, and the wiggle belongs to the first pass
// alone.
void Phase8_Livingroom::releaseMop() {
    setting_panel->setVisible(true);
    play(kBackSound);
    Touch_End_MovingSprite(mopStick, P(449, 455));
    mopSweep.stop();
    for (int k = 1; k <= 3; ++k) {
        trashArrows[k]->stopAllActions();
        trashArrows[k]->setVisible(false);
    }
    if (puddleCount == 0) startGhostStick();
    if (mopStick->getTag() == 1) startStickWiggle();
    stickDragged = 0;
}

// ---- side taps and praise -----------------------------------------------------------------------

bool Phase8_Livingroom::sideTap(const bw::Vec2& p) {
    // These extras leave the chain of tasks untouched. The idle test ignores a tap while the item
    // still plays its last reaction, which keeps relative moves and turns from piling up on each
    // other.
    auto idleHit = [&p](bw::Node* n) { return ChoreKit::holds(n, p) && ChoreKit::isIdle(n); };
    for (int k = 1; k <= 2; ++k) {
        if (idleHit(cushions[k])) {
            play("common tap.mp3");
            (k == 1 ? greenFeathers : blueFeathers)->resetSystem();
            cushions[k]->runAction(squashAndStretch());
            return true;
        }
    }
    if (idleHit(toy)) {
        play("common tap.mp3");
        toy->runAction(bw::JumpBy::create(0.3f, bw::Vec2(0, 0), 10, 2));
        return true;
    }
    if (idleHit(sofaCloth) && sofaCloth->getScaleX() == 1 && sofaCloth->getScaleY() == 1) {
        play("sofa cloth tap.mp3");
        // With down set, 6 - k plays pictures 5 to 1, otherwise 1 to 5, at 0.05 s each. The cloth
        // thus plays forward in 0.25 s, is gone for 1.0 s and plays backward in 0.25 s, ending on
        // picture 1 where it began.
        auto frames = [](bool down) {
            bw::Animation* a = bw::Animation::create();
            for (int k = 1; k <= 5; ++k)
                a->addSpriteFrameWithFile(getFormatedString("phase7_sofacloth%d.png", down ? 6 - k : k));
            a->setDelayPerUnit(0.05f);
            return bw::Animate::create(a);
        };
        sofaCloth->runAction(bw::Sequence::create(frames(false), bw::ScaleTo::create(0, 0), delay(1.0f),
                                                  bw::ScaleTo::create(0, 1), frames(true)));
        return true;
    }
    if (idleHit(lamp)) {
        play("common tap.mp3");
        lamp->runAction(bw::Spawn::create(
            bw::JumpBy::create(0.5f, bw::Vec2(0, 0), 15, 1),
            bw::Sequence::create(bw::RotateTo::create(0.3f, -5), bw::RotateTo::create(0.3f, 5),
                                 bw::RotateTo::create(0.1f, 0))));
        return true;
    }
    if (idleHit(frame2)) {
        play("common tap.mp3");
        // Turning by 5 and then by -10 leaves the frame at -5; the last step names the angle 0
        // itself, so nothing of the swing remains.
        frame2->runAction(bw::Sequence::create(bw::RotateBy::create(0.2f, 5), bw::RotateBy::create(0.2f, -10),
                                               bw::RotateTo::create(0.2f, 0)));
        return true;
    }
    // The gift is carried, not animated, so it takes no idle test. It has no target: wherever it
    // is let go, releaseGift sends it home.
    if (ChoreKit::holds(gift, p)) {
        play("purse tap.mp3");
        giftDragged = 1;
        gift->setPosition(p);
        return true;
    }
    // The lights sway without end and so are never idle, which is why the opacity is the latch:
    // 254 for 0.5 s, then a fade of zero length gives 255 back. The squash of 0.3 s is over by
    // then.
    if (ChoreKit::holds(treeLights, p) && treeLights->getOpacity() == 255) {
        play("tree tap.mp3");
        treeLights->setOpacity(254);
        treeLights->runAction(bw::Sequence::create(delay(0.5f), bw::FadeTo::create(0, 255)));
        treeLights->runAction(squash(0.01f));
        fallingLeaves->resetSystem();
        return true;
    }
    return false;
}

void Phase8_Livingroom::releaseGift() {
    setting_panel->setVisible(true);
    Touch_End_MovingSprite(gift, P(27, 703));
    play(kBackSound);
    giftDragged = 0;
}

// The latch is handed over with the voices, and appre_active clears it when the deadline has run
// out.
void Phase8_Livingroom::random_appreciation() {
    SceneProtocol::random_appreciation(this, appreciationLatch, kPraiseVoices7, "appre_active",
                                       [this] { appre_active(); });
}

void Phase8_Livingroom::appre_active() {
    appreciationLatch = false;
    mopSweep.release();
}

// ---- picture frame and end ----------------------------------------------------------------------

void Phase8_Livingroom::openFrame() {
    // The frame stands outside the chain of tasks, so the board can be opened between them and
    // more than once. handBacks is told before the board opens, because SetPaintPhoto and
    // PaintDone turn away a call that no opening accounts for.
    Tap_Sound();
    frameHand->setVisible(false);
    frameHand->stopAllActions();
    handBacks.opened();
    BoardOpener::open(this, this, setting_panel, BoardOpener::Board::One,
                      {BoardOpener::SoundOn::Opener, 0.5f});
}

void Phase8_Livingroom::SetPaintPhoto(const std::string& path) {
    if (!handBacks.owed("SetPaintPhoto")) return;
    // Every board writes under the same name: read the file itself, never a picture cached
    // under that name; a file that cannot be read leaves the frame as it was.
    bw::Image image;
    std::string error;
    // Decoding comes before the cache or the frame is touched, so a failure returns with the
    // earlier picture and its cache entry both in place.
    if (!image.initWithImageFile(path, &error)) {
        bw::logf("frame picture %s could not be read: %s", path.c_str(), error.c_str());
        return;
    }
    auto& cache = bw::TextureCache::getInstance();
    // The key is the same for each picture, so the earlier entry has to go before the new image is
    // stored under it.
    cache.removeTextureForKey(path);
    frameBlank->setOpacity(0);
    framePicture->setOpacity(255);
    framePicture->setTexture(cache.addImage(&image, path));
    framePicture->setScaleX(0.46f);
    framePicture->setScaleY(0.42f);
    framePicture->setPosition(bw::Vec2(120, 130));
}

// A call that no opened board accounts for changes nothing; otherwise the setting panel, which was
// handed to the board opener, is shown again.
void Phase8_Livingroom::PaintDone() {
    if (!handBacks.take("PaintDone")) return;
    setting_panel->setVisible(true);
}

// Runs 1.0 s after the table is back, while the long lock set in dragTable still holds. The lock
// passed here takes over from it, so the room stays closed to touches until Navigation leaves for
// the level screen.
void Phase8_Livingroom::CreateGreatJobPopup() {
    GreatJobPopup::Params params;
    params.lockSeconds = 500000.0f;
    popup =
        GreatJobPopup::show({this, character, setting_panel, reward_layer, [this] { Navigation(); }}, params);
}
