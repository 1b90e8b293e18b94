/*
 * Drives a folding game from two counters: shirt_turn, the place in the drawn order, and
 * fold_step, the number of zones already tapped on the current shirt. Create_PlayArea draws the
 * order and sends in the first shirt; onTouchBegan then accepts only the tap that fold_step allows
 * and passes it to foldTap or finalTap. finalTap resets fold_step, moves shirt_turn on and either
 * brings the next shirt or schedules Navigation. A one-shot under kHintKey shows the hint hand for
 * whatever step is current.
 */
#include "chores/ironing/Phase5_Ironview_2.h"

#include <new>
#include <vector>

#include "app/ChoreKit.h"
#include "app/Globals.h"
#include "app/ParticleSetup.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/ToolRack.h"
#include "app/Toolkit.h"
#include "chores/ironing/Phase5_Ironview_3.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "screens/SettingPanel.h"

namespace {

constexpr int kShirts = 4;
// Zone taps take fold_step from 0 to 4, and the tap on the folded shirt is the fifth. Hence five
// count voices, five hint swings and six looks; a change here needs all of those tables changed
// too.
constexpr int kFoldTaps = 4;
const char* const kHintKey = "Show_indication";

struct FoldZone {
    float x, y;
    bool tall;  // zones 2 and 4 reach far up and down
};
// Entry 0 is a filler, so that zone k reads kZones[k].
const FoldZone kZones[5] = {
    {0, 0, false}, {305, 493, false}, {401, 293, true}, {728, 499, false}, {637, 292, true}};

// The six looks of a shirt: flat, after fold taps 1 to 4, folded.
const char* const kStages[7] = {"",
                                "ph5_v2_tshirt%d_1.png",
                                "ph5_v2_tshirt%d_2.png",
                                "ph5_v2_tshirt%d_3.png",
                                "ph5_v2_tshirt%d_4.png",
                                "ph5_v2_tshirt%d_5.png",
                                "ph5_v2_tshirt%d_6.png"};

const char* const kCountVoices[6] = {"", "One.mp3", "Two.mp3", "Three.mp3", "Four.mp3", "Five.mp3"};

// The hint hand's two points per fold step: the next zone, or the folded shirt at step 4.
struct Swing {
    float ax, ay, bx, by;
};
// Indexed by fold_step from 0, unlike kZones: entry 0 points at zone 1, entry 3 at zone 4.
const Swing kSwings[5] = {{325, 485, 375, 510},
                          {410, 290, 460, 290},
                          {740, 453, 695, 473},
                          {670, 320, 620, 340},
                          {565, 334, 565, 375}};

}  // namespace

bw::Scene* Phase5_Ironview_2::createScene() {
    return sceneOf<Phase5_Ironview_2>();
}

Phase5_Ironview_2* Phase5_Ironview_2::create() {
    return made(new (std::nothrow) Phase5_Ironview_2());
}

bool Phase5_Ironview_2::init() {
    if (!bw::Layer::init()) return false;
    openView(5);
    addRewardAndSettings();
    runAction(bw::Sequence::create(bw::DelayTime::create(0.5f),
                                   SoundAction::create("pop up Window open.mp3", 0.39f, 0)));
    // The slide-in that brings the view switches input on when it ends, after 1.0 s.
    Touch_Method(2.5f);

    addBackground(this, "phase5_v2_background.png");
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    Create_PlayArea();
    fitWideScreen();
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    // Folding is done by taps alone, so the move and release handlers are left empty.
    SceneProtocol::addTouchListener(this, &touch_point, [this](const bw::Vec2& p) { onTouchBegan(p); }, {},
                                    {});
    return true;
}

void Phase5_Ironview_2::Create_PlayArea() {
    shirt_turn = 1;
    for (int i = 1; i <= kShirts; ++i) {
        shirts[i] = createSprite(this, getFormatedString(kStages[1], i), P(1500, 500), 1);
        fold_zones[i] = HitArea::create(this, 8.5f * SCALE_XY, 5);
        HitArea::place(fold_zones[i], P(1400, 500));
    }
    for (int k = 1; k <= kFoldTaps; ++k) {
        HitArea::place(fold_zones[k], P(kZones[k].x, kZones[k].y));
        // Replaces only the vertical scale; the width stays at the 8.5 * SCALE_XY given on
        // creation.
        if (kZones[k].tall) fold_zones[k]->setScaleY(23 * POSY);
    }
    const std::vector<int> order = ChoreKit::drawOrder(kShirts);
    // Shifts the drawn list to turns counted from 1. If the draw were 3, 1, 4, 2, shirt_order[1]
    // would be 3 and shirt 3 would come in first.
    for (int i = 1; i <= kShirts; ++i) shirt_order[i] = order[static_cast<size_t>(i - 1)];
    // Needs both the shirts and shirt_order, since it finds its sprite through currentShirt.
    bringShirt();
    fold_hand = createSprite(this, "Common_Indication_Hand.png", ChoreKit::parkingSpot(), 5);
    // The shirt is in place at 2.0 + 0.5 = 2.5 s, so the hand appears one second after that.
    scheduleOnce([this](float) { Show_indication(); }, 3.5f, kHintKey);
    AddParticle(this, "backDustyParticles.plist", P(512, 384), false, false, 100)->setScale(SCALE_XY);
}

// After the fourth shirt shirt_turn is 5 and the result is null, which onTouchBegan uses to ignore
// further taps. bringShirt does not check for null, so it may be called only while the turn is 1
// to 4.
bw::Sprite* Phase5_Ironview_2::currentShirt() const {
    if (shirt_turn < 1 || shirt_turn > kShirts) return nullptr;
    return shirts[shirt_order[shirt_turn]];
}

void Phase5_Ironview_2::bringShirt() {
    // -720 degrees is two whole turns, so the shirt arrives at the angle it started with.
    currentShirt()->runAction(bw::Sequence::create(
        bw::DelayTime::create(2.0f),
        bw::Spawn::create(bw::MoveTo::create(0.5f, P(512, 384)), bw::RotateBy::create(0.5f, -720))));
    runAction(
        bw::Sequence::create(bw::DelayTime::create(2.0f), SoundAction::create("tshirt entry.mp3", 0.55f, 0)));
}

// ---- protocol -----------------------------------------------------------------------------------

void Phase5_Ironview_2::Tap_Sound() {
    SceneProtocol::playEffect(ChoreKit::drawTwo() == 0 ? "Cloth Flap 1.mp3" : "Cloth Flap 2.mp3");
    // Called before the tap moves fold_step on: never with a final tap, never on the first shirt.
    if (ChoreKit::drawEntry(6) == 1 && fold_step <= 3 && shirt_turn > 1)
        SceneProtocol::playEffect("Fold Properly.mp3");
}

void Phase5_Ironview_2::Start_Vocal() {
    SceneProtocol::Start_Vocal("Let's Fold the clothes.mp3");
}

void Phase5_Ironview_2::random_appreciation() {
    SceneProtocol::random_appreciation(kPraiseVoices7);
}

void Phase5_Ironview_2::Navigation() {
    bw::Director::getInstance()->replaceScene(Phase5_Ironview_3::createScene());
}

void Phase5_Ironview_2::Show_indication() {
    // Keeps the index inside the five entries of kSwings.
    if (fold_step < 0 || fold_step > kFoldTaps) return;
    const Swing& s = kSwings[fold_step];
    const bw::Vec2 a = P(s.ax, s.ay);
    const bw::Vec2 b = P(s.bx, s.by);
    // The zero-length move puts the hand on its first point before it is shown. The swing repeats
    // until stopHint, which foldTap and finalTap call before they schedule the next one.
    fold_hand->runAction(bw::RepeatForever::create(
        bw::Sequence::create(bw::MoveTo::create(0, a), bw::Show::create(), bw::MoveTo::create(0.5f, b),
                             bw::MoveTo::create(0.5f, a), bw::MoveTo::create(0.5f, b),
                             bw::MoveTo::create(0.5f, a), bw::Hide::create(), bw::DelayTime::create(1.5f))));
}

// Ends only a swing already running; a scheduled Show_indication still fires unless it is
// unscheduled.
void Phase5_Ironview_2::stopHint() {
    fold_hand->setVisible(false);
    fold_hand->stopAllActions();
}

// ---- touch began: the fold zones in turn, then the folded shirt ----------------------------------

void Phase5_Ironview_2::onTouchBegan(const bw::Vec2& point) {
    if (!currentShirt()) return;
    for (int k = 1; k <= kFoldTaps; ++k) {
        // Only the next zone in turn counts: at fold_step 1 just zone 2 is tested, and a tap
        // elsewhere does nothing. At fold_step 4 no k fits, and the shirt itself is tested below.
        if (fold_step == k - 1 && ChoreKit::holds(fold_zones[k], point)) {
            foldTap(k);
            return;
        }
    }
    if (fold_step == kFoldTaps && ChoreKit::holds(currentShirt(), point)) finalTap();
}

// For k = 2, fold_step becomes 2, the shirt takes its third look from kStages[3], and on the first
// shirt "Two.mp3" is played; zone 3 is then the next to be accepted.
void Phase5_Ironview_2::foldTap(int k) {
    Touch_Method(0.5f);
    Tap_Sound();
    fold_step = k;
    currentShirt()->setTexture(getFormatedString(kStages[k + 1], shirt_order[shirt_turn]));
    if (shirt_turn == 1) SceneProtocol::playEffect(kCountVoices[k]);
    stopHint();
    // A call still pending keeps its deadline and shows the step current when it fires.
    scheduleOnce([this](float) { Show_indication(); }, 1.0f, kHintKey);
}

// The count voice, the texture and the flight belong to the old shirt, so shirt_turn is raised
// only after them.
void Phase5_Ironview_2::finalTap() {
    bw::Sprite* shirt = currentShirt();
    Touch_Method(0.5f);
    Tap_Sound();
    fold_step = 0;
    if (shirt_turn == 1) SceneProtocol::playEffect(kCountVoices[5]);
    shirt->setTexture(getFormatedString(kStages[6], shirt_order[shirt_turn]));
    reward_layer->ResetParticle(false, shirt->getPosition(), 0.1f);
    shirt->runAction(bw::Sequence::create(
        bw::DelayTime::create(1.0f), bw::Spawn::create(bw::MoveBy::create(0.5f, bw::Vec2(-1200 * POSX, 0)),
                                                       bw::RotateBy::create(0.5f, 720))));
    runAction(bw::Sequence::create(bw::DelayTime::create(1.0f),
                                   SoundAction::create("Tool Entry & Exit 2.mp3", 0.52f, 0)));
    shirt_turn += 1;
    if (shirt_turn <= kShirts) {
        random_appreciation();
        // Counted from this tap, the old shirt is gone at 1.5 s and the next one is in place at
        // 2.5 s, within this lock of 3.5 s; the hint follows at 5.0 s.
        Touch_Method(3.5f);
        // A call left over from the last foldTap would otherwise keep its 1.0 s deadline and show
        // the hand before the next shirt has arrived.
        unschedule(kHintKey);
        stopHint();
        scheduleOnce([this](float) { Show_indication(); }, 5.0f, kHintKey);
        bringShirt();
        return;
    }
    stopHint();
    // fold_step is already 0 again, which Show_indication accepts, so a pending call would bring
    // the hand back with no shirt left to fold.
    unschedule(kHintKey);
    SceneProtocol::playEffect("Wow you did so well,Great Job.mp3");
    // Input stays off into view 3, whose own lock brings it back.
    Touch_Method(500);
    Touch_Disable();
    scheduleOnce([this](float) { Navigation(); }, 3.0f, "Navigation");
}
