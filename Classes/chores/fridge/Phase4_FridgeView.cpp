/*
 * Runs the fridge chore as a fixed chain of steps on one layer: open the door, bin ten spoiled
 * foods, spray and rub twelve spots, restock ten fresh foods, close the door, hang a drawing, then
 * decorate the door with letters. Props are built at the start and wait out of view, and the end
 * of one step slides in what the next one needs. Touches pass through three handlers that share
 * touch_point and the grab flags: the first sets a flag, the second moves the held thing and may
 * complete its step, the third sends it back if its flag is still set.
 */
#include "chores/fridge/Phase4_FridgeView.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <random>
#include <utility>

#include "app/ChoreKit.h"
#include "app/Globals.h"
#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/director.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "screens/SettingPanel.h"

namespace {

/// A design point in window units, shifted right by I5_Width (the fridge stands right of centre).
bw::Vec2 PI(float x, float y) {
    // The shift is added after scaling, so i5() counts in window units and is not multiplied by
    // POSX.
    return bw::Vec2(POSX * x + i5(), POSY * y);
}

const char* const kPraise[] = {"Good Job.mp3", "Nice.mp3", "Perfect.mp3", "Well Done.mp3",
                               "Yes right there.mp3"};

// Home points of the spoiled foods in the three layouts (design units, I5_Width added to x).
const bw::Vec2 kFoodHomes[3][10] = {
    {{629, 207},
     {797, 349},
     {740, 191},
     {870, 481},
     {658, 471},
     {627, 347},
     {716, 366},
     {894, 352},
     {862, 206},
     {747, 501}},
    {{638, 491},
     {894, 352},
     {629, 195},
     {757, 490},
     {812, 341},
     {750, 191},
     {862, 206},
     {870, 481},
     {627, 347},
     {716, 366}},
    {{753, 212},
     {796, 347},
     {695, 337},
     {631, 193},
     {883, 193},
     {890, 351},
     {613, 363},
     {631, 474},
     {745, 492},
     {855, 501}},
};

// The flies' loops (design units, I5_Width added to x) and lap times.
const std::vector<bw::Vec2> kFlyLoops[5] = {
    {{638, 542}, {652, 542}, {656, 542}, {660, 540}, {668, 531}, {691, 503}, {699, 485},
     {703, 474}, {703, 472}, {695, 470}, {664, 460}, {650, 459}, {644, 456}, {629, 455},
     {619, 455}, {595, 458}, {584, 461}, {582, 471}, {582, 495}, {600, 520}, {617, 532},
     {620, 533}, {627, 534}, {636, 539}, {638, 540}},
    {{846, 526}, {852, 526}, {873, 526}, {878, 525}, {890, 517}, {894, 511}, {895, 500},
     {895, 476}, {895, 472}, {888, 467}, {871, 465}, {857, 463}, {846, 463}, {839, 465},
     {835, 469}, {833, 471}, {831, 476}, {828, 484}, {826, 498}, {826, 514}, {827, 517},
     {831, 523}, {839, 527}, {843, 529}, {845, 529}, {845, 531}},
    {{658, 389}, {659, 389}, {665, 383}, {669, 377}, {675, 359}, {678, 346}, {678, 331}, {678, 327},
     {675, 323}, {667, 316}, {656, 312}, {651, 312}, {633, 311}, {605, 317}, {582, 329}, {579, 336},
     {579, 354}, {581, 363}, {606, 378}, {627, 387}, {636, 387}, {648, 389}, {654, 389}},
    {{851, 354}, {853, 358}, {862, 368}, {869, 371}, {894, 376}, {901, 376}, {907, 361},
     {910, 351}, {925, 327}, {925, 326}, {924, 323}, {908, 316}, {885, 306}, {878, 305},
     {869, 307}, {859, 322}, {857, 328}, {847, 340}, {845, 344}, {845, 345}, {845, 347}},
    {{722, 172}, {715, 184}, {712, 190}, {707, 198}, {706, 212}, {707, 224}, {717, 228},
     {728, 229}, {742, 229}, {746, 229}, {748, 229}, {757, 220}, {766, 208}, {768, 206},
     {768, 201}, {765, 185}, {761, 170}, {758, 163}, {756, 162}, {754, 160}, {741, 160},
     {735, 160}, {728, 160}, {727, 160}, {726, 160}},
};
// Seconds for one whole loop, handed to the spline as its duration. Entry k - 1 belongs to fly k,
// like the rows of kFlyLoops.
const float kFlyLaps[5] = {0.45f, 0.5f, 0.55f, 0.45f, 0.5f};

// Foam spots: position and the dirt patch each fades (design units, I5_Width added to x).
struct Spot {
    float x, y;
    // Counted from 1, matching the slots of dirt_patches. Three patches (3, 4 and 7) are named by
    // two spots, which is how twelve spots cover nine patches.
    int patch;
};
const Spot kSpots[12] = {{173, 303, 2}, {230, 423, 9}, {340, 560, 8}, {664, 528, 6},
                         {886, 532, 5}, {830, 429, 1}, {890, 349, 7}, {839, 298, 7},
                         {726, 327, 3}, {662, 299, 3}, {815, 169, 4}, {884, 165, 4}};
// Entry p - 1 belongs to patch p. Patches 2, 8 and 9 have the small x values because they sit on
// the inner side of the open door, and they stay hidden until it opens.
const bw::Vec2 kPatches[9] = {{839, 419}, {169, 286}, {671, 295}, {852, 157}, {897, 522},
                              {674, 517}, {858, 183}, {361, 513}, {288, 394}};

// Silhouette spots of the fresh foods (design units, I5_Width added to x).
const bw::Vec2 kFreshSpots[10] = {{633, 492}, {749, 499}, {867, 481}, {623, 363}, {716, 345},
                                  {808, 360}, {893, 349}, {638, 193}, {762, 199}, {869, 192}};

// Heights of the six thumbnail rows of a letter page, from top to bottom. All pages share these
// rows.
const float kThumbRowsY[6] = {590, 505, 420, 335, 250, 165};

bw::Vec2 rackSpot() {
    return P(324, 265);
}
// The negative x puts this point left of the window. Tools wait here before their step and return
// here after it.
bw::Vec2 toolAway() {
    return P(-300, 265);
}
bw::Vec2 paperRack() {
    return P(396, 266);
}
bw::Vec2 popSpot() {
    return PI(241, 290);
}
// The x offset and the height are plain window units without POSX or POSY. The clamp in moveLetter
// uses the same units, and this point lies inside its range (760 between 520 and 984, 389 between
// 204 and 589).
bw::Vec2 letterSpot() {
    return bw::Vec2(i5() + 760, 389);
}

// Wraps the wait and the action in one sequence, so stopping the node's actions during the wait
// also cancels the action itself.
bw::FiniteTimeAction* after(float seconds, bw::FiniteTimeAction* action) {
    return bw::Sequence::create(bw::DelayTime::create(seconds), action);
}

/// A point of the layer in the space of `node` (a child of the layer), through the window, so the
/// layer's own squeeze is taken into account.
bw::Vec2 intoNode(const bw::Node* layer, const bw::Node* node, const bw::Vec2& point) {
    // The result depends on where the node is at the moment of the call. Convert before moving a
    // sprite into a node that is itself in motion, and expect the sprite to follow that node from
    // then on.
    return node->convertToNodeSpace(layer->convertToWorldSpace(point));
}

// Builds a frame animation at 0.1 seconds a frame, in the order given: {3, 2, 1} loads the files
// numbered 3, 2 and 1 and runs for 0.3 seconds.
bw::Animate* frames(const char* format, std::initializer_list<int> order) {
    std::vector<bw::SpriteFrame*> list;
    for (int n : order) list.push_back(bw::SpriteFrame::create(getFormatedString(format, n)));
    return bw::Animate::create(bw::Animation::create(list, 0.1f));
}

}  // namespace

// ---- creation -----------------------------------------------------------------------------------

bw::Scene* Phase4_FridgeView::createScene() {
    return sceneOf<Phase4_FridgeView>();
}

Phase4_FridgeView* Phase4_FridgeView::create() {
    return made(new (std::nothrow) Phase4_FridgeView());
}

bool Phase4_FridgeView::init() {
    if (!bw::Layer::init()) return false;
    openView(4);
    // Letters are tagged from 100 upwards, and getLetter uses 100 as its lower bound. Changing
    // this start means changing that bound, the search loop in tapLetterLayer and the test for 101
    // in placeLetter.
    StickerTag = 100;
    // The pinch limits follow the mean of both screen factors. With POSX and POSY at 1 a letter
    // can be scaled between 0.5 and 1.2, and with 1.0 and 1.5 the mean 1.25 gives 0.625 to 1.5.
    const double scaleXY = (POSX + POSY) / 2.0;
    sticker_max_scale = static_cast<float>(scaleXY * 1.2);
    sticker_min_scale = static_cast<float>(scaleXY * 0.5);
    hint_layer = HintAnimation::create();
    addChild(hint_layer, 50);
    addSettingPanel();
    addRewardLayer(50);
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    background = createSprite(this, "phase4_background.png", bw::Vec2(win.width / 2, win.height / 2), 0);
    rubSound = EffectPlayer(this, "Sponge rub.mp3", 0.85f, "Soap_active");
    Create_PlayArea();
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");

    // A cancelled touch (the application left mid-touch) is a release: nothing stays held.
    SceneProtocol::TouchForms forms;
    forms.cancelAsRelease = true;
    forms.holding = [this] { return holding(); };
    SceneProtocol::addTouchesListener(
        this, &touch_point, [this](const bw::Vec2&, const std::vector<bw::Touch*>&) { onTouchesBegan(); },
        [this](const bw::Vec2&, const std::vector<bw::Touch*>& t) { onTouchesMoved(t); },
        [this](const bw::Vec2&, const std::vector<bw::Touch*>&) { onTouchesEnded(); }, forms);

    fitWideScreen();
    return true;
}

// Creates the props of all steps at once. What belongs to a later step waits outside the window,
// hidden, or at zero scale or opacity, so the step methods only need to move or reveal it.
void Phase4_FridgeView::Create_PlayArea() {
    buildDoor();
    buildSorting();
    buildFlies();
    buildCleaning();
    buildRestocking();
    buildPaperAndLetters();
    AddParticle(this, "backDustyParticles.plist", P(512, 384), false, false, 100)->setScale(SCALE_XY);
}

void Phase4_FridgeView::buildDoor() {
    door_.fridge_inside = createSprite(this, "ph4_fridge_open1.png", PI(756, 328), 1);
    door_.door_closed = createSprite(this, "ph4_fridge_close.png", PI(474, 301), 4);
    // The closed door is anchored at its left edge and the open door at its right edge, both near
    // the hinge. Scaling x between 0 and 1 therefore folds one away and unfolds the other as if
    // the door swung. openDoor and closeDoor also read the closed door's x scale as the door's
    // state: 1 is shut, 0 is open.
    door_.door_closed->setAnchorPoint(bw::Vec2(0, 0.5f));
    door_.door_open = createSprite(this, "ph4_fridge_open2.png", PI(501, 309), 1);
    door_.door_open->setAnchorPoint(bw::Vec2(1, 0.5f));
    door_.door_open->setScaleX(0);
    door_.door_clamp = createSprite(this, "ph4_fridge_clamp.png", PI(504, 308), 1);
    door_.door_clamp->setScale(0);
    bw::Sprite* hand = createSprite(this, "Common_Indication_Hand.png", PI(832, 295), 4);
    hand->setScale(SCALE_XY * 0.85f);
    hand->setFlippedX(true);
    hand->setRotation(30);
    hand->setVisible(false);
    HintLoops::nudge(hand, 2.0f, 15 * POSX);
    door_.door_hand = hand;
    character = SceneProtocol::createCharacter(this, 5);
}

void Phase4_FridgeView::buildSorting() {
    Sorting& s = sorting_;
    // The draw is used as a number from 1 to 3, hence the - 1 when the row of kFoodHomes is
    // picked. The food arrays are counted from 1 as well, so food i takes entry i - 1 of that row.
    s.food_layout = ChoreKit::drawEntry(3);
    for (int i = 1; i <= 10; ++i) {
        const bw::Vec2& h = kFoodHomes[s.food_layout - 1][i - 1];
        s.food_homes[i] = PI(h.x, h.y);
        s.foods[i] = createSprite(this, getFormatedString("ph4_dirtyfood%d.png", i), s.food_homes[i], 1);
        // The tag names the bin a food belongs in: 1 for the left one (foods 6, 7 and 10), 2 for
        // the right one. pickFoods and dragFood decide by this tag.
        s.foods[i]->setTag(i == 6 || i == 7 || i == 10 ? 1 : 2);
    }
    s.milk_drops = AddParticle(s.foods[10], "milkDrops.plist", bw::Vec2(44, 28), false, false, -1);
    s.milk_drops->setScale(1.0f);
    // The ghosts demonstrate one food per bin: food 10 goes left and food 5 goes right, in line
    // with their tags. They start at scale 0 and are set going by Start_Hint.
    s.hint_ghost_left = createSprite(this, "ph4_dirtyfood10.png", s.food_homes[10], 2);
    s.hint_ghost_right = createSprite(this, "ph4_dirtyfood5.png", s.food_homes[5], 2);
    for (bw::Sprite* ghost : {s.hint_ghost_left, s.hint_ghost_right}) {
        ghost->setScale(0);
        ghost->setOpacity(200);
    }
    auto bin = [this](const char* file, int z, float x, float y) {
        bw::Sprite* part = createSprite(this, file, bw::Vec2(100000, 100000), z);
        // The 600 is taken off after scaling, so it is in window units. With POSX at 1, the bin
        // part at 313 starts at -287, left of the window, and character_entry brings it in later.
        part->setPosition(POSX * x - 600, POSY * y);
        return part;
    };
    // Each bin is split into a back part at z 1 and a front part at z 3. A binned food becomes a
    // child of the back part, so the front part covers it and it looks as if it were inside.
    s.bin_right_back = bin("ph4_dustbin1_1.png", 1, 313, 123);
    s.bin_right_front = bin("ph4_dustbin1_2.png", 3, 324, 110);
    s.bin_left_back = bin("ph4_dustbin2_1.png", 1, 140, 130);
    s.bin_left_front = bin("ph4_dustbin2_2.png", 3, 140, 122);
    s.bin_right_shadow = createSprite(s.bin_right_back, "ph4_dustbinshedow.png", P(77, 23), -1);
    s.bin_left_shadow = createSprite(s.bin_left_back, "ph4_dustbinshedow.png", P(56, 27), -1);
    for (bw::Sprite* shadow : {s.bin_right_shadow, s.bin_left_shadow}) {
        shadow->setScaleX(0.4f);
        shadow->setScaleY(0.5f);
    }
}

void Phase4_FridgeView::buildFlies() {
    for (int k = 1; k <= 5; ++k) {
        bw::Sprite* fly = createSprite(this, "ph4_bug.png", P(693, 471), 2);
        fly->setScale(0.7f);
        fly->setVisible(false);
        flies_.flies[k] = fly;
    }
}

void Phase4_FridgeView::buildCleaning() {
    Cleaning& c = cleaning_;
    for (int p = 1; p <= 9; ++p) {
        const bw::Vec2& at = kPatches[p - 1];
        c.dirt_patches[p] =
            createSprite(this, getFormatedString("ph4_fridge_DIrt_%d.png", p), PI(at.x, at.y), 1);
        c.dirt_patches[p]->setTag(1);
        // These three belong to the open door, which is still folded away. openDoor shows them
        // once the door has unfolded.
        if (p == 2 || p == 8 || p == 9) c.dirt_patches[p]->setVisible(false);
    }
    for (int i = 1; i <= 12; ++i) {
        const Spot& spot = kSpots[i - 1];
        bw::Sprite* stain =
            createSprite(this, getFormatedString("ph4_sprayStain_0%d.png", i), PI(spot.x, spot.y), 1);
        stain->setScale(0.8f);
        // An invisible stain with tag 1 is a spot not yet sprayed. Spraying sets the tag to 2 and
        // fades the stain in, and rubbing later works on its opacity, so both values carry the
        // state of the cleaning.
        stain->setOpacity(0);
        stain->setTag(1);
        c.spray_stains[i] = stain;
        // Stains 4 and 12 get their arrow at 40 above the spot, the others at 20. These gaps hold
        // until the first release of a tool, when restArrows gives all the arrows one common gap.
        const float above = (i == 4 || i == 12 ? 40 : 20) * POSY;
        bw::Sprite* arrow = createSprite(this, "Common_ArrowIndication.png",
                                         bw::Vec2(stain->getPositionX(), stain->getPositionY() + above), 1);
        arrow->setVisible(false);
        arrow->setScale(0.65f);
        c.stain_arrows[i] = arrow;
    }
    c.spray_bottle = createSprite(this, "ph4_spray1.png", toolAway(), 1);
    c.spray_nozzle = createSprite(c.spray_bottle, "ph4_spray2.png", bw::Vec2(104, 148), -1);
    // The nozzle is turned about a point on its top edge, which makes the short rotation in
    // spray() look like a squeeze of the trigger.
    c.spray_nozzle->setAnchorPoint(bw::Vec2(0.6f, 1));
    c.spray_particle = AddParticle(c.spray_bottle, "cleaningSpray.plist", bw::Vec2(122, 152), true, false, 1);
    c.clean_hit_area = HitArea::create(this, 2.0f, 10);
    c.sponge = createSprite(this, "ph4_spounge.png", toolAway(), 1);
    c.soap_bubbles = AddParticle(c.sponge, "bubblesSoap.plist", bw::Vec2(69, 12), false, false, -1);
}

void Phase4_FridgeView::buildRestocking() {
    Restocking& r = restocking_;
    for (int i = 1; i <= 10; ++i) {
        r.fresh_targets[i] = PI(kFreshSpots[i - 1].x, kFreshSpots[i - 1].y);
        bw::Sprite* hint =
            createSprite(this, getFormatedString("phase8_freshfood_hint%d.png", i), r.fresh_targets[i], 1);
        // Silhouette and food of the same number share a tag, and dragFreshFood accepts a food on
        // its own silhouette by comparing them.
        hint->setTag(i);
        hint->setOpacity(0);
        r.fresh_silhouettes[i] = hint;
        bw::Sprite* food =
            createSprite(this, getFormatedString("phase8_freshfood%d.png", i), PI(241, 180), 2);
        food->setTag(i);
        // All ten foods lie on one point at the bag with scale 0. Their z of 2 is between the
        // bag's back part (1) and front part (3), so they appear to come out of the bag.
        food->setScale(0);
        r.fresh_foods[i] = food;
        // The list holds the food numbers 1 to 10, and fresh_index walks through it from 0. Its
        // values can be used directly as slots of the arrays counted from 1.
        r.fresh_order.push_back(i);
    }
    r.bag_back = createSprite(this, "ph4_bag1.png", P(-300, 215), 1);
    r.bag_front = createSprite(this, "ph4_bag2.png", P(-300, 215), 3);

    // Shuffled twice, both times from the engine's seeded source, so a seeded run serves the
    // same order again: first swapping each place with one drawn before it, then a uniform
    // shuffle of a minimal-standard generator seeded from one more draw.
    std::vector<int>& order = r.fresh_order;
    for (size_t i = 1; i < order.size(); ++i) {
        // The index j runs from 0 to i, so a place may also be swapped with itself. At i = 1, a
        // draw of 6 gives j = 0 and swaps the first two, while a draw of 7 gives j = 1 and changes
        // nothing.
        const size_t j = bw::Random::next() % (i + 1);
        std::swap(order[i], order[j]);
    }
    std::minstd_rand lcg(bw::Random::next());
    // The C++ standard leaves open how std::shuffle turns generator values into swaps, so the same
    // seed can give another order when built with a different standard library.
    std::shuffle(order.begin(), order.end(), lcg);

    // Must come after the shuffling, since the ghost shows the first food to be served.
    r.fresh_hint_ghost =
        createSprite(this, getFormatedString("phase8_freshfood%d.png", order[0]), popSpot(), 4);
    r.fresh_hint_ghost->setVisible(false);
    r.fresh_hint_ghost->setOpacity(150);
}

void Phase4_FridgeView::buildPaperAndLetters() {
    paper_.draw_paper = createSprite(this, "Drawpaper.png", P(-300, 266), 1);
    paper_.draw_paper->setScale(0.25f);
    paper_.paper_tape = createSprite(this, "ph4_bandage.png", PI(693, 471), 6);
    // Anchored at the left edge and scaled to zero width, the tape unrolls to the right when
    // dragPaper scales it up.
    paper_.paper_tape->setAnchorPoint(bw::Vec2(0, 0.5f));
    paper_.paper_tape->setScaleX(0);

    Letters& l = letters_;
    l.abc_button = createSprite(this, "ph4_abc.png", P(-300, 266), 1);
    l.abc_button->setScale(0.5f);
    l.abc_layer = bw::Layer::create();
    addChild(l.abc_layer, 10);
    // Scale 0 is the closed state of the letter layer. dragLetterButton grows it and
    // abc_layer_close shrinks it again.
    l.abc_layer->setScale(0);
    l.abc_panel = createSprite(l.abc_layer, "phase4_panel.png", P(88, 367), 6);
    l.abc_prev = createSprite(l.abc_layer, "phase4_prev.png", P(90, 652), 6);
    // Opacity also says whether an arrow works: 255 can be tapped, 150 cannot. The first page has
    // nothing before it, so the back arrow starts at 150.
    l.abc_prev->setOpacity(150);
    l.abc_next = createSprite(l.abc_layer, "phase4_next.png", P(90, 79), 6);
    for (int k = 1; k <= 26; ++k) {
        // The five pages lie on top of each other in the same six rows. Letter 7 is back in row 0,
        // and letter 26 falls in row 1 of the last page because 25 % 6 is 1.
        l.abc_thumb_pos[k] = P(90, kThumbRowsY[(k - 1) % 6]);
        l.abc_thumbs[k] =
            createSprite(l.abc_layer, getFormatedString("Ph4_Alpha_Thumb_%d.png", k), l.abc_thumb_pos[k], 6);
        // Only the letters of the first page start with a size. change_panel switches pages by
        // setting these scales.
        l.abc_thumbs[k]->setScale(k <= 6 ? 0.8f : 0.0f);
    }
    l.abc_tick = createSprite(l.abc_layer, "paint_view_right.png", PI(958, 690), 6);
    const char* const sparkles[4] = {"aParticles.plist", "bParticles.plist", "cParticles.plist",
                                     "dParticles.plist"};
    for (int n = 0; n < 4; ++n) {
        l.door_sparkles[n] = AddParticle(this, sparkles[n], bw::Vec2(i5() + 748, 401), true, false, 50);
        l.door_sparkles[n]->setScale(1.0f);
    }
}

// ---- protocol -----------------------------------------------------------------------------------

void Phase4_FridgeView::Touch_End_MovingSprite(bw::Node* sprite, const bw::Vec2& home) {
    SceneProtocol::Touch_End_MovingSprite(this, sprite, home);
}

void Phase4_FridgeView::Tap_Sound() {
    TapButtonSound();
}

void Phase4_FridgeView::Start_Vocal() {
    SceneProtocol::Start_Vocal("The Fridge looks so messy,Let's Clean it up.mp3");
}

void Phase4_FridgeView::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    SceneProtocol::choreBackKey(this, code, [this] {
        // With the letters open, the back key ends the chore just as the tick does, including the
        // final popup. Returning false leaves the key to the shared handling.
        if (!letters_.abc_layer_open) return false;
        letters_.abc_layer_open = 0;
        abc_layer_close();
        return true;
    });
}

void Phase4_FridgeView::appreciation() {
    SceneProtocol::random_appreciation(kPraise);
}

void Phase4_FridgeView::Navigation() {
    SceneProtocol::toLevelScreen(1.0f);
}

bw::Sprite* Phase4_FridgeView::getLetter(int tag) const {
    // Gives null for a tag below 100, for the popup's tag, for a tag no child carries, and for a
    // child that is not a sprite. Callers can therefore probe tags freely.
    return tag >= 100 && tag != POPUP_TAG ? dynamic_cast<bw::Sprite*>(getChildByTag(tag)) : nullptr;
}

// ---- touch frame --------------------------------------------------------------------------------

bool Phase4_FridgeView::holding() const {
    // Has to name every grab flag of the scene. A new thing that can be dragged needs its flag
    // here as well as in the moved and ended handlers.
    return sorting_.held_food > 0 || cleaning_.spray_grabbed || cleaning_.sponge_grabbed ||
           restocking_.fresh_grabbed || paper_.paper_grabbed || letters_.abc_button_grabbed;
}

// ---- touches began ------------------------------------------------------------------------------

void Phase4_FridgeView::onTouchesBegan() {
    // While the letter layer is open it takes all touches, so nothing behind it can be picked up.
    if (letters_.abc_layer_open) {
        tapLetterLayer();
        return;
    }
    // The tap that opens the door does nothing else: the input lock that follows would swallow
    // the release of anything it took, which would then stay held with no finger on it.
    if (openDoor() || ChoreKit::holds(door_.door_closed, touch_point)) return;
    pickFoods();
    // Once the twelve spots are sprayed the bottle is on its way out: taken again in the moment
    // before it leaves, a release would send it to the rack, where it would take every touch
    // meant for the sponge.
    if (cleaning_.spray_count < kSprays && ChoreKit::holds(cleaning_.spray_bottle, touch_point)) {
        grabSprayBottle();
    } else if (!grabSponge() && !grabFreshFood() && !closeDoor() && !grabPaper()) {
        grabLetterButton();
    }
}

bool Phase4_FridgeView::openDoor() {
    bw::Sprite* closed = door_.door_closed;
    // Opens a door that is not yet open and not in the middle of a move. An index of 9 means the
    // last fresh food has been reached, and since the index stays at 9 to the end, the door cannot
    // be opened again after closeDoor has shut it.
    if (!ToolRack::fingerIn(touch_point, 899, 187, 100, 200, i5()) || closed->getScaleX() == 0 ||
        !ChoreKit::isIdle(closed) || restocking_.fresh_index == 9)
        return false;
    Tap_Sound();
    scheduleOnce([this](float) { Start_Vocal(); }, 0.2f, "Start_Vocal");
    door_.door_hand->setVisible(false);
    door_.door_hand->stopAllActions();
    door_.door_clamp->runAction(bw::ScaleTo::create(0.1f, 1.0f));
    closed->runAction(bw::ScaleTo::create(0.1f, 0, 1));
    SceneProtocol::playEffect("Fridge Open.mp3");
    // The two halves of the movement follow each other: the closed door folds away from 0 to 0.1
    // seconds and the open one unfolds from 0.1 to 0.2. The dirt on the door appears at 0.2, when
    // there is a door beneath it.
    door_.door_open->runAction(after(0.1f, bw::ScaleTo::create(0.1f, 1, 1)));
    for (int p : {2, 8, 9}) cleaning_.dirt_patches[p]->runAction(after(0.2f, bw::Show::create()));
    character_entry();
    bug_action();
    return true;
}

void Phase4_FridgeView::character_entry() {
    Flies_Action();
    // Input stays locked for 7.5 seconds while the character and the bins arrive. Start_Hint is
    // set to the same moment, so the hint begins as the player can act.
    Touch_Method(7.5f);
    SceneProtocol::character_entry(this, character);
    Sorting& s = sorting_;
    ToolRack::slideIn(s.bin_right_back, PI(313, 123), 7.0f);
    ToolRack::slideIn(s.bin_right_front, PI(324, 110), 7.0f);
    ToolRack::slideIn(s.bin_left_back, PI(140, 130), 7.2f);
    ToolRack::slideIn(s.bin_left_front, PI(140, 122), 7.2f);
    scheduleOnce([this](float) { Start_Hint(); }, 7.5f, "Start_Hint");
}

void Phase4_FridgeView::pickFoods() {
    Sorting& s = sorting_;
    for (int i = 1; i <= 10; ++i) {
        bw::Sprite* food = s.foods[i];
        if (!SceneProtocol::isGrabbable(food, touch_point)) continue;
        // The spoken instruction is given at the first food taken and not repeated for later ones.
        if (s.trash_voice_done == 0) {
            s.trash_voice_done = 1;
            SceneProtocol::playEffect("Trash the items according to the bin.mp3");
        }
        // The drops would otherwise keep falling while the food is carried. missedFoodDrop turns
        // them back on if the food goes home, and a binned food keeps them off.
        if (i == 10) s.milk_drops->setVisible(false);
        Tap_Sound();
        for (bw::Sprite* ghost : {s.hint_ghost_left, s.hint_ghost_right}) {
            ghost->stopAllActions();
            ghost->setVisible(false);
        }
        s.held_food = i;
        // Raised above the bins' front parts at z 3, so the food is not covered while it is
        // carried across them.
        food->setLocalZOrder(5);
        food->setPosition(touch_point);
        const bool right = food->getTag() == 2;
        bw::Sprite* back = right ? s.bin_right_back : s.bin_left_back;
        bw::Sprite* front = right ? s.bin_right_front : s.bin_left_front;
        // The hop ends on a fixed point instead of adding an offset, so frequent pick-ups do not
        // make the bins wander. These points must equal the ones in character_entry.
        const bw::Vec2 backRest = right ? PI(313, 123) : PI(140, 130);
        const bw::Vec2 frontRest = right ? PI(324, 110) : PI(140, 122);
        back->runAction(bw::Spawn::create(bw::JumpTo::create(0.5f, backRest, 15, 1), ToolRack::shake()));
        front->runAction(bw::Spawn::create(bw::JumpTo::create(0.5f, frontRest, 15, 1), ToolRack::shake()));
    }
}

void Phase4_FridgeView::grabSprayBottle() {
    Cleaning& c = cleaning_;
    Tap_Sound();
    c.spray_grabbed = 1;
    c.spray_bottle->setRotation(0);
    // Ends the wiggle of the waiting bottle, which would otherwise go on turning it in the hand.
    // The tilt for spraying is therefore set after this line.
    c.spray_bottle->stopAllActions();
    c.spray_bottle->setPosition(touch_point.x, touch_point.y + 60);
    c.spray_bottle->setRotation(30);
    bobArrows();
}

bool Phase4_FridgeView::grabSponge() {
    Cleaning& c = cleaning_;
    if (!ChoreKit::holds(c.sponge, touch_point)) return false;
    bobArrows();
    Tap_Sound();
    c.sponge_grabbed = 1;
    c.sponge->setPosition(touch_point.x, touch_point.y + 60);
    c.sponge->setRotation(0);
    c.sponge->stopAllActions();
    return true;
}

bool Phase4_FridgeView::grabFreshFood() {
    Restocking& r = restocking_;
    // Just the food whose turn it is can be taken. fresh_index never goes beyond 9, so this lookup
    // stays valid even after the last food has been placed.
    bw::Sprite* food = r.fresh_foods[static_cast<size_t>(r.fresh_order[static_cast<size_t>(r.fresh_index)])];
    if (!SceneProtocol::isGrabbable(food, touch_point)) return false;
    Tap_Sound();
    food->stopAllActions();
    food->setRotation(0);
    food->setPosition(touch_point);
    r.fresh_grabbed = 1;
    for (bw::Sprite* bag : {r.bag_back, r.bag_front}) {
        bag->stopAllActions();
        // Stopping the shake can leave the bag parts at an angle, so both are set upright again.
        bag->setRotation(0);
    }
    r.fresh_hint_ghost->setVisible(false);
    r.fresh_hint_ghost->stopAllActions();
    return true;
}

bool Phase4_FridgeView::closeDoor() {
    bw::Sprite* closed = door_.door_closed;
    // The door may be shut only after finishRestocking has put tag 5 on the bag's back part. A
    // door that is already shut or still moving is left alone.
    if (!ChoreKit::holds(door_.door_open, touch_point) || closed->getScaleX() == 1 ||
        !ChoreKit::isIdle(closed) || restocking_.bag_back->getTag() != 5)
        return false;
    Tap_Sound();
    SceneProtocol::playEffect("Fridge Close.mp3");
    door_.door_hand->setVisible(false);
    door_.door_hand->stopAllActions();
    door_.door_clamp->runAction(bw::ScaleTo::create(0.1f, 0));
    // One level lower than at the start, but still above the placed foods at z 2, so the door
    // covers them as it closes.
    closed->setLocalZOrder(3);
    closed->runAction(bw::ScaleTo::create(0.1f, 1, 1));
    door_.door_open->runAction(bw::ScaleTo::create(0.1f, 0, 1));
    paperHint();
    ToolRack::slideIn(paper_.draw_paper, paperRack(), 1.0f);
    // Half a second later, well after the closing movement of 0.1 seconds, the foods are put far
    // outside the window. They are behind the door by then, so their going is not seen.
    for (int i = 1; i <= 10; ++i)
        restocking_.fresh_foods[i]->runAction(after(0.5f, bw::Place::create(bw::Vec2(100000, 100000))));
    return true;
}

bool Phase4_FridgeView::grabPaper() {
    bw::Sprite* paper = paper_.draw_paper;
    if (!SceneProtocol::isGrabbable(paper, touch_point)) return false;
    Tap_Sound();
    hint_layer->HideHint();
    paper_.paper_grabbed = 1;
    paper->setPosition(touch_point);
    paper->runAction(bw::ScaleTo::create(0.1f, 0.35f));
    return true;
}

void Phase4_FridgeView::grabLetterButton() {
    bw::Sprite* button = letters_.abc_button;
    if (!SceneProtocol::isGrabbable(button, touch_point)) return;
    Tap_Sound();
    hint_layer->HideHint();
    button->stopAllActions();
    letters_.abc_button_grabbed = 1;
    button->setPosition(touch_point);
}

void Phase4_FridgeView::tapLetterLayer() {
    Letters& l = letters_;
    for (int k = 1; k <= 26; ++k)
        if (ChoreKit::holds(l.abc_thumbs[k], touch_point)) placeLetter(k);
    // The newest letter wins where letters overlap.
    for (int t = StickerTag; t >= 100; --t) {
        // The search starts at StickerTag, the next free tag, so the first lookup normally finds
        // nothing. The tag skipped for the popup gives null too, and both are passed over.
        bw::Sprite* letter = getLetter(t);
        if (!letter || !ChoreKit::holds(letter, touch_point)) continue;
        SceneProtocol::playEffect("Tap Button.mp3");
        l.selected_sticker = letter;
        // Lifts the letter over the others at 6 while it is held. onTouchesEnded puts it back.
        letter->setLocalZOrder(7);
        l.sticker_grabbed = 1;
        return;
    }
    // An arrow turns the page only at full opacity and when its own tap animation has ended. This
    // is what keeps abc_page between 0 and 4: on page 4 the forward arrow is at 150, so there is
    // no step to page 5.
    auto turn = [this, &l](bw::Sprite* arrow, int step) {
        if (!ChoreKit::holds(arrow, touch_point) || arrow->getOpacity() != 255 || !ChoreKit::isIdle(arrow))
            return false;
        SceneProtocol::playEffect("Other button.mp3");
        ScaleInOutEffectOnce(arrow);
        l.abc_page += step;
        change_panel();
        return true;
    };
    if (turn(l.abc_prev, -1) || turn(l.abc_next, +1)) return;
    if (SceneProtocol::isGrabbable(l.abc_tick, touch_point)) {
        SceneProtocol::playEffect("Other button.mp3");
        abc_layer_close();
    }
}

void Phase4_FridgeView::nextStickerTag() {
    // The layer reads a child tagged POPUP_TAG as an open board: no letter may carry that tag.
    ++StickerTag;
    if (StickerTag == POPUP_TAG) ++StickerTag;
}

void Phase4_FridgeView::placeLetter(int k) {
    Letters& l = letters_;
    Tap_Sound();
    tagItemPulse(l.abc_thumbs[k]->runAction(bw::Sequence::create(
        bw::ScaleTo::create(0.2f, SCALE_XY * 0.9f), bw::ScaleTo::create(0.2f, SCALE_XY * 0.8f))));
    // The lock of 0.3 seconds is shorter than the flight of 0.8, so a second letter can be placed
    // while the first is still on its way.
    Touch_Method(0.3f);
    const std::string file = getFormatedString("Ph4_Alpha_Use_%d.png", k);
    // Two sprites make one placement. This one is the lasting letter, which waits at its final
    // spot with scale 0. A copy flies there from the finger in 0.8 seconds and is removed as the
    // lasting letter jumps to scale 0.6, so the change is not noticed.
    bw::Sprite* letter = createSprite(this, file, letterSpot(), 6);
    letter->setScale(0);
    letter->runAction(SoundAction::create("Sparkle For Alphabet Put.mp3", 1.12f, 0));
    letter->runAction(after(0.8f, bw::ScaleTo::create(0, 0.6f)));
    // The tag must be set before nextStickerTag moves the counter on, or the letter would carry
    // the tag of the next one.
    letter->setTag(StickerTag);
    bw::logf("StickerTag=%d", StickerTag);
    nextStickerTag();
    // Drawn at 16, above the letter layer at 10, so that the flight from the thumbnail is visible.
    // The lasting letter is at 6.
    bw::Sprite* copy = createSprite(this, file, touch_point, 16);
    copy->setScale(0);
    copy->runAction(bw::Sequence::create(
        bw::Spawn::create(bw::ScaleTo::create(0.8f, 0.6f), bw::MoveTo::create(0.8f, letterSpot())),
        bw::ScaleTo::create(0, 0), bw::RemoveSelf::create()));
    // The first letter takes tag 100 and leaves the counter at 101. The tick starts its endless
    // pulse at that point, and later letters do not start a second one.
    if (StickerTag == 101)
        l.abc_tick->runAction(bw::RepeatForever::create(bw::Sequence::create(
            bw::ScaleTo::create(0.2f, SCALE_XY * 0.9f), bw::ScaleTo::create(0.2f, SCALE_XY))));
}

// ---- touches moved ------------------------------------------------------------------------------

void Phase4_FridgeView::onTouchesMoved(const std::vector<bw::Touch*>& touches) {
    // A held letter goes first. Below it one grab flag decides, so a single movement drives one
    // thing at most.
    if (letters_.selected_sticker) {
        moveLetter(touches);
    } else if (sorting_.held_food > 0) {
        dragFood();
    } else if (cleaning_.spray_grabbed) {
        spray();
    } else if (cleaning_.sponge_grabbed) {
        rub();
    } else if (restocking_.fresh_grabbed) {
        dragFreshFood();
    } else if (paper_.paper_grabbed) {
        dragPaper();
    } else if (letters_.abc_button_grabbed) {
        dragLetterButton();
    }
}

void Phase4_FridgeView::dragFood() {
    Sorting& s = sorting_;
    bw::Sprite* food = s.foods[static_cast<size_t>(s.held_food)];
    setting_panel->setVisible(false);
    food->setPosition(touch_point.x, touch_point.y + 90 * POSY);
    // The finger is tested, not the food, which is drawn 90 units above it. A food is dropped as
    // soon as the finger enters the right bin's area, without waiting for the release. Over the
    // wrong bin nothing happens, and letting go there sends the food home.
    if (ToolRack::fingerIn(touch_point, 250, 180, 150, 110, i5()) && food->getTag() == 2)
        dropInBin(true);
    else if (ToolRack::fingerIn(touch_point, 67, 180, 100, 100, i5()) && food->getTag() == 1)
        dropInBin(false);
}

void Phase4_FridgeView::dropInBin(bool right) {
    Sorting& s = sorting_;
    bw::Sprite* food = s.foods[static_cast<size_t>(s.held_food)];
    bw::Sprite* bin = right ? s.bin_right_back : s.bin_left_back;
    const bw::Vec2 entry = right ? PI(331, 265) : PI(163, 265);
    // Spreads the foods within the bin: 0 to 50 units on the right, giving x from 310 to 360, and
    // 0 to 40 on the left, giving 150 to 190, with i5() added to both.
    const float spread = static_cast<float>(bw::Random::next() % (right ? 51u : 41u));
    const bw::Vec2 landing = right ? bw::Vec2(spread + i5() + 310, 165) : bw::Vec2(spread + i5() + 150, 180);
    Touch_Method(0.5f);
    Food_doneCheck();
    setting_panel->setVisible(true);
    SceneProtocol::playEffect("Put in Bin.mp3");
    SceneProtocol::markUsed(food);
    food->setPosition(entry);
    // Into the bin's back part without moving on screen; the clean-up ends its frame animation.
    food->retain();
    food->setPosition(intoNode(this, bin, entry));
    food->removeFromParentAndCleanup(true);
    bin->addChild(food, 1);
    food->release();
    // Spins for 0.3 seconds, then shrinks and falls, 0.8 seconds in all. Food_doneCheck sends the
    // bins away no earlier than 1.0 second after the last drop, so the last food has landed by
    // then.
    food->runAction(
        bw::Sequence::create(bw::RotateBy::create(0.3f, 360),
                             bw::Spawn::create(bw::ScaleTo::create(0.5f, 0.5f),
                                               bw::MoveTo::create(0.3f, intoNode(this, bin, landing)))));
    // Ends the drag while the finger is still down, so the rest of this touch, including its
    // release, no longer affects the food.
    s.held_food = 0;
}

void Phase4_FridgeView::spray() {
    Cleaning& c = cleaning_;
    c.spray_bottle->setPosition(touch_point.x, touch_point.y + 60);
    c.spray_bottle->setLocalZOrder(5);
    // The spray acts beside the bottle, 80 to the right and 40 above its position, not under the
    // finger.
    HitArea::place(c.clean_hit_area, c.spray_bottle->getPosition() + bw::Vec2(80 * POSX, 40 * POSY));
    setting_panel->setVisible(false);
    // Slot 0 of the stains is unused and left out here. The indices that come back therefore count
    // from 0, and n = 0 means stain 1.
    const std::vector<bw::Node*> spots(c.spray_stains.begin() + 1, c.spray_stains.end());
    for (int n : HitArea::met(c.clean_hit_area, spots, [](const bw::Node* s) { return s->getTag() == 1; })) {
        const size_t i = static_cast<size_t>(n + 1);
        SceneProtocol::playEffect("Spray.mp3");
        c.spray_particle->resetSystem();
        c.spray_nozzle->stopAllActions();
        // Puts the nozzle back to its rest angle. Several spots in quick succession would
        // otherwise add up the relative turns of interrupted squeezes.
        c.spray_nozzle->setRotation(0);
        c.spray_nozzle->runAction(
            bw::Sequence::create(bw::RotateBy::create(0.1f, 10), bw::RotateBy::create(0.1f, -10)));
        // Set at once, not just through the action below, so the next movement no longer finds
        // this spot. Each spot is counted one time, and the count can be relied on to end the
        // step.
        c.spray_stains[i]->setTag(2);
        c.spray_stains[i]->runAction(
            bw::Sequence::create(TagChange::create(2), bw::FadeTo::create(0.1f, 255)));
        // Scale 0 keeps the arrow of a finished spot out of sight even when bobArrows shows all
        // the arrows again, because that method does not touch the scale.
        c.stain_arrows[i]->setScale(0);
        c.spray_count += 1;
        if (c.spray_count == kSprays) finishSpraying();
    }
}

void Phase4_FridgeView::finishSpraying() {
    Cleaning& c = cleaning_;
    ToolRack::slideIn(c.spray_bottle, toolAway(), 0.5f);
    ToolRack::slideIn(c.sponge, rackSpot(), 0.7f);
    ToolRack::wiggle(c.sponge, rackSpot(), 2.0f);
    setting_panel->setVisible(true);
    // The step ends in the middle of a drag. Clearing the flag keeps the release from sending the
    // bottle back to the rack while it is leaving.
    c.spray_grabbed = 0;
    SceneProtocol::playEffect("Great Job.mp3");
    background->runAction(after(1.0f, SoundAction::create("Let's Scrub it well.mp3", 1.84f, 0)));
    scheduleOnce([this](float) { Sucess_particle(); }, 0.5f, "Sucess_particle");
    for (int i = 1; i <= 12; ++i) {
        bw::Sprite* arrow = c.stain_arrows[i];
        arrow->stopAllActions();
        arrow->setVisible(false);
        // Gives the arrows their size back for the rubbing. They stay hidden until the sponge is
        // taken and bobArrows shows them.
        arrow->runAction(after(1.0f, bw::ScaleTo::create(0, 0.65f)));
    }
}

void Phase4_FridgeView::rub() {
    Cleaning& c = cleaning_;
    c.sponge->setPosition(touch_point.x, touch_point.y + 60);
    c.sponge->setLocalZOrder(5);
    setting_panel->setVisible(false);
    HitArea::place(c.clean_hit_area,
                   bw::Vec2(c.sponge->getPositionX() * POSX, c.sponge->getPositionY() * POSY), 3.0f);
    const std::vector<bw::Node*> spots(c.spray_stains.begin() + 1, c.spray_stains.end());
    for (int n :
         HitArea::met(c.clean_hit_area, spots, [](const bw::Node* s) { return s->getOpacity() >= 20; })) {
        const size_t i = static_cast<size_t>(n + 1);
        bw::Sprite* spot = c.spray_stains[i];
        bw::Sprite* patch = c.dirt_patches[static_cast<size_t>(kSpots[i - 1].patch)];
        rubSound.play();
        // Each movement over a spot takes 10 off its opacity. From 255 it needs 24 of them: after
        // 23 it is at 25, after 24 at 15, which is below the limit of 20. Spots under 20 are
        // filtered out beforehand, so the subtraction cannot wrap around.
        spot->setOpacity(static_cast<uint8_t>(spot->getOpacity() - 10));
        // A patch can be shared by two spots and may already be at 0 when the second is rubbed, so
        // the result is held at 0 before it is narrowed to a byte.
        patch->setOpacity(static_cast<uint8_t>(std::max(0, patch->getOpacity() - 10)));
        if (spot->getOpacity() >= 20) continue;
        // Counts finished spots, not patches, hence the goal of 12. Setting the opacity to 0 below
        // takes the spot out of the filter, so it is not counted twice.
        c.dirt_count += 1;
        bw::logf("dirt_count=%d", c.dirt_count);
        spot->setOpacity(0);
        c.stain_arrows[i]->setScale(0);
        patch->setOpacity(0);
        patch->setVisible(false);
        if (c.dirt_count == 12) finishWiping();
    }
}

void Phase4_FridgeView::finishWiping() {
    Cleaning& c = cleaning_;
    SceneProtocol::playEffect(ToolRack::kToolSound);
    c.sponge->runAction(bw::MoveTo::create(0.5f, toolAway()));
    // Locks input for one second. sponge_grabbed is still set here and is cleared by
    // Sucess_particle when that second is over, which covers a release lost during the lock.
    Touch_Method(1.0f);
    rubSound.stop();
    setting_panel->setVisible(true);
    SceneProtocol::playEffect("Wow the fridge look so clean.mp3");
    scheduleOnce([this](float) { Sucess_particle(); }, 1.0f, "Sucess_particle");

    // The restocking begins.
    Restocking& r = restocking_;
    // The restocking is set up by delays: silhouettes at 0.5 seconds, foods to full size at 1.3,
    // the ghost at 1.7, the first food out of the bag at 2.0 and the spoken line at 2.5. Moving
    // one of them can break the order in which they appear.
    for (int i = 1; i <= 10; ++i) {
        r.fresh_silhouettes[i]->runAction(after(0.5f, bw::FadeTo::create(0.1f, 255)));
        r.fresh_foods[i]->runAction(after(1.3f, bw::ScaleTo::create(0, 1)));
    }
    background->runAction(after(2.5f, SoundAction::create("Let's arrange the items back.mp3", 1.91f, 0)));
    ToolRack::slideIn(r.bag_back, PI(240, 215), 1.0f);
    ToolRack::slideIn(r.bag_front, PI(240, 215), 1.0f);
    scheduleOnce([this](float) { fresh_food_generate(); }, 2.0f, "fresh_food_generate");
    ToolRack::shakeLoop(r.fresh_foods[static_cast<size_t>(r.fresh_order[0])], 2.0f);
    ToolRack::shakeLoop(r.bag_back, 2.0f);
    ToolRack::shakeLoop(r.bag_front, 2.0f);
    scheduleOnce([this](float) { Sucess_particle(); }, 1.0f, "Sucess_particle");
    scheduleOnce([this](float) { Fresh_hintShow(); }, 1.7f, "Fresh_hintShow");
}

void Phase4_FridgeView::dragFreshFood() {
    Restocking& r = restocking_;
    bw::Sprite* food = r.fresh_foods[static_cast<size_t>(r.fresh_order[static_cast<size_t>(r.fresh_index)])];
    food->setPosition(touch_point.x, touch_point.y + 90 * POSY);
    food->setLocalZOrder(5);
    setting_panel->setVisible(false);
    const std::vector<const bw::Node*> hints(r.fresh_silhouettes.begin() + 1, r.fresh_silhouettes.end());
    const int j = ChoreKit::firstMet(
        food, hints, [food](const bw::Node* hint) { return hint->getTag() == food->getTag(); });
    // The match is an index from 0 and the arrays count from 1: a food with tag 4 meets the
    // silhouette at index 3 and is placed as number 4.
    if (j >= 0) placeFreshFood(j + 1);
}

void Phase4_FridgeView::placeFreshFood(int j) {
    Restocking& r = restocking_;
    bw::Sprite* food = r.fresh_foods[static_cast<size_t>(r.fresh_order[static_cast<size_t>(r.fresh_index)])];
    setting_panel->setVisible(true);
    food->runAction(bw::JumpTo::create(0.5f, r.fresh_targets[static_cast<size_t>(j)], 20, 1));
    background->runAction(after(0.5f, SoundAction::create("Objects Put in Fridge.mp3", 0.76f, 0)));
    scheduleOnce([this](float) { appreciation(); }, 0.5f, "appreciation");
    food->setLocalZOrder(2);
    SceneProtocol::markUsed(food);
    // The silhouette disappears while the food jumps for 0.5 seconds and returns at 0.55, moved
    // slightly right and down. Lying at z 1 under the food at 2, it then looks like a shadow.
    r.fresh_silhouettes[static_cast<size_t>(j)]->runAction(
        bw::Sequence::create(bw::Hide::create(), bw::MoveBy::create(0, bw::Vec2(3 * POSX, -4 * POSY)),
                             bw::DelayTime::create(0.55f), bw::Show::create()));
    Touch_Method(0.6f);
    // The index moves on for the first nine foods, from 0 up to 9. With the tenth it is already 9,
    // so it stays there and the step ends. The food must be fetched before this point, since
    // afterwards the lookup gives the next one.
    if (r.fresh_index <= 8) {
        r.fresh_index += 1;
        // A pop still pending keeps its deadline.
        scheduleOnce([this](float) { fresh_food_generate(); }, 1.0f, "fresh_food_generate");
    } else {
        finishRestocking();
    }
    r.fresh_grabbed = 0;
}

void Phase4_FridgeView::finishRestocking() {
    Restocking& r = restocking_;
    AddParticle(this, "bigSuccessSparkles.plist", P(759, 295), false, true, 100)->setScale(1.0f);
    SceneProtocol::playEffect("PARTICLE 1.mp3");
    // Tag 5 is the sign that restocking is complete, and closeDoor waits for it.
    r.bag_back->setTag(5);
    ToolRack::slideIn(r.bag_back, P(-300, 215), 0.5f);
    ToolRack::slideIn(r.bag_front, P(-300, 215), 0.5f);
    background->runAction(after(1.0f, SoundAction::create("Close the door.mp3", 1.55f, 0)));
    // The hand that pointed at the closed door is used again, now placed at the open one.
    // closeDoor hides it.
    door_.door_hand->setPosition(P(243, 341));
    HintLoops::nudge(door_.door_hand, 3.0f, 15 * POSX);
}

void Phase4_FridgeView::dragPaper() {
    bw::Sprite* paper = paper_.draw_paper;
    paper->setPosition(touch_point.x, touch_point.y + 50 * POSY);
    paper->setLocalZOrder(5);
    setting_panel->setVisible(false);
    if (!ToolRack::fingerIn(touch_point, 656, 329, 200, 150, i5()) || paper->getOpacity() != 255) return;
    // Hung as soon as the finger reaches the door.
    SceneProtocol::markUsed(paper);
    setting_panel->setVisible(true);
    paper->runAction(bw::JumpTo::create(0.5f, PI(746, 402), 30, 1));
    // The paper now belongs to the door. With the flag cleared, the release does not send it back
    // to the rack.
    paper_.paper_grabbed = 0;
    // The tape starts when the jump of 0.5 seconds ends and is fully out at 0.8. The drawing board
    // follows at 1.0, so the hanging is seen to its end.
    paper_.paper_tape->runAction(after(0.5f, bw::ScaleTo::create(0.3f, 1, 1)));
    Tap_Sound();
    scheduleOnce([this](float) { Paint_open(); }, 1.0f, "Paint_open");
}

void Phase4_FridgeView::dragLetterButton() {
    Letters& l = letters_;
    bw::Sprite* button = l.abc_button;
    button->setPosition(touch_point.x, touch_point.y + 50 * POSY);
    button->setLocalZOrder(5);
    setting_panel->setVisible(false);
    // This target is not shifted by I5_Width, unlike the paper's.
    if (!ToolRack::fingerIn(touch_point, 656, 329, 200, 150) || button->getOpacity() != 255) return;
    SceneProtocol::markUsed(button);
    button->runAction(
        bw::Spawn::create(bw::JumpTo::create(0.5f, PI(746, 402), 30, 1), bw::ScaleTo::create(0.1f, 0)));
    l.abc_button_grabbed = 0;
    l.abc_layer->runAction(bw::ScaleTo::create(0.5f, 0.95f));
    background->runAction(after(0.5f, SoundAction::create("lets be creative.mp3", 1.54f, 0)));
    // Squeezes the whole layer in width and stretches it in height while the letters are open.
    // abc_layer_close undoes it.
    runAction(bw::ScaleTo::create(0.5f, 0.85f, 1.1f));
    // Turning and resizing a letter takes two fingers, which moveLetter can only see with
    // multi-touch on.
    demoClass::setMultiTouchOn(true);
    // From here on, new touches go to tapLetterLayer. The settings panel, hidden by the drag,
    // stays hidden until abc_layer_close.
    l.abc_layer_open = 1;
    for (bw::ParticleSystem* sparkle : l.door_sparkles) sparkle->resetSystem();
    runAction(after(0.1f, SoundAction::create("pop up Window open.mp3", 0.4f, 0)));
}

void Phase4_FridgeView::moveLetter(const std::vector<bw::Touch*>& touches) {
    Letters& l = letters_;
    bw::Sprite* letter = l.selected_sticker;
    if (touches.size() == 2 && l.sticker_grabbed == 1) {
        bw::logf("Touchcounter=%d", static_cast<int>(touches.size()));
        const bw::Vec2 p0 = touches[0]->getLocation(), p1 = touches[1]->getLocation();
        const bw::Vec2 q0 = touches[0]->getPreviousLocation(), q1 = touches[1]->getPreviousLocation();
        // The angle of the line between the fingers, measured from the vertical in degrees. With
        // the first finger straight above the second it is 0, and straight to the right of it 90.
        // It is set directly and not added up, so the letter takes the direction of the fingers at
        // once.
        l.sticker_angle = std::atan2(p0.x - p1.x, p0.y - p1.y) * 57.2958f;
        letter->setRotation(l.sticker_angle);
        // The scale follows the change in finger distance: at 0.6, fingers going from 100 to 110
        // units apart give 0.66.
        const float s = letter->getScale() * (p0 - p1).length() / (q0 - q1).length();
        // A step that reaches a bound, or that is not finite (the fingers were together), is dropped.
        if (std::isfinite(s) && sticker_min_scale < s && s < sticker_max_scale) letter->setScale(s);
    } else if (touches.size() == 1 && l.sticker_grabbed == 1) {
        // Moves by the finger's step instead of to the finger, so the letter does not jump when it
        // is taken off centre. The clamp keeps its centre on the door: a step from height 585 to
        // 595 ends at 589.
        const bw::Vec2 to = letter->getPosition() + touches[0]->getDelta();
        letter->setPosition(std::clamp(to.x, i5() + 520, i5() + 984), std::clamp(to.y, 204.0f, 589.0f));
    }
}

// ---- touches ended ------------------------------------------------------------------------------

void Phase4_FridgeView::onTouchesEnded() {
    // Whatever was placed or finished during the drag has already cleared its flag, so these
    // branches deal with things let go too early.
    if (sorting_.held_food >= 1) {
        missedFoodDrop();
    } else if (cleaning_.spray_grabbed) {
        releaseSprayBottle();
    } else if (cleaning_.sponge_grabbed) {
        releaseSponge();
    } else if (restocking_.fresh_grabbed) {
        releaseFreshFood();
    } else if (paper_.paper_grabbed) {
        releasePaper();
    } else if (letters_.abc_button_grabbed) {
        releaseLetterButton();
    }
    if (letters_.selected_sticker) letters_.selected_sticker->setLocalZOrder(6);
    letters_.selected_sticker = nullptr;
    letters_.sticker_grabbed = 0;
}

void Phase4_FridgeView::missedFoodDrop() {
    Sorting& s = sorting_;
    const int i = s.held_food;
    setting_panel->setVisible(true);
    ToolRack::sendHome(this, s.foods[static_cast<size_t>(i)], s.food_homes[static_cast<size_t>(i)]);
    // The drops return half a second later, leaving the food time to get home first.
    if (i == 10) s.milk_drops->runAction(after(0.5f, bw::Show::create()));
    s.held_food = 0;
    // The ghosts come back only while no food has been binned. After the first success they are
    // not needed.
    if (s.binned_count == 0) Start_Hint();
}

void Phase4_FridgeView::releaseSprayBottle() {
    Cleaning& c = cleaning_;
    setting_panel->setVisible(true);
    ToolRack::sendHome(this, c.spray_bottle, rackSpot());
    c.spray_bottle->setRotation(0);
    c.spray_grabbed = 0;
    ToolRack::wiggle(c.spray_bottle, rackSpot(), 3.0f);
    restArrows(40);
}

void Phase4_FridgeView::releaseSponge() {
    Cleaning& c = cleaning_;
    setting_panel->setVisible(true);
    c.sponge->setRotation(0);
    rubSound.stop();
    ToolRack::sendHome(this, c.sponge, rackSpot());
    c.sponge_grabbed = 0;
    ToolRack::wiggle(c.sponge, rackSpot(), 3.0f);
    restArrows(20);
}

void Phase4_FridgeView::releaseFreshFood() {
    Restocking& r = restocking_;
    bw::Sprite* food = r.fresh_foods[static_cast<size_t>(r.fresh_order[static_cast<size_t>(r.fresh_index)])];
    setting_panel->setVisible(true);
    // The lock of 0.5 seconds covers the way back of 0.45, so the food cannot be taken again
    // before it has arrived.
    Touch_Method(0.5f);
    food->runAction(bw::Sequence::create(ZorderLocal::create(2),
                                         bw::EaseBackOut::create(bw::MoveTo::create(0.45f, popSpot()))));
    SceneProtocol::playEffect(ToolRack::kToolSound);
    r.fresh_grabbed = 0;
    // The shaking and the ghost help with the first food alone. At index 0 the held food is also
    // the one the ghost shows.
    if (r.fresh_index != 0) return;
    ToolRack::shakeLoop(food, 2.0f);
    ToolRack::shakeLoop(r.bag_back, 2.0f);
    ToolRack::shakeLoop(r.bag_front, 2.0f);
    freshGhost();
}

void Phase4_FridgeView::releasePaper() {
    setting_panel->setVisible(true);
    ToolRack::sendHome(this, paper_.draw_paper, paperRack());
    paper_.draw_paper->runAction(bw::ScaleTo::create(0.1f, 0.25f));
    paper_.paper_grabbed = 0;
    paperHint();
}

void Phase4_FridgeView::releaseLetterButton() {
    setting_panel->setVisible(true);
    ToolRack::sendHome(this, letters_.abc_button, paperRack());
    letters_.abc_button_grabbed = 0;
    bounceLetterButton();
    paperHint();
}

// ---- the steps' callbacks -----------------------------------------------------------------------

void Phase4_FridgeView::bug_action() {
    bw::Sprite* food1 = sorting_.foods[1];
    bw::Sprite* food8 = sorting_.foods[8];
    // The pauses are drawn one time, before the loop is built, so a food repeats the same rhythm
    // throughout. A draw of 1 gives a pause of 4 seconds between the frames played forwards and
    // backwards.
    const float d1 = static_cast<float>(ChoreKit::drawFour() + 3);
    const float d2 = static_cast<float>(ChoreKit::drawFour() + 3);
    food1->runAction(bw::RepeatForever::create(
        bw::Sequence::create(frames("ph4_dirtyfood1_%d.png", {3, 2, 1}), bw::DelayTime::create(d1),
                             frames("ph4_dirtyfood1_%d.png", {1, 2, 3}), bw::DelayTime::create(d2))));
    const float d3 = static_cast<float>(ChoreKit::drawFour() + 3);
    const float d4 = static_cast<float>(ChoreKit::drawFour() + 3);
    food8->runAction(bw::RepeatForever::create(
        bw::Sequence::create(frames("ph4_dirtyfood8_%d.png", {3, 2, 1}), bw::DelayTime::create(d3),
                             frames("ph4_dirtyfood8_%d.png", {1, 2, 3}), bw::DelayTime::create(d4))));
}

void Phase4_FridgeView::Start_Hint() {
    Sorting& s = sorting_;
    HintLoops::ghostJump(s.hint_ghost_left, 1.0f, s.food_homes[10], PI(141, 203), 100, 1.0f, 1.2f);
    HintLoops::ghostJump(s.hint_ghost_right, 2.0f, s.food_homes[5], PI(327, 174), 100, 1.0f, 1.2f);
}

void Phase4_FridgeView::Food_doneCheck() {
    Sorting& s = sorting_;
    s.binned_count += 1;
    // Goes on only at the tenth food. dropInBin calls this before the food is moved into the bin,
    // so the delays below must leave time for its fall.
    if (s.binned_count != 10) return;
    auto leave = [](bw::Node* part, float delay, float dx) {
        part->runAction(after(
            delay,
            bw::Spawn::create(bw::EaseBackOut::create(bw::MoveBy::create(0.4f, bw::Vec2(dx, 0))),
                              SoundAction::create(ToolRack::kToolSound, ToolRack::kToolSoundSeconds, 0))));
    };
    leave(s.bin_right_back, 1.2f, -700 * POSX);
    leave(s.bin_right_front, 1.2f, -700 * POSX);
    leave(s.bin_left_back, 1.0f, -600 * POSX);
    leave(s.bin_left_front, 1.0f, -600 * POSX);
    // The bottle comes to the rack after the bins have started to leave, which opens the spraying
    // step.
    ToolRack::slideIn(cleaning_.spray_bottle, rackSpot(), 1.5f);
    ToolRack::wiggle(cleaning_.spray_bottle, rackSpot(), 3.0f);
    s.binned_count = 0;
    background->runAction(after(1.5f, SoundAction::create("Sprinkle some water.mp3", 1.84f, 0)));
    for (int k = 1; k <= 5; ++k) {
        flies_.flies[k]->stopAllActions();
        flies_.flies[k]->setVisible(false);
    }
}

void Phase4_FridgeView::Flies_Action() {
    for (int k = 1; k <= 5; ++k) flies_.flies[k]->setVisible(true);
    for (int k = 1; k <= 5; ++k) {
        std::vector<bw::Vec2>& path = flies_.fly_paths[k];
        // The paths are kept in members, so an earlier content has to go first or a second call
        // would append the loop again.
        path.clear();
        path.reserve(100);
        for (const bw::Vec2& p : kFlyLoops[k - 1]) path.push_back(PI(p.x, p.y));
        // The end of a loop lies close to its start, so the jump when the lap begins again is
        // small: fly 1 goes from (638, 540) to (638, 542).
        flies_.flies[k]->runAction(
            bw::RepeatForever::create(bw::CardinalSplineTo::create(kFlyLaps[k - 1], path, 0)));
    }
}

void Phase4_FridgeView::Sucess_particle() {
    AddParticle(this, "bigSuccessSparkles.plist", P(759, 295), false, true, 100)->setScale(1.0f);
    SceneProtocol::playEffect("PARTICLE 1.mp3");
    // Also the end of the sponge's drag. finishWiping leaves the flag set and relies on this call.
    cleaning_.sponge_grabbed = 0;
}

void Phase4_FridgeView::fresh_food_generate() {
    Restocking& r = restocking_;
    bw::Sprite* food = r.fresh_foods[static_cast<size_t>(r.fresh_order[static_cast<size_t>(r.fresh_index)])];
    SceneProtocol::playEffect("pop up sound.mp3");
    // Jumps out of the bag to popSpot, followed by a small bounce of 10 down and 10 up. These
    // cancel out, so the food rests exactly where releaseFreshFood returns it and where the ghost
    // starts.
    food->runAction(bw::Sequence::create(bw::JumpTo::create(0.2f, popSpot(), 20, 1),
                                         bw::JumpBy::create(0.1f, bw::Vec2(0, -10), 10, 1),
                                         bw::JumpBy::create(0.1f, bw::Vec2(0, 10), 10, 1)));
}

void Phase4_FridgeView::Fresh_hintShow() {
    freshGhost();
}

void Phase4_FridgeView::freshGhost() {
    Restocking& r = restocking_;
    HintLoops::ghostJump(r.fresh_hint_ghost, 1.0f, popSpot(),
                         r.fresh_targets[static_cast<size_t>(r.fresh_order[0])], 100, 1.0f, 0);
}

void Phase4_FridgeView::bobArrows() {
    for (int i = 1; i <= 12; ++i) {
        bw::Sprite* arrow = cleaning_.stain_arrows[i];
        // Stops the old loop first, since two running loops would add their movements together.
        arrow->stopAllActions();
        arrow->runAction(bw::RepeatForever::create(
            bw::Sequence::create(bw::Show::create(), bw::MoveBy::create(0.5f, bw::Vec2(0, 15)),
                                 bw::MoveBy::create(0.5f, bw::Vec2(0, -15)))));
    }
}

void Phase4_FridgeView::restArrows(float above) {
    for (int i = 1; i <= 12; ++i) {
        bw::Sprite* arrow = cleaning_.stain_arrows[i];
        const bw::Sprite* spot = cleaning_.spray_stains[i];
        arrow->stopAllActions();
        arrow->setVisible(false);
        // A stopped loop can leave an arrow up to 15 units too high. Placing it from its stain
        // again keeps this error from growing with each grab.
        arrow->setPosition(spot->getPositionX(), spot->getPositionY() + above * POSY);
    }
}

void Phase4_FridgeView::paperHint() {
    hint_layer->OneWayHintAnimation(1.0f, 403 * POSX, 261 * POSY, 757 * POSX, 403 * POSY, -1, 1);
}

void Phase4_FridgeView::bounceLetterButton() {
    ToolRack::wiggle(letters_.abc_button, paperRack(), 2.0f);
}

// ---- the board ----------------------------------------------------------------------------------

void Phase4_FridgeView::Paint_open() {
    // Notes that a picture and a closing call are expected from the board. SetPaintPhoto checks
    // this without using it up, and PaintDone uses it up, so the picture has to arrive before the
    // closing call.
    handBacks.opened();
    BoardOpener::open(this, this, setting_panel, BoardOpener::Board::Two,
                      {BoardOpener::SoundOn::Opener, 0.1f});
}

void Phase4_FridgeView::SetPaintPhoto(const std::string& path) {
    if (!handBacks.owed("SetPaintPhoto")) return;
    // The board emptied the cache before writing: read the file again, never an older picture.
    setTextureAfresh(paper_.draw_paper, path);
}

void Phase4_FridgeView::PaintDone() {
    if (!handBacks.take("PaintDone")) return;
    // Brings the letter button to the place where the paper was, which starts the last step.
    ToolRack::slideIn(letters_.abc_button, paperRack(), 1.0f);
    bounceLetterButton();
    setting_panel->setVisible(true);
    paperHint();
}

// ---- letters and the end ------------------------------------------------------------------------

void Phase4_FridgeView::change_panel() {
    Letters& l = letters_;
    // The pulse of a thumbnail just tapped outlasts the placing lock: stopped with the page.
    for (int k = 1; k <= 26; ++k) hidePanelItem(l.abc_thumbs[k]);
    if (l.abc_page < 0 || l.abc_page > 4) return;
    const int first = l.abc_page * 6 + 1;
    // A page shows six letters, the last one fewer: page 4 starts at 25, and the limit of 26 stops
    // it after two.
    for (int k = first; k <= std::min(26, first + 5); ++k) l.abc_thumbs[k]->setScale(0.8f);
    // Pages change by single steps, so it is enough to switch an arrow on or off next to the ends.
    // Page 1 revives the back arrow after page 0, page 3 the forward arrow after page 4, and page
    // 2 needs no change.
    switch (l.abc_page) {
        case 0:
            l.abc_prev->setOpacity(150);
            break;
        case 1:
            l.abc_prev->setOpacity(255);
            break;
        case 3:
            l.abc_next->setOpacity(255);
            break;
        case 4:
            l.abc_next->setOpacity(150);
            break;
        default:
            break;
    }
}

void Phase4_FridgeView::abc_layer_close() {
    Letters& l = letters_;
    setting_panel->setVisible(true);
    // A lock this long lasts beyond any normal stay in the scene, so the chore takes no more
    // touches after the letters are closed.
    Touch_Method(50000);
    l.abc_layer_open = 0;
    ScaleInOutEffectOnce(l.abc_tick);
    SceneProtocol::markUsed(l.abc_tick);
    l.abc_layer->runAction(bw::ScaleTo::create(0.2f, 0));
    SceneProtocol::playEffect("pop up Window close.mp3");
    // Returns the layer from the squeeze to its normal scale. The width depends on the screen: 0.8
    // when isIphone5 is set, otherwise 1.0.
    runAction(bw::ScaleTo::create(0.3f, isIphone5 ? 0.8f : 1.0f, 1.0f));
    CreateGreatJobPopup();
}

void Phase4_FridgeView::CreateGreatJobPopup() {
    GreatJobPopup::Params p;
    p.openScale = 0.8f;
    // The last step hands over to the popup, which receives Navigation as its way out to the level
    // screen.
    popup = GreatJobPopup::show({this, character, setting_panel, reward_layer, [this] { Navigation(); }}, p);
}
