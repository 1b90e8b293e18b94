/*
 * Runs a puppy-care scene as a chain of eight tool steps followed by a dress-up. viewTool(n)
 * brings in the tool of step n; the touch handlers pick it up, drag it and test it against the dog
 * and the room, and the handler that finds the step finished schedules viewTool for the next one.
 * Nearly all of this rests on shared state: isToolHeld and selectedTool say what is in the hand,
 * and a tag of 10 marks a sprite as used, filled, open or busy. Eating the food sets isDressUp,
 * after which touches go to the item panel and not to the room. The magnified germ and paw views
 * are layers built once in init, then scaled or slid in when their tool reaches the dog.
 */
#include "chores/dogcare/DogCareView.h"

#include <new>
#include <vector>

#include "app/Globals.h"
#include "app/ParticleSetup.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/SkeletonSprite.h"
#include "app/Toolkit.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/scheduler.h"
#include "engine/trace.h"
#include "screens/SettingPanel.h"

namespace {

bw::Size winSize() {
    return bw::Director::getInstance()->getWinSize();
}

bw::Vec2 winCentre() {
    const bw::Size w = winSize();
    return bw::Vec2(w.width / 2, w.height / 2);
}

// The result is in the node's own coordinates, so it suits children added to that node, such as
// the front of a bowl or the rim of the bin.
bw::Vec2 centreOf(const bw::Node* node) {
    const bw::Size s = node->getContentSize();
    return bw::Vec2(s.width / 2, s.height / 2);
}

/// Where a released tool flies back to, and where the tools wait off screen.
bw::Vec2 toolHome() {
    return P(185.54f, 156.46f);
}
bw::Vec2 toolParking() {
    // The 1500 is subtracted after POSX has been applied, so it is a plain distance. entryEffect
    // hands bounceIn the same plain 1500; if the two differed, a tool would not arrive where
    // toolHome() expects it.
    return bw::Vec2(POSX * 185.54f - 1500, POSY * 156.46f);
}

/// Endless in practice: what the room's sways and the germs' loops repeat.
bw::Action* forever(bw::Node* node, bw::ActionInterval* cycle) {
    return node->runAction(bw::RepeatForever::create(cycle));
}

bw::FiniteTimeAction* call(std::function<void()> f) {
    return bw::CallFunc::create(std::move(f));
}

// ---- the room -----------------------------------------------------------------------------------

/// The germs on the puppy: the bone each rides on, its offset, scale and turn, and its crawl.
struct GermPlace {
    const char* bone;
    float dx, dy, scale, rotation;
    // The steps of each row add up to zero, for example 20 - 40 + 20 for leg_1. They run in an
    // endless loop of MoveBy, so a row with a remainder would make its germ drift off the bone.
    std::vector<bw::Vec2> moves;
};
// Row k is drawn with the files germ(k+1).json and .atlas, so the order here decides which germ
// sits on which bone.
const GermPlace kGermPlaces[5] = {
    {"EBrow_R", -20, 20, 0.3f, 0, {{30, 0}, {-30, 0}}},
    {"New folder/leg_1", 0, -130, 0.3f, 270, {{20, 0}, {-40, 0}, {20, 0}}},
    {"New folder/leg_2", 20, -80, 0.4f, 270, {{0, 30}, {0, -30}}},
    {"New folder/chest_2", -10, 100, 0.3f, 90, {{0, 30}, {0, -30}}},
    {"nose", 10, 0, 0.4f, 0, {{0, 30}, {0, -30}}},
};

// ---- the dog ------------------------------------------------------------------------------------

// The idle table: six animations, each twice.
const std::vector<SkeletonIdleLoop::Move> kDogIdles = {
    {"Sleepy1", "sleepy1.mp3"}, {"Tounge", "tongue.mp3"}, {"Lookaround", "dog look around.mp3"},
    {"Sleepy2", "sleepy2.mp3"}, {"Tounge", "tongue.mp3"}, {"Sleepy1", "sleepy1.mp3"},
    {"Move_Normal", nullptr},   {"Tap", "tap.mp3"},       {"Lookaround", "dog look around.mp3"},
    {"Tap", "tap.mp3"},         {"Move_Normal", nullptr}, {"Sleepy2", "sleepy2.mp3"},
};
// HappyAnimation picks a row with drawEntry(5) - 1, so that 5 has to follow the length of this
// table. A null sound means the animation runs silently.
const SkeletonIdleLoop::Move kDogHappies[5] = {
    {"Happy", nullptr},      {"Happy_FInal", "Dog_Happy_FInal.mp3"},
    {"Happy_EB", nullptr},   {"Lookaround_Happy", "dog look around happy.mp3"},
    {"Move_Happy", nullptr},
};
// hideSlot passes these texts to HideSlotSubStr when the dog is built, so the puppy starts without
// accessories. "BOWL" and "Food" are shown again later while it drinks and eats; the others belong
// to the dress-up.
const char* const kAccessoryTexts[] = {"belt", "BOWL", "cap", "Dressup", "Food", "googles"};

// ---- the tools ----------------------------------------------------------------------------------

const char* const kToolFiles[DogCareView::kToolCount] = {
    "DC_hair_zoom_Comb.png", "DC_comb.png",  "DC_Nail_Cutter1.png", "DC_spounge.png",
    "DC_bag_1.png",          "DC_bag_1.png", "DC_WATER_JUG.png",    "DC_food_box.png",
};

// A spot the comb has to reach and the dog slot that fades there. createTool copies the rows into
// hairPoints, hairAlpha and hairSlots, which share one index.
struct HairPoint {
    float x, y;
    const char* slot;
};
const HairPoint kHair[8] = {
    {564.91f, 362.04f, "Hair/Face_Hair"},          {559.92f, 611.63f, "Hair/Head_Hair"},
    {418.16f, 456.88f, "Hair/Left_Ear_Hair"},      {465.08f, 264.2f, "Hair/LeftBack_Leg_Hair"},
    {502.02f, 316.11f, "Hair/LeftFront_Leg_Hair"}, {699.69f, 461.87f, "Hair/Right_Ear_Hair"},
    {643.78f, 256.21f, "Hair/RightBack_Leg_Hair"}, {622.82f, 308.13f, "Hair/RightFront_Leg_Hair"},
};

/// The hand hints by number: start, end, jump height, pause (hint 2 also wiggles as if combing).
struct HandHint {
    // The number given to setIndication. 0 matches no row and so only clears the hints; 4 and 5
    // have no row because arrows point at the dust and the potties instead of a jumping hand.
    int n;
    float x1, y1, x2, y2, height, pause;
};
const HandHint kHandHints[] = {
    {1, 184.54f, 161.37f, 564.91f, 468.86f, 150, 1.0f}, {2, 202.51f, 159.37f, 558.92f, 377.01f, 150, 0.3f},
    {3, 192.53f, 149.39f, 585.88f, 185.33f, 50, 1.0f},  {6, 198.52f, 146.39f, 929.31f, 313.12f, 150, 1.0f},
    {7, 202.51f, 158.37f, 564.91f, 221.27f, 150, 1.0f},
};

// ---- the magnified views ------------------------------------------------------------------------

const bw::Vec2 kGermLoops[5][3] = {
    {{272.4f, 188.32f}, {446.11f, 556.62f}, {801.52f, 412.95f}},
    {{781.56f, 241.24f}, {226.47f, 388.99f}, {570.9f, 550.61f}},
    {{560.92f, 165.36f}, {239.45f, 467.86f}, {741.62f, 391.99f}},
    {{431.13f, 552.62f}, {797.53f, 485.83f}, {637.79f, 166.36f}},
    {{223.48f, 265.2f}, {266.41f, 551.66f}, {766.58f, 497.81f}},
};
const bw::Vec2 kNailPoints[3] = {{366.24f, 371.02f}, {445.11f, 366.03f}, {526.98f, 366.03f}};

// ---- the dress-up -------------------------------------------------------------------------------

const bw::Vec2 kPanelRows[4] = {{0, 611.63f}, {0, 467.86f}, {0, 318.11f}, {0, 164.36f}};

/// By category 1..4: the item pictures, the copy that flies to the dog, where it lands (also the
/// wearing burst), the slot text taken off first, and the key of a delayed take-off.
struct Category {
    const char* item;
    const char* copy;
    float x, y;
    const char* slots;
    // Each category has its own key, so taking off a cap and then a tie within the 0.2 s delay
    // uses two separate timers.
    const char* key;
    // mainPanelAction uses drawTwo() directly as the index, so there must be exactly two prompts.
    const char* prompts[2];
    // May be null, as for the glasses and the ties. randomAprs then stays silent on the draw that
    // asks for the category's own praise.
    const char* praise;
};
// Row 0 is an empty placeholder that lets the table be indexed with the category numbers 1 to 4,
// the same ones that dressCategory, itemsOf and wear use.
const Category kCategories[5] = {
    {},
    {"DC_DUP_glass%d.png",
     "DC_DUP_glass%d.png",
     560.92f,
     457.88f,
     "googles",
     "glasses",
     {"Cool Glasses.mp3", "Choose Funky Glares.mp3"},
     nullptr},
    {"DC_DUP_belt%d.png",
     "DC_DUP_belt%d.png",
     558.92f,
     335.08f,
     "belt",
     "tie",
     {"Select a smart tie.mp3", "Select a Baw.mp3"},
     nullptr},
    {"DC_DUP_cap%d.png",
     "DC_DUP_cap%d.png",
     553.93f,
     603.64f,
     "cap",
     "cap",
     {"Pick a lovely hat.mp3", "Choose a nice hat.mp3"},
     "Smart Hat.mp3"},
    {"DC_DUP_DRESS%d.png",
     "DC_DUP_DRESS%d.png",
     558.92f,
     274.18f,
     "Dressup",
     "tshirt",
     {"Choose a colorfull top.mp3", "Choose a Nice Top.mp3"},
     "That's Very stylish,well done.mp3"},
};
// The slot that a top replaces: wear shows it when the top comes off and hides it before the parts
// of a new top are shown.
const char* const kBareChest = "New folder/chest_1";

// setSparkle draws from this table with drawEntry(7) - 1, and randomAprs draws from the praises
// below with drawEntry(13) - 1. Change a table and its number together.
const char* const kSparkles[7] = {
    "Sparkle For Pattern Design.mp3",
    "Sparkle For Sticker.mp3",
    "Sparkle For Corner.mp3",
    "Sparkle For Title.mp3",
    "Sparkle For Alphabet Put.mp3",
    "Sparkle for toppings.mp3",
    "Sparkle For All Robot Onject Put.mp3",
};
const char* const kPraises[13] = {
    "Unique.mp3",
    "Awesome.mp3",
    "Fantastic.mp3",
    "Perfect.mp3",
    "Nice.mp3",
    "Stylish.mp3",
    "Cool.mp3",
    "Marvellous.mp3",
    "Good Job.mp3",
    "Very Good.mp3",
    "That's Impressive.mp3",
    "Puppy Looks Awesome.mp3",
    "That's Fantastic.mp3",
};

/// The squash of a tapped scenery sprite (and its settling at the start), then the endless sway.
void squashAndSway(bw::Sprite* s) {
    // The tag returns to 1 only when the squash is over, after 0.3 + 0.1 + 0.2 + 0.1 + 0.1 + 0.1 =
    // 0.9 s. The touch handlers set it to 10 before calling this, so the same sprite ignores taps
    // for that long.
    s->runAction(bw::Sequence::create(
        bw::ScaleTo::create(0.3f, 1, 0.85f), bw::ScaleTo::create(0.1f, 1, 1),
        bw::ScaleTo::create(0.2f, 1, 0.9f), bw::ScaleTo::create(0.1f, 1, 1),
        bw::ScaleTo::create(0.1f, 1, 0.95f), bw::ScaleTo::create(0.1f, 1, 1), TagChange::create(1), call([s] {
            // An endless action has no length and cannot be a step inside a Sequence, so the sway
            // is started from the last callback.
            forever(s, bw::Sequence::create(bw::ScaleTo::create(1, 1, 0.98f),
                                            bw::ScaleTo::create(1, 0.98f, 0.98f),
                                            bw::ScaleTo::create(1, 0.98f, 1), bw::ScaleTo::create(1, 1, 1)));
        })));
}

}  // namespace

bw::Scene* DogCareView::createScene() {
    return sceneOf<DogCareView>();
}

DogCareView* DogCareView::create() {
    return made(new (std::nothrow) DogCareView());
}

// ---- scene --------------------------------------------------------------------------------------

bool DogCareView::init() {
    if (!bw::Layer::init()) return false;
    openView(3);
    addSettingPanel();
    rubSfx = EffectPlayer(this, 0.5f, "setIsRub");
    entryExitSfx = EffectPlayer(this, 0.5f, "setIsEntryExit", false);

    // The order matters: buildDog hangs the dog, the potties and the dust on the roomBase that
    // buildRoom makes, and dogLoop needs the dog. The timers armed further down reach viewTool and
    // setIndication, which expect all of these sprites and the hint sprites to exist.
    buildRoom();
    buildDog();
    createTool();
    createGermView();
    createNailView();
    createDressUpView();
    // One index runs over both arrays, so hintArrows must be at least as long as hintHands.
    for (size_t k = 0; k < hintHands.size(); ++k) {
        hintHands[k] = createSprite(this, "Common_Indication_Hand.png", ChoreKit::parkingSpot(), 20);
        // With the anchor near the top left corner, the position given to a hint marks that corner
        // of the hand picture and not its middle. The arrows are anchored at their lower edge for
        // the same kind of aiming.
        hintHands[k]->setAnchorPoint(bw::Vec2(0.1f, 1));
        hintArrows[k] = createSprite(this, "Common_ArrowIndication.png", ChoreKit::parkingSpot(), 20);
        hintArrows[k]->setAnchorPoint(bw::Vec2(0.5f, 0));
    }
    character = SceneProtocol::createCharacter(this, 5);

    // First link of the opening chain: Start_Vocal after 1 s, character_entry 1 s later, and
    // viewTool(1) 7.5 s after that, so the first tool comes in about 9.5 s after init.
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    touchEndCount = 0;
    scheduleOnce([this](float) { EnabledKeyBack(); }, 3.0f, "EnabledKeyBack");
    SceneProtocol::TouchForms forms;
    forms.cancelAsRelease = true;  // nothing stays in the hand when the application leaves mid-drag
    forms.logEveryEnd = false;     // the end handler writes its own numbered line
    // What is in the hand is told to watches over every chore; a second finger keeps its own rule
    // here (it runs the held tool's pick-up effect again), so the pick-up owns no finger.
    forms.holding = [this] { return isToolHeld; };
    forms.holdingOwnsFinger = false;
    SceneProtocol::addTouchListener(
        this, &touch_point, [this](const bw::Vec2& p) { onTouchesBegan(p); },
        [this](const bw::Vec2& p) { onTouchesMoved(p); }, [this](const bw::Vec2& p) { onTouchesEnded(p); },
        forms);
    return true;
}

void DogCareView::buildRoom() {
    // The room's base is an invisible copy of the background: its size sets the room's space, and
    // it is what the nail step zooms.
    roomBase = createSprite(this, "DC_BG.png", winCentre());
    roomBase->setOpacity(0);
    roomBg = createSprite(roomBase, "DC_BG.png", winCentre());
    if (isIphone5) {
        // The whole layer is narrowed to 0.8 and the background widened by 1.25, and 0.8 * 1.25 =
        // 1. The background therefore keeps its full width while everything else on the layer is
        // squeezed.
        setScaleX(0.8f);
        roomBg->setScaleX(1.25f);
    }
    roomBase->addChild(bw::ParticleSystem::create("SkyParticle.plist"));
    tree = createSprite(roomBase, "DC_treee.png", P(86.7f, 217.27f));
    // Anchored at the foot, as the pillow is below, so that the squash and sway press the sprite
    // down towards the floor instead of shrinking it around its middle.
    tree->setAnchorPoint(bw::Vec2(0.5f, 0));
    squashAndSway(tree);
    pillow = createSprite(roomBase, "DC_pillow.png", P(157.58f, 177.34f));
    pillow->setAnchorPoint(bw::Vec2(0.5f, 0));
    squashAndSway(pillow);
    photoFrame = createSprite(roomBase, "DC_frame.png", P(268.4f, 704.47f));
    // Anchored close to the upper edge, so the tap's rotation swings the frame as if it hung from
    // there.
    photoFrame->setAnchorPoint(bw::Vec2(0.5f, 0.97f));
}

void DogCareView::buildDog() {
    // The dog is a child of roomBase, so it is enlarged together with the room during the nail
    // step. Its slots are hidden before the first idle is drawn.
    dog = createSkeletonAnimation(roomBase, "Dog.json", "Dog.atlas", 1.0f, P(579.89f, 148.39f), 0);
    dog->setScale(0.9f);
    hideSlot();
    dogTimer = bw::Sprite::create();
    addChild(dogTimer);
    // The loop's delays run on the empty timer node; a one-shot or a happy reaction replaces the
    // pending step, and every draw ends a happy reaction.
    dogLoop = SkeletonIdleLoop(dogTimer, dog,
                               {kDogIdles, "Idle", true, 2, -1.0f, "DogAnimationPause", "DogAnimation"});
    dogLoop.setOnDraw([this] { isHappy = false; });
    DogAnimation();

    for (int k = 0; k < 5; ++k) {
        const GermPlace& g = kGermPlaces[k];
        SkeletonSprite* holder = SkeletonSprite::create("TreeLeafParticle.png", dog);
        germHolders[static_cast<size_t>(k)] = holder;
        // Without a holder no germ is made for this place, which is why killGerm tests each entry
        // of germs for null.
        if (!holder) continue;
        holder->AttachBone(g.bone, g.dx, g.dy);
        // The holder is only a carrier that follows the bone. Its own picture is made transparent
        // and the germ is added to it as a child.
        holder->setOpacity(0);
        const std::string n = std::to_string(k + 1);
        bw::SkeletonAnimation* germ = createSkeletonAnimation(holder, "germ" + n + ".json",
                                                              "germ" + n + ".atlas", 1.0f, bw::Vec2(0, 0), 0);
        germs[static_cast<size_t>(k)] = germ;
        germ->setAnimation(1, "Idle", true);
        germ->setScale(g.scale);
        germ->setRotation(g.rotation);
        std::vector<bw::FiniteTimeAction*> moves;
        for (const bw::Vec2& by : g.moves) moves.push_back(bw::MoveBy::create(1, by));
        forever(germ, bw::Sequence::createWithVector(moves));
    }

    // These markers are children of the dog, so their coordinates are in the dog's space. The
    // index is the paw number passed to openNailView, and an opacity of 255 means the paw still
    // has to be done.
    smallNails[0] = createSprite(dog, "DC_small_nail_1.png", bw::Vec2(24.4f, 47.7f));
    smallNails[1] = createSprite(dog, "DC_small_nail_2.png", bw::Vec2(-68.78f, 46.59f));
    potties[0] = createSprite(roomBase, "DC_potty.png", P(350.27f, 197.31f));
    potties[1] = createSprite(roomBase, "DC_potty.png", P(774.57f, 122.43f));
    for (size_t k = 0; k < 2; ++k) {
        const bw::Size s = potties[k]->getContentSize();
        // The emitters are kept by index so that moveBag can stop the flies of just the potty that
        // was picked up.
        pottyFlies[k] =
            AddParticle(potties[k], "pottyFly.plist", bw::Vec2(s.width / 2, s.height), false, false, 0);
    }
    // The opacity of this sprite doubles as the progress of the sponge step; moveSponge counts it
    // down.
    floorDust = createSprite(roomBase, "DC_dust.png", P(515, 104.46f));
}

// Each call adds a new ParticleSetup to the parent, so several bursts can overlap and each keeps
// its own delay.
void DogCareView::burst(bw::Node* parent, int z, const bw::Vec2& point, float delay) {
    ParticleSetup* reward = ParticleSetup::create();
    parent->addChild(reward, z);
    reward->ResetParticle(false, point, delay);
}

// ---- protocol and sounds ------------------------------------------------------------------------

void DogCareView::playSFX(const std::string& file) {
    SceneProtocol::playEffect(file);
}

void DogCareView::playStopSFX(const std::string& file) {
    // Played through stopSfx and not playSFX because it must be possible to cut it short: the pour
    // timer and toolTouchEnd both stop it.
    stopSfx.play(file);
}

void DogCareView::playVocal(const std::string& file) {
    vocal.play(file);
}

void DogCareView::playRubSFX(const std::string& file) {
    rubSfx.play(file);
}

void DogCareView::tapButton() {
    TapButtonSound();
}

void DogCareView::Tap_Sound() {
    TapSound();
}

void DogCareView::Start_Vocal() {
    playVocal("The Puppy needs your Help.mp3");
    scheduleOnce([this](float) { character_entry(); }, 1.0f, "te");
}

// The callback tells choreBackKey whether the key was used up. While the germ view is open, back
// closes just that view and returns true; otherwise it returns false.
void DogCareView::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    SceneProtocol::choreBackKey(this, code, [this] {
        if (!isGermViewOpen) return false;
        isGermViewOpen = false;
        closeGermView();
        return true;
    });
}

// ---- tools --------------------------------------------------------------------------------------

void DogCareView::createTool() {
    rack = ToolRack(this, toolHome(), toolParking());
    // The place in the rack is the tool's number: rack.tool() and selectedTool both use it, so
    // kToolFiles has to keep the order of the tool constants. The bag picture is listed twice
    // because each potty gets its own bag.
    for (const char* file : kToolFiles) rack.add(file, 15);
    for (size_t i = 0; i < 8; ++i) {
        // From here on the three hair arrays describe the same eight spots, with alpha 1 for hair
        // not yet combed.
        hairPoints[i] = P(kHair[i].x, kHair[i].y);
        hairAlpha[i] = 1.0f;
        hairSlots[i] = kHair[i].slot;
    }
    const bw::Size win = winSize();
    // Waits 1500 to the right of its place, the distance that entryEffect moves it back. The two
    // bowls below are parked in the same way.
    dustbin = createSprite(this, "DC_dustbin1.png", bw::Vec2(win.width - 100 + 1500, 200), 0);
    dustbin->setScale(dustbinScale);
    // The layering inside the bin makes the bag seem to fall in: the rim is at 10 and the lid at
    // 15, and moveBag lowers the bag from 15 to 5 in mid-jump so that it passes behind the rim.
    dustbinRim = createSprite(dustbin, "DC_dustbinUp.png", centreOf(dustbin), 10);
    dustbinLid = createSprite(dustbin, "DC_dustbin2.png", bw::Vec2(147.2f, 256.32f), 15);
    // The lower right corner serves as the hinge around which openBin turns the lid.
    dustbinLid->setAnchorPoint(bw::Vec2(1, 0));

    bw::Sprite* jug = rack.tool(kWaterJug);
    // A child of the jug, so it travels with it. pickUpEffect makes it transparent while the jug
    // is in the air, and toolTouchEnd brings it back once the jug has landed.
    waterJugShadow =
        createSprite(jug, "DC_WATER_JUG_SHEDOW.png", bw::Vec2(jug->getContentSize().width / 2, 0), -1);
    waterBowl = createSprite(this, "DC_WATER_bowl_1.png", bw::Vec2(POSX * 559.92f + 1500, POSY * 202.3f), 0);
    waterBowl->setScale(0.71f);
    // This front picture lies at 5, above the water at 0, so the water shows inside the bowl and
    // is covered by its near edge.
    createSprite(waterBowl, "DC_WATER_bowl_2.png", centreOf(waterBowl), 5);
    const bw::Size wb = waterBowl->getContentSize();
    water = createSprite(waterBowl, "DC_WATER.png", bw::Vec2(wb.width / 2 + 9, wb.height / 2 - 3), 0);
    water->setAnchorPoint(bw::Vec2(0.5f, 0.5f));
    // Height 0 means an empty bowl. movePour grows the sprite to full scale, and DrinkWater sets
    // it back to 0.
    water->setScale(0.5f, 0);

    bw::Sprite* box = rack.tool(kFoodBox);
    foodBoxShadow =
        createSprite(box, "DC_WATER_JUG_SHEDOW.png", bw::Vec2(box->getContentSize().width / 2 - 10, 10), -1);
    foodBowl = createSprite(this, "DC_FOOD_bowl_1.png", bw::Vec2(POSX * 559.92f + 1500, POSY * 202.3f), 0);
    foodBowl->setScale(0.71f);
    createSprite(foodBowl, "DC_FOOD_bowl_2.png", centreOf(foodBowl), 5);
    const bw::Size fb = foodBowl->getContentSize();
    food = createSprite(foodBowl, "DC_FOOD.png", bw::Vec2(fb.width / 2 + 9, fb.height / 2 - 30), 0);
    // Anchored at the bottom so the food piles up from there as it grows, whereas the water
    // spreads from its centre.
    food->setAnchorPoint(bw::Vec2(0.5f, 0));
    food->setScale(0.5f, 0);
}

void DogCareView::letGoParkedTool() {
    // A tool parked in the hand (its release was lost under a lock) would stay held off screen:
    // every later touch would run its effect instead of picking the new tool up.
    if (!isToolHeld) return;
    // Undoes what a drag leaves behind: the settings panel that onTouchesMoved hid and the zoom
    // that picking up the cutter started. Unlike toolTouchEnd it arms no hint and starts no flight
    // home, since viewTool parks the whole rack next.
    isToolHeld = false;
    setting_panel->setVisible(true);
    zoomOut();
}

// Starts step n: 1 germ comb, 2 comb, 3 nail cutter, 4 sponge, 5 and 6 the bags, 7 water, 8 food.
// Whatever is still held is let go first. A number outside 1 to 8 only empties the hand and parks
// the tools.
void DogCareView::viewTool(int n) {
    letGoParkedTool();
    rack.parkAll();
    auto hintLater = [this](int hint) {
        // The delayed hints share the key "adfs", so toolTouchEnd and closeGermView can cancel a
        // pending one without knowing which hint it is.
        scheduleOnce([this, hint](float) { setIndication(hint); }, 0.5f, "adfs");
    };
    switch (n) {
        case 1:
        case 2:
        case 3:
            entryEffect(rack.tool(n - 1), false, 0);
            hintLater(n);
            break;
        case 4:
            // The sponge and the bags arm no hint on arrival. Their arrows appear from
            // pickUpEffect, once the tool is in the hand.
            entryEffect(rack.tool(kSponge), false, 0);
            break;
        case 5:
            entryEffect(dustbin, true, 0);
            entryEffect(rack.tool(kBag1), false, 0);
            break;
        case 6:
            // The bin is not brought in again: it came with the first bag and leaves only after
            // the second.
            entryEffect(rack.tool(kBag2), false, 0);
            break;
        case 7:
            entryEffect(waterBowl, true, 0);
            entryEffect(rack.tool(kWaterJug), false, 0);
            hintLater(7);
            break;
        case 8:
            entryEffect(foodBowl, true, 0);
            entryEffect(rack.tool(kFoodBox), false, 0);
            hintLater(7);
            break;
        default:
            break;
    }
}

// Brings a parked node in by a shift of 1500. The position test makes repeated calls harmless: the
// bin waits at width + 1400 and is moved, but once it stands at width - 100 a further call returns
// without a second shift.
void DogCareView::entryEffect(bw::Node* node, bool fromRight, float delay) {
    if (!node) return;
    const float x = node->getPositionX();
    if (fromRight ? x <= winSize().width : x >= 0) return;  // already on screen
    ToolMotions::bounceIn(this, node, {fromRight ? -1500.0f : 1500.0f, delay},
                          [this] { playEntryExitSFX(); });
}

// The mirror of entryEffect: a node already past the edge it would leave by is not pushed any
// further. The delay lets callers wait until the tool has flown home first.
void DogCareView::exitEffect(bw::Node* node, bool toRight, float delay) {
    if (!node) return;
    const float x = node->getPositionX();
    if (toRight ? x >= winSize().width : x <= 0) return;  // already away
    ToolMotions::bounceOut(this, node, {toRight ? 1500.0f : -1500.0f, delay}, [this] { playEntryExitSFX(); });
}

void DogCareView::playEntryExitSFX() {
    // A step may move two nodes together, such as the bin and a bag, and each asks for the sound.
    // A request is dropped while the player reports that it is spaced.
    if (entryExitSfx.isSpaced()) return;
    entryExitSfx.play(getFormatedString("Tool Entry & Exit %d.mp3", ChoreKit::drawTwo() + 1));
}

// Clears all hands and arrows before starting those of n, so hints do not pile up and
// setIndication(0) is the way to remove them. The arrows also need their rotation reset.
void DogCareView::setIndication(int n) {
    for (bw::Sprite* hand : hintHands) {
        hand->stopAllActions();
        hand->setPosition(ChoreKit::parkingSpot());
        hand->setOpacity(255);
    }
    for (bw::Sprite* arrow : hintArrows) {
        arrow->stopAllActions();
        arrow->setRotation(0);
        arrow->setPosition(ChoreKit::parkingSpot());
    }
    for (const HandHint& h : kHandHints) {
        if (h.n != n) continue;
        ToolMotions::JumpHint hint;
        hint.from = P(h.x1, h.y1);
        hint.to = P(h.x2, h.y2);
        hint.height = h.height;
        hint.pause = h.pause;
        // The four offsets add up to zero: -50 + 50 + 50 - 50 across and 150 + 50 - 50 - 150 up.
        // The wiggle therefore ends where it began.
        if (n == 2)
            hint.wiggle = {bw::Vec2(-50, 150), bw::Vec2(50, 50), bw::Vec2(50, -50), bw::Vec2(-50, -150)};
        ToolMotions::loopJumpHint(hintHands[0], hint);
    }
    if (n == 4) ToolMotions::bobArrow(hintArrows[0], floorDust->getPosition(), 45);
    if (n == 5)
        for (size_t i = 0; i < 2; ++i)
            if (potties[i]->getTag() != 10)
                ToolMotions::bobArrow(hintArrows[i], potties[i]->getPosition() + bw::Vec2(20, 20), 45);
}

void DogCareView::setWaterPourParticle() {
    pourStream(rack.tool(kWaterJug), "waterJug.plist", bw::Vec2(-10, -15), 0, 340);
    playStopSFX("Water pour in bowl.mp3");
    // The stream emits for 1.0 s, and the sound is cut a little later, at 1.4 s.
    scheduleOnce([this](float) { stopSfx.stop(); }, 1.4f, "dsf");
}

// Runs in two halves, told apart by whether the bowl is visible. The first call hides the bowl,
// shows the one drawn by the skeleton and starts the drinking; when that animation is over it
// calls itself, finds the bowl hidden, and puts everything back before the food step.
void DogCareView::DrinkWater() {
    if (waterBowl->isVisible()) {
        waterBowl->setVisible(false);
        // Emptied while out of sight, so the bowl is empty when the second half shows it again.
        water->setScale(0);
        ShowSlotSubStr(dog, "BOWL");  // the bowl the puppy's own skeleton draws
        playDogAnimation("Drink");
        playSFX("Dog_Drink.mp3");
        // The wait runs on the bowl although it is hidden, and lasts exactly as long as the
        // animation, so a changed "Drink" animation needs no new number here.
        waterBowl->runAction(bw::Sequence::create(bw::DelayTime::create(GetAnimationDuration(dog, "Drink")),
                                                  call([this] { DrinkWater(); })));
        return;
    }
    HideSlotSubStr(dog, "BOWL");
    burst(this, 100, waterBowl->getPosition(), 0.1f);
    waterBowl->setVisible(true);
    exitEffect(waterBowl, true, 0);
    HappyAnimation();
    scheduleOnce([this](float) { viewTool(8); }, 1.0f, "te");
}

void DogCareView::setFoodPourParticle() {
    pourStream(rack.tool(kFoodBox), "dogFood.plist", bw::Vec2(-30, -30), -1, 0);  // behind the box
    playSFX("Dog Food Put in Bowl.mp3");
}

bw::ParticleSystem* DogCareView::pourStream(bw::Sprite* tool, const std::string& file,
                                            const bw::Vec2& fromCorner, int z, float rotation) {
    // The stream leaves the tool's top right corner and turns back against the tool's tilt.
    const bw::Size s = tool->getContentSize();
    bw::ParticleSystem* stream =
        AddParticle(tool, file, bw::Vec2(s.width, s.height) + fromCorner, false, false, z);
    stream->setRotation(rotation);
    stream->setDuration(1.0f);
    // movePour tilts the tool by 45 degrees in the same second. As a child the stream would turn
    // with it, so it turns by -45 and the fall keeps its direction on screen.
    stream->runAction(bw::RotateBy::create(1.0f, -45));
    return stream;
}

// Works in two halves like DrinkWater, with the visibility of foodBowl as the switch. The second
// half ends the tool steps and opens the dress-up instead of calling viewTool.
void DogCareView::EatFood() {
    if (foodBowl->isVisible()) {
        foodBowl->setVisible(false);
        food->setScale(0);
        ShowSlotSubStr(dog, "Food");
        playDogAnimation("Eat");
        playSFX("Dog_Eat.mp3");
        const float eat = GetAnimationDuration(dog, "Eat");
        // Timed half a second before the end of the eating animation, so the voice leads over into
        // the happy one.
        scheduleOnce([this](float) { playVocal("Yummy food, Would you,like that.mp3"); }, eat - 0.5f, "af");
        foodBowl->runAction(bw::Sequence::create(bw::DelayTime::create(eat), call([this] { EatFood(); })));
        return;
    }
    HideSlotSubStr(dog, "Food");
    foodBowl->setVisible(true);
    exitEffect(foodBowl, true, 0);
    playDogAnimation("Happy_FInal");
    playSFX("Dog_Happy_FInal.mp3");
    // Set before the view arrives: from now on touches go to dressUpTouch, and the move and
    // release handlers return early. The panel needs 1.0 s of waiting and 0.5 s of sliding, which
    // is why dressUpTouch checks isDressUpInPlace for the done button.
    isDressUp = true;
    playVocal("Thanks for your help.mp3");
    scheduleOnce([this](float) { playSFX("Panel Entry.mp3"); }, 2.0f, "afs");
    scheduleOnce([this](float) { playVocal("Help the puppy to dress up.mp3"); }, 2.0f, "dressUpVoice");
    dressUpView->runAction(
        bw::Sequence::create(bw::DelayTime::create(1.0f), bw::MoveTo::create(0.5f, bw::Vec2(0, 0))));
}

// ---- touch began --------------------------------------------------------------------------------

void DogCareView::onTouchesBegan(const bw::Vec2&) {
    // The mode is tested in this order because the dress-up does not end within this scene. The
    // handlers read touch_point, whose address init gave to the listener, and ignore the
    // parameter.
    if (isDressUp)
        dressUpTouch();
    else if (isGermViewOpen)
        germViewTouch();
    else
        roomTouch();
}

void DogCareView::dressUpTouch() {
    const bw::Vec2& p = touch_point;
    // The button is tested where it will stand: while the view still slides in, that spot is
    // empty, and ending the chore then would leave the view to finish its slide under the popup.
    if (isDressUpInPlace() && ChoreKit::holds(doneButton, p)) {
        // Moved away at once, so a second tap cannot find the button and start the celebration
        // twice.
        doneButton->setPosition(ChoreKit::parkingSpot());
        Tap_Sound();
        CreateGreatJobPopup();
    }
    for (int c = 0; c < 4; ++c) {
        // The icons count from 0 and dressCategory from 1. Tapping the category already shown is
        // skipped, so it does not jump back to its first page or repeat its prompt.
        if (!ChoreKit::holds(categoryIcons[static_cast<size_t>(c)], p) || c + 1 == dressCategory) continue;
        tapButton();
        Touch_Method(0.5f);
        MainPanelSelEff(c);
        dressCategory = c + 1;
        mainPanelAction();
    }
    for (bw::Sprite* arrow : {panelUp, panelDown}) {
        // Opacity 255 marks an arrow as usable. prevAction and nextAction dim the one that leads
        // nowhere to 150, which switches it off here too.
        if (!ChoreKit::holds(arrow, p) || arrow->getOpacity() != 255) continue;
        Touch_Method(0.5f);
        Tap_Sound();
        arrow->runAction(
            bw::Sequence::create(bw::ScaleTo::create(0.1f, 1.1f), bw::ScaleTo::create(0.1f, 1.0f)));
        if (arrow == panelUp)
            prevAction();
        else
            nextAction();
    }
    for (int c = 1; c <= 4; ++c) {
        const std::array<bw::Sprite*, 8>& row = itemsOf(c);
        for (int j = 0; j < 8; ++j) {
            bw::Sprite* item = row[static_cast<size_t>(j)];
            // The items of all categories and both pages lie on the same four places. Visibility
            // tells the category shown and opacity 255 the page shown, so both must be checked or
            // a hidden item would take the tap.
            if (!ChoreKit::holds(item, p) || item->getOpacity() != 255 || !item->isVisible()) continue;
            Touch_Method(0.2f);
            tapButton();
            // A worn item sways without end, so an idle item is one not worn yet. Tapping an idle
            // one puts it on; tapping a swaying one takes it off.
            if (ChoreKit::isIdle(item)) {
                subPanelSelEff(j + 1);
                bw::Sprite* copy =
                    createSprite(this, getFormatedString(kCategories[c].copy, j + 1), item->getPosition());
                copy->setScale(0.5f);
                // The copy grows and flies for 0.2 s, and only then does wear change the dog, so
                // the clothes appear as the copy lands. The removal comes last because it ends the
                // sequence's own node.
                copy->runAction(bw::Sequence::create(
                    bw::Spawn::create(bw::ScaleTo::create(0.2f, 2.0f),
                                      bw::MoveTo::create(0.2f, P(kCategories[c].x, kCategories[c].y))),
                    call([this, c, j] { wear(c, j + 1); }), bw::RemoveSelf::create()));
            } else {
                // The sway stops at once, and the clothes come off after the same 0.2 s that
                // putting on takes.
                subPanelSelEff(0);
                scheduleOnce([this, c](float) { wear(c, 0); }, 0.2f, kCategories[c].key);
            }
        }
    }
}

void DogCareView::germViewTouch() {
    const bw::Vec2& p = touch_point;
    // A tap beside the magnified picture counts as closing, just like the close button. Germs
    // still alive stay uncleared, and closeGermView then hints at the comb again.
    if (ChoreKit::holds(germViewClose, p) || !ChoreKit::holds(germViewBg, p)) {
        Tap_Sound();
        closeGermView();
        return;
    }
    for (int n = 0; n < 5; ++n) {
        if (ChoreKit::holds(zoomGerms[static_cast<size_t>(n)], p)) {
            killGerm(n);
            return;
        }
    }
}

void DogCareView::killGerm(int n) {
    bw::SkeletonAnimation* germ = zoomGerms[static_cast<size_t>(n)];
    // Only two of the five germs carry the voice line, so it is not spoken with every kill.
    if (n == 1 || n == 4) playVocal("Kill Them.mp3");
    germViewHand->setVisible(false);
    // The crawl has to stop before the scale is set: a germ at scale 0 counts as dead in the check
    // below, and the splat takes its place from where the germ stopped.
    germ->stopAllActions();
    germ->setScale(0);
    playSFX(getFormatedString("Germ kill %d.mp3", ChoreKit::drawFour() + 1));
    bw::Sprite* splat =
        createSprite(germView, getFormatedString("DC_hair_zoom_germ_Tap_%d.png", n + 1), germ->getPositionX(),
                     germ->getPositionY() + germ->getContentSize().height / 2);
    burst(germView, 1000, splat->getPosition(), 0);
    // Scaling x to -1 and back mirrors the splat. Four rounds of 0.2 s and a shrink of 0.1 s
    // remove it after 0.9 s.
    auto* flip = bw::Sequence::create(bw::ScaleTo::create(0.1f, -1, 1), bw::ScaleTo::create(0.1f, 1, 1));
    splat->runAction(bw::Sequence::create(bw::Repeat::create(flip, 4), bw::ScaleTo::create(0.1f, 0),
                                          bw::RemoveSelf::create()));
    // Any germ still showing ends the method here; the rest runs for the last one only.
    for (bw::SkeletonAnimation* g : zoomGerms)
        if (g->getScaleX() > 0) return;
    Touch_Method(5);
    for (bw::SkeletonAnimation* g : germs) {
        if (!g) continue;
        g->stopAllActions();
        g->setScale(0);
    }
    // Must be set before the timer below fires, because closeGermView reads it to choose between
    // going on to the comb and hinting at the same tool again. The germs on the dog itself are
    // removed here as well, behind the open view.
    isGermsCleared = true;
    burst(germView, 1000, germViewBg->getPosition(), 1.0f);
    scheduleOnce([this](float) { closeGermView(); }, 2.0f, "closeGermView");
}

// Scenery is only noted here; its animation starts on release. Picking up a tool clears the note,
// so a tool lying over the pillow or the tree wins the touch. Scenery with tag 10 is still playing
// and is passed over.
void DogCareView::roomTouch() {
    const bw::Vec2& p = touch_point;
    if (ChoreKit::holds(photoFrame, p) && photoFrame->getTag() != 10) isSceneryTapped = true;
    if (ChoreKit::holds(pillow, p) && pillow->getTag() != 10)
        isSceneryTapped = true;
    else if (ChoreKit::holds(tree, p) && tree->getTag() != 10)
        isSceneryTapped = true;
    if (!isToolHeld) {
        const int k = rack.pickAt(p);
        if (k >= 0) {
            setIndication(0);
            tapButton();
            selectedTool = k;
            isToolHeld = true;
            isSceneryTapped = false;
        }
    }
    // Its own rule, not the one-finger guard: a second finger on a held tool runs its effect again.
    if (isToolHeld) pickUpEffect();
}

// k is a voice slot, not always a tool number. The jug owns two slots, 6 and 7, so each of its
// lines can be heard once, and this pushes the food box to slot 8. toolVoicePlayed therefore needs
// nine entries.
void DogCareView::voiceOnce(int k, const char* voice) {
    bool& played = toolVoicePlayed[static_cast<size_t>(k)];
    if (played) return;
    played = true;
    playVocal(voice);
}

void DogCareView::pickUpEffect() {
    switch (selectedTool) {
        case kGermComb:
            voiceOnce(0, "Yuk.mp3");
            break;
        case kComb:
            voiceOnce(1, "Brush it's hair.mp3");
            break;
        case kNailCutter:
            voiceOnce(2, "Cut the Nails.mp3");
            // Enlarges the room around the paws to make the small nails easier to hit;
            // toolTouchEnd zooms back out.
            zoomInAtPoint(P(562.92f, 191.32f), 1.2f);
            break;
        case kSponge:
            voiceOnce(3, "Clean that floor.mp3");
            setIndication(4);
            break;
        case kBag1:
        case kBag2:
            // Tag 10 means the bag is full. Letting go of a full bag closes the lid, so taking it
            // up again has to reopen the bin.
            if (rack.tool(selectedTool)->getTag() == 10) {
                openBin();
            } else {
                setIndication(5);
                voiceOnce(selectedTool, "Aww Trash that Poo.mp3");
            }
            break;
        case kWaterJug:
            waterJugShadow->setOpacity(0);
            if (ChoreKit::drawTwo() == 0)
                voiceOnce(7, "Need Some Water.mp3");
            else
                voiceOnce(6, "Must be thirsty.mp3");
            break;
        case kFoodBox:
            foodBoxShadow->setOpacity(0);
            voiceOnce(8, "Must be Hungry.mp3");
            break;
        default:
            break;
    }
}

void DogCareView::openBin() {
    // The squash factors are multiplied by the bin's own scale, so it settles at dustbinScale and
    // not at 1.
    const float s = dustbinScale;
    dustbin->runAction(
        bw::Sequence::create(bw::ScaleTo::create(0.1f, s, 0.9f * s), bw::ScaleTo::create(0.2f, s, 0.98f * s),
                             bw::ScaleTo::create(0.1f, s, 0.95f * s), bw::ScaleTo::create(0.1f, s)));
    // RotateTo aims at a fixed 70 degrees, so opening a bin that is already open does not turn the
    // lid further.
    dustbinLid->runAction(bw::Sequence::create(bw::DelayTime::create(0.3f),
                                               call([this] { playSFX("dust bin open.mp3"); }),
                                               bw::RotateTo::create(0.2f, 70)));
}

// ---- touch ended --------------------------------------------------------------------------------

void DogCareView::onTouchesEnded(const bw::Vec2&) {
    bw::logf("[%d] Vec2(POSX*%.02f,POSY*%.02f)", touchEndCount, static_cast<double>(touch_point.x),
             static_cast<double>(touch_point.y));
    ++touchEndCount;
    // The dress-up acts when a touch begins, so there is nothing to do on release.
    if (isDressUp) return;
    if (isSceneryTapped) {
        tapButton();
        const bw::Vec2& p = touch_point;
        // The place is tested again at the point of release, so a finger that has slid off the
        // scenery starts nothing.
        if (ChoreKit::holds(photoFrame, p) && photoFrame->getTag() != 10) {
            photoFrame->setTag(10);
            // The turns of -5, +10 and -5 bring the frame back upright after 2 s. Only then does
            // the tag change and allow another swing.
            photoFrame->runAction(bw::Sequence::create(bw::RotateBy::create(0.5f, -5),
                                                       bw::RotateBy::create(1.0f, 10),
                                                       bw::RotateBy::create(0.5f, -5), TagChange::create(1)));
        }
        if (ChoreKit::holds(pillow, p) && pillow->getTag() != 10) {
            const bw::Size s = pillow->getContentSize();
            AddParticle(
                roomBase, "PillowFeather.plist",
                bw::Vec2(pillow->getPositionX() + s.width / 2 - 40, pillow->getPositionY() + s.height - 40),
                false, false, 10);
            // Tagged before squashAndSway, which sets the tag back to 1 at the end of its squash.
            // The other way round could leave the pillow blocked.
            pillow->setTag(10);
            squashAndSway(pillow);
        } else if (ChoreKit::holds(tree, p) && tree->getTag() != 10) {
            bw::ParticleSystem* leaves = AddParticle(
                roomBase, "leavesFalling.plist",
                bw::Vec2(tree->getPositionX(), tree->getPositionY() + tree->getContentSize().height / 1.6f),
                false, false, 10);
            leaves->setDuration(0.5f);
            tree->setTag(10);
            squashAndSway(tree);
        }
    }
    isSceneryTapped = false;
    if (isToolHeld) toolTouchEnd();
}

// Puts the held tool back. It is called when the finger lifts, and also by the steps themselves
// once they are finished; those set isHintHidden first so that no hint for the finished tool
// survives.
void DogCareView::toolTouchEnd() {
    // The panel stays hidden behind an open germ view; closeGermView shows it again.
    if (!isGermViewOpen) setting_panel->setVisible(true);
    zoomOut();
    setIndication(0);
    rubSfx.stop();
    stopSfx.stop();
    isToolHeld = false;
    bw::Sprite* tool = rack.tool(selectedTool);
    // moveGermComb hides the comb at the end of its jump, so it has to be shown again for the
    // flight home.
    tool->setVisible(true);
    Touch_End_MovingSprite(tool, toolHome());
    auto hintLater = [this](int hint) {
        scheduleOnce([this, hint](float) { setIndication(hint); }, 0.5f, "adfs");
    };
    switch (selectedTool) {
        case kComb:
            hintLater(2);
            break;
        case kNailCutter:
            hintLater(3);
            Touch_Method(0.7f);
            nailViewShade->stopAllActions();
            nailView->stopAllActions();
            // Tag 1 marks the paw view as closed, which lets openNailView slide it in again the
            // next time the cutter reaches a paw.
            nailView->setTag(1);
            nailViewShade->runAction(bw::FadeTo::create(0.1f, 0));
            nailView->runAction(bw::Sequence::create(bw::DelayTime::create(0.1f),
                                                     bw::MoveTo::create(0.2f, bw::Vec2(1500, 0)),
                                                     call([this] { playEntryExitSFX(); })));
            break;
        case kBag1:
        case kBag2:
            if (tool->getTag() == 10) {
                hintLater(6);
                playSFX("dust bin close.mp3");
                dustbinLid->stopAllActions();
                dustbinLid->runAction(bw::RotateTo::create(0.2f, 0));
            }
            break;
        case kWaterJug:
        case kFoodBox: {
            tool->runAction(bw::RotateTo::create(0.45f, 0));
            bw::Sprite* shadow = selectedTool == kWaterJug ? waterJugShadow : foodBoxShadow;
            // The shadow returns only after the 0.45 s in which the tool turns upright, so it is
            // not seen tilted under a tool in the air.
            shadow->runAction(bw::Sequence::create(bw::DelayTime::create(0.45f), bw::FadeTo::create(0, 255)));
            hintLater(7);  // the jug and the box share the bowl's hint
            break;
        }
        default:
            break;
    }
    // Cancels the hint that the switch above has just armed, since the step is over. The flag
    // works for one release and is cleared here.
    if (isHintHidden) unschedule("adfs");
    isHintHidden = false;
}

void DogCareView::Touch_End_MovingSprite(bw::Node* sprite, const bw::Vec2& home) {
    SceneProtocol::Touch_End_MovingSprite(this, sprite, home, 0.55f, 15);
}

// ---- moves --------------------------------------------------------------------------------------

void DogCareView::onTouchesMoved(const bw::Vec2&) {
    if (isDressUp || !isToolHeld) return;
    isSceneryTapped = false;
    setting_panel->setVisible(false);
    // Places the tool on the finger first. The handlers for the germ comb, the cutter and the
    // pouring tools then shift it so that the working end stays visible.
    rack.tool(selectedTool)->setPosition(touch_point);
    switch (selectedTool) {
        case kGermComb:
            moveGermComb();
            break;
        case kComb:
            moveComb();
            break;
        case kNailCutter:
            moveNailCutter();
            break;
        case kSponge:
            moveSponge();
            break;
        case kBag1:
        case kBag2:
            moveBag();
            break;
        case kWaterJug:
        case kFoodBox:
            movePour();
            break;
        default:
            break;
    }
}

void DogCareView::moveGermComb() {
    bw::Sprite* comb = rack.tool(kGermComb);
    // Half a width to the left puts the comb's right edge at the finger. With a comb 200 wide and
    // a touch at x = 500, its centre is at 400.
    comb->setPositionX(touch_point.x - comb->getContentSize().width / 2);
    const bw::Rect head(P(537.96f, 301.14f), bw::Size(40, 140));
    if (!head.intersectsRect(comb->getBoundingBox())) return;
    setting_panel->setVisible(true);
    // The comb leaves the hand before its jump, so lifting the finger now does not send it home.
    // The release comes from the timer at 1.5 s instead, half a second after the view starts to
    // open, so the settings panel stays hidden.
    isToolHeld = false;
    isHintHidden = true;
    const std::string sound = getFormatedString("Comb %d.mp3", ChoreKit::drawEntry(3));
    comb->runAction(bw::Sequence::create(bw::JumpTo::create(0.5f, P(555.93f, 560.71f), 150, 1),
                                         call([this, sound] { playSFX(sound); }), bw::Hide::create()));
    scheduleOnce([this](float) { openGermView(); }, 1.0f, "openGermView");
    scheduleOnce([this](float) { toolTouchEnd(); }, 1.5f, "toolTouchEnd");
}

void DogCareView::moveComb() {
    // Hair is combed wherever its point falls into a 60 by 60 square around the finger, and one
    // move may reach several spots.
    const bw::Rect square(touch_point.x - 30, touch_point.y - 30, 60, 60);
    for (size_t i = 0; i < 8; ++i) {
        if (!square.containsPoint(hairPoints[i]) || hairAlpha[i] < 0) continue;
        // Each move inside the square takes 0.1 off, so a spot needs about ten moves. A spot
        // already at 0 falls to -0.1 and is put back to 0 without a sound.
        hairAlpha[i] = static_cast<float>(static_cast<double>(hairAlpha[i]) - 0.1);
        if (hairAlpha[i] > 0)
            playRubSFX(getFormatedString("Comb %d.mp3", ChoreKit::drawEntry(3)));
        else
            hairAlpha[i] = 0;
        if (bw::Slot* slot = dog->findSlot(hairSlots[i])) slot->color.a = hairAlpha[i];
        bool anyLeft = false;
        for (size_t j = 0; j < 8; ++j) anyLeft = anyLeft || hairAlpha[j] > 0;
        if (anyLeft) continue;
        // Reached when no spot is above 0. toolTouchEnd arms the comb's hint as usual, and
        // isHintHidden makes it cancel that hint again.
        isToolHeld = false;
        isHintHidden = true;
        toolTouchEnd();
        for (size_t j = 0; j < 8; ++j)
            if (bw::Slot* slot = dog->findSlot(hairSlots[j])) slot->color.a = 0;
        burst(this, 1000, P(560.92f, 380.01f), 0.1f);
        // The delay of 0.6 s is just longer than the 0.55 s given for the flight home, so the comb
        // leaves from its resting place.
        exitEffect(rack.tool(kComb), false, 0.6f);
        Touch_Method(5);
        HappyAnimation();
        scheduleOnce([this](float) { viewTool(3); }, 1.45f, "fsd");
        // Leaves the loop, because another spot in the square would also find all hair gone and
        // finish the step a second time.
        return;
    }
}

void DogCareView::moveNailCutter() {
    bw::Sprite* cutter = rack.tool(kNailCutter);
    const float w = cutter->getContentSize().width;
    // The cutter is held by its left end and cuts with its right. With a width of 200 and a touch
    // at x = 300, the centre is at 400 and the tip at 500.
    cutter->setPositionX(touch_point.x + w / 2);
    const bw::Vec2 tip(touch_point.x + w, touch_point.y);
    // Tag 10 means the paw view is open. The cutter must also be idle, so its 0.2 s snip has to
    // finish before the next nail can be cut.
    if (nailView->getTag() == 10 && ChoreKit::isIdle(cutter)) {
        for (int l = 0; l < 3; ++l) {
            bw::Sprite* nail = magnifyNails[static_cast<size_t>(l)];
            if (ChoreKit::holds(nail, tip) && nail->getTag() != 10) cutNail(l);
        }
        return;
    }
    for (int p = 0; p < 2; ++p) {
        bw::Sprite* marker = smallNails[static_cast<size_t>(p)];
        // The marker lies in the dog's space inside a room that may be zoomed, so it goes through
        // world coordinates to be compared with the tip, which is in the layer's space.
        const bw::Vec2 at = convertToNodeSpace(dog->convertToWorldSpace(marker->getPosition()));
        if (bw::Rect(at.x - 40, at.y - 10, 80, 20).containsPoint(tip) && marker->getOpacity() == 255)
            openNailView(p);
    }
}

void DogCareView::cutNail(int l) {
    bw::Sprite* nail = magnifyNails[static_cast<size_t>(l)];
    bw::Sprite* cutter = rack.tool(kNailCutter);
    // Marks the nail as cut, so further moves over it do nothing. nailCut keeps the same fact per
    // paw, since the three magnified nails are shared by both paws.
    nail->setTag(10);
    nail->runAction(ImageChange::create("DC_magnify_nail_2.png", 0.15f));
    nailCut[static_cast<size_t>(pawIndex)][static_cast<size_t>(l)] = true;
    burst(this, 1000, nail->getPosition(), 0.2f);
    playSFX("Nail Cutter.mp3");
    bw::Animation* snip = bw::Animation::create();
    snip->addSpriteFrameWithFile("DC_Nail_Cutter2.png");
    snip->addSpriteFrameWithFile("DC_Nail_Cutter1.png");
    snip->setDelayPerUnit(0.1f);
    cutter->runAction(bw::Animate::create(snip));
    bw::Sprite* clipping = createSprite(this, "DC_magnify_nail_3.png", nail->getPosition(), 20);
    clipping->setScale(0);
    // The clipping stays at scale 0 for 0.14 s, so it shows just as the nail changes to its cut
    // picture, then falls out of view and removes itself.
    clipping->runAction(bw::Sequence::create(bw::DelayTime::create(0.14f), bw::ScaleTo::create(0, 1),
                                             bw::JumpBy::create(1, bw::Vec2(10, -1000), 0, 1),
                                             bw::RemoveSelf::create()));
    for (size_t p = 0; p < 2; ++p) {
        const auto& cut = nailCut[p];
        // pawDone lets each paw finish only once, although this loop looks at both paws after
        // every cut.
        if (!(cut[0] && cut[1] && cut[2]) || pawDone[p]) continue;
        pawDone[p] = true;
        playVocal("There was nice.mp3");
        // At opacity 0 the marker no longer passes the test in moveNailCutter, so a finished paw
        // cannot be opened again.
        smallNails[static_cast<size_t>(pawIndex)]->setOpacity(0);
        nailViewShade->stopAllActions();
        nailView->stopAllActions();
        nailViewShade->runAction(
            bw::Sequence::create(bw::DelayTime::create(1.5f), bw::FadeTo::create(0.1f, 0)));
        // The closing is spread over 1.6 + 0.2 + 0.5 = 2.3 s. The tag changes last, so the view
        // counts as open until it is well out of the way.
        nailView->runAction(bw::Sequence::create(
            bw::DelayTime::create(1.6f), bw::MoveTo::create(0.2f, bw::Vec2(1500, 0)),
            call([this] { playEntryExitSFX(); }), bw::DelayTime::create(0.5f), TagChange::create(1)));
        if (!(pawDone[0] && pawDone[1])) continue;
        burst(this, 1000, bw::Vec2(512, 384), 1.0f);
        isHintHidden = true;
        // Its work is done: taken again before the release below, it would be released by it and
        // re-arm its hint over the sponge step.
        SceneProtocol::markUsed(cutter);
        // The finger usually lifts first and releases the cutter itself; a second release then
        // would re-arm the cutter's hint over the sponge step and close the paw view again.
        scheduleOnce(
            [this](float) {
                if (isToolHeld) toolTouchEnd();
            },
            1.0f, "toolTouchEnd");
        HappyAnimation();
        // Waits 1.6 s because the release above comes at 1.0 s and the flight home takes 0.55 s,
        // which makes 1.55 s.
        scheduleOnce([this](float) { viewTool(4); }, 1.6f, "asfd");
    }
}

void DogCareView::moveSponge() {
    // An opacity of 0 means the floor is done; without this test further moves would finish the
    // step again.
    if (!ChoreKit::holds(floorDust, touch_point) || floorDust->getOpacity() == 0) return;
    playRubSFX("Cloth Clean.mp3");
    setIndication(0);
    int left = floorDust->getOpacity() - 1;
    // Skips from this band straight to 125 so that the voice sounds once. At 130 the next move
    // gives 129, speaks and stores 125; the move after that gives 124, which is below the band.
    if (left >= 126 && left <= 129) {
        playVocal("Smells Bad.mp3");
        left = 125;
    }
    // Below 30 the rest vanishes at once. Starting from a full 255, it takes 222 moves on the dust
    // until the step ends.
    if (left >= 30) {
        floorDust->setOpacity(static_cast<uint8_t>(left));
        return;
    }
    floorDust->setOpacity(0);
    burst(this, 1000, floorDust->getPosition(), 1.0f);
    isHintHidden = true;
    toolTouchEnd();
    HappyAnimation();
    scheduleOnce([this](float) { viewTool(5); }, 0.7f, "asfd");
}

// Has two phases, told apart by the bag's tag: an empty bag looks for a potty, a full one (tag 10)
// looks for the bin.
void DogCareView::moveBag() {
    bw::Sprite* bag = rack.tool(selectedTool);
    const bw::Vec2& p = touch_point;
    if (bag->getTag() != 10) {
        for (size_t k = 0; k < 2; ++k) {
            bw::Sprite* potty = potties[k];
            if (!ChoreKit::holds(potty, p) || potty->getTag() == 10) continue;
            setIndication(0);
            // Both tags are set before the animations start, so the next move already sees this
            // potty as taken and this bag as full.
            potty->setTag(10);
            bag->setTag(10);
            burst(this, 100, potty->getPosition(), 0);
            pottyFlies[k]->stopSystem();
            potty->runAction(
                bw::Spawn::create(bw::JumpTo::create(1, bw::Vec2(p.x, p.y + 15), 150, 1),
                                  bw::ScaleTo::create(1, 0), bw::RotateBy::create(1, 360),
                                  bw::Sequence::create(bw::DelayTime::create(0.5f), ZorderLocal::create(20),
                                                       call([this] { playSFX("Potty Put in Bag.mp3"); }))));
            // The bag swells as the potty arrives and changes to the full picture after 0.9 + 0.1
            // + 0.1 = 1.1 s, when the potty's jump of 1 s is over.
            bag->runAction(bw::Sequence::create(bw::DelayTime::create(0.9f), bw::ScaleTo::create(0.1f, 0.9f),
                                                bw::ScaleTo::create(0.1f, 1),
                                                ImageChange::create("DC_bag_2.png", 0)));
            openBin();
            return;  // the bag is full now
        }
        return;
    }
    // The bag must be over the bin and above its position, so it goes in from the top half and not
    // from below.
    if (!ChoreKit::holds(dustbin, p) || p.y <= dustbin->getPositionY()) return;
    // Takes the bag out of the hand, so lifting the finger does not run toolTouchEnd and send it
    // back to the rack.
    isToolHeld = false;
    Touch_Method(5);
    burst(this, 100, dustbin->getPosition(), 1.1f);
    // Worked out while the bag still has its old parent. Without the conversion the bag would jump
    // to another spot when the bin becomes its parent.
    const bw::Vec2 inBin = dustbin->convertToNodeSpace(convertToWorldSpace(bag->getPosition()));
    // Removing a node drops its parent's reference. The extra one keeps the bag alive until the
    // bin has taken it, and is then given back.
    bag->retain();
    bag->removeFromParentAndCleanup(false);
    dustbin->addChild(bag, 15);
    bag->release();
    bag->setPosition(inBin);
    bag->runAction(bw::Sequence::create(
        bw::Spawn::create(
            bw::JumpTo::create(1, dustbinRim->getPosition(), dustbin->getContentSize().height / 2, 1),
            bw::ScaleTo::create(1, 0),
            bw::Sequence::create(bw::DelayTime::create(0.5f), ZorderLocal::create(5))),
        bw::ScaleTo::create(0, 0)));
    playSFX("Bag Put in Dust Bin.mp3");
    dustbinLid->runAction(bw::Sequence::create(bw::DelayTime::create(1),
                                               call([this] { playSFX("dust bin close.mp3"); }),
                                               bw::RotateTo::create(0.2f, 0)));
    const bool second = selectedTool == kBag2;
    // The bin stays for the second bag and leaves only after that. Likewise the first bag leads to
    // step 6 and the second to step 7, with a longer wait while the bin moves out.
    if (second) exitEffect(dustbin, true, 1.2f);
    HappyAnimation();
    scheduleOnce([this, second](float) { viewTool(second ? 7 : 6); }, second ? 1.9f : 1.2f, "asd");
}

void DogCareView::movePour() {
    bw::Sprite* tool = rack.tool(selectedTool);
    // Overrides the height set by onTouchesMoved. The bowl is still tested against the finger
    // itself, not against the raised tool.
    tool->setPositionY(touch_point.y + 70);  // held above the finger
    const bool isWater = selectedTool == kWaterJug;
    bw::Sprite* bowl = isWater ? waterBowl : foodBowl;
    if (!ChoreKit::holds(bowl, touch_point)) return;
    // From here the sequence below owns the tool: lifting the finger in mid-pour does nothing, and
    // the sequence calls toolTouchEnd itself.
    isToolHeld = false;
    isHintHidden = true;
    (isWater ? water : food)
        ->runAction(bw::Sequence::create(bw::DelayTime::create(0.2f), bw::ScaleTo::create(1, 1)));
    // The pouring takes 0.2 + 1 + 1 + 0.3 = 2.5 s before the tool is released and the dog starts.
    // The stream begins at 0.2 s and lasts 1 s, the same span in which the bowl fills.
    tool->runAction(bw::Sequence::create(
        bw::MoveTo::create(0.2f, P(469.07f, 235.25f)),
        call([this, isWater] { isWater ? setWaterPourParticle() : setFoodPourParticle(); }),
        bw::Spawn::create(bw::RotateBy::create(1, 45), bw::MoveBy::create(1, bw::Vec2(0, 30))),
        bw::DelayTime::create(1), bw::RotateTo::create(0.3f, 0), call([this] { toolTouchEnd(); }),
        call([this, isWater] { isWater ? DrinkWater() : EatFood(); })));
    exitEffect(tool, false, 2.3f);
    Touch_Method(50);
}

// ---- dog ----------------------------------------------------------------------------------------

void DogCareView::DogAnimation() {
    dogLoop.drawStep();
}

// Interrupts the idle loop with a single animation and resumes it after that animation's length.
// It leaves isHappy alone, so a happy reaction can still cut in.
void DogCareView::playDogAnimation(const std::string& name) {
    dog->setAnimation(1, name, false);
    dogLoop.resumeAfter(GetAnimationDuration(dog, name));
}

void DogCareView::HappyAnimation() {
    // A reaction already running is not restarted, though several steps may ask for one in quick
    // succession. The flag falls when the idle loop makes its next draw.
    if (isHappy) return;
    isHappy = true;
    const SkeletonIdleLoop::Move& m = kDogHappies[ChoreKit::drawEntry(5) - 1];
    dog->setAnimation(1, m.animation, false);
    if (m.sound) playSFX(m.sound);
    dogLoop.resumeAfter(GetAnimationDuration(dog, m.animation));
}

void DogCareView::hideSlot() {
    for (const char* text : kAccessoryTexts) HideSlotSubStr(dog, text);
}

void DogCareView::zoomInAtPoint(const bw::Vec2& point, float scale) {
    const bw::Size s = roomBase->getContentSize();
    // The anchor is set to the fraction of the room where the point lies, and the position to the
    // point itself, so that spot stays still while the room grows. In a room of 1000 by 800, the
    // point (500, 200) gives the anchor (0.5, 0.25).
    roomBase->setAnchorPoint(bw::Vec2(point.x / s.width, point.y / s.height));
    roomBase->setPosition(point);
    roomBase->stopAllActions();
    roomBase->runAction(bw::ScaleTo::create(0.2f, scale));
}

// Leaves the anchor and the position as zoomInAtPoint set them, so the room shrinks around the
// same point it grew from.
void DogCareView::zoomOut() {
    roomBase->stopAllActions();
    roomBase->runAction(bw::ScaleTo::create(0.2f, 1.0f));
}

// ---- magnified views ----------------------------------------------------------------------------

void DogCareView::createGermView() {
    const bw::Vec2 c = winCentre();
    germView = bw::Layer::create();
    addChild(germView, 20);
    // Scale 0 is the closed state: the view is built once, and openGermView and closeGermView only
    // scale it up and down.
    germView->setScale(0);
    germViewHand = createSprite(germView, "Common_Indication_Hand.png", c, 100);
    germViewHand->setRotation(-110);
    forever(germViewHand, bw::Sequence::create(bw::FadeTo::create(0.1f, 255),
                                               bw::JumpBy::create(1.0f, bw::Vec2(0, 0), 50, 2),
                                               bw::FadeTo::create(0.1f, 0), bw::DelayTime::create(1.0f)));
    germViewHand->setVisible(false);
    germViewShade = createSprite(germView, "Complete_PopupBg.png", c);
    germViewShade->setScaleX(1.5f);
    germViewBg = createSprite(germView, "DC_hair_zoom_BG.png", c);
    createSprite(germView, "DC_hair_zoom_UP1.png", c, 10);
    germViewClose = createSprite(germView, "MainPaint_Close.png", P(844.45f, 663.54f));
    for (size_t k = 0; k < 5; ++k) {
        const std::string n = std::to_string(k + 1);
        zoomGerms[k] = createSkeletonAnimation(germView, "germ" + n + ".json", "germ" + n + ".atlas", 1.0f,
                                               bw::Vec2(0, 0), 0);
        zoomGerms[k]->setAnimation(1, "Idle", true);
    }
}

void DogCareView::openGermView() {
    Touch_Method(1.5f);
    playVocal("Ohhh Jerms.mp3");
    // The first sound comes after 5 s and then one every 5 s until closeGermView removes the timer
    // by its key.
    schedule([this](float) { germSound(); }, 5.0f, bw::Scheduler::REPEAT_FOREVER, 5.0f, "germSound");
    isGermViewOpen = true;
    playSFX("pop up Window open.mp3");
    germView->runAction(bw::ScaleTo::create(0.5f, 1.0f));
    setting_panel->setVisible(false);
    germViewHand->setVisible(true);
    // Every opening draws the crawls afresh, also for germs tapped away before.
    for (size_t k = 0; k < 5; ++k) {
        bw::SkeletonAnimation* germ = zoomGerms[k];
        const bw::Vec2 p1 = P(kGermLoops[k][0].x, kGermLoops[k][0].y);
        const bw::Vec2 p2 = P(kGermLoops[k][1].x, kGermLoops[k][1].y);
        const bw::Vec2 p3 = P(kGermLoops[k][2].x, kGermLoops[k][2].y);
        germ->stopAllActions();
        germ->setScale(0);
        germ->setPosition(p1);
        // Each germ appears after its own delay, and the drawn travel times make the loops drift
        // apart, so the five do not move in step.
        const float d = ChoreKit::drawTime(0.5f, 0.9f);
        const float t1 = ChoreKit::drawTime(1.0f, 1.4f);
        const float t2 = ChoreKit::drawTime(1.0f, 1.4f);
        const float t3 = ChoreKit::drawTime(1.0f, 1.4f);
        // The loop starts only once the germ has popped up. It runs p1, p2, p3 and back to p1,
        // where it began, so it repeats without a jump.
        germ->runAction(bw::Sequence::create(
            bw::DelayTime::create(d), bw::ScaleTo::create(0.1f, 0.7f), call([germ, p1, p2, p3, t1, t2, t3] {
                forever(germ, bw::Sequence::create(bw::DelayTime::create(0.3f), bw::MoveTo::create(t1, p2),
                                                   bw::MoveTo::create(t2, p3), bw::MoveTo::create(t3, p1)));
            })));
    }
}

void DogCareView::germSound() {
    playSFX(getFormatedString("Germ kill %d.mp3", ChoreKit::drawFour() + 1));
}

// Serves the close button, the back key and the timer after the last kill. With germs left it
// hints at the comb again; once they are cleared it cancels that hint, sends the comb away and
// starts step 2.
void DogCareView::closeGermView() {
    unschedule("germSound");
    Touch_Method(1.5f);
    isGermViewOpen = false;
    playSFX("pop up Window close.mp3");
    germView->runAction(bw::ScaleTo::create(0.5f, 0));
    setting_panel->setVisible(true);
    scheduleOnce([this](float) { setIndication(1); }, 0.5f, "adfs");
    if (!isGermsCleared) return;
    unschedule("adfs");
    exitEffect(rack.tool(kGermComb), false, 0.8f);
    HappyAnimation();
    scheduleOnce([this](float) { viewTool(2); }, 1.45f, "fsd");
}

void DogCareView::createNailView() {
    const bw::Vec2 c = winCentre();
    nailView = bw::Layer::create();
    addChild(nailView, 10);
    nailView->setPositionX(1500);
    nailViewShade = createSprite(nailView, "Complete_PopupBg.png", c);
    nailViewShade->setScaleX(1.5f);
    nailViewShade->setOpacity(0);
    createSprite(nailView, "DC_magnify_leg.png", P(443.11f, 488.83f));
    createSprite(nailView, "DC_magnify_glass.png", c, 2);
    for (size_t i = 0; i < 3; ++i) {
        // Clears this nail for both paws. The three sprites are made once and repainted for the
        // paw that is opened.
        for (auto& paw : nailCut) paw[i] = false;
        magnifyNails[i] =
            createSprite(nailView, "DC_magnify_nail_1.png", P(kNailPoints[i].x, kNailPoints[i].y), 0);
        magnifyNails[i]->setTag(1);
    }
}

void DogCareView::openNailView(int paw) {
    pawIndex = paw;
    for (size_t i = 0; i < 3; ++i) {
        const bool cut = nailCut[static_cast<size_t>(paw)][i];
        // Tag and picture are restored from nailCut, so a paw that was left half done comes back
        // with its cut nails still cut.
        magnifyNails[i]->setTag(cut ? 10 : 1);
        magnifyNails[i]->setSpriteFrame(
            bw::SpriteFrame::create(cut ? "DC_magnify_nail_2.png" : "DC_magnify_nail_1.png"));
    }
    // An open view is only repainted; it does not slide in or sound again.
    if (nailView->getTag() == 10) return;
    nailView->setTag(10);
    nailViewShade->runAction(
        bw::Sequence::create(bw::DelayTime::create(0.15f), bw::FadeTo::create(0.1f, 255)));
    nailView->runAction(
        bw::Sequence::create(bw::MoveTo::create(0.2f, bw::Vec2(0, 0)), call([this] { playEntryExitSFX(); })));
}

// ---- dress-up -----------------------------------------------------------------------------------

std::array<bw::Sprite*, 8>& DogCareView::itemsOf(int c) {
    // Any number other than 1 to 3 gives the tops, so callers must pass a category from 1 to 4.
    // getDressItem is the one that checks its range.
    switch (c) {
        case 1:
            return glassItems;
        case 2:
            return tieItems;
        case 3:
            return capItems;
        default:
            return topItems;
    }
}

// c counts from 1 and j from 0; anything outside 1 to 4 or 0 to 7 gives null instead of reading
// past the arrays.
bw::Sprite* DogCareView::getDressItem(int c, int j) const {
    if (c < 1 || c > 4 || j < 0 || j > 7) return nullptr;
    const std::array<bw::Sprite*, 8>* rows[] = {&glassItems, &tieItems, &capItems, &topItems};
    return (*rows[c - 1])[static_cast<size_t>(j)];
}

void DogCareView::createDressUpView() {
    const bw::Size win = winSize();
    dressUpView = bw::Layer::create();
    addChild(dressUpView, 10);
    dressUpView->setPositionX(-1500);
    doneButton = createSprite(dressUpView, "Setting_done.png", bw::Vec2(win.width - 70, win.height - 70), 50);
    // Transparent only while the view is being built. mainPanelAction reads this to keep quiet the
    // first time, then makes the button visible.
    doneButton->setOpacity(0);
    dressPanel = createSprite(dressUpView, "DC_DUP_panel.png", P(146.6f, 384));
    panelUp = createSprite(dressUpView, "DC_DUP_Up.png", P(211.5f, 724.44f));
    panelUp->setOpacity(150);
    panelDown = createSprite(dressUpView, "DC_DUP_Down.png", P(211.5f, 43.56f));
    dressCategory = 1;
    for (size_t c = 0; c < 4; ++c)
        categoryIcons[c] =
            createSprite(dressUpView, getFormatedString("DC_DUP_icon%d.png", static_cast<int>(c) + 1),
                         P(78.71f, kPanelRows[c].y));
    MainPanelSelEff(dressCategory - 1);
    for (int k = 1; k <= 8; ++k) {
        // Eight items share four rows, so item 5 lies on top of item 1, as (5 - 1) % 4 = 0. Items
        // 5 to 8 start transparent as the second page.
        const bw::Vec2 slot = P(213.49f, kPanelRows[(k - 1) % 4].y);
        for (int c = 1; c <= 4; ++c) {
            bw::Sprite* item = createSprite(dressUpView, getFormatedString(kCategories[c].item, k), slot);
            itemsOf(c)[static_cast<size_t>(k - 1)] = item;
            if (k > 4) item->setOpacity(0);
        }
    }
    mainPanelAction();
}

// Both tests are needed: before the slide is started the view is idle but far to the left, and on
// its way in it is not idle.
bool DogCareView::isDressUpInPlace() const {
    return ChoreKit::isIdle(dressUpView) && dressUpView->getPosition() == bw::Vec2(0, 0);
}

// Shows only the items of dressCategory and goes back to the first page, with the arrows set to
// match. Callers must set dressCategory beforehand.
void DogCareView::mainPanelAction() {
    for (int k = 0; k < 8; ++k) {
        for (int c = 1; c <= 4; ++c) itemsOf(c)[static_cast<size_t>(k)]->setVisible(false);
        bw::Sprite* item = itemsOf(dressCategory)[static_cast<size_t>(k)];
        item->setVisible(true);
        item->setOpacity(k < 4 ? 255 : 0);
    }
    // Building the view (the done button still transparent) speaks no glasses prompt.
    if (dressCategory != 1 || doneButton->getOpacity() != 0)
        playVocal(kCategories[dressCategory].prompts[ChoreKit::drawTwo()]);
    doneButton->setOpacity(255);
    panelUp->setOpacity(150);
    panelDown->setOpacity(255);
}

void DogCareView::prevAction() {
    for (int k = 0; k < 8; ++k) itemsOf(dressCategory)[static_cast<size_t>(k)]->setOpacity(k < 4 ? 255 : 0);
    panelUp->setOpacity(150);
    panelDown->setOpacity(255);
}

void DogCareView::nextAction() {
    // The second page is the exact reverse of the first: items 1 to 4 turn transparent and 5 to 8
    // opaque. Opacity 0 also stops dressUpTouch from accepting them.
    for (int k = 0; k < 8; ++k) itemsOf(dressCategory)[static_cast<size_t>(k)]->setOpacity(k < 4 ? 0 : 255);
    panelUp->setOpacity(255);
    panelDown->setOpacity(150);
}

// i counts from 0, one less than the category. All icons are stopped and straightened first, so
// one sways at a time; an i out of range just stops them.
void DogCareView::MainPanelSelEff(int i) {
    for (bw::Sprite* icon : categoryIcons) {
        icon->stopAllActions();
        icon->setRotation(0);
    }
    if (i < 0 || i > 3) return;
    forever(categoryIcons[static_cast<size_t>(i)],
            bw::Sequence::create(bw::RotateBy::create(0.5f, -5), bw::RotateBy::create(1.0f, 10),
                                 bw::RotateBy::create(0.5f, -5)));
}

// n counts from 1, and 0 means nothing is selected. The sway is more than decoration, since
// dressUpTouch takes a moving item as the one being worn. Only the row of the current category is
// touched, so selections in the others remain.
void DogCareView::subPanelSelEff(int n) {
    std::array<bw::Sprite*, 8>& row = itemsOf(dressCategory);
    for (bw::Sprite* item : row) {
        item->stopAllActions();
        item->setRotation(0);
    }
    if (n < 1 || n > 8) return;
    forever(row[static_cast<size_t>(n - 1)],
            bw::Sequence::create(bw::RotateBy::create(0.2f, -5), bw::RotateBy::create(0.4f, 10),
                                 bw::RotateBy::create(0.2f, -5)));
}

void DogCareView::setGlasses(int n) {
    wear(1, n);
}

void DogCareView::setTie(int n) {
    wear(2, n);
}

void DogCareView::setCap(int n) {
    wear(3, n);
}

void DogCareView::setTShirt(int n) {
    wear(4, n);
}

// Puts item n of category c on the dog, or takes the category off when n is 0. The old item is
// removed first in either case, so two caps cannot be worn at once.
void DogCareView::wear(int c, int n) {
    const Category& cat = kCategories[c];
    HideSlotSubStr(dog, cat.slots);
    if (c == 4) ShowSlot(dog, kBareChest);
    if (n == 0) return;
    if (c == 4) HideSlot(dog, kBareChest);
    // Records that the category has been tried. Taking the item off again does not clear it, so
    // the done button's pulse does not depend on what is worn at the moment.
    isWearing[static_cast<size_t>(c - 1)] = true;
    checkDressupDone();
    randomAprs(c);
    setSparkle();
    bw::ParticleSystem* sparkle =
        AddParticle(this, "ToolCompleteParticle.plist", P(cat.x, cat.y), false, false, 10000);
    sparkle->setScale(POSX, POSY);
    switch (c) {
        case 1:
            ShowSlot(dog, bw::formatString("googles/0%d", n));
            break;
        case 2:
            ShowSlot(dog, bw::formatString("belt/%d", n));
            break;
        case 3:
            ShowSlot(dog, bw::formatString("cap/%d", n));
            break;
        default: {
            // A top is made of several slots. For n = 2 this shows Dressup/Dress_02/Cloth_02 and
            // the loop adds Cloth_02_2 up to Cloth_02_6.
            ShowSlot(dog, bw::formatString("Dressup/Dress_0%d/Cloth_0%d", n, n));
            const int lastPart = n == 5 ? 5 : 6;  // the fifth top has one part fewer
            for (int part = 2; part <= lastPart; ++part)
                ShowSlot(dog, bw::formatString("Dressup/Dress_0%d/Cloth_0%d_%d", n, n, part));
            break;
        }
    }
}

// Makes the done button pulse once each category has been tried. The idle test keeps later calls
// from adding a second pulse on top of the first. The button already works before that.
void DogCareView::checkDressupDone() {
    for (bool worn : isWearing)
        if (!worn) return;
    if (ChoreKit::isIdle(doneButton))
        forever(doneButton,
                bw::Sequence::create(bw::ScaleTo::create(0.3f, 0.95f), bw::ScaleTo::create(0.3f, 1.0f)));
}

// The sound is played for each item put on, even when HappyAnimation returns early because the dog
// is still reacting.
void DogCareView::setSparkle() {
    HappyAnimation();
    playSFX(kSparkles[ChoreKit::drawEntry(7) - 1]);
}

void DogCareView::randomAprs(int c) {
    // Keeps the praise from following every tap: while coolDown refuses, nothing is said. The
    // panel serves as the node for this waiting time.
    if (!ChoreKit::coolDown(dressPanel, 4.0f)) return;
    if (ChoreKit::drawFour() == 1) {
        if (kCategories[c].praise) playVocal(kCategories[c].praise);
        return;
    }
    playVocal(kPraises[ChoreKit::drawEntry(13) - 1]);
}

// ---- entry and end ------------------------------------------------------------------------------

void DogCareView::character_entry() {
    Touch_Method(7.5f);
    SceneProtocol::character_entry(this, character);
    // The same 7.5 s as the call above, so the first tool arrives when the character's entry is
    // over.
    scheduleOnce([this](float) { viewTool(1); }, 7.5f, "tdfsfe");
}

void DogCareView::CreateGreatJobPopup() {
    // The dog's own celebration: quicker than the usual one, on a reward layer of its own, out
    // through ViewChange.
    ParticleSetup* reward = ParticleSetup::create();
    addChild(reward, 1000);
    GreatJobPopup::Params p;
    // Far longer than the 7 s after which the scene is left, so in practice the lock is not lifted
    // again here.
    p.lockSeconds = 50000.0f;
    p.backdropZ = 20;
    p.characterDelay = 0.0f;
    p.popupDelay = 3.5f;
    p.captionDelay = 4.0f;
    p.burstDelay = 2.0f;
    p.leaveDelay = 7.0f;
    p.leaveKey = "ViewChange";
    popup = GreatJobPopup::show({this, character, setting_panel, reward, [this] { ViewChange(); }}, p);
    playVocal("Puppy's Looking Good,you did a marvellous job.mp3");
    playSFX("Panel Exit.mp3");
    // Slides the panel back to where createDressUpView parked it, leaving the dressed puppy in
    // full view for the celebration.
    dressUpView->runAction(bw::MoveTo::create(0.5f, bw::Vec2(-1500, 0)));
}

void DogCareView::ViewChange() {
    SceneProtocol::toLevelScreen(1.5f);
}
