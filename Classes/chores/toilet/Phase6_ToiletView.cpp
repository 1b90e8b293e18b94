/*
 * Runs the toilet chore as a chain in which finishing one step brings in the next: roll to bin,
 * tissue popup, brush, germ popup, sponge, plunger, freshener, mop, full bag out, new bag in,
 * praise popup. No step number is kept; progress lives in where the tools stand, in opacities, in
 * counters and in the flags for an open popup. A touch goes first to an open popup, then to the
 * freshener panel and the toilet germs, then to the tools. A grabbed tool sets its held flag,
 * which routes moves and the release until the step succeeds or the finger lifts.
 */
#include "chores/toilet/Phase6_ToiletView.h"

#include <new>

#include "app/ChoreKit.h"
#include "app/Globals.h"
#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/SubPopup.h"
#include "app/ToolRack.h"
#include "app/Toolkit.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/trace.h"
#include "screens/SettingPanel.h"

namespace {

/// Off screen to the right by 500 (unscaled) from a rack spot.
bw::Vec2 parkedRight(float x, float y) {
    // The 500 is added after scaling, so every parked tool waits the same distance off its rack.
    // With POSX at 1 the brush waits at x 1494, and the move of -500 from fromTheRight() brings it
    // to 994.
    return bw::Vec2(x * POSX + 500, y * POSY);
}

/// A tool's slide from its parking place onto the screen, or back off it.
bw::Vec2 fromTheRight() {
    return bw::Vec2(-500 * POSX, 0);
}

// random_appreciation() indexes this list directly with ChoreKit::drawFour(), so the number of
// entries and that draw belong together.
const char* const kPraise[] = {"Good Choice.mp3", "Good Color.mp3", "Nice One.mp3", "Great.mp3"};

// The rack spots.
const bw::Vec2 kBrushRack(994, 257);
// These spots are in design units. They have to go through P() or parkedRight() before they reach
// a node.
const bw::Vec2 kSpongeRack(850, 278);
const bw::Vec2 kPlungerRack(887, 345);
// Not a rack spot: dragPlunger() snaps the plunger here once it reaches the dirty water, and it
// stays here while it is pressed.
const bw::Vec2 kPlungerInWater(521, 675);
const bw::Vec2 kCanRack(855, 140);
// The landing point of the can's jump in dragCan().
const bw::Vec2 kCanOnToilet(432, 405);
const bw::Vec2 kMopRack(962, 373);
const bw::Vec2 kFullBagPlace(911, 447);
const bw::Vec2 kNewBagRack(907, 206);
// The closed position of the big bin's lid. Opening and closing both refer to it, so the lid
// returns to the same place however often the bag is picked up and dropped.
const bw::Vec2 kLidSpot(351, 52);

// The route of the hint hand, not a test of where the child rubs. Ten points at 0.5 s each take 5
// s, and with the wait of 1.5 s one lap lasts 6.5 s.
const bw::Vec2 kBrushPath[] = {{677, 313}, {618, 448}, {485, 483}, {388, 495}, {491, 547},
                               {456, 469}, {385, 448}, {417, 531}, {478, 524}, {425, 450}};
const bw::Vec2 kSpongePath[] = {{660, 651}, {381, 564}, {399, 236}, {593, 195}, {728, 395}, {629, 668}};

// Entry 0 is a filler in these tables, because the sprites they place are numbered from 1 like
// their image files.
const bw::Vec2 kColourPanels[6] = {{0, 0}, {230, 176}, {365, 176}, {500, 176}, {635, 176}, {770, 176}};
const bw::Vec2 kSpongeSpots[6] = {{0, 0}, {411, 539}, {633, 542}, {406, 295}, {633, 300}, {537, 657}};

// One germ of the popup: where it stands, whether it is flipped to hang from above, and where its
// splat appears after the kill.
struct PopupGerm {
    bw::Vec2 at;
    bool upsideDown;
    bw::Vec2 splat;
};
const PopupGerm kPopupGerms[6] = {{{0, 0}, false, {0, 0}},         {{517, 164}, false, {516, 201}},
                                  {{320, 429}, true, {361, 371}},  {{692, 452}, true, {689, 381}},
                                  {{298, 115}, false, {295, 203}}, {{747, 156}, false, {742, 182}}};

/// Back-out eased move to `to` in 0.45 s, then local z `z`.
bw::FiniteTimeAction* homeAndZ(const bw::Vec2& to, int z) {
    // The z change comes after the move, so a tool keeps its raised z while it glides over the
    // scene and drops back only on arrival.
    return bw::Sequence::create(bw::EaseBackOut::create(bw::MoveTo::create(0.45f, to)),
                                ZorderLocal::create(static_cast<unsigned>(z)));
}

/// A tool's way out after its step: home to the rack, local z 2, a rest, then off to the right.
bw::FiniteTimeAction* leaveRight(const bw::Vec2& rack, bw::FiniteTimeAction* withMove = nullptr) {
    // Takes 0.45 s home, 0.5 s of rest and 0.45 s out, 1.4 s in all. An action in `withMove`
    // starts with the last leg, not with the trip home; null leaves that leg a plain move.
    bw::FiniteTimeAction* out = bw::MoveBy::create(0.45f, bw::Vec2(500 * POSX, 0));
    if (withMove) out = bw::Spawn::create(out, withMove);
    return bw::Sequence::create(homeAndZ(rack, 2), bw::DelayTime::create(0.5f), out);
}

bw::FiniteTimeAction* after(float seconds, bw::FiniteTimeAction* action) {
    return bw::Sequence::create(bw::DelayTime::create(seconds), action);
}

// The sound hangs on the node that runs this action, so stopping that node's actions before the
// delay ends also cancels the sound. The background, the toilet shadow and the layer itself serve
// as such carriers, which lets several delayed sounds run side by side.
bw::FiniteTimeAction* soundAfter(float seconds, const std::string& file, float length) {
    return after(seconds, SoundAction::create(file, length, 0));
}

/// A hint hand tracing a tool's path, forever: wait `wait`, show at `start`, a move of `step`
/// seconds to each point of `path` (design units), hide.
template <size_t N>
void traceHint(bw::Node* hand, float wait, const bw::Vec2& start, const bw::Vec2 (&path)[N], float step) {
    // `start` must already be in screen units, while the points of `path` are scaled here. The
    // Place puts the hand back at the start on each lap, and the wait is part of the lap too, so
    // it recurs.
    std::vector<bw::FiniteTimeAction*> steps = {bw::DelayTime::create(wait), bw::Show::create(),
                                                bw::Place::create(start)};
    for (const bw::Vec2& p : path) steps.push_back(bw::MoveTo::create(step, P(p.x, p.y)));
    steps.push_back(bw::Hide::create());
    hand->runAction(bw::RepeatForever::create(bw::Sequence::createWithVector(steps)));
}

void stopEffect(unsigned id) {
    // Id 0 stands for no sound, so a tool can be let go before it has rubbed anything.
    if (id != 0) bw::AudioEngine::getInstance().stopEffect(id);
}

}  // namespace

bw::Scene* Phase6_ToiletView::createScene() {
    return sceneOf<Phase6_ToiletView>();
}

Phase6_ToiletView* Phase6_ToiletView::create() {
    return made(new (std::nothrow) Phase6_ToiletView());
}

bool Phase6_ToiletView::init() {
    // Nothing is built when the base layer fails, and the caller gets false.
    if (!bw::Layer::init()) return false;
    openView(6);
    addRewardLayer(100);
    hint_layer = HintAnimation::create();
    // At z 20 the hint stays above the room and above both popups, which sit at z 5.
    addChild(hint_layer, 20);
    addSettingPanel();
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    background = createSprite(this, "phase6_background.png", bw::Vec2(win.width / 2, win.height / 2), 0);
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    // Has to come after the hint layer, the setting panel and the background: it ends in
    // character_entry(), which starts a hint and runs a delayed voice on the background.
    Create_PlayArea();
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");

    SceneProtocol::TouchForms forms;
    // A cancelled touch runs the same handler as a lifted finger, so a tool in hand is sent home
    // instead of being left hanging.
    forms.cancelAsRelease = true;
    forms.holding = [this] { return holding(); };
    // Added after the play area is built, because the handlers use the sprites without testing
    // them for null. The listener keeps touch_point current, and the drag functions read the
    // finger from there.
    SceneProtocol::addTouchListener(
        this, &touch_point, [this](const bw::Vec2& p) { onTouchBegan(p); },
        [this](const bw::Vec2& p) { onTouchMoved(p); }, [this](const bw::Vec2& p) { onTouchEnded(p); },
        forms);

    fitWideScreen();
    return true;
}

bool Phase6_ToiletView::holding() const {
    // Every draggable thing has to be named here, and also in the chains of onTouchBegan(),
    // onTouchMoved() and onTouchEnded(). Plain taps such as the new roll or a plunger press hold
    // nothing and are left out.
    return roll_held || brush_held || sponge_held || plunger_held || can_held || mop_held || full_bag_held ||
           new_bag_held;
}

// ---- the play area ------------------------------------------------------------------------------

void Phase6_ToiletView::Create_PlayArea() {
    AddParticle(this, "backDustyParticles.plist", P(512, 384), false, false, 4)->setScale(SCALE_XY);
    toilet_shadow = createSprite(this, "ph6_toilet-shedow.png", P(519, 411), 1);
    // i5() is subtracted for things on the left side and added on the right. Code that puts such a
    // thing back must repeat the same term, as releaseRoll() does for the old roll.
    const bw::Vec2 dustAt[4] = {{0, 0},
                                {275 * POSX - i5(), 206 * POSY},
                                {886 * POSX + i5(), 204 * POSY},
                                {252 * POSX - i5(), 107 * POSY}};
    for (int i = 1; i <= 3; ++i) {
        // The z order equals the index, so the dirt, the germs and the water at z 2 lie above part
        // 1 and below part 3 of the toilet.
        toilet_parts[i] =
            createSprite(this, getFormatedString("ph6_toilet_poty%d.png", i), ChoreKit::parkingSpot(), i);
        floor_dusts[i] = createSprite(this, getFormatedString("ph6_flourDust%d.png", i), dustAt[i], 1);
        small_bin[i] =
            createSprite(this, getFormatedString("ph6_dustbin2_%d.png", i), ChoreKit::parkingSpot(), 1);
        stand_parts[i] =
            createSprite(this, getFormatedString("ph6_Standpart%d.png", i), ChoreKit::parkingSpot(), 1);
    }
    toilet_parts[1]->setPosition(P(530, 790));
    toilet_parts[2]->setPosition(P(526, 406));
    toilet_parts[3]->setPosition(P(527, 428));
    small_bin[1]->setPosition(P(902, 487));
    small_bin[2]->setPosition(P(906, 448));
    small_bin[3]->setPosition(P(913, 432));
    stand_parts[1]->setPosition(bw::Vec2(77 * POSX - i5(), 473 * POSY));
    stand_parts[2]->setPosition(bw::Vec2(77 * POSX - i5(), 463 * POSY));
    stand_parts[3]->setPosition(bw::Vec2(77 * POSX - i5(), 493 * POSY));
    // At z 3 this piece covers both rolls, which are at z 2, and stays under the loose sheet at z
    // 4.
    stand_parts[3]->setLocalZOrder(3);

    buildRolls();
    // Needs the floor dust made above, since each dust arrow takes its place from its patch.
    buildTools();
    buildGerms();

    // Germ idle lists: toilet germs 1..3, popup germs 1..5 at 14..18.
    const std::vector<std::string> list1 = {"Idle", "Idle_EB", "Idle_EB", "Idle_EB", "Idle"};
    const std::vector<std::string> list2 = {"Idle", "Idle", "Idle_EB", "Idle_EB", "Idle"};
    // A name that is repeated takes more of the numbers drawn: Idle_EB fills three of five entries
    // in list1, two of five in list2 and two of four in list3.
    const std::vector<std::string> list3 = {"Idle", "Idle_EB", "Idle_EB", "Idle"};
    idle_lists[1] = list1;
    idle_lists[2] = list2;
    idle_lists[3] = list3;
    idle_lists[14] = list1;
    idle_lists[15] = list2;
    idle_lists[16] = list3;
    idle_lists[17] = list2;
    idle_lists[18] = list3;
    // Nothing here stops this schedule, so it goes on after the germs are gone. germs_idle()
    // itself keeps the animation queues from growing.
    schedule([this](float) { germs_idle(); }, "germs_idle");

    character = SceneProtocol::createCharacter(this, 5);

    buildTissueLayer();
    buildGermsLayer();

    for (int i = 1; i <= 3; ++i) {
        // Hand 1 invites the child back to the toilet germs after the popup was closed early, hand
        // 2 traces the brush and hand 3 the sponge. All three wait hidden until their step.
        hint_hands[i] = createSprite(this, "Common_Indication_Hand.png", P(192, 265), 10);
        hint_hands[i]->setScale(0.7f * SCALE_XY);
        hint_hands[i]->setVisible(false);
        hint_hands[i]->setRotation(220);
    }
    hint_hands[1]->setPosition(P(523, 514));
    hint_hands[2]->setFlippedX(true);
    hint_hands[2]->setRotation(0);
    hint_hands[3]->setRotation(0);

    // A child of the germ layer, so it appears and shrinks with the popup; killGerm() hides it at
    // the first kill.
    germs_hand = createSprite(germs_layer, "Common_Indication_Hand.png", P(524, 362), 4);
    germs_hand->setScale(0.7f * SCALE_XY);
    germs_hand->setRotation(220);
    popupBob(germs_hand);

    // Last, because the greeting needs the character, the background and the hint layer.
    character_entry();
}

void Phase6_ToiletView::buildRolls() {
    new_roll = createSprite(this, "ph6_tissue_roll1.png", bw::Vec2(129 * POSX - i5(), 500 * POSY), 2);
    // The fresh roll and its sheet already sit on the stand but stay hidden. A chosen colour, or
    // closing the popup without one, reveals the roll, and a tap on the roll reveals the sheet.
    new_roll->setVisible(false);
    paper_sheet = createSprite(this, "ph6_single-paper.png", bw::Vec2(241 * POSX - i5(), 515 * POSY), 4);
    paper_sheet->setVisible(false);
    old_roll = createSprite(this, "ph6_tissue_up.png", bw::Vec2(131 * POSX - i5(), 486 * POSY), 2);
    // A child of the roll, so it travels and shrinks with it. Its position is in the roll's own
    // space and therefore not multiplied by POSX and POSY.
    old_roll_core = createSprite(old_roll, "ph6_tissue_bottom.png", bw::Vec2(44, 82), 2);
}

void Phase6_ToiletView::buildTools() {
    toilet_dirt = createSprite(this, "ph6_toilet_dirt2.png", P(512, 440), 2);
    brush = createSprite(this, "ph6_toiletcleaner.png", parkedRight(kBrushRack.x, kBrushRack.y), 2);
    // With the anchor near the upper right corner the finger holds that end, and the working end
    // lies to the lower left. rubBrush() shifts its hit spot that way for this reason.
    brush->setAnchorPoint(bw::Vec2(0.9f, 0.8f));
    brush_dirt = createSprite(brush, "ph6_toilet_dirt1.png", bw::Vec2(62, 68), 2);
    // Starts invisible and gains opacity as the toilet's dirt loses it.
    brush_dirt->setOpacity(0);

    sponge = createSprite(this, "ph6_spounge.png", parkedRight(kSpongeRack.x, kSpongeRack.y), 2);
    // Spot 5 lies at z 1, the other four at z 3 above the toilet parts.
    for (int i = 1; i <= 5; ++i)
        sponge_spots[i] = createSprite(this, getFormatedString("ph6_spounge-dust%d.png", i),
                                       P(kSpongeSpots[i].x, kSpongeSpots[i].y), i == 5 ? 1 : 3);

    plunger = createSprite(this, "ph6_freshner_plunger1.png", parkedRight(kPlungerRack.x, kPlungerRack.y), 2);
    plunger->setAnchorPoint(bw::Vec2(0.4f, 1));
    // The tag is the plunger's state: 1 means it can be picked up, 2 means it stands in the water
    // and answers presses.
    plunger->setTag(1);
    // Both waters share one place. Only the scales tell them apart: the third press of the plunger
    // shrinks the dirty one to 0 and grows the clean one to 1.
    clean_water = createSprite(this, "ph6_cleanwater.png", P(524, 396), 2);
    clean_water->setScale(0);
    dirty_water = createSprite(this, "ph6_dirtywater.png", P(524, 396), 2);
    dirty_water->setScale(1);

    freshener_can = createSprite(this, "ph6_freshner_thumb1.png", parkedRight(kCanRack.x, kCanRack.y), 2);
    freshener_can->setAnchorPoint(bw::Vec2(0.85f, 0.1f));
    // Waits far off to the left until the can is placed. Its thumbnails and the done button are
    // children, so a finger must be converted into the panel's space before it is tested against
    // them.
    freshener_panel =
        createSprite(this, "ph6_freshner_panel.png", bw::Vec2(496 * POSX - 1500, 274 * POSY), 5);
    // Steps of 93 from x 56, so the seventh thumbnail stands at 56 + 6 * 93 = 614.
    for (int k = 1; k <= 7; ++k)
        scent_thumbs[k] = createSprite(freshener_panel, getFormatedString("ph6_freshner_use%d.png", k),
                                       bw::Vec2(56 + 93.0f * static_cast<float>(k - 1), 98), 5);
    freshener_done = createSprite(freshener_panel, "paint_view_right.png", bw::Vec2(686, 179), 5);

    mop = createSprite(this, "ph6_flourcleaner.png", parkedRight(kMopRack.x, kMopRack.y), 2);
    mop->setAnchorPoint(bw::Vec2(1, 0.9f));
    for (int j = 1; j <= 3; ++j) {
        dust_arrows[j] = createSprite(this, "Common_ArrowIndication.png",
                                      floor_dusts[j]->getPosition() + bw::Vec2(0, 30 * POSY), 4);
        dust_arrows[j]->setVisible(false);
        dust_arrows[j]->setScale(0.65f);
    }

    // Bin and lid start 500 below their places and are separate sprites, so every move of the
    // whole bin has to be given to both.
    big_bin = createSprite(this, "ph6_dustbin1_1.png", bw::Vec2(252 * POSX, 130 * POSY - 500), 5);
    big_bin_lid = createSprite(this, "ph6_dustbin1_2.png", bw::Vec2(351 * POSX, 52 * POSY - 500), 5);
    // The lid turns about its lower right corner, which acts as the hinge.
    big_bin_lid->setAnchorPoint(bw::Vec2(1, 0));
    full_bag = createSprite(this, "ph6_bag3.png", P(kFullBagPlace.x, kFullBagPlace.y), 5);
    full_bag->setScale(0);
    new_bag = createSprite(this, "ph6_bag1.png", parkedRight(kNewBagRack.x, kNewBagRack.y), 2);

    // One probe shared by brush, sponge, plunger and mop. Each drag puts it at the working end of
    // its tool, so hits are judged there and not over the whole picture of the tool.
    tool_spot = HitArea::create(this, 2.0f, 10);

    // These three effects are kept and restarted with resetSystem() whenever they are needed,
    // unlike the ones that are added anew for each burst.
    trash_bag_particle = AddParticle(this, "trashBagParticles.plist", bw::Vec2(908, 448), true, false, 50);
    trash_bag_particle->setScale(SCALE_XY);
    broom_dust = AddParticle(this, "broomDust.plist", ChoreKit::parkingSpot(), true, false, 10);
    bin_dust = AddParticle(this, "dust.plist", bw::Vec2(878, 434), true, false, 50);
    bin_dust->setScale(SCALE_XY);
}

void Phase6_ToiletView::buildGerms() {
    const bw::Vec2 at[4] = {{0, 0}, {522, 385}, {406, 568}, {622, 565}};
    for (int i = 1; i <= 3; ++i) {
        toilet_germs[i] =
            createSkeletonAnimation(this, getFormatedString("germ%d.json", i),
                                    getFormatedString("germ%d.atlas", i), 1.0f, P(at[i].x, at[i].y), 2);
        toilet_germs[i]->setScale(i == 1 ? 0.35f : 0.55f);
        // Germs 2 and 3 hang head down. The negative y scale must follow setScale(), which would
        // overwrite it.
        if (i > 1) toilet_germs[i]->setScaleY(-0.55f);
        toilet_germs[i]->setAnimation(1, "Idle", true);
    }
    // The toilet's own red water is separate from the popup's; fifthKill() removes it.
    toilet_red_water = createSprite(this, "ph6_redwater1.png", P(528, 390), 2);
    pulse(toilet_red_water);
}

void Phase6_ToiletView::buildTissueLayer() {
    // Indexed from 1. The same entry colours the panel, the roll on the popup's stand, the flying
    // copy, the new roll and its sheet; a roll_colour of 0 means nothing was chosen.
    roll_colours[1] = bw::Color3B(202, 91, 83);
    roll_colours[2] = bw::Color3B(225, 116, 226);
    roll_colours[3] = bw::Color3B(111, 84, 198);
    roll_colours[4] = bw::Color3B(128, 213, 100);
    roll_colours[5] = bw::Color3B(219, 193, 101);

    tissue_layer = bw::Layer::create();
    addChild(tissue_layer, 5);
    // Scale 0 is the closed state. The touch code tests it, because tissue_open is already 1 while
    // the popup has yet to grow.
    tissue_layer->setScale(0);
    createSprite(tissue_layer, "Complete_PopupBg.png", P(512, 384), 1)->setScaleX(1.3f);
    createSprite(tissue_layer, "ph6_tissue_bg.png", P(507, 461), 1);
    createSprite(tissue_layer, "ph6_freshner_panel.png", P(506, 163), 1);
    tissue_close = createSprite(tissue_layer, "ph_6_tissue_Close.png", P(834, 677), 1);
    // Shares its place with the close button. It has scale 0 until a colour is tapped, and then
    // the two swap.
    tissue_done = createSprite(tissue_layer, "paint_view_right.png", P(834, 677), 1);
    tissue_done->setScale(0);
    createSprite(tissue_layer, "ph6_tissue_stand.png", P(503, 513), 1);
    stand_roll = createSprite(tissue_layer, "ph6_staND-ROLL.png", P(497, 400), 1);
    stand_roll->setVisible(false);
    createSprite(tissue_layer, "ph6_upstand_part.png", P(386, 445), 1);
    for (int i = 1; i <= 5; ++i) {
        colour_panels[i] =
            createSprite(tissue_layer, "panel-tissue.png", P(kColourPanels[i].x, kColourPanels[i].y), 1);
        colour_panels[i]->setColor(roll_colours[i]);
    }
}

void Phase6_ToiletView::buildGermsLayer() {
    germs_layer = bw::Layer::create();
    addChild(germs_layer, 5);
    germs_layer->setScale(0);
    createSprite(germs_layer, "Complete_PopupBg.png", P(512, 384), 1)->setScaleX(1.3f);
    createSprite(germs_layer, "ph6_germspopup_bg.png", P(519, 357), 1);
    for (int i = 1; i <= 5; ++i) {
        const PopupGerm& g = kPopupGerms[i];
        popup_germs[i] =
            createSkeletonAnimation(germs_layer, getFormatedString("germ%d.json", i),
                                    getFormatedString("germ%d.atlas", i), 1.0f, P(g.at.x, g.at.y), 1);
        popup_germs[i]->setScale(0.9f);
        // Flipped after setScale() for the same reason as on the toilet, and Reset() has to repeat
        // it for germs 2 and 3.
        if (g.upsideDown) popup_germs[i]->setScaleY(-1);
        popup_germs[i]->setAnimation(1, "Idle", true);
        germ_splats[i] = createSprite(germs_layer, getFormatedString("ph6_germs_image%d.png", i),
                                      P(g.splat.x, g.splat.y), 1);
        // Scale 0 hides the splat until killGerm() swaps it in for the germ.
        germ_splats[i]->setScale(0);
    }
    createSprite(germs_layer, "ph6_germs_upar.png", P(518, 399), 2);
    createSprite(germs_layer, "germsup.png", P(519, 130), 2);
    germs_close = createSprite(germs_layer, "ph_6_tissue_Close.png", P(856, 652), 2);
    red_water = createSprite(germs_layer, "ph6_redwater1.png", P(528, 178), 3);
    pulse(red_water);
    blue_water = createSprite(germs_layer, "ph6_bluewater1.png", P(753, 138), 3);
    pulse(blue_water);
    purple_water = createSprite(germs_layer, "ph6_purplewater1.png", P(268, 136), 3);
}

// ---- protocol -----------------------------------------------------------------------------------

void Phase6_ToiletView::Tap_Sound() {
    TapButtonSound();
}

void Phase6_ToiletView::Start_Vocal() {
    SceneProtocol::Start_Vocal("Ohh The toilets very dirty,Let's clean it.mp3");
}

void Phase6_ToiletView::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    // The callback answers true when a popup took the key and false when none was open. With a
    // colour chosen, the tissue popup leaves through its done path, otherwise through its close
    // path.
    SceneProtocol::choreBackKey(this, code, [this] {
        if (tissue_open == 1) {
            tissue_open = 0;
            if (roll_colour != 0)
                tissue_layer_done();
            else
                tissue_layer_close();
            return true;
        }
        if (germs_open == 1) {
            germs_open = 0;
            germs_layer_close();
            return true;
        }
        return false;
    });
}

void Phase6_ToiletView::Navigation() {
    SceneProtocol::toLevelScreen(1.0f);
}

void Phase6_ToiletView::character_entry() {
    // Covers the same 7.5 s after which the first instruction is spoken; the first hint follows at
    // 8 s.
    Touch_Method(7.5f);
    SceneProtocol::character_entry(this, character);
    background->runAction(soundAfter(7.5f, "Trash the toilet paper.mp3", 1.55f));
    oneWay(8, {139, 490}, {928, 434}, 2);
}

void Phase6_ToiletView::random_appreciation() {
    // The latch is shared with rubSound(): praise is dropped while a rub sound holds it, and a rub
    // stays silent for 2.5 s after praise.
    if (voice_latch == 1) return;
    voice_latch = 1;
    scheduleOnce([this](float) { Appreciation_active(); }, 2.5f, "Appreciation_active");
    SceneProtocol::playEffect(kPraise[ChoreKit::drawFour()]);
}

void Phase6_ToiletView::Appreciation_active() {
    voice_latch = 0;
}

// Called on every move that cleans something, yet it starts a new sound only once `rearm` seconds
// have passed, so the sounds don't pile up. `id` is written only when a sound really starts; the
// caller needs it to stop the sound on release or when the step ends.
void Phase6_ToiletView::rubSound(const char* file, float rearm, unsigned& id) {
    if (voice_latch != 0) return;
    voice_latch = 1;
    id = bw::AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
    scheduleOnce([this](float) { Appreciation_active(); }, rearm, "Appreciation_active");
}

// Takes design units and scales them here, so callers must not pass points that went through P().
void Phase6_ToiletView::oneWay(float delay, const bw::Vec2& from, const bw::Vec2& to, int seconds) {
    hint_layer->OneWayHintAnimation(delay, POSX * from.x, POSY * from.y, POSX * to.x, POSY * to.y, -1,
                                    seconds);
}

// Stops and hides the node but leaves it where the animation broke off. Whoever bobs it again has
// to set its position first; traceHint() does that by itself.
void Phase6_ToiletView::stopFreeze(bw::Node* hand) {
    hand->stopAllActions();
    hand->setVisible(false);
}

// The scales are absolute, so the loop doesn't drift. It must be stopped before the water is set
// to scale 0, or the next ScaleTo would bring the water back.
void Phase6_ToiletView::pulse(bw::Node* water) {
    water->runAction(bw::RepeatForever::create(
        bw::Sequence::create(bw::ScaleTo::create(1.0f, 1.1f), bw::ScaleTo::create(1.0f, 1.0f))));
}

void Phase6_ToiletView::popupBob(bw::Node* hand) {
    ChoreKit::bobHint(hand, 1.5f, 15);
}

void Phase6_ToiletView::brushHint() {
    traceHint(hint_hands[2], 1.5f, P(740, 203), kBrushPath, 0.5f);
}

// In spite of its name `firstWait` returns on every lap: six points at 1 s each plus a wait of 2 s
// make a lap of 8 s at the entry, and 7.5 s after a release.
void Phase6_ToiletView::spongeHint(float firstWait) {
    traceHint(hint_hands[3], firstWait, P(830, 290), kSpongePath, 1.0f);
}

// ---- touch began: the tests in their order ------------------------------------------------------

void Phase6_ToiletView::onTouchBegan(const bw::Vec2& point) {
    // From the layer to the world and on into the panel's space, where the thumbnails and the done
    // button have their positions. Computed for every touch, ahead of the popup tests.
    panel_point = freshener_panel->convertToNodeSpace(convertToWorldSpace(point));

    if (tissue_open == 1) {
        for (int i = 1; i <= 5; ++i)
            if (ChoreKit::holds(colour_panels[i], point) && tissue_layer->getScale() != 0) tapColour(i);
        if (ChoreKit::holds(tissue_close, point) && tissue_layer->getScale() != 0) {
            TapSound();
            tissue_layer_close();
        } else if (ChoreKit::holds(tissue_done, point) && tissue_layer->getScale() != 0) {
            TapSound();
            tissue_layer_done();
        }
        // An open popup uses up the touch even when nothing in it was hit, so the tools behind it
        // cannot be grabbed.
        return;
    }
    if (germs_open == 1) {
        for (int i = 1; i <= 5; ++i)
            if (ChoreKit::holds(popup_germs[i], point) && germs_layer->getScale() != 0) killGerm(i);
        // The fifth kill has already closed the popup: its close button is no longer offered.
        if (germs_open == 1 && ChoreKit::holds(germs_close, point) && germs_layer->getScale() != 0)
            germs_layer_close();
        return;
    }

    // The freshener panel, wherever it stands.
    for (int k = 1; k <= 7; ++k)
        if (ChoreKit::holds(scent_thumbs[k], panel_point)) tapScent(k);
    // A hit on the panel doesn't end the touch; the tests below still run for the same finger.
    if (ChoreKit::holds(freshener_done, panel_point)) tapFreshenerDone();
    // The germs on the toilet, once the brush step has ended.
    for (int i = 1; i <= 3; ++i)
        if (ChoreKit::holds(toilet_germs[i], point) && germs_armed == 1) reopenGerms();

    // The drag chain: the first tool hit takes the touch.
    if (SceneProtocol::isGrabbable(old_roll, point))
        grabRoll();
    else if (ChoreKit::holds(new_roll, point) && new_roll->isVisible() && ChoreKit::isIdle(new_roll) &&
             ChoreKit::isIdle(paper_sheet))
        tapNewRoll();
    else if (ChoreKit::holds(brush, point))
        grabBrush();
    else if (ChoreKit::holds(sponge, point))
        grabSponge();
    else if (ChoreKit::holds(plunger, point) && plunger->getTag() == 1)
        pickPlunger();
    else if (ChoreKit::holds(plunger, point) && plunger->getTag() == 2 && plunger_presses <= 2)
        pressPlunger();
    else if (SceneProtocol::isGrabbable(freshener_can, point))
        grabCan();
    else if (ChoreKit::holds(mop, point))
        grabMop();
    else if (ChoreKit::holds(full_bag, point) && ChoreKit::isIdle(big_bin_lid))
        grabFullBag();
    else if (ChoreKit::holds(new_bag, point))
        grabNewBag();
}

void Phase6_ToiletView::onTouchMoved(const bw::Vec2&) {
    // The argument is ignored, as the drag functions read touch_point. A drag that reaches its
    // goal clears its own flag, and further moves of that finger then do nothing.
    if (roll_held)
        dragRoll();
    else if (brush_held)
        rubBrush();
    else if (sponge_held)
        rubSponge();
    else if (plunger_held)
        dragPlunger();
    else if (can_held)
        dragCan();
    else if (mop_held)
        rubMop();
    else if (full_bag_held)
        dragFullBag();
    else if (new_bag_held)
        dragNewBag();
}

void Phase6_ToiletView::onTouchEnded(const bw::Vec2&) {
    // When the step was completed during the drag, the flag is already 0 and no release runs. The
    // finishing code therefore has to show the setting panel and stop the rub sound itself.
    if (roll_held)
        releaseRoll();
    else if (brush_held)
        releaseBrush();
    else if (sponge_held)
        releaseSponge();
    else if (plunger_held)
        releasePlunger();
    else if (can_held)
        releaseCan();
    else if (mop_held)
        releaseMop();
    else if (full_bag_held)
        releaseFullBag();
    else if (new_bag_held)
        releaseNewBag();
}

// ---- steps 1 and 2: the old roll and the tissue popup ------------------------------------------

void Phase6_ToiletView::grabRoll() {
    Tap_Sound();
    hint_layer->HideHint();
    // From here on dragRoll() and releaseRoll() own the roll until one of them clears the flag.
    roll_held = 1;
    old_roll->setPosition(touch_point);
}

void Phase6_ToiletView::dragRoll() {
    setting_panel->setVisible(false);
    // Carried 60 above the finger so that the hand doesn't cover it: with POSY at 1 a finger at y
    // 400 holds the roll at y 460.
    old_roll->setPosition(touch_point + bw::Vec2(0, 60 * POSY));
    old_roll->setLocalZOrder(5);
    // The drop happens on contact with the bin while the finger is still down, not on release.
    if (!ChoreKit::meet(old_roll, small_bin[2])) return;
    // Belongs to the isGrabbable() test in onTouchBegan(), which decides whether the roll may be
    // picked up.
    SceneProtocol::markUsed(old_roll);
    old_roll->setLocalZOrder(2);
    setting_panel->setVisible(true);
    old_roll->runAction(bw::Spawn::create(bw::ScaleTo::create(0.5f, 0.3f), bw::RotateTo::create(0.4f, -50),
                                          bw::MoveTo::create(0.5f, P(873, 413))));
    // Just after the roll's fall of 0.5 s, so the dust rises when it has landed.
    scheduleOnce([this](float) { Dust_show(); }, 0.55f, "Dust_show");
    roll_held = 0;
    // Set at once, although the popup is timed for 1.0 s, so no touch reaches the tools in
    // between.
    tissue_open = 1;
    SubPopup::open(tissue_layer, 1.0f);
    // These delayed sounds hang on the layer and the background, the nodes that both closes hand
    // to cancelOpening(). The toilet shadow is not among them, so the sound of the drop still
    // plays if the popup is closed early.
    SubPopup::later(this, 1.0f, "pop up Window open.mp3", 0.39f);
    toilet_shadow->runAction(soundAfter(0.5f, "Tissue role Put in dust Bag.mp3", 0.31f));
    SubPopup::later(background, 1.3f, "Select your favorite color.mp3", 1.76f);
}

// Runs when the finger lifts before the roll has met the bin; the hint that grabRoll() hid is
// started again.
void Phase6_ToiletView::releaseRoll() {
    setting_panel->setVisible(true);
    oneWay(1, {139, 490}, {928, 434}, 2);
    ToolRack::sendHome(this, old_roll, bw::Vec2(131 * POSX - i5(), 486 * POSY), ToolRack::kToolSound, 0.5f,
                       2);
    roll_held = 0;
}

// May run again with another colour while the popup is open; each tap replaces the earlier choice
// everywhere. The colouring and the showing of the stand's roll wait 0.5 s for the flying copy.
void Phase6_ToiletView::tapColour(int i) {
    Tap_Sound();
    roll_colour = i;
    scheduleOnce([this](float) { set_color(); }, 0.5f, "set_color");
    Touch_Method(0.5f);
    ScaleInOutEffectOnce(colour_panels[i]);
    scheduleOnce([this](float) { random_appreciation(); }, 0.5f, "random_appreciation");
    // From the first choice on, the popup is left through the done button.
    tissue_close->setScale(0);
    // A second tap would otherwise start another bounce on top of a running one. The bounce takes
    // 0.8 s and ends at scale 1.
    tissue_done->stopAllActions();
    tissue_done->runAction(
        bw::Sequence::create(bw::ScaleTo::create(0.2f, 1.1f), bw::ScaleTo::create(0.2f, 1.0f),
                             bw::ScaleTo::create(0.2f, 1.1f), bw::ScaleTo::create(0.2f, 1.0f)));
    new_roll->setVisible(true);
    new_roll->setColor(roll_colours[i]);
    paper_sheet->setColor(roll_colours[i]);
    FlyingCopy::launch(this, "ph6_staND-ROLL.png", touch_point, stand_roll->getPosition(), 5)
        ->setColor(roll_colours[i]);
    toilet_shadow->runAction(soundAfter(0.5f, "Tissue New role Put in Stand.mp3", 1.02f));
    stand_roll->runAction(after(0.5f, bw::Show::create()));
}

void Phase6_ToiletView::set_color() {
    // Reads the choice when the timer fires, not when it was set.
    stand_roll->setColor(roll_colours[static_cast<size_t>(roll_colour)]);
}

void Phase6_ToiletView::Dust_show() {
    bin_dust->resetSystem();
}

/// What both closes share: the opening stopped if it is still pending, the popup shrinking, its
/// close sound, and the brush coming in.
void Phase6_ToiletView::tissue_layer_done() {
    // Cleared first, so that the back key and the touch handler no longer see an open popup while
    // it shrinks.
    tissue_open = 0;
    Touch_Method(1.0f);
    tissue_done->stopAllActions();
    ScaleInOutEffectOnce(tissue_done);
    SubPopup::cancelOpening({tissue_layer, this, background});
    SubPopup::close(tissue_layer, 0.5f);
    runAction(soundAfter(0.5f, "pop up Window close.mp3", 0.57f));
    brushEntry();
}

void Phase6_ToiletView::tissue_layer_close() {
    tissue_open = 0;
    Touch_Method(1.0f);
    ScaleInOutEffectOnce(tissue_close);
    SubPopup::cancelOpening({tissue_layer, this, background});
    SubPopup::close(tissue_layer, 0.5f);
    runAction(soundAfter(0.5f, "pop up Window close.mp3", 0.57f));
    brushEntry();
    // Closed without a choice: the fresh roll takes colour 1 and appears as the popup goes.
    // roll_colour itself stays 0.
    if (roll_colour == 0) {
        new_roll->runAction(after(0.5f, bw::Show::create()));
        new_roll->setColor(roll_colours[1]);
        paper_sheet->setColor(roll_colours[1]);
    }
}

void Phase6_ToiletView::tapNewRoll() {
    Tap_Sound();
    std::vector<bw::FiniteTimeAction*> frames;
    for (int f = 1; f <= 3; ++f) {
        const std::string file = getFormatedString("ph6_tissue_roll%d.png", f);
        frames.push_back(bw::CallFunc::create([this, file] { new_roll->setTexture(file); }));
        frames.push_back(bw::DelayTime::create(0.15f));
    }
    // Three pictures of 0.15 s each. The caller lets a tap through only when roll and sheet are
    // both idle, so neither sequence can overlap with itself.
    new_roll->runAction(bw::Sequence::createWithVector(frames));
    // The sheet appears after 0.3 s, flies up and tilts for 0.5 s, then hides and is put back
    // upright on the roll, ready for the next tap.
    paper_sheet->runAction(bw::Sequence::create(
        bw::DelayTime::create(0.3f), bw::Show::create(),
        bw::Spawn::create(bw::RotateTo::create(0.3f, 30),
                          bw::MoveTo::create(0.5f, bw::Vec2(300 * POSX - i5(), 800 * POSY))),
        bw::Hide::create(), bw::Place::create(bw::Vec2(241 * POSX - i5(), 515 * POSY)),
        bw::RotateTo::create(0, 0)));
}

// ---- step 3: the brush --------------------------------------------------------------------------

void Phase6_ToiletView::brushEntry() {
    // The single way into the brush step, reached from both ways of closing the tissue popup.
    ToolRack::slideInBy(brush, fromTheRight(), 1.0f);
    background->runAction(soundAfter(1.0f, "Let's give it a Good rub.mp3", 1.71f));
    brushHint();
    ToolRack::shakeLoop(brush, 2.0f);
}

void Phase6_ToiletView::grabBrush() {
    Tap_Sound();
    // Ends the shaking, and any slide still running, before the finger takes over. The rotation is
    // reset because the shake may have been cut off at a tilt.
    brush->stopAllActions();
    brush->setRotation(0);
    stopFreeze(hint_hands[2]);
    brush->setPosition(touch_point);
    brush_held = 1;
}

void Phase6_ToiletView::rubBrush() {
    brush->setPosition(touch_point);
    brush->setLocalZOrder(5);
    setting_panel->setVisible(false);
    // Moves the probe from the held end to the bristles. With POSX and POSY at 1, a brush at (700,
    // 500) probes at (465, 460).
    HitArea::place(tool_spot,
                   bw::Vec2(brush->getPositionX() * POSX - 235, brush->getPositionY() * POSY - 40));
    // The opacity test also keeps the subtraction below from wrapping past zero.
    if (!ChoreKit::meet(tool_spot, toilet_dirt) || toilet_dirt->getOpacity() <= 10) return;
    bw::logf("aaaaaaaaaaaa=%d", static_cast<int>(toilet_dirt->getOpacity()));
    // Progress is counted in moves, not in distance. From 255 in steps of 2 the dirt reaches 9
    // after 123 rubbing moves, which ends the step; the brush's own dirt has by then risen by 246.
    toilet_dirt->setOpacity(static_cast<uint8_t>(toilet_dirt->getOpacity() - 2));
    brush_dirt->setOpacity(static_cast<uint8_t>(brush_dirt->getOpacity() + 2));
    rubSound("Cleaning brush.mp3", 1.0f, brush_sound_id);
    if (toilet_dirt->getOpacity() <= 10) finishBrush();
}

void Phase6_ToiletView::finishBrush() {
    setting_panel->setVisible(true);
    stopEffect(brush_sound_id);
    toilet_dirt->setOpacity(0);
    brush_dirt->setOpacity(255);
    reward_layer->ResetParticle(false, toilet_dirt->getPosition(), 0.1f);
    Touch_Method(0.5f);
    // The sound goes with the final slide off the screen, not with the trip home.
    brush->runAction(
        leaveRight(P(kBrushRack.x, kBrushRack.y), SoundAction::create(ToolRack::kToolSound, 0.67f, 0)));
    brush_held = 0;
    germs_open = 1;
    SubPopup::open(germs_layer, 1.0f);
    SubPopup::later(background, 1.2f, "Let's kill those Jerms.mp3", 1.76f);
    // From now on the toilet germs can be tapped to open the popup again after it was closed
    // early.
    germs_armed = 1;
    SubPopup::later(this, 1.0f, "pop up Window open.mp3", 0.39f);
}

// The dirt keeps the opacity it has reached, so the next grab goes on from there.
void Phase6_ToiletView::releaseBrush() {
    setting_panel->setVisible(true);
    stopEffect(brush_sound_id);
    ToolRack::sendHome(this, brush, P(kBrushRack.x, kBrushRack.y), ToolRack::kToolSound, 0.5f, 2);
    brush_held = 0;
    brushHint();
    brush->setRotation(0);
    ToolRack::shakeLoop(brush, 2.0f);
}

// ---- step 4: the germ popup ---------------------------------------------------------------------

void Phase6_ToiletView::killGerm(int i) {
    stopFreeze(germs_hand);
    germs_killed += 1;
    popup_germs[i]->setScale(0);
    popup_germs[i]->stopAllActions();
    germ_splats[i]->setScale(1);
    // The draw runs from 0, so adding 1 picks one of the files numbered 1 to 4.
    SceneProtocol::playEffect(getFormatedString("Germ kill %d.mp3", ChoreKit::drawFour() + 1));
    // Germs 1, 4 and 5 each stand in a coloured pool that goes with them; 2 and 3 hang from above
    // and have none.
    bw::Sprite* water = i == 1 ? red_water : i == 4 ? purple_water : i == 5 ? blue_water : nullptr;
    if (water) {
        water->stopAllActions();
        water->setScale(0);
    }
    // Closing the popup sets the count back to 0, so all five have to be killed in one opening.
    if (germs_killed == 5) fifthKill();
}

void Phase6_ToiletView::fifthKill() {
    // Must be cleared here, because the touch handler looks at it right after the kill before it
    // offers the close button.
    germs_open = 0;
    Touch_Method(1.2f);
    toilet_red_water->stopAllActions();
    toilet_red_water->setScale(0);
    ScaleInOutEffectOnce(germs_close);
    SubPopup::close(germs_layer, 1.0f);
    // The germs on the toilet go as well, so the room matches the popup.
    for (int i = 1; i <= 3; ++i) toilet_germs[i]->setScale(0);
    runAction(soundAfter(1.0f, "pop up Window close.mp3", 0.57f));
    AddParticle(this, "popUpShine.plist", P(614, 286), false, false, 10)->setScale(1.0f);
    SceneProtocol::playEffect("PARTICLE 1.mp3");
    stopFreeze(hint_hands[1]);
    // The sponge comes in here alone; an early close leaves the chore waiting at the germs.
    spongeEntry();
}

void Phase6_ToiletView::germs_layer_close() {
    germs_open = 0;
    Touch_Method(1.0f);
    // Only the count is cleared here. The germs, splats and pools are restored by Reset() when the
    // popup is opened again.
    germs_killed = 0;
    ScaleInOutEffectOnce(germs_close);
    TapSound();
    SubPopup::cancelOpening({germs_layer, this, background});
    SubPopup::close(germs_layer, 0.5f);
    runAction(soundAfter(0.5f, "pop up Window close.mp3", 0.57f));
    // stopFreeze() may have left the hand in mid-bob, so its position is set again before the new
    // bob starts.
    hint_hands[1]->stopAllActions();
    hint_hands[1]->setPosition(P(523, 514));
    popupBob(hint_hands[1]);
}

void Phase6_ToiletView::reopenGerms() {
    stopFreeze(hint_hands[1]);
    Tap_Sound();
    germs_open = 1;
    SubPopup::open(germs_layer, 0.5f);
    SubPopup::later(this, 0.5f, "pop up Window open.mp3", 0.39f);
    SubPopup::later(background, 0.7f, "Let's kill those Jerms.mp3", 1.76f);
    // Starts the round afresh: kills made before the popup was closed don't carry over.
    Reset();
}

void Phase6_ToiletView::Reset() {
    for (int i = 1; i <= 5; ++i) {
        popup_germs[i]->setScale(1.0f);
        germ_splats[i]->setScale(0);
    }
    for (bw::Sprite* water : {red_water, blue_water, purple_water}) {
        // Stopping first keeps a pool that was still pulsing from getting a second pulse loop.
        water->stopAllActions();
        water->setScale(1.0f);
        pulse(water);
    }
    // setScale() above made these two upright, so they are flipped again.
    popup_germs[2]->setScaleY(-1);
    popup_germs[3]->setScaleY(-1);
    germs_hand->stopAllActions();
    germs_hand->setPosition(P(524, 362));
    popupBob(germs_hand);
}

void Phase6_ToiletView::germs_idle() {
    auto queueIdle = [](bw::SkeletonAnimation* germ, const std::vector<std::string>& list) {
        if (!germ || list.empty()) return;
        bw::TrackEntry* current = germ->getCurrent(1);
        // Nothing is added while an entry already waits behind the current one. Without this test
        // every scheduled call would lengthen the queue.
        if (current && current->next) return;
        // The draw counts from 1, hence the minus 1 below.
        const int k = ChoreKit::drawEntry(static_cast<int>(list.size()));
        germ->addAnimation(1, list[static_cast<size_t>(k - 1)], false, 0);
    };
    for (int i = 1; i <= 3; ++i) queueIdle(toilet_germs[i], idle_lists[static_cast<size_t>(i)]);
    for (int j = 1; j <= 5; ++j) queueIdle(popup_germs[j], idle_lists[static_cast<size_t>(13 + j)]);
}

// ---- step 5: the sponge -------------------------------------------------------------------------

void Phase6_ToiletView::spongeEntry() {
    // The slide and the voice wait 1.5 s, which lets the germ popup shrink first.
    ToolRack::slideInBy(sponge, fromTheRight(), 1.5f);
    background->runAction(soundAfter(1.5f, "Let's Rub Some more.mp3", 1.94f));
    spongeHint(2.0f);
    ToolRack::shakeLoop(sponge, 2.0f);
}

void Phase6_ToiletView::grabSponge() {
    Tap_Sound();
    sponge->stopAllActions();
    sponge->setRotation(0);
    stopFreeze(hint_hands[3]);
    sponge->setPosition(touch_point);
    sponge_held = 1;
}

void Phase6_ToiletView::rubSponge() {
    sponge->setPosition(touch_point);
    sponge->setLocalZOrder(5);
    // The probe is enlarged to scale 4 at the sponge itself; unlike the brush, the sponge rubs
    // where it is held.
    HitArea::place(tool_spot, sponge->getPosition(), 4.0f);
    setting_panel->setVisible(false);
    // The filter leaves out spots that are already clean, so a spot can be counted just once. The
    // indices are those of this list and start at 0, hence the plus 1 below.
    const std::vector<int> met = HitArea::met(
        tool_spot, {sponge_spots[1], sponge_spots[2], sponge_spots[3], sponge_spots[4], sponge_spots[5]},
        [](const bw::Node* s) { return s->getOpacity() > 10; });
    if (met.empty()) return;
    bw::Sprite* spot = sponge_spots[static_cast<size_t>(met.front() + 1)];
    rubSound("Sponge rub.mp3", 0.94f, sponge_sound_id);
    // Only one spot fades per move, even when the sponge touches several. From 255 in steps of 5 a
    // spot reaches 10 after 49 moves.
    spot->setOpacity(static_cast<uint8_t>(spot->getOpacity() - 5));
    if (spot->getOpacity() > 10) return;
    spots_cleaned += 1;
    spot->setOpacity(0);
    if (spots_cleaned == 5) finishSponge();
}

void Phase6_ToiletView::finishSponge() {
    setting_panel->setVisible(true);
    stopEffect(sponge_sound_id);
    reward_layer->ResetParticle(false, P(529, 419), 0.1f);
    SceneProtocol::playEffect("Ohh Well Done.mp3");
    Touch_Method(1.0f);
    // Without this the lifting finger would run releaseSponge() and call back a sponge that is on
    // its way out.
    sponge_held = 0;
    SceneProtocol::playEffect(ToolRack::kToolSound);
    sponge->runAction(leaveRight(P(kSpongeRack.x, kSpongeRack.y)));
    plungerEntry();
}

void Phase6_ToiletView::releaseSponge() {
    setting_panel->setVisible(true);
    ToolRack::shakeLoop(sponge, 2.0f);
    stopEffect(sponge_sound_id);
    ToolRack::sendHome(this, sponge, P(kSpongeRack.x, kSpongeRack.y), ToolRack::kToolSound, 0.5f, 2);
    sponge_held = 0;
    spongeHint(1.5f);
}

// ---- step 6: the plunger ------------------------------------------------------------------------

void Phase6_ToiletView::plungerEntry() {
    ToolRack::slideInBy(plunger, fromTheRight(), 1.5f);
    ToolRack::shakeLoop(plunger, 2.0f);
    oneWay(2.2f, {929, 94}, {550, 417}, 1);
}

void Phase6_ToiletView::pickPlunger() {
    Tap_Sound();
    hint_layer->HideHint();
    // The hint already changes from the way to the toilet to the pressing motion that follows.
    oneWay(1, {538, 638}, {538, 580}, 1);
    plunger->stopAllActions();
    plunger->setRotation(0);
    plunger->setPosition(touch_point);
    plunger_held = 1;
}

void Phase6_ToiletView::dragPlunger() {
    plunger->setPosition(touch_point);
    plunger->setLocalZOrder(5);
    tool_spot->setScale(4.0f);
    setting_panel->setVisible(false);
    // The plunger is held at its top, so the cup is 270 lower: with POSY at 1, held at y 700 it
    // probes at y 430.
    HitArea::place(tool_spot, plunger->getPosition() - bw::Vec2(0, 270 * POSY));
    if (!ChoreKit::meet(tool_spot, dirty_water)) return;
    plunger->setPosition(P(kPlungerInWater.x, kPlungerInWater.y));
    // The tag turns the next touches into presses, and clearing the held flag detaches the plunger
    // from the finger that is still down.
    plunger->setTag(2);
    plunger_held = 0;
    setting_panel->setVisible(true);
}

void Phase6_ToiletView::releasePlunger() {
    setting_panel->setVisible(true);
    oneWay(1, {929, 94}, {550, 417}, 2);
    ToolRack::sendHome(this, plunger, P(kPlungerRack.x, kPlungerRack.y), ToolRack::kToolSound, 0.5f, 2);
    plunger_held = 0;
    ToolRack::shakeLoop(plunger, 2.0f);
}

void Phase6_ToiletView::pressPlunger() {
    Tap_Sound();
    Touch_Method(0.5f);
    SceneProtocol::playEffect("Plunger Stick.mp3");
    // onTouchBegan() accepts presses while the count is 2 or less, so the third is the last.
    plunger_presses += 1;
    hint_layer->HideHint();
    oneWay(3, {538, 638}, {538, 580}, 1);
    // The pressed picture shows for 0.5 s and then changes back.
    plunger->runAction(bw::Sequence::create(ImageChange::create("ph6_freshner_plunger2.png", 0),
                                            bw::DelayTime::create(0.5f),
                                            ImageChange::create("ph6_freshner_plunger1.png", 0)));
    dirty_water->runAction(
        bw::Sequence::create(bw::ScaleTo::create(0.2f, 0.9f), bw::ScaleTo::create(0.2f, 1.0f)));
    if (plunger_presses != 3) return;

    // The water swap and the can's entry.
    Touch_Method(2.0f);
    hint_layer->HideHint();
    // The waits let the last press finish first: its picture takes 0.5 s and the water's squeeze
    // 0.4 s.
    plunger->runAction(after(1.0f, bw::Sequence::create(bw::EaseBackOut::create(bw::MoveBy::create(
                                                            0.45f, bw::Vec2(800 * POSX, 0))),
                                                        ZorderLocal::create(2))));
    runAction(soundAfter(1.1f, ToolRack::kToolSound, 0.6f));
    // The dirty water spins away from 1.0 to 1.8 s while the clean one spins in the other way from
    // 1.2 to 2.0 s. The can follows at 2.5 s, when the swap is over.
    dirty_water->runAction(
        after(1.0f, bw::Spawn::create(bw::RotateTo::create(0.8f, 1440), bw::ScaleTo::create(0.8f, 0))));
    clean_water->runAction(
        after(1.2f, bw::Spawn::create(bw::RotateTo::create(0.8f, -1440), bw::ScaleTo::create(0.8f, 1.0f))));
    ToolRack::slideInBy(freshener_can, fromTheRight(), 2.5f);
    ToolRack::shakeLoop(freshener_can, 2.5f);
    background->runAction(soundAfter(2.5f, "Let's put the toilet Freshner.mp3", 1.94f));
    toilet_shadow->runAction(soundAfter(0.8f, "Water Drain Sound.mp3", 4.0f));
    reward_layer->ResetParticle(false, P(525, 397), 3.0f);
    oneWay(3, {833, 193}, {372, 385}, 1);
}

// ---- step 7: the freshener ----------------------------------------------------------------------

void Phase6_ToiletView::grabCan() {
    Tap_Sound();
    freshener_can->stopAllActions();
    freshener_can->setRotation(0);
    hint_layer->HideHint();
    freshener_can->setPosition(touch_point);
    can_held = 1;
}

void Phase6_ToiletView::dragCan() {
    freshener_can->setPosition(touch_point);
    freshener_can->setLocalZOrder(5);
    setting_panel->setVisible(false);
    // Tests the finger and not the picture of the can.
    if (!ToolRack::fingerIn(touch_point, 344, 399, 100, 110)) return;
    freshener_can->runAction(bw::JumpTo::create(0.5f, P(kCanOnToilet.x, kCanOnToilet.y), 20, 1));
    setting_panel->setVisible(true);
    // The panel waits for the can's jump of 0.5 s, then comes in by 1500. tapFreshenerDone() moves
    // it back by the same amount, so the two distances must stay equal.
    freshener_panel->runAction(after(
        0.5f, bw::Spawn::create(bw::EaseBackOut::create(bw::MoveBy::create(0.5f, bw::Vec2(1500 * POSX, 0))),
                                SoundAction::create(ToolRack::kToolSound, 0.6f, 0))));
    scheduleOnce([this](float) { Fresh_part(); }, 0.5f, "Fresh_part");
    freshener_can->setLocalZOrder(3);
    SceneProtocol::markUsed(freshener_can);
    // The can is now placed, and the finger still on the screen no longer moves it.
    can_held = 0;
}

void Phase6_ToiletView::releaseCan() {
    setting_panel->setVisible(true);
    ToolRack::sendHome(this, freshener_can, P(kCanRack.x, kCanRack.y), ToolRack::kToolSound, 0.5f, 2);
    ToolRack::shakeLoop(freshener_can, 2.5f);
    oneWay(1, {833, 193}, {372, 385}, 2);
    can_held = 0;
}

void Phase6_ToiletView::tapScent(int k) {
    Touch_Method(0.6f);
    ScaleInOutEffectOnce(scent_thumbs[k]);
    Tap_Sound();
    // Kept in a member because Particle_fresner() reads it 0.5 s later. The one number names the
    // flying picture, the can's new picture and the particle file.
    scent = k;
    scheduleOnce([this](float) { Particle_fresner(); }, 0.5f, "Particle_fresner");
    scheduleOnce([this](float) { random_appreciation(); }, 0.5f, "random_appreciation");
    freshener_can->runAction(
        after(0.5f, ImageChange::create(getFormatedString("ph6_freshner_thumb%d.png", k), 0)));
    // The copy starts from touch_point, which is in the layer's space like the can, not from
    // panel_point.
    FlyingCopy::launch(this, getFormatedString("ph6_freshner_use%d.png", k), touch_point,
                       freshener_can->getPosition(), 4);
}

// No scent has to be chosen first; the step ends either way.
void Phase6_ToiletView::tapFreshenerDone() {
    TapSound();
    Touch_Method(0.7f);
    ScaleInOutEffectOnce(freshener_done);
    freshener_panel->runAction(after(
        0.5f, bw::Spawn::create(bw::EaseBackOut::create(bw::MoveBy::create(0.5f, bw::Vec2(-1500 * POSX, 0))),
                                SoundAction::create(ToolRack::kToolSound, 0.6f, 0))));
    mopEntry();
}

void Phase6_ToiletView::Fresh_part() {
    AddParticle(this, "freshener_1.plist", P(406, 486), false, false, 10)->setScale(1.0f);
    SceneProtocol::playEffect("PARTICLE 1.mp3");
}

void Phase6_ToiletView::Particle_fresner() {
    AddParticle(this, getFormatedString("freshener_%d.plist", scent), P(383, 466), false, false, 10)
        ->setScale(1.0f);
    SceneProtocol::playEffect("PARTICLE 1.mp3");
}

// ---- step 8: the mop ----------------------------------------------------------------------------

void Phase6_ToiletView::mopEntry() {
    ToolRack::slideInBy(mop, fromTheRight(), 1.0f);
    background->runAction(soundAfter(2.0f, "Mop That Floor.mp3", 1.62f));
    ToolRack::shakeLoop(mop, 2.0f);
}

void Phase6_ToiletView::grabMop() {
    Tap_Sound();
    mop->stopAllActions();
    mop->setRotation(0);
    // All three arrows are started, also those of clean patches; these stay unseen because
    // rubMop() has set their scale to 0. An arrow bobs five times for 1 s and then hides.
    for (int j = 1; j <= 3; ++j) {
        bw::Sprite* arrow = dust_arrows[j];
        // Back on its patch first: a bob cut short by a release would leave it off its place.
        arrow->stopAllActions();
        arrow->setPosition(floor_dusts[j]->getPosition() + bw::Vec2(0, 30 * POSY));
        arrow->setVisible(true);
        arrow->runAction(bw::Sequence::create(
            bw::Repeat::create(bw::Sequence::create(bw::MoveBy::create(0.5f, bw::Vec2(0, 15)),
                                                    bw::MoveBy::create(0.5f, bw::Vec2(0, -15))),
                               5),
            bw::Hide::create()));
    }
    mop->setPosition(touch_point);
    mop_held = 1;
}

void Phase6_ToiletView::rubMop() {
    mop->setPosition(touch_point);
    mop->setLocalZOrder(5);
    setting_panel->setVisible(false);
    // The mop hangs from the finger by its upper right end, so its head is 100 to the left and 270
    // below. The dust effect follows the same point.
    const bw::Vec2 head = mop->getPosition() - bw::Vec2(100 * POSX, 270 * POSY);
    HitArea::place(tool_spot, head);
    broom_dust->setPosition(head);
    // Clean patches are filtered out, so dusts_cleaned rises once per patch.
    const std::vector<int> met = HitArea::met(tool_spot, {floor_dusts[1], floor_dusts[2], floor_dusts[3]},
                                              [](const bw::Node* d) { return d->getOpacity() > 10; });
    if (met.empty()) return;
    const size_t j = static_cast<size_t>(met.front() + 1);
    bw::Sprite* dust = floor_dusts[j];
    rubSound("Mop sweep.mp3", 0.65f, mop_sound_id);
    stopFreeze(dust_arrows[j]);
    broom_dust->resetSystem();
    // From 255 in steps of 3 a patch reaches 9 after 82 moves and is then set to 0.
    dust->setOpacity(static_cast<uint8_t>(dust->getOpacity() - 3));
    if (dust->getOpacity() > 10) return;
    dusts_cleaned += 1;
    broom_dust->stopSystem();
    dust->setOpacity(0);
    // Scale 0 outlasts the setVisible(true) of the next grab, so the arrow doesn't point at a
    // clean patch.
    dust_arrows[j]->setScale(0);
    if (dusts_cleaned == 3) finishMop();
}

void Phase6_ToiletView::finishMop() {
    setting_panel->setVisible(true);
    stopEffect(mop_sound_id);
    // The probe and the dust effect would otherwise stay where the mop last touched the floor.
    tool_spot->setPosition(ChoreKit::parkingSpot());
    SceneProtocol::playEffect("Nice,The Floor look so good.mp3");
    broom_dust->setPosition(ChoreKit::parkingSpot());
    Touch_Method(1.0f);
    mop_held = 0;
    SceneProtocol::playEffect(ToolRack::kToolSound);
    mop->runAction(leaveRight(P(kMopRack.x, kMopRack.y)));
    // At 1.2 s the mop is in the last part of its 1.4 s exit.
    scheduleOnce([this](float) { dust_action(); }, 1.2f, "dust_action");
}

void Phase6_ToiletView::releaseMop() {
    setting_panel->setVisible(true);
    stopEffect(mop_sound_id);
    tool_spot->setPosition(ChoreKit::parkingSpot());
    broom_dust->setPosition(ChoreKit::parkingSpot());
    ToolRack::sendHome(this, mop, P(kMopRack.x, kMopRack.y), ToolRack::kToolSound, 0.5f, 2);
    ToolRack::shakeLoop(mop, 2.5f);
    // Hides the arrows between grabs; grabMop() starts them over.
    for (int j = 1; j <= 3; ++j) stopFreeze(dust_arrows[j]);
    mop_held = 0;
}

// ---- steps 9 and 10: the bins and bags ----------------------------------------------------------

void Phase6_ToiletView::dust_action() {
    ToolRack::slideInBy(big_bin, bw::Vec2(0, 500 * POSY), 0.5f);
    ToolRack::slideInBy(big_bin_lid, bw::Vec2(0, 500 * POSY), 0.5f);
    background->runAction(soundAfter(1.0f, "Transfer the trash in  to the Bin.mp3", 2.09f));
    // The tied bag grows out of the small bin while two of the bin's pieces and the old roll are
    // taken away below, so it seems to hold the trash.
    full_bag->runAction(bw::ScaleTo::create(0.2f, 1));
    trash_bag_particle->resetSystem();
    runAction(soundAfter(0.1f, "dust bin particle.mp3", 1.04f));
    ToolRack::wiggle(full_bag, P(kFullBagPlace.x, kFullBagPlace.y), 1.0f);
    // This piece returns in dragNewBag(); piece 3 and the old roll stay gone.
    small_bin[2]->setScale(0);
    small_bin[3]->setScale(0);
    old_roll->setScale(0);
    oneWay(2, {917, 457}, {271, 167}, 1);
}

void Phase6_ToiletView::Particle_action() {
    trash_bag_particle->resetSystem();
}

void Phase6_ToiletView::grabFullBag() {
    Tap_Sound();
    // onTouchBegan() lets the bag be grabbed only while the lid is idle, so the opening below
    // never starts in the middle of another lid movement.
    full_bag_held = 1;
    hint_layer->HideHint();
    full_bag->setRotation(0);
    full_bag->stopAllActions();
    full_bag->setPosition(touch_point);
    big_bin_lid->stopAllActions();
    // Put back into the closed pose first, so that the swing starts from the same place each time.
    big_bin_lid->setRotation(0);
    big_bin_lid->setPosition(P(kLidSpot.x, kLidSpot.y));
    big_bin_lid->runAction(
        bw::Spawn::create(bw::MoveTo::create(0.2f, P(351, 125)), bw::RotateTo::create(0.2f, 90)));
    big_bin->runAction(squashAndStretch());
    SceneProtocol::playEffect("dust bin open.mp3");
}

void Phase6_ToiletView::dragFullBag() {
    full_bag->setLocalZOrder(5);
    setting_panel->setVisible(false);
    full_bag->setPosition(touch_point + bw::Vec2(0, 50 * POSY));
    if (!ToolRack::fingerIn(touch_point, 158, 140, 190, 95)) return;
    SceneProtocol::playEffect("DustBag Put in Bag.mp3");
    // The effect moves from the small bin to the big one before it is restarted 0.1 s later.
    trash_bag_particle->setPosition(bw::Vec2(249, 142));
    scheduleOnce([this](float) { Particle_action(); }, 0.1f, "Particle_action");
    // The bag snaps above the opening and sinks by 120, from y 240 to 120. It vanishes after 0.7
    // s, just as the lid has come down.
    full_bag->setPosition(P(260, 240));
    full_bag->runAction(bw::Sequence::create(bw::ScaleTo::create(0.1f, 0.9f),
                                             bw::MoveBy::create(0.3f, bw::Vec2(0, -120 * POSY)),
                                             bw::DelayTime::create(0.3f), bw::ScaleTo::create(0, 0)));
    Touch_Method(1.5f);
    setting_panel->setVisible(true);
    big_bin_lid->stopAllActions();
    // The close uses absolute targets and ends at 0.7 s; the relative move down below starts at
    // 1.0 s. Overlapping the two would send the lid to a wrong place.
    big_bin_lid->runAction(after(0.5f, bw::Spawn::create(bw::MoveTo::create(0.2f, P(kLidSpot.x, kLidSpot.y)),
                                                         bw::RotateTo::create(0.2f, 0))));
    runAction(
        bw::Sequence::create(soundAfter(0.5f, "dust bin close.mp3", 0.52f), bw::DelayTime::create(0.5f)));
    big_bin->runAction(after(1.0f, bw::Spawn::create(bw::MoveBy::create(0.5f, bw::Vec2(0, -500 * POSY)),
                                                     SoundAction::create(ToolRack::kToolSound, 0.65f, 0))));
    big_bin_lid->runAction(after(1.0f, bw::MoveBy::create(0.5f, bw::Vec2(0, -500 * POSY))));
    full_bag_held = 0;
    // The bin has left the screen at 1.5 s, and the new bag follows at 1.6 s.
    ToolRack::slideInBy(new_bag, fromTheRight(), 1.6f);
    background->runAction(soundAfter(1.6f, "Put a new Trash Bag.mp3", 1.44f));
    ToolRack::wiggle(new_bag, P(kNewBagRack.x, kNewBagRack.y), 2.5f);
    oneWay(2.2f, {917, 194}, {917, 456}, 1);
}

void Phase6_ToiletView::releaseFullBag() {
    setting_panel->setVisible(true);
    SceneProtocol::playEffect("dust bin close.mp3");
    SceneProtocol::playEffect(ToolRack::kToolSound);
    oneWay(1, {917, 457}, {271, 167}, 2);
    ToolRack::wiggle(full_bag, P(kFullBagPlace.x, kFullBagPlace.y), 1.0f);
    ToolRack::sendHome(this, full_bag, P(kFullBagPlace.x, kFullBagPlace.y), ToolRack::kToolSound, 0.5f, 2);
    // The lid may still be opening, so that movement is stopped before it is closed.
    big_bin_lid->stopAllActions();
    big_bin_lid->runAction(bw::Spawn::create(bw::MoveTo::create(0.2f, P(kLidSpot.x, kLidSpot.y)),
                                             bw::RotateTo::create(0.2f, 0)));
    full_bag_held = 0;
}

void Phase6_ToiletView::grabNewBag() {
    Tap_Sound();
    new_bag_held = 1;
    hint_layer->HideHint();
    new_bag->setRotation(0);
    new_bag->stopAllActions();
    new_bag->setPosition(touch_point);
}

void Phase6_ToiletView::dragNewBag() {
    new_bag->setLocalZOrder(5);
    setting_panel->setVisible(false);
    new_bag->setPosition(touch_point + bw::Vec2(0, 50 * POSY));
    if (!ToolRack::fingerIn(touch_point, 827, 348, 150, 150)) return;
    // dust_action() shrank this piece to 0. It gets its size back while fully transparent and then
    // fades in over the same 0.5 s in which the bag fades and shrinks.
    small_bin[2]->setOpacity(0);
    small_bin[2]->setScale(1.0f);
    SceneProtocol::playEffect("DustBag Put in Bag.mp3");
    // Far longer than anything that follows: this is the last step, and only the popup is still to
    // come.
    Touch_Method(500000);
    new_bag->runAction(bw::Spawn::create(bw::ScaleTo::create(0.5f, 0), bw::FadeTo::create(0.5f, 0)));
    small_bin[2]->runAction(bw::FadeTo::create(0.5f, 255));
    reward_layer->ResetParticle(false, P(907, 441), 0.6f);
    new_bag_held = 0;
    // The popup waits until the 0.5 s fade is over; the closing words begin before it, at 0.6 s.
    scheduleOnce([this](float) { CreateGreatJobPopup(); }, 1.0f, "CreateGreatJobPopup");
    background->runAction(soundAfter(0.6f, "The Toilet look so clean,U did a Great Job.mp3", 3.5f));
    setting_panel->setVisible(true);
}

void Phase6_ToiletView::releaseNewBag() {
    setting_panel->setVisible(true);
    ToolRack::sendHome(this, new_bag, P(kNewBagRack.x, kNewBagRack.y), ToolRack::kToolSound, 0.5f, 2);
    ToolRack::wiggle(new_bag, P(kNewBagRack.x, kNewBagRack.y), 1.0f);
    oneWay(1, {917, 194}, {917, 456}, 1);
    new_bag_held = 0;
}

// ---- the end ------------------------------------------------------------------------------------

void Phase6_ToiletView::CreateGreatJobPopup() {
    // Navigation() is handed over as the popup's callback, which is how the chore returns to the
    // level screen.
    popup = GreatJobPopup::show({this, character, setting_panel, reward_layer, [this] { Navigation(); }});
}
