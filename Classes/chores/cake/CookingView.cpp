/*
 * Runs a cake-making chore as one layer: ingredients go into a bowl, are blended and poured into
 * four moulds, baked, and each cake is then painted and topped. Touches drive everything: a press
 * picks an item and stores its code in heldItem, moves carry it and test it against its target,
 * and a release before the target sends it back. Progress lives in int flags and in opacities just
 * under 255, which mark how far a mould, lid, sugar bowl or door has got. While isDecorating is
 * set, presses go to the decoration panel instead of the kitchen. After the fourth finished cake a
 * popup leads on to the level screen.
 */
#include "chores/cake/CookingView.h"

#include <algorithm>
#include <new>
#include <vector>

#include "app/ChoreKit.h"
#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/ItemPager.h"
#include "app/ParticleSetup.h"
#include "app/PhotoButton.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"
#include "paint/SpriteFloodFill.h"
#include "screens/LevelScreen.h"
#include "screens/SettingPanel.h"

namespace {

/// The tool sound beside a move.
bw::FiniteTimeAction* toolSound() {
    return SoundAction::create(ChoreKit::kSlideSound, ChoreKit::kSlideSoundSeconds, 0);
}
/// A back-out eased move.
bw::ActionInterval* easedMove(float seconds, const bw::Vec2& to) {
    // The back-out ease runs slightly past the target and then settles on it.
    return bw::EaseBackOut::create(bw::MoveTo::create(seconds, to));
}
// A zero-length scale that can stand as a step in a sequence: 0 makes a sprite vanish and 1 brings
// it back. Opacity is left alone because other code reads it as state.
bw::FiniteTimeAction* scaleNow(float s) {
    return bw::ScaleTo::create(0, s);
}

// Called at the heavy points of the chore: when cake number 4 reaches the table, when the four
// cakes are finished, before the popup and before leaving. The second call also drops cache
// entries that the first one keeps because they are in use.
void emptyTextureCache() {
    bw::TextureCache::getInstance().removeUnusedTextures();
    bw::TextureCache::getInstance().removeAllTextures();
}

/// Where the moulds stand on the table, the pour spots over them, their places in the oven, where
/// a baked cake goes back to and its place on the decoration table (numbered 1 to 4).
const bw::Vec2 kMouldSlots[5] = {{}, {589, 183}, {575, 327}, {812, 327}, {835, 183}};
// Entry 0 of these tables is filler, so that a mould or cake number from 1 to 4 indexes them
// directly.
const bw::Vec2 kOvenPlaces[5] = {{}, {1499, 335}, {1597, 335}, {1695, 335}, {1794, 335}};
const bw::Vec2 kCakeReturns[5] = {{}, {1499, 325}, {1592, 325}, {1695, 325}, {1794, 325}};
// The x of each shape bowl, shared by its parked place at y 1602 and its place in view at y 602.
const float kShelfX[5] = {0, 180, 347, 520, 692};

// The flower differs from the rest: its shelf bowl has a picture of its own, while its moulds use
// Cooking_View_FlowerCake_shapeBowl.png. The other three shapes share one texture between shelf
// bowl and moulds.
const char* const kShelfBowlFiles[5] = {
    "", "Cooking_View_RoundCake_shapeBowl.png", "Cooking_View_StarCake_shapeBowl.png",
    "Cooking_View_HeartCake_shapeBowl.png", "Cooking_View_FlowerCake_shapeBowl1.png"};
// Batter pictures, laid into a mould by pour.
const char* const kFillFiles[5] = {
    "", "Cooking_View_RoundCake_mixup_part.png", "Cooking_View_StarCake_mixup_part.png",
    "Cooking_View_HeartCake_mixup_part.png", "Cooking_View_FlowerCake_mixup_part.png"};
// switchOn swaps these in for the batter pictures, so both tables must keep the same shape order.
const char* const kBakedFiles[5] = {
    "", "Cooking_View_RoundCake_baked_part.png", "Cooking_View_StarCake_baked_part.png",
    "Cooking_View_HeartCake_baked_part.png", "Cooking_View_FlowerCake_baked_part.png"};
// Indexed by shape when OpenPaint chooses the picture to paint on.
const char* const kCakeFiles[5] = {"", "Cooking_View_Cake_Round.png", "Cooking_View_Cake_Star.png",
                                   "Cooking_View_Cake_Heart.png", "Cooking_View_Cake_Flower.png"};

// Rows match the item numbers of the colour section. Rows 0 and 1 are placeholders, since item 1
// is the rainbow brush, and SetBrushColor copies rows 2 to 21.
const int kPalette[22][3] = {{0, 0, 0},      {0, 0, 0},      {253, 205, 80}, {136, 98, 0},   {253, 80, 80},
                             {253, 80, 222}, {253, 80, 166}, {255, 0, 0},    {198, 42, 204}, {104, 253, 80},
                             {169, 0, 0},    {229, 0, 86},   {0, 98, 119},   {255, 60, 0},   {127, 3, 120},
                             {157, 60, 253}, {124, 9, 205},  {80, 231, 253}, {80, 253, 178}, {19, 153, 9},
                             {192, 255, 0},  {255, 228, 0}};

/// An ingredient's drop: its voice, pour sound, hint delay and bowl picture.
struct Ingredient {
    const char* voice;
    // Null for the egg: ResetFlourParticle leaves that code out, and ingredientIn plays the yolk's
    // sound itself.
    const char* pourSound;
    // Seconds from the drop until the next hint is asked for.
    float hintDelay;
    const char* bowlPicture;
};
// Indexed by item code, kFlour to kSugar, with an empty row 0. The flag, tool, shadow and particle
// arrays further down use the same order, so a new ingredient has to be added to each of them at
// the same index.
const Ingredient kIngredients[7] = {
    {},
    {"Add some floor.mp3", "Flour Pour in Bowl.mp3", 2.8f, "Cooking_View_Bowl_Flour.png"},
    {"Add Some Water.mp3", "Water pour in bowl.mp3", 2.8f, "Cooking_View_Bowl_water.png"},
    {"Some Egg.mp3", nullptr, 1.7f, "Cooking_View_Egg_inner_2.png"},
    {"Add Little Coko.mp3", "Sugar & Coco Drop in Bowl.mp3", 3.3f, "Cooking_View_Bowl_coco.png"},
    {"Hmmm Chocolate Chips.mp3", "Chocolate Chips.mp3", 3.5f, "Cooking_View_Bowl_Choco.png"},
    {"Add Little Sugar.mp3", "Sugar & Coco Drop in Bowl.mp3", 3.3f, "Cooking_View_Bowl_suger.png"},
};

}  // namespace

// ---- scene ------------------------------------------------------------------------------------

bw::Scene* CookingView::createScene() {
    return sceneOf<CookingView>();
}

CookingView* CookingView::create() {
    return made(new (std::nothrow) CookingView());
}

// A function-local static, so one factory is shared by every view of the run. It stays empty until
// set, and OpenPaint then falls back to SpriteFloodFill::create.
std::function<SpriteFloodFill*()>& CookingView::canvasFactory() {
    static std::function<SpriteFloodFill*()> factory;
    return factory;
}

// Takes effect for cakes opened from now on. An empty function brings back the default canvas, and
// a factory that returns null makes OpenPaint show the plain cake picture.
void CookingView::setCanvasFactory(std::function<SpriteFloodFill*()> factory) {
    canvasFactory() = std::move(factory);
}

// Builds kitchen, oven, decoration view and popup at once; later steps mostly move or scale what
// is made here. The exceptions are the bowl contents, the mould fills and the canvases, which are
// created when they are needed.
bool CookingView::init() {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen("brindlewick : CookingView");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    setting_panel = SettingPanel::create();
    addChild(setting_panel, 1000);
    setting_panel->setPositionX(setting_panel->getPositionX() + static_cast<float>(I5_Width / 2));
    SetTouchWithDuration(1.0f);
    MainTag = 1;
    praiseLatched = false;
    SubTag = 1;
    Runningview = 7;
    // One flag per cake, set by doneCake; the chore ends when the four are 1.
    for (int k = 1; k <= 4; ++k) CompletePhasecook[k] = 0;
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    addRewardLayer(500);

    kitchenLayer = bw::Layer::create();
    addChild(kitchenLayer, 1);
    kitchenLayer->setAnchorPoint(bw::Vec2(0, 0));
    // The kitchen layer does not start at the view's origin, and OvenEntry moves it again. Touch
    // points therefore have to be converted before they are compared with kitchen positions.
    kitchenLayer->setPosition(bw::Vec2(static_cast<float>(-I5_Width), 0));
    buildKitchen();  // the character is made inside, after the background strip
    // Held at scale 0: OpenPaint passes it to each canvas's createTexture, and takePhoto names it
    // for the capture. CreateGreatJobPopup removes it.
    decorationCakePicture = createSprite(this, kCakeFiles[1], bw::Vec2(600, 384), 10);
    decorationCakePicture->setScale(0);
    buildOven();
    buildDecoration();
    popup = GreatJobPopup::build(this, popupParams());

    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    SceneProtocol::TouchForms forms;
    // A carry ends through onTouchesEnded. If a cancelled touch did not count as a release,
    // heldItem would stay set and the item would hang where the finger left it.
    forms.cancelAsRelease = true;
    forms.holding = [this] { return heldItem != kNothing; };
    forms.logEveryEnd = false;  // the end handler writes its own line
    SceneProtocol::addTouchListener(
        this, &touch_point, [this](const bw::Vec2& p) { onTouchesBegan(p); },
        [this](const bw::Vec2& p) { onTouchesMoved(p); }, [this](const bw::Vec2& p) { onTouchesEnded(p); },
        forms);
    // Narrows the whole view with everything in it, which is one more reason for the touch
    // handlers to go through world space.
    setScaleX(0.85f);
    return true;
}

// Most tools are created at parking places outside the picture and brought in later. A tool and
// its shadow share one position, and the shadow stays put while the tool is carried, so its
// position serves as the tool's home in pourMotion and releaseTool.
void CookingView::buildKitchen() {
    bw::Layer* k = kitchenLayer;
    hintHand = createSprite(k, "Common_Indication_Hand.png", ChoreKit::parkingSpot(), 100);
    hintHand->setScale(0);
    // Hand i belongs to ingredient code i + 2, from egg to sugar; ingredientIn hides it once that
    // ingredient is in.
    for (int i = 1; i <= 4; ++i) {
        hintHands[i] = createSprite(k, "Common_Indication_Hand.png", ChoreKit::parkingSpot(), 100);
        hintHands[i]->setScale(0);
    }
    kitchenBackground = createSprite(k, "Cooking_View_Bg.png", bw::Vec2(0, 0), 1);
    kitchenBackground->setAnchorPoint(bw::Vec2(0, 0));
    // Continues the background at its right edge; the oven stands in that part of the kitchen.
    bw::Sprite* strip = createSprite(k, "BG2.png", bw::Vec2(kitchenBackground->getContentSize().width, 0), 1);
    strip->setAnchorPoint(bw::Vec2(0, 0));

    // The chosen character's name ("Boy_1" .. "Girl_2") comes from SceneProtocol::characterName.
    character = SceneProtocol::createCharacter(this, 5);
    character_entry();

    // Creates a sprite straight into the given member. The anchor matters beyond placing it,
    // because it is also the point the sprite turns about when it is tipped.
    auto sprite = [k](bw::Sprite*& member, const char* file, const bw::Vec2& at, int z, bw::Vec2 anchor) {
        member = createSprite(k, file, at, z);
        member->setAnchorPoint(anchor);
        return member;
    };
    // The emitter is a child of its tool, so it follows the tool as it is moved and tilted.
    // ResetFlourParticle restarts it at the pour.
    auto particle = [](bw::Node* parent, const char* file, const bw::Vec2& at, float rotation) {
        bw::ParticleSystem* p = AddParticle(parent, file, at, true, false, 0);
        p->setRotation(rotation);
        return p;
    };
    const bw::Vec2 mid(0.5f, 0.5f), foot(0.5f, 0);
    sprite(bowlShadow, "Cooking_View_Bowl_Shadow.png", P(596, 188), 1, foot);
    // The back half has z 1 and the front half z 3. Whatever gets z 2, such as the yolk or the
    // stirring blender, looks as if it were inside the bowl. The cocoa jar and the sugar bowl are
    // split in the same way for their spoons.
    sprite(bowlBack, "Cooking_View_Bowl_back.png", P(596, 188), 1, foot);
    sprite(bowlFront, "Cooking_View_Bowl_front.png", P(596, 188), 3, foot);
    doughParticle = particle(bowlFront, "spillDough.plist", bw::Vec2(250, 170), -90);
    sprite(waterJugShadow, "Cooking_View_WaterJug_shadow.png", P(1990, 345), 3, bw::Vec2(0.9f, 0.9f));
    sprite(waterJug, "Cooking_View_WaterJug.png", P(1990, 345), 3, bw::Vec2(0.9f, 0.9f));
    waterParticle = particle(waterJug, "waterPouring.plist", bw::Vec2(20, 145), 90);
    sprite(flourBagShadow, "Cooking_View_Flour_bag_shadow.png", P(-189, 201), 3, foot);
    sprite(flourBag, "Cooking_View_Flour_bag.png", P(-189, 201), 3, foot);
    flourParticle = particle(flourBag, "flourParticles.plist", bw::Vec2(40, 165), 90);
    sprite(cocoaJar, "Cooking_View_CocoaPowder.png", P(187, 1646), 1, mid);
    sprite(cocoaJarPart, "Cooking_View_CocoaPowder_part.png", P(187, 1646), 3, mid);
    sprite(cocoaJarCap, "Cooking_View_CocoaPowder_cap.png", P(187, 1646), 3, mid);
    const bw::Vec2 handle(1, 0.5f);
    sprite(cocoaSpoonShadow, "Cooking_View_Spoon_Shadow.png", P(309, 1575), 4, handle);
    sprite(cocoaSpoon, "Cooking_View_Spoon.png", P(309, 1575), 4, handle);
    const bw::Size spoon = cocoaSpoon->getContentSize();
    // Parent point (width, height / 2) and anchor (1, 0.5) are the spoon's own handle point, so
    // the load lies exactly along the spoon. It stays at scale 0 until scoop fills the spoon.
    cocoaSpoonLoad =
        createSprite(cocoaSpoon, "Cooking_View_Spoon_Coco.png", bw::Vec2(spoon.width, spoon.height / 2), 4);
    cocoaSpoonLoad->setAnchorPoint(handle);
    cocoaSpoonLoad->setScale(0);
    cocoaParticle = particle(cocoaSpoon, "cocoaPowder.plist", bw::Vec2(5, 30), 0);
    sprite(chipsBoxShadow, "Cooking_View_ChocoChipsBox_Shadow.png", P(425, 1558), 1, foot);
    sprite(chipsBox, "Cooking_View_ChocoChipsBox.png", P(425, 1558), 3, foot);
    chipsParticle = particle(chipsBox, "chocolate.plist", bw::Vec2(40, 165), 90);
    sprite(sugarBowlBack, "Cooking_View_Sugar_part1.png", P(654, 1635), 1, mid);
    sprite(sugarBowlFront, "Cooking_View_Sugar_part2.png", P(654, 1635), 3, mid);
    sprite(sugarSpoonShadow, "Cooking_View_Spoon_Shadow.png", P(764, 1573), 4, handle);
    sprite(sugarSpoon, "Cooking_View_Spoon.png", P(764, 1573), 4, handle);
    const bw::Size spoon2 = sugarSpoon->getContentSize();
    sugarSpoonLoad = createSprite(sugarSpoon, "Cooking_View_Spoon_Sugar.png",
                                  bw::Vec2(spoon2.width, spoon2.height / 2), 4);
    sugarSpoonLoad->setAnchorPoint(handle);
    sugarSpoonLoad->setScale(0);
    sugarParticle = particle(sugarSpoon, "flourParticles.plist", bw::Vec2(5, 30), 0);
    sprite(eggShadow, "Cooking_View_EggOnTable_Shadow.png", P(-305, 205), 4, handle);
    sprite(egg, "Cooking_View_EggOnTable.png", P(-305, 205), 4, handle);
    sprite(eggShellLeft, "Cooking_View_Egg_part_left.png", P(601, 559), 3, bw::Vec2(0.8f, 1));
    eggShellLeft->setRotation(-10);
    // The shells wait unseen above the bowl; the egg's pour motion shows them when the whole egg
    // vanishes.
    eggShellLeft->setVisible(false);
    sprite(eggShellRight, "Cooking_View_Egg_part_right.png", P(615, 557), 3, bw::Vec2(0.2f, 1));
    eggShellRight->setRotation(10);
    eggShellRight->setVisible(false);
    sprite(eggYolk, "Cooking_View_Egg_inner_1.png", P(615, 463), 2, bw::Vec2(0.8f, 0.7f));
    eggYolk->setScale(0);
    sprite(handBlender, "Cooking_View_Mixer.png", P(1930, 220), 2, bw::Vec2(0.45f, 0.8f));
    handBlender->setRotation(140);

    for (int s = 1; s <= 4; ++s) {
        // Parked at y 1602 until mixing lowers the row to y 602.
        shapeBowls[s] = createSprite(k, kShelfBowlFiles[s], P(kShelfX[s], 1602), 2);
        shapeBowls[s]->setScale(0.5f);
        const bw::Size b = shapeBowls[s]->getContentSize();
        shapeBowlShadows[s] =
            createSprite(shapeBowls[s], "CakeBowlShadow.png", bw::Vec2(b.width / 2, b.height / 2 - 50), -1);
        // These uneven factors are the shadow's normal size. pick sets a shadow to 0, so a release
        // has to restore 1.3 by 2.0 here and not plain 1.
        shapeBowlShadows[s]->setScale(1.3f, 2.0f);
    }
    bw::TextureCache& cache = bw::TextureCache::getInstance();
    // Only the flower's texture is loaded by name. Should that give null, the loop below creates
    // those moulds from the file.
    bw::Texture2D* mouldTextures[5] = {nullptr, shapeBowls[1]->getTexture(), shapeBowls[2]->getTexture(),
                                       shapeBowls[3]->getTexture(),
                                       cache.addImage("Cooking_View_FlowerCake_shapeBowl.png")};
    // Makes four moulds for each of the four shapes, 16 in all, and parks them. chooseShape later
    // brings out the four of one shape.
    for (int m = 1; m <= 4; ++m)
        for (int s = 1; s <= 4; ++s) {
            const bw::Vec2 park = ChoreKit::parkingSpot();
            bw::Sprite* mould = mouldTextures[s]
                                    ? createSprite(k, mouldTextures[s], park.x, park.y, 2)
                                    : createSprite(k, "Cooking_View_FlowerCake_shapeBowl.png", park, 2);
            mould->setScale(0.55f);
            // switchOn reads the shape back from the tag of the first filled mould, so the tag is
            // needed on mould 1 of each shape alone.
            if (m == 1) mould->setTag(s);
            const bw::Size b = mould->getContentSize();
            bw::Sprite* shadow =
                createSprite(mould, "CakeBowlShadow.png", bw::Vec2(b.width / 2, b.height / 2 - 50), -1);
            shadow->setScale(1.3f, 2.0f);
            // Stored by shape first and mould number second, the order in which mouldsOf(shape)[m]
            // reads it.
            mouldsOf(s)[m] = mould;
            mouldShadowsOf(s)[m] = shadow;
        }

    // The first two tools come in, and the first hint follows.
    flourBag->runAction(
        bw::Sequence::create(bw::DelayTime::create(8.0f), ChoreKit::slideTo(P(189, 201), 0.3f)));
    flourBagShadow->runAction(
        bw::Sequence::create(bw::DelayTime::create(8.0f), easedMove(0.3f, P(189, 201))));
    waterJugShadow->runAction(
        bw::Sequence::create(bw::DelayTime::create(8.3f), ChoreKit::slideTo(P(990, 345), 0.3f)));
    waterJug->runAction(bw::Sequence::create(bw::DelayTime::create(8.3f), easedMove(0.3f, P(990, 345))));
    // The jug arrives at 8.3 + 0.3 = 8.6 s, so the first hint waits one second more.
    requestHint(9.6f);
}

// The oven lies to the right of the first view and comes into sight when OvenEntry slides the
// kitchen. Its door has z 6 and so covers moulds that have gone back to z 2.
void CookingView::buildOven() {
    oven = createSprite(kitchenLayer, "Cooking_View_Oven.png", P(1652, 344), 2);
    ovenDoor = createSprite(kitchenLayer, "Cooking_View_Oven_Door1.png", P(1644, 258), 6);
    ovenButton = createSprite(kitchenLayer, "Cooking_View_Oven_Button.png", P(1881, 336), 2);
    ovenSwitch = createSprite(kitchenLayer, "Cooking_View_Oven_Button.png", P(1883, 385), 2);
    ovenLamp = createSprite(kitchenLayer, "Cooking_View_off.png", P(1881, 436), 2);
}

// The decoration layer waits at scale 0 until OpenPaint opens it. Toppings and sparkles hang on
// the view itself instead, so shrinking the layer at the end of a cake does not shrink them with
// it.
void CookingView::buildDecoration() {
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    const bw::Vec2 centre(win.width / 2, win.height / 2);
    decorationLayer = bw::Layer::create();
    addChild(decorationLayer, 5);
    decorationLayer->setScale(0);
    decorationBackdrop = createSprite(decorationLayer, "Complete_PopupBg.png", centre, 1);
    decorationBackdrop->setScale(1.3f);
    decorationBoard = createSprite(decorationLayer, "CookPaint_background.png", P(640, 392), 2);
    doneButton = createSprite(decorationLayer, "paint_view_right.png", P(968, 665), 20);
    decorationTexture = bw::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    // The render texture may be null; setMasking tests for that again.
    if (decorationTexture) {
        decorationTexture->setPosition(centre);
        decorationLayer->addChild(decorationTexture, 8);
    }
    for (int c = 1; c <= 4; ++c)
        cakePictures[c] = createSprite(decorationLayer, kCakeFiles[c], bw::Vec2(599, 377), -10);
    // One topping sprite per cake, so a finished cake keeps its topping while the next one is
    // decorated.
    for (int c = 1; c <= 4; ++c) {
        toppings[c] = createSprite(this, "CookPaint_Decoration_1.png", P(600, 440), 6);
        toppings[c]->setVisible(false);
        toppings[c]->setScale(0.85f);
    }
    sparkleParticle = AddParticle(this, "bigSuccessSparkles.plist", P(600, 440), true, false, 15);
    sparkleParticle->setScale(1.0f);
    // Must come before buildPanel, which tints the colour dots from these values.
    SetBrushColor();
    buildPanel();
    cameraFlash = createSprite(this, "MainPaint_BG.png", centre, 100);
    cameraFlash->setOpacity(0);
    // 1.3 times the view's own 0.85 gives 1.105, so the narrowing of the view does not leave the
    // flash narrower than its picture.
    cameraFlash->setScaleX(1.3f);
}

// Tab 1 holds the colours and tab 2 the toppings, while tabs 3 and 4 act as buttons for the photo
// and for clearing the cake.
void CookingView::buildPanel() {
    decorationPanel = createSprite(decorationLayer, "CookPaint_panel.png", P(145, 382), 20);
    const bw::Vec2 tabs[5] = {{}, {70, 585}, {70, 430}, {70, 280}, {70, 130}};
    for (int t = 1; t <= 4; ++t) {
        tabIcons[t] =
            createSprite(decorationPanel, getFormatedString("CookPaint_MainIcon_%d.png", t), bw::Vec2(), 1);
        tabIcons[t]->setPosition(tabs[t]);
    }
    ItemPager::rock(tabIcons[1]);
    // The rainbow brush and 20 colours: this count must stay in step with kPalette, SetSubPosition
    // and the page sums in ChangePanel.
    itemCounts[1] = 21;
    itemCounts[2] = 10;
    for (int s = 1; s <= 2; ++s)
        for (int i = 1; i <= itemCounts[s]; ++i) {
            // Colours 2 to 21 share one brush picture and differ only in the tinted dot added
            // below.
            std::string file = s == 2 ? getFormatedString("CookPaint_Decoration_Thumb_%d.png", i)
                                      : (i == 1 ? "paint_view_1_1.png" : "paint_view_1_Brush.png");
            bw::Sprite* item = createSprite(decorationPanel, file, bw::Vec2(), 1);
            // Hidden until ItemPager::showPage brings up the page it belongs to.
            item->setScale(0);
            panelItems[s][i] = item;
            if (s == 1 && i >= 2) {
                const bw::Size b = item->getContentSize();
                colourDots[i] =
                    createSprite(item, "paint_view_1_Grey.png", bw::Vec2(b.width / 2, b.height / 2 + 2), 1);
                colourDots[i]->setColor(bw::Color3B(static_cast<uint8_t>(brushRed[i]),
                                                    static_cast<uint8_t>(brushGreen[i]),
                                                    static_cast<uint8_t>(brushBlue[i])));
            }
        }
    ItemPager::showPage(sectionItems(1), 1, 5);
    ItemPager::rock(panelItems[1][1]);
    // Positions items of both sections by index, so it can run only after the loop has created
    // them.
    SetSubPosition();
    pageUpButton = createSprite(decorationPanel, "paint_view_up.png", bw::Vec2(204, 685), 1);
    // Page 0 is open, so there is nothing to go up to.
    pageUpButton->setOpacity(ItemPager::kArrowDimmed);
    pageDownButton = createSprite(decorationPanel, "paint_view_down.png", bw::Vec2(204, 6), 1);
}

namespace {
/// The one of four per-shape members that belongs to `shape` (1 round, 2 star, 3 heart, 4 flower).
template <class A>
A& byShape(int shape, A& round, A& star, A& heart, A& flower) {
    // A value outside 2 to 4 falls through to round; callers that must reject a bad shape have to
    // test it first.
    return shape == 2 ? star : shape == 3 ? heart : shape == 4 ? flower : round;
}
}  // namespace

// Gives the array itself by reference, so callers can both read and fill it. Entries 1 to 4 are
// the moulds.
CookingView::Four<bw::Sprite>& CookingView::mouldsOf(int shape) {
    return byShape(shape, roundMoulds, starMoulds, heartMoulds, flowerMoulds);
}

CookingView::Four<bw::Sprite>& CookingView::mouldShadowsOf(int shape) {
    return byShape(shape, roundMouldShadows, starMouldShadows, heartMouldShadows, flowerMouldShadows);
}

// pour fills an entry when batter goes into that mould, and switchOn tests each one for null
// before using it.
CookingView::Four<bw::Sprite>& CookingView::mouldFillsOf(int shape) {
    return byShape(shape, roundMouldFills, starMouldFills, heartMouldFills, flowerMouldFills);
}

// Returns null for a shape outside 1 to 4, which mouldsOf would take for round. The cast lets this
// const getter share the non-const lookup; nothing is changed through it.
bw::Sprite* CookingView::getMould(int shape, int k) const {
    if (shape < 1 || shape > 4) return nullptr;
    return at(const_cast<CookingView*>(this)->mouldsOf(shape), k);
}

bw::Sprite* CookingView::getMouldFill(int shape, int k) const {
    if (shape < 1 || shape > 4) return nullptr;
    return at(const_cast<CookingView*>(this)->mouldFillsOf(shape), k);
}

// Null for a section other than 1 or 2 and for a number beyond that section's count, for example
// item 11 of the toppings.
bw::Sprite* CookingView::getPanelItem(int section, int i) const {
    if (section < 1 || section > 2 || i < 1 || i > itemCounts[static_cast<size_t>(section)]) return nullptr;
    return panelItems[static_cast<size_t>(section)][static_cast<size_t>(i)];
}

// The picture of one ingredient in the bowl, created by ingredientIn, or null for a code outside 1
// to 6.
bw::Sprite* CookingView::getBowlContent(int code) const {
    bw::Sprite* const contents[7] = {nullptr, bowlFlour, bowlWater, bowlEgg, bowlCocoa, bowlChips, bowlSugar};
    return code >= 1 && code <= 6 ? contents[code] : nullptr;
}

// ---- protocol -----------------------------------------------------------------------------------

void CookingView::SetTouchWithDuration(float seconds) {
    SceneProtocol::SetTouchWithDuration(this, seconds);
}
void CookingView::Start_Vocal() {
    SceneProtocol::Start_Vocal("Time to make a Lovely Cake.mp3");
}
void CookingView::Tap_Sound() {
    TapSound();
}

void CookingView::character_entry() {
    SceneProtocol::character_entry(this, character, 1.0f);
}

void CookingView::RemovePhase() {
    // The parent may hold the last reference, so nothing of this view should be used after the
    // call.
    removeFromParentAndCleanup(true);
}

// ---- touch frame --------------------------------------------------------------------------------

bw::Vec2 CookingView::kitchenPoint(const bw::Vec2& layerPoint) const {
    // World space brings in the kitchen layer's current offset. The target rectangles in
    // onTouchesMoved are fixed in kitchen coordinates and would miss after OvenEntry without this.
    return kitchenLayer->convertToNodeSpace(convertToWorldSpace(layerPoint));
}

void CookingView::onTouchesBegan(const bw::Vec2& point) {
    const bw::Vec2 world = convertToWorldSpace(point);
    if (isDecorating != 0) {
        // Two points are passed on: tabs, items and arrows are children of the panel, whereas the
        // done button hangs on the decoration layer.
        decorationBegan(decorationPanel->convertToNodeSpace(world), point);
        return;
    }
    kitchenChain(kitchenLayer->convertToNodeSpace(world));
}

// Tries the items in the order of the chore and stops at the first that takes the press, returning
// true. Each branch is guarded by the flags of its stage, so an item of a later stage stays out of
// reach until the earlier one is done.
bool CookingView::kitchenChain(const bw::Vec2& k) {
    auto takes = [&k](const bw::Node* n) { return ChoreKit::holds(n, k) && ChoreKit::isIdle(n); };
    for (int code = kFlour; code <= kSugar; ++code)
        if (takes(toolOf(code))) {
            pickTool(code);
            return true;
        }
    if (takes(handBlender)) {
        // pick has to run before the z order is raised, because it saves the present order for the
        // release to restore.
        pick(kBlender, handBlender, nullptr);
        handBlender->setLocalZOrder(10);
        handBlender->setRotation(40);
        return true;
    }
    for (int s = 1; s <= 4; ++s)
        if (takes(shapeBowls[s])) {
            pick(kShapeBowl + s, shapeBowls[s], shapeBowlShadows[s]);
            // Set already at the pick, so after a bowl is put back the next one picked overwrites
            // it.
            cakeShape = s;
            shapeBowls[s]->setLocalZOrder(10);
            shapeBowls[s]->runAction(bw::ScaleTo::create(0.2f, 1.0f));
            return true;
        }
    if (takes(bowlBack) && shapeChosen == 1) {
        // No z order is saved: the bowl is two sprites with different orders, and
        // releaseBatterBowl restores both as fixed numbers.
        pick(kBatterBowl, bowlBack, bowlShadow, false);
        bowlFront->setLocalZOrder(10);
        bowlBack->setLocalZOrder(9);
        return true;
    }
    // The area is a rectangle of its own, not the door sprite's bounds.
    if (bw::Rect(1470, 246, 340, 175).containsPoint(k) && ChoreKit::isIdle(ovenDoor) &&
        ovenDoor->getOpacity() == 255 && ovenDoorOpen == 0) {
        openDoor();
        return true;
    }
    // These pointers are filled by OvenEntry, so the two mould stages below cannot start before
    // the oven is in view.
    const bool allMoulds = filledMoulds[1] && filledMoulds[2] && filledMoulds[3] && filledMoulds[4];
    if (allMoulds && ovenDoorOpen == 1 && mouldsLoaded == 0) {
        for (int m = 1; m <= 4; ++m)
            if (takes(filledMoulds[m]) && filledMoulds[m]->getOpacity() == 254) {
                // The mould's number is not stored. Moving and releasing work it out as
                // mouldsInOven + 1, so the one picked has to be the next in turn.
                pick(kMould, filledMoulds[m], mouldShadowsOf(cakeShape)[m]);
                filledMoulds[m]->setLocalZOrder(10);
                filledMoulds[m]->runAction(bw::ScaleTo::create(0.2f, 1.0f));
                return true;
            }
        return false;
    }
    // mouldsLoaded turns 1 with the fourth mould, and ovenSwitchedOn keeps the switch from working
    // twice.
    if (ChoreKit::holds(ovenSwitch, k) && mouldsLoaded == 1 && ovenSwitchedOn == 0) {
        switchOn();
        return true;
    }
    // mouldsInOven is set to 5 after the fourth mould, and a baked cake still in the oven has
    // opacity 253.
    if (allMoulds && ovenSwitchedOn == 1 && mouldsInOven == 5) {
        // Where cakes overlap under the finger, the highest-numbered of them is taken, and only that one.
        int hit = 0;
        for (int c = 1; c <= 4; ++c)
            if (takes(filledMoulds[c]) && filledMoulds[c]->getOpacity() == 253) hit = c;
        if (hit != 0) {
            pick(kCake, filledMoulds[hit], nullptr);
            filledMoulds[hit]->setLocalZOrder(100);
            filledMoulds[hit]->runAction(bw::ScaleTo::create(0.2f, 1.0f));
            // Remembered for the carry, the release and the whole decoration of this cake.
            currentCake = hit;
            return true;
        }
    }
    return false;
}

// Common start of a carry. The caller gives the code that onTouchesMoved and onTouchesEnded will
// switch on, and the shadow to hide, or null where there is none.
void CookingView::pick(int code, bw::Sprite* item, bw::Node* shadow, bool saveZ) {
    setting_panel->setVisible(false);
    TapButtonSound();
    heldItem = code;
    if (shadow) shadow->setScale(0);
    // One slot is enough, since one item is held at a time.
    if (saveZ) savedZOrder = item->getLocalZOrder();
    // From egg to sugar the hints use the four separate hands; the other stages use the single
    // one.
    stopHint(code >= kEgg && code <= kSugar);
}

void CookingView::stopHint(bool ingredientHands) {
    auto park = [](bw::Sprite* hand) {
        ChoreKit::park(hand);
        hand->setScale(0);
    };
    if (ingredientHands)
        for (int i = 1; i <= 4; ++i) park(hintHands[i]);
    else
        park(hintHand);
    // A hint still waiting for its time would otherwise start in the middle of the carry.
    unschedule("HintShow");
}

void CookingView::requestHint(float seconds) {
    // The key is the same one that stopHint cancels.
    scheduleOnce([this](float) { HintShow(); }, seconds, "HintShow");
}

// Ends a carry that reached its target. With heldItem cleared, further moves of the same finger do
// nothing and lifting it does not start a release motion.
void CookingView::dropDone(float lockSeconds) {
    heldItem = kNothing;
    SetTouchWithDuration(lockSeconds);
    setting_panel->setVisible(true);
}

void CookingView::onTouchesMoved(const bw::Vec2& point) {
    if (heldItem == kNothing) return;
    const bw::Vec2 k = kitchenPoint(point);
    // Except for the blender, carried items ride 50 above the touch point.
    const bw::Vec2 above = k + bw::Vec2(0, 50);
    if (heldItem >= kFlour && heldItem <= kSugar) {
        // Ingredients have drop tests of their own, and the two spoons need a scoop before the
        // drop.
        moveTool(k);
    } else if (heldItem == kBlender) {
        handBlender->setPosition(k);
        // Here the finger itself must be in the area, x 565 to 640 and y 410 to 465. The other
        // targets are compared with the bounding box of the carried item.
        if (bw::Rect(565, 410, 75, 55).containsPoint(k) && ChoreKit::isIdle(handBlender)) mixing();
    } else if (heldItem > kShapeBowl && heldItem <= kShapeBowl + 4) {
        // The code carries the shape: kShapeBowl + 3 is the heart bowl.
        bw::Sprite* bowl = shapeBowls[static_cast<size_t>(heldItem - kShapeBowl)];
        bowl->setPosition(above);
        if (bw::Rect(650, 230, 75, 55).intersectsRect(bowl->getBoundingBox()) && ChoreKit::isIdle(bowl))
            chooseShape();
    } else if (heldItem == kBatterBowl) {
        bowlBack->setPosition(above);
        // Both halves must move together, or the bowl would come apart.
        bowlFront->setPosition(above);
        const bw::Vec2 b = bowlBack->getPosition();
        // Lies down and to the left of the bowl's position: for a bowl at (600, 300) it spans x
        // 550 to 600 and y 250 to 300.
        const bw::Rect square(b.x - 50, b.y - 50, 50, 50);
        // Runs over the 16 moulds. Those of the shapes not chosen are still at the parking spot,
        // and opacity 254 leaves out a mould that already has batter.
        for (int m = 1; m <= 4; ++m)
            for (int s = 1; s <= 4; ++s) {
                bw::Sprite* mould = mouldsOf(s)[m];
                if (square.intersectsRect(mould->getBoundingBox()) && ChoreKit::isIdle(bowlBack) &&
                    mould->getOpacity() != 254) {
                    pour(s, m);
                    return;
                }
            }
    } else if (heldItem == kMould) {
        // mouldsInOven is 0 to 3 during this stage, so the index runs from 1 to 4.
        bw::Sprite* mould = filledMoulds[static_cast<size_t>(mouldsInOven + 1)];
        mould->setPosition(above);
        if (bw::Rect(1603, 310, 75, 55).intersectsRect(mould->getBoundingBox()) && ChoreKit::isIdle(mould) &&
            mould->getOpacity() == 254)
            loadMould();
    } else if (heldItem == kCake) {
        bw::Sprite* cake = filledMoulds[static_cast<size_t>(currentCake)];
        cake->setPosition(above);
        cake->setLocalZOrder(100);
        // Opacity 253 makes this happen once per cake, because cakeToTable lowers it to 252.
        if (bw::Rect(1080, 240, 175, 75).intersectsRect(cake->getBoundingBox()) && cake->getOpacity() == 253)
            cakeToTable();
    }
}

void CookingView::onTouchesEnded(const bw::Vec2&) {
    // During decoration the settings stay hidden, as OpenPaint left them; doneCake shows them
    // again.
    if (isDecorating == 0) setting_panel->setVisible(true);
    if (heldItem != kNothing) {
        // A drop that succeeded has already cleared heldItem, so this branch handles only items
        // let go short of their target.
        const int held = heldItem;
        heldItem = kNothing;
        if (held >= kFlour && held <= kSugar) {
            releaseTool(held);
        } else if (held == kBlender) {
            // The old z order comes back as the last step, so the blender stays in front until it
            // has landed.
            handBlender->runAction(bw::Sequence::create(
                bw::Spawn::create(ChoreKit::slideTo(P(930, 220), 0.3f), bw::RotateTo::create(0.3f, 140)),
                ZorderLocal::create(static_cast<unsigned>(savedZOrder))));
            requestHint(1.0f);
        } else if (held > kShapeBowl && held <= kShapeBowl + 4) {
            releaseShapeBowl(held - kShapeBowl);
        } else if (held == kBatterBowl) {
            releaseBatterBowl();
        } else if (held == kMould) {
            releaseMould();
        } else if (held == kCake) {
            releaseCake();
        }
    }
    bw::logf("Vec2(%.0f,%.0f)", touch_point.x, touch_point.y);
}

// ---- ingredients --------------------------------------------------------------------------------

bw::Sprite* CookingView::toolOf(int code) const {
    // For cocoa and sugar the tool is the spoon, not the jar or bowl it dips into.
    bw::Sprite* const tools[7] = {nullptr, flourBag, waterJug, egg, cocoaSpoon, chipsBox, sugarSpoon};
    return code >= 1 && code <= 6 ? tools[code] : nullptr;
}

bw::Sprite* CookingView::shadowOf(int code) const {
    // Same order as toolOf, so one code finds a tool and its shadow.
    bw::Sprite* const shadows[7] = {nullptr,          flourBagShadow, waterJugShadow,  eggShadow,
                                    cocoaSpoonShadow, chipsBoxShadow, sugarSpoonShadow};
    return code >= 1 && code <= 6 ? shadows[code] : nullptr;
}

void CookingView::pickTool(int code) {
    bw::Sprite* tool = toolOf(code);
    pick(code, tool, shadowOf(code));
    // Held on its side; releaseTool turns it back, and the pour sets it upright.
    if (code == kEgg) tool->runAction(bw::RotateTo::create(0.3f, 90));
    if (code == kEgg || code == kCocoa || code == kSugar || code == kChips) tool->setLocalZOrder(10);
    // Lid opacity 255 means that cocoa has not been scooped yet. The lid hops aside for the spoon,
    // and releaseTool puts it back if the spoon is let go too early.
    if (code == kCocoa && cocoaJarCap->getOpacity() == 255) {
        cocoaJarCap->stopAllActions();
        cocoaJarCap->runAction(bw::JumpTo::create(0.2f, P(290, 530), 30, 1));
    }
}

void CookingView::moveTool(const bw::Vec2& k) {
    bw::Sprite* tool = toolOf(heldItem);
    tool->setPosition(k + bw::Vec2(0, 50));
    // It is enough that the tool's box touches this small area, x 573 to 609 and y 354 to 379.
    const bool overBowl = bw::Rect(573, 354, 36, 25).intersectsRect(tool->getBoundingBox());
    const bw::Vec2 spoonPoint = k + bw::Vec2(0, 50);
    // The spoon makes two trips, told apart by the lid's opacity. At 255 a point such as (360,
    // 750) lies in the jar area and starts scoop, which sets 254; on the next carry the bowl
    // accepts the spoon.
    if (heldItem == kCocoa) {
        if (bw::Rect(338, 726, 50, 50).containsPoint(spoonPoint) && cocoaJarCap->getOpacity() == 255)
            scoop(kCocoa);
        else if (overBowl && cocoaJarCap->getOpacity() == 254)
            ingredientIn(kCocoa);
    } else if (heldItem == kSugar) {
        // The same two trips for sugar, with the state kept on the back half of the sugar bowl.
        if (bw::Rect(815, 637, 100, 100).containsPoint(spoonPoint) && sugarBowlBack->getOpacity() == 255)
            scoop(kSugar);
        else if (overBowl && sugarBowlBack->getOpacity() == 254)
            ingredientIn(kSugar);
    } else if (overBowl) {
        ingredientIn(heldItem);
    }
}

// Takes an ingredient into the bowl: sets its flag, starts the pour and the growing content, and
// moves the chore on when a stage is complete. The flag is set at once because the delayed
// ResetFlourParticle reads it to know which emitter to start.
void CookingView::ingredientIn(int code) {
    const Ingredient& in = kIngredients[code];
    SetTouchWithDuration(2.0f);
    int* flags[7] = {nullptr, &flourAdded, &waterAdded, &eggAdded, &cocoaAdded, &chipsAdded, &sugarAdded};
    *flags[code] = 1;
    heldItem = kNothing;
    setting_panel->setVisible(true);
    SceneProtocol::playEffect(in.voice);
    if (code != kEgg) scheduleOnce([this](float) { ResetFlourParticle(); }, 0.2f, "ResetFlourParticle");
    pourMotion(code);

    const bw::Size bowl = bowlBack->getContentSize();
    // A child of the back half, so it moves with the bowl and is covered by the front half.
    bw::Sprite* content =
        createSprite(bowlBack, in.bowlPicture, bw::Vec2(bowl.width / 2, bowl.height / 2 + 60), 1);
    content->setScale(0);
    // Powders and water grow for a second after a short wait. The egg appears in one step at 0.71
    // s, the moment the falling yolk vanishes in pourMotion: 0.31 + 0.2 + 0.2.
    if (code != kEgg)
        content->runAction(
            bw::Sequence::create(bw::DelayTime::create(0.3f), bw::ScaleTo::create(1.0f, 1.0f)));
    else
        content->runAction(bw::Sequence::create(
            bw::DelayTime::create(0.71f),
            bw::Spawn::create(bw::ScaleTo::create(0, 0.7f, 0.65f),
                              SoundAction::create("Egg Yolk Fall in Bowl.mp3", 1.0f, 0))));
    bw::Sprite** contents[7] = {nullptr,    &bowlFlour, &bowlWater, &bowlEgg,
                                &bowlCocoa, &bowlChips, &bowlSugar};
    *contents[code] = content;

    // Code 3 to 6 becomes hand 1 to 4. HintShow may still loop this hand, but it is no longer
    // seen.
    if (code >= kEgg) hintHands[static_cast<size_t>(code - 2)]->setVisible(false);
    requestHint(in.hintDelay);
    // Flour and water, in either order, bring in the other four ingredients; those four, in any
    // order, bring in the blender.
    if (code <= kWater) {
        if (flourAdded == 1 && waterAdded == 1) IntegrentIn();
    } else if (eggAdded == 1 && cocoaAdded == 1 && chipsAdded == 1 && sugarAdded == 1) {
        HandBlenderIn();
    }
}

// Plays the pour of one tool and then sends it out of the picture. The steps run as separate timed
// sequences on tool, shadow and containers, so changing one duration means adjusting the delays of
// the others.
void CookingView::pourMotion(int code) {
    bw::Sprite* tool = toolOf(code);
    bw::Sprite* shadow = shadowOf(code);
    // Read now, before the shadow gets its own leaving motion below.
    const bw::Vec2 home = shadow->getPosition();
    // The shaking pour: over the bowl, swaying through three angles while walking right.
    auto shake = [](float y, float a1, float a2, float a3, float d) {
        // One move and three rounds of four steps: with d = 0.1 that is 0.1 + 3 x 0.4 = 1.3 s, and
        // the tool walks 3 x 30 = 90 to the right.
        return bw::Sequence::create(
            bw::MoveTo::create(0.1f, P(738, y)),
            bw::Repeat::create(
                bw::Sequence::create(bw::RotateTo::create(d, a1), bw::RotateTo::create(d, a2),
                                     bw::RotateTo::create(d, a3), bw::MoveBy::create(d, bw::Vec2(30, 0))),
                3));
    };
    auto shadowLeaves = [shadow](float at, float seconds, const bw::Vec2& to, bool sound) {
        bw::FiniteTimeAction* move = sound ? ChoreKit::slideTo(to, seconds) : easedMove(seconds, to);
        // pick left the shadow at scale 0, so it is shown again just before it slides away.
        shadow->runAction(bw::Sequence::create(bw::DelayTime::create(at), scaleNow(1), move, scaleNow(0)));
    };
    switch (code) {
        case kFlour:
            tool->setRotation(-90);
            // Mirrored for the pour alone; the callback undoes it before the bag stands up. The
            // callback runs on the bag's own sequence, so the captured pointer is still valid
            // then.
            tool->setFlippedX(true);
            tool->runAction(bw::Sequence::create(shake(515, -93, -87, -90, 0.1f), bw::DelayTime::create(0.5f),
                                                 bw::CallFunc::create([tool] { tool->setFlippedX(false); }),
                                                 bw::RotateTo::create(0.3f, 0), ChoreKit::slideTo(home, 0.3f),
                                                 ChoreKit::slideTo(P(-189, 201), 0.3f), scaleNow(0)));
            // The bag is home after 1.3 + 0.5 + 0.3 + 0.3 = 2.4 s, and from there bag and shadow
            // leave together.
            shadowLeaves(2.4f, 0.3f, P(-189, 201), true);
            break;
        case kChips:
            tool->setRotation(-90);
            tool->runAction(bw::Sequence::create(shake(475, -87, -93, -87, 0.12f),
                                                 bw::DelayTime::create(0.5f), bw::RotateTo::create(0, 0),
                                                 ChoreKit::slideTo(home, 0.3f), bw::DelayTime::create(0.3f),
                                                 ChoreKit::slideTo(P(425, 1558), 0.5f), scaleNow(0)));
            shadowLeaves(2.8f, 0.5f, P(425, 1558), true);
            break;
        case kCocoa:
        case kSugar: {
            const bool cocoa = code == kCocoa;
            const bw::Vec2 parking = cocoa ? P(309, 1575) : P(764, 1573);
            tool->runAction(bw::Sequence::create(
                shake(515, -30, -27, -30, 0.1f), bw::RotateTo::create(0.1f, 0), ChoreKit::slideTo(home, 0.3f),
                bw::DelayTime::create(0.5f), ChoreKit::slideTo(parking, 0.5f)));
            // The spoon is home at 1.3 + 0.1 + 0.3 = 1.7 s and leaves 0.5 s later, at 2.2. The
            // shadow shows at 1.9 and also leaves at 2.2, as do the jar or the sugar bowl below.
            shadow->runAction(bw::Sequence::create(
                bw::DelayTime::create(1.9f), scaleNow(1), bw::DelayTime::create(0.3f),
                cocoa ? ChoreKit::slideTo(parking, 0.5f) : easedMove(0.5f, parking), scaleNow(0)));
            (cocoa ? cocoaSpoonLoad : sugarSpoonLoad)
                ->runAction(bw::Sequence::create(bw::DelayTime::create(cocoa ? 0.8f : 0.5f), scaleNow(0)));
            auto leave = [](bw::Sprite* s, float seconds, const bw::Vec2& to, bool sound) {
                s->runAction(
                    bw::Sequence::create(bw::DelayTime::create(2.2f),
                                         sound ? ChoreKit::slideTo(to, seconds) : easedMove(seconds, to)));
            };
            if (cocoa) {
                leave(cocoaJar, 0.5f, P(187, 1646), true);
                leave(cocoaJarPart, 0.5f, P(187, 1646), false);
                leave(cocoaJarCap, 0.3f, P(187, 1646), false);
            } else {
                leave(sugarBowlBack, 0.5f, P(654, 1635), false);
                leave(sugarBowlFront, 0.5f, P(654, 1635), false);
            }
            break;
        }
        case kWater:
            // The jug is tipped first and then placed over the bowl in one step, where it pours
            // for two seconds.
            tool->runAction(bw::Sequence::create(bw::RotateTo::create(0.2f, -90),
                                                 bw::Place::create(P(638, 597)), bw::DelayTime::create(2.0f),
                                                 bw::RotateTo::create(0, 0), ChoreKit::slideTo(home, 0.3f),
                                                 ChoreKit::slideTo(P(1990, 345), 0.3f), scaleNow(0)));
            shadowLeaves(2.4f, 0.3f, P(1990, 345), true);
            break;
        case kEgg: {
            tool->setRotation(0);
            // Ends at 0.3 s, when the two half shells are shown in its place.
            tool->runAction(bw::Sequence::create(bw::MoveTo::create(0.3f, P(675, 503)), scaleNow(0)));
            auto shell = [](bw::Sprite* s, float x, bool crack) {
                // One shell alone carries the crack, so it is heard once. The cast gives both
                // branches of the conditional the same pointer type.
                bw::FiniteTimeAction* turn =
                    crack ? static_cast<bw::FiniteTimeAction*>(bw::Spawn::create(
                                bw::RotateTo::create(0.2f, 0), SoundAction::create("Egg Crack.mp3", 0.2f, 0)))
                          : bw::RotateTo::create(0.2f, 0);
                s->runAction(bw::Sequence::create(
                    bw::DelayTime::create(0.3f), bw::Show::create(), turn, bw::DelayTime::create(1.0f),
                    bw::Spawn::create(bw::MoveTo::create(0.3f, P(x, 250)), toolSound()),
                    bw::DelayTime::create(0.3f),
                    bw::Spawn::create(bw::MoveTo::create(0.3f, P(-x, 250)), toolSound())));
            };
            shell(eggShellLeft, 189, false);
            shell(eggShellRight, 261, true);
            // The yolk appears between the opening shells, falls and vanishes at 0.71 s, when
            // ingredientIn shows the egg lying in the bowl.
            eggYolk->runAction(bw::Sequence::create(bw::DelayTime::create(0.31f),
                                                    bw::ScaleTo::create(0.2f, 1.0f),
                                                    bw::MoveTo::create(0.2f, P(637, 348)), scaleNow(0)));
            break;
        }
        default:
            break;
    }
}

// First trip of a spoon. Opacity 254 on the lid or sugar bowl records that the spoon is full, and
// clearing heldItem ends the carry, so the spoon must be picked again to take the load to the
// mixing bowl.
void CookingView::scoop(int code) {
    const bool cocoa = code == kCocoa;
    heldItem = kNothing;
    SetTouchWithDuration(2.0f);
    (cocoa ? cocoaJarCap : sugarBowlBack)->setOpacity(254);
    setting_panel->setVisible(true);
    bw::Sprite* spoon = toolOf(code);
    // Dips at z 2, between the back and front of the container, and comes out at z 4, its resting
    // order. Three steps of 0.5 s bring it home at 1.5 s, within the touch lock of 2 s.
    spoon->runAction(
        bw::Sequence::create(bw::Spawn::create(bw::MoveTo::create(0.5f, cocoa ? P(340, 830) : P(787, 752)),
                                               ZorderLocal::create(2), bw::RotateTo::create(0.5f, -50)),
                             bw::RotateTo::create(0.5f, 0), ZorderLocal::create(4),
                             easedMove(0.5f, shadowOf(code)->getPosition())));
    (cocoa ? cocoaSpoonLoad : sugarSpoonLoad)
        ->runAction(bw::Sequence::create(
            bw::DelayTime::create(cocoa ? 0.55f : 0.8f),
            bw::Spawn::create(scaleNow(1), SoundAction::create("Scoop in Sugar & Coco.mp3", 0.5f, 0))));
    // The lid goes back on at 1.5 s, when the spoon is out. Its opacity stays 254, so it is not
    // lifted again.
    if (cocoa)
        cocoaJarCap->runAction(bw::Sequence::create(
            bw::DelayTime::create(1.5f), bw::JumpTo::create(0.2f, cocoaJar->getPosition(), 30, 1)));
    shadowOf(code)->runAction(bw::Sequence::create(bw::DelayTime::create(1.7f), scaleNow(1)));
    requestHint(cocoa ? 2.0f : 2.5f);
}

void CookingView::releaseTool(int code) {
    bw::Sprite* tool = toolOf(code);
    bw::Sprite* shadow = shadowOf(code);
    bw::FiniteTimeAction* back = ChoreKit::slideTo(shadow->getPosition(), 0.3f);
    if (code == kEgg) back = bw::Spawn::create(back, bw::RotateTo::create(0.3f, 0));
    tool->runAction(bw::Sequence::create(back, ZorderLocal::create(static_cast<unsigned>(savedZOrder))));
    shadow->runAction(bw::Sequence::create(bw::DelayTime::create(0.3f), scaleNow(1)));
    // Puts the lid back only if nothing was scooped; otherwise it already lies on the jar.
    if (code == kCocoa && cocoaJarCap->getOpacity() == 255) {
        cocoaJarCap->stopAllActions();
        cocoaJarCap->runAction(bw::JumpTo::create(0.2f, cocoaJar->getPosition(), 15, 1));
    }
    requestHint(1.0f);
}

// Starts the effect of whatever was dropped last. Flags stay set for good, so pourEffectPlayed is
// what keeps earlier ingredients silent: when cocoa goes in, flour and water are skipped. The egg
// is not in the list because it has no emitter.
void CookingView::ResetFlourParticle() {
    const int order[5] = {kFlour, kWater, kCocoa, kChips, kSugar};
    const int flags[7] = {0, flourAdded, waterAdded, eggAdded, cocoaAdded, chipsAdded, sugarAdded};
    bw::ParticleSystem* particles[7] = {nullptr,       flourParticle, waterParticle, nullptr,
                                        cocoaParticle, chipsParticle, sugarParticle};
    for (int code : order)
        if (flags[code] == 1 && pourEffectPlayed[static_cast<size_t>(code)] == 0) {
            pourEffectPlayed[static_cast<size_t>(code)] = 1;
            particles[code]->resetSystem();
            SceneProtocol::playEffect(kIngredients[code].pourSound);
        }
    // Once a shape is chosen the ingredient effects have all been played, so the calls made by
    // pour start only the dough.
    if (shapeChosen == 1) {
        doughParticle->resetSystem();
        SceneProtocol::playEffect("Mixture pour in Mold.mp3");
        requestHint(5.5f);
    }
}

void CookingView::IntegrentIn() {
    struct Entry {
        float wait;
        bw::Sprite* sprite;
        bw::Vec2 to;
        bool sound;
    };
    // Slides the second set of tools in by groups, 0.3 s apart. A shadow must get the same target
    // as its tool, since the tool returns to wherever its shadow stands.
    const Entry entries[] = {
        {2.5f, eggShadow, P(302, 205), false},      {2.5f, egg, P(302, 205), true},
        {2.8f, cocoaJar, P(187, 646), true},        {2.8f, cocoaJarPart, P(187, 646), false},
        {2.8f, cocoaJarCap, P(187, 646), false},    {2.8f, cocoaSpoonShadow, P(309, 575), false},
        {2.8f, cocoaSpoon, P(309, 575), true},      {3.1f, chipsBoxShadow, P(425, 558), false},
        {3.1f, chipsBox, P(425, 558), true},        {3.4f, sugarBowlBack, P(654, 635), true},
        {3.4f, sugarBowlFront, P(654, 635), false}, {3.4f, sugarSpoonShadow, P(764, 573), false},
        {3.4f, sugarSpoon, P(764, 573), true},
    };
    for (const Entry& e : entries)
        e.sprite->runAction(bw::Sequence::create(
            bw::DelayTime::create(e.wait), e.sound ? ChoreKit::slideTo(e.to, 0.3f) : easedMove(0.3f, e.to)));
    // The last group starts at 3.4 and lands at 3.7 s.
    requestHint(3.7f);
}

// ---- blender and mixing -------------------------------------------------------------------------

void CookingView::HandBlenderIn() {
    // Comes in from its parking place on the right, after a wait that gives the last ingredient
    // time to pour.
    handBlender->runAction(
        bw::Sequence::create(bw::DelayTime::create(2.5f), ChoreKit::slideTo(P(930, 220), 0.3f)));
    requestHint(4.2f);
}

// Plays the stirring, replaces the ingredients with the mix and brings in the shape bowls. It is
// called from a move, and dropDone ends that carry first, so the remaining moves cannot start it
// again.
void CookingView::mixing() {
    dropDone(2.0f);
    blenderDropped = 1;
    SceneProtocol::playEffect("Let's bit it well.mp3");
    auto stir = [] { return SoundAction::create("Stir & Mix.mp3", 1.0f, 0); };
    // At z 2 the blender stirs between the two halves of the bowl. One short move and four strokes
    // take 4.1 s; it is then raised to z 10, so that it leaves in front of the bowl.
    handBlender->runAction(bw::Sequence::create(
        ZorderLocal::create(2), bw::MoveTo::create(0.1f, P(713, 415)),
        bw::Spawn::create(bw::MoveBy::create(1.0f, P(-95, 0)), stir()), bw::MoveBy::create(1.0f, P(95, 0)),
        bw::Spawn::create(bw::MoveBy::create(1.0f, P(-95, 0)), stir()), bw::MoveBy::create(1.0f, P(95, 0)),
        ZorderLocal::create(10),
        bw::Spawn::create(ChoreKit::slideTo(P(930, 220), 0.3f), bw::RotateTo::create(0.3f, 140)),
        ChoreKit::slideTo(P(1930, 220), 0.3f), scaleNow(0)));

    const bw::Size bowl = bowlBack->getContentSize();
    bowlMix = createSprite(bowlBack, "Cooking_View_Bowl_Mixer_1.png",
                           bw::Vec2(bowl.width / 2, bowl.height / 2 + 60), 1);
    bowlMix->setScale(0);
    bw::Animation* frames = bw::Animation::create();
    // Seven frames of 0.5 s from 0.3 s on end at 3.8 s, before the blender is lifted out. The last
    // frame stays as the batter that pour later shrinks.
    for (int f = 1; f <= 7; ++f)
        frames->addSpriteFrameWithFile(getFormatedString("Cooking_View_Bowl_Mixer_%d.png", f));
    frames->setDelayPerUnit(0.5f);
    bowlMix->runAction(
        bw::Sequence::create(bw::DelayTime::create(0.3f), scaleNow(1), bw::Animate::create(frames)));
    // The separate ingredients vanish at 0.4 s, just after the mix has appeared at 0.3, so the
    // bowl is not seen empty.
    for (bw::Sprite* content : {bowlWater, bowlFlour, bowlEgg, bowlCocoa, bowlChips, bowlSugar})
        if (content) content->runAction(bw::Sequence::create(bw::DelayTime::create(0.4f), scaleNow(0)));
    // Clears the middle of the table; from here on the bowl's home is P(196, 188).
    for (bw::Sprite* part : {bowlBack, bowlFront, bowlShadow})
        part->runAction(
            bw::Sequence::create(bw::DelayTime::create(4.5f), bw::MoveBy::create(0.5f, bw::Vec2(-400, 0))));
    for (int s = 1; s <= 4; ++s) {
        bw::FiniteTimeAction* down =
            bw::Spawn::create(bw::MoveTo::create(0.5f, P(kShelfX[s], 602)), toolSound());
        // The bowls come down one after another at 4.6, 4.7, 4.8 and 4.9 s, and the voice follows
        // the landing of the fourth.
        shapeBowls[s]->runAction(
            s < 4 ? bw::Sequence::create(bw::DelayTime::create(4.5f + 0.1f * s), down)
                  : bw::Sequence::create(bw::DelayTime::create(4.9f), down,
                                         SoundAction::create("Choose Your Favorite Shape.mp3", 2.0f, 0)));
    }
    requestHint(5.0f);
}

// ---- shapes, moulds and pouring -----------------------------------------------------------------

void CookingView::chooseShape() {
    // Has to be read before dropDone, which clears heldItem.
    const int chosen = heldItem - kShapeBowl;
    dropDone(2.0f);
    // Lets kitchenChain hand out the batter bowl, and makes ResetFlourParticle play the dough.
    shapeChosen = 1;
    requestHint(1.0f);
    SceneProtocol::playEffect("Mold Shape Put.mp3");
    SceneProtocol::playEffect("Good Choice.mp3");
    bw::Sprite* carried = shapeBowls[static_cast<size_t>(chosen)];
    // The carried bowl is hidden where the moulds appear and put back in its row unseen. The
    // sequence at the end shows it again in time to leave with the others.
    carried->setVisible(false);
    carried->setScale(0.5f);
    carried->setPosition(chosen <= 2 ? P(kShelfX[chosen], 602) : bw::Vec2(kShelfX[chosen], 602));
    for (int m = 1; m <= 4; ++m) {
        bw::Sprite* mould = mouldsOf(chosen)[m];
        // The four moulds start stacked on one spot and spread out to their slots.
        mould->setPosition(P(706, 246));
        mould->runAction(bw::Sequence::create(
            bw::DelayTime::create(0.2f), bw::MoveTo::create(0.2f, P(kMouldSlots[m].x, kMouldSlots[m].y))));
    }
    // Extra waits, so that the bowls go up one by one: the first at 1.0 s, the last at 1.9 s.
    const float extra[5] = {0, 0.1f, 0.3f, 0.7f, 0.9f};
    for (int s = 1; s <= 4; ++s)
        shapeBowls[s]->runAction(bw::Sequence::create(
            bw::DelayTime::create(1.0f), bw::Show::create(), bw::DelayTime::create(extra[s]),
            bw::Spawn::create(bw::MoveTo::create(0.5f, P(kShelfX[s], 1602)), toolSound())));
}

void CookingView::releaseShapeBowl(int s) {
    shapeBowls[s]->runAction(bw::Sequence::create(
        bw::Spawn::create(easedMove(0.3f, P(kShelfX[s], 602)), toolSound(), bw::ScaleTo::create(0.3f, 0.5f)),
        ZorderLocal::create(static_cast<unsigned>(savedZOrder))));
    // Waits for the bowl to land, then restores the shadow's uneven scale.
    shapeBowlShadows[s]->runAction(
        bw::Sequence::create(bw::DelayTime::create(0.3f), bw::ScaleTo::create(0, 1.3f, 2.0f)));
    requestHint(1.0f);
}

// Pours into mould k of the given shape. Opacity 254 marks it as filled: onTouchesMoved then
// passes it over, and OvenEntry uses it to find the chosen shape.
void CookingView::pour(int shape, int k) {
    dropDone(4.0f);
    mouldsOf(shape)[k]->setOpacity(254);
    // Spoken once per chore: at the first mould for round, at the second for the other shapes.
    // pourCount still holds the number of earlier pours here.
    if ((pourCount == 0 && shape == 1) || (pourCount == 1 && shape != 1))
        SceneProtocol::playEffect("Por the door equaly.mp3");
    // Jumping from 4 to 5 keeps the oven from being called for twice. The 4 s wait equals the
    // touch lock above and lets the last pour end at 3.3 s.
    if (++pourCount == 4) {
        pourCount = 5;
        scheduleOnce([this](float) { OvenEntry(); }, 4.0f, "OvenEntry");
    }
    // By 0.4 s the bowl has finished its 0.3 s tilt.
    scheduleOnce([this](float) { ResetFlourParticle(); }, 0.4f, "ResetFlourParticle");
    // Each pour leaves three quarters of the batter showing: after four pours 0.75 x 0.75 x 0.75 x
    // 0.75 is about 0.32 of the first size, sunk by 20.
    if (bowlMix)
        bowlMix->runAction(
            bw::Spawn::create(bw::ScaleBy::create(3.0f, 0.75f), bw::MoveBy::create(3.0f, bw::Vec2(0, -5))));
    const float d = static_cast<float>(I5_Width / 5);
    const bw::Vec2 spots[5] = {{}, {240, 389}, {241, 546}, {449, 529}, {508, 386}};
    const bw::Vec2 spot(POSX * spots[k].x + d, POSY * spots[k].y);
    // Both halves get the same motion, so they stay together. The tilt and the sequence that ends
    // it run side by side: tilted by 0.3 s, on the way home from 3.0 s.
    for (bw::Sprite* half : {bowlBack, bowlFront}) {
        half->setPosition(spot);
        half->runAction(bw::RotateTo::create(0.3f, 70));
        half->runAction(bw::Sequence::create(
            bw::DelayTime::create(3.0f),
            bw::Spawn::create(bw::RotateTo::create(0.3f, 0), ChoreKit::slideTo(P(196, 188), 0.3f)),
            ZorderLocal::create(1)));
    }
    // 3.0 + 0.3 s is when the bowl is back on the table.
    bowlShadow->runAction(bw::Sequence::create(bw::DelayTime::create(3.3f), scaleNow(1)));
    bw::Sprite* mould = mouldsOf(shape)[k];
    const bw::Size m = mould->getContentSize();
    // A child of the mould, so it travels and scales with it into the oven. It is kept in
    // mouldFillsOf for the change to the baked picture.
    bw::Sprite* fill = createSprite(mould, kFillFiles[shape], bw::Vec2(m.width / 2, m.height / 2), 1);
    fill->setScale(0);
    fill->runAction(bw::Sequence::create(bw::DelayTime::create(0.42f),
                                         bw::ScaleTo::create(shape == 1 ? 1.0f : 2.0f, 1.0f)));
    mouldFillsOf(shape)[k] = fill;
}

// Restores the fixed orders, back 1 and front 3, because this item is picked without saving one.
void CookingView::releaseBatterBowl() {
    bowlBack->setRotation(0);
    bowlFront->setRotation(0);
    bowlBack->runAction(bw::Sequence::create(ChoreKit::slideTo(P(196, 188), 0.3f), ZorderLocal::create(1)));
    bowlFront->runAction(bw::Sequence::create(ChoreKit::slideTo(P(196, 188), 0.3f), ZorderLocal::create(3)));
    bowlShadow->runAction(bw::Sequence::create(bw::DelayTime::create(0.3f), scaleNow(1)));
    requestHint(1.0f);
}

// ---- oven and baked cakes -----------------------------------------------------------------------

void CookingView::OvenEntry() {
    // Slides the whole kitchen left by 1024, so the oven comes into view. The coordinates of
    // things inside the kitchen layer do not change.
    kitchenLayer->runAction(
        bw::Sequence::create(bw::Spawn::create(bw::MoveBy::create(1.0f, bw::Vec2(-1024, 0)),
                                               SoundAction::create("Time to Microwave.mp3", 2.02f, 0)),
                             SoundAction::create("Open the door.mp3", 1.0f, 0)));
    ovenInView = 1;
    // Four pours are done by now and only the chosen shape has been poured into, so looking at
    // mould 1 of each shape is enough to find the set.
    for (int s = 1; s <= 4; ++s)
        if (mouldsOf(s)[1]->getOpacity() == 254) {
            // Shared pointers, not copies: from here on the oven stages use filledMoulds without
            // asking for the shape.
            for (int m = 1; m <= 4; ++m) filledMoulds[m] = mouldsOf(s)[m];
            break;
        }
    // The first mould comes to the pick-up place; loadMould sends each of the others after it.
    if (filledMoulds[1])
        filledMoulds[1]->runAction(
            bw::Sequence::create(bw::DelayTime::create(2.0f),
                                 bw::Spawn::create(bw::MoveTo::create(0.5f, P(1165, 258)), toolSound())));
    requestHint(3.0f);
}

// The flag and the opacity of 254 both bar a second opening in kitchenChain. ovenDoorOpen also
// lets the moulds be picked.
void CookingView::openDoor() {
    TapButtonSound();
    ovenDoorOpen = 1;
    stopHint(false);
    ovenDoor->setOpacity(254);
    SceneProtocol::playEffect("Put it in the Microwave.mp3");
    ovenDoor->runAction(bw::Sequence::create(ImageChange::create("Cooking_View_Oven_Door1.png", 0.05f),
                                             ImageChange::create("Cooking_View_Oven_Door2.png", 0.05f),
                                             ImageChange::create("Cooking_View_Oven_Door3.png", 0.05f)));
    requestHint(1.5f);
}

// Puts the next mould in the oven. Opacity goes from 254 to 253, which stops it being picked as a
// mould and later allows it to be picked as a cake.
void CookingView::loadMould() {
    dropDone(2.0f);
    const int n = ++mouldsInOven;
    bw::Sprite* mould = filledMoulds[static_cast<size_t>(n)];
    mould->runAction(bw::Sequence::create(
        bw::Spawn::create(bw::JumpTo::create(0.2f, kOvenPlaces[n], 5, 1), bw::ScaleTo::create(0.2f, 0.35f)),
        ZorderLocal::create(static_cast<unsigned>(savedZOrder))));
    mould->setOpacity(253);
    if (n < 4) {
        // Starting at 1.5 s and taking 0.5 s, the next mould arrives just as the 2 s touch lock
        // runs out.
        filledMoulds[static_cast<size_t>(n + 1)]->runAction(
            bw::Sequence::create(bw::DelayTime::create(1.5f),
                                 bw::Spawn::create(bw::MoveTo::create(0.5f, P(1165, 258)), toolSound())));
        return;
    }
    // 5 means the oven is full, a value the count itself does not reach; kitchenChain asks for it
    // before it hands out cakes.
    mouldsInOven = 5;
    mouldsLoaded = 1;
    // Shows the door pictures in reverse to close it, a moment after the 0.2 s jump of the last
    // mould.
    ovenDoor->runAction(bw::Sequence::create(
        bw::DelayTime::create(0.25f), ImageChange::create("Cooking_View_Oven_Door3.png", 0.05f),
        bw::Spawn::create(ImageChange::create("Cooking_View_Oven_Door2.png", 0.05f),
                          SoundAction::create("Oven close.mp3", 0.1f, 0)),
        ImageChange::create("Cooking_View_Oven_Door1.png", 0.05f),
        SoundAction::create("Switch it on.mp3", 1.04f, 0)));
    requestHint(0.5f);
}

void CookingView::releaseMould() {
    // The count went up only for moulds that arrived, so the one just let go is still the next.
    const int next = mouldsInOven + 1;
    filledMoulds[static_cast<size_t>(next)]->runAction(bw::Sequence::create(
        bw::Spawn::create(easedMove(0.3f, P(1165, 258)), toolSound(), bw::ScaleTo::create(0.3f, 0.5f)),
        ZorderLocal::create(static_cast<unsigned>(savedZOrder))));
    // The shadow is found through cakeShape, which still holds the shape whose bowl was dropped
    // last.
    mouldShadowsOf(cakeShape)[next]->runAction(
        bw::Sequence::create(bw::DelayTime::create(0.3f), bw::ScaleTo::create(0, 1.3f, 2.0f)));
    requestHint(1.0f);
}

// Bakes: swaps the batter pictures for the baked ones behind the closed door, then opens it.
void CookingView::switchOn() {
    TapButtonSound();
    ovenSwitchedOn = 1;
    ovenLamp->setTexture("Cooking_View_on.png");
    SceneProtocol::playEffect("Oven on-off.mp3");
    // By the lengths given below the door stands open after 1.69 + 3.0 + 1.0 + 0.3 + 0.05 + 0.1 +
    // 0.05 = 6.19 s. The lock has to outlast that, because the cakes could be picked as soon as
    // ovenSwitchedOn is 1.
    SetTouchWithDuration(6.5f);
    ovenSwitch->setRotation(20);
    // The tag was set on mould 1 of each shape in buildKitchen; cakeShape stands in if there is no
    // filled mould.
    const int shape = filledMoulds[1] ? filledMoulds[1]->getTag() : cakeShape;
    if (shape >= 1 && shape <= 4)
        for (int m = 1; m <= 4; ++m)
            if (bw::Sprite* fill = mouldFillsOf(shape)[m])
                fill->runAction(ImageChange::create(kBakedFiles[shape], 0.5f));
    ovenLamp->runAction(bw::Sequence::create(bw::DelayTime::create(3.0f),
                                             ImageChange::create("Cooking_View_off.png", 0.05f)));
    ovenDoor->runAction(bw::Sequence::create(
        SoundAction::create("Let's Wait a While.mp3", 1.69f, 0), bw::DelayTime::create(3.0f),
        SoundAction::create("Oven sound.mp3", 1.0f, 0), SoundAction::create("Oven time Finish.mp3", 0.3f, 0),
        ImageChange::create("Cooking_View_Oven_Door1.png", 0.05f),
        bw::Spawn::create(ImageChange::create("Cooking_View_Oven_Door2.png", 0.05f),
                          SoundAction::create("Oven open.mp3", 0.1f, 0)),
        ImageChange::create("Cooking_View_Oven_Door3.png", 0.05f), bw::DelayTime::create(2.0f)));
    stopHint(false);
}

// Moves a baked cake to the table and prepares the panel before it opens. isDecorating is switched
// at once, so the next press already goes to the decoration handler, and opacity 252 ends this
// sprite's part in the kitchen.
void CookingView::cakeToTable() {
    bw::Sprite* cake = filledMoulds[static_cast<size_t>(currentCake)];
    heldItem = kNothing;
    cake->setOpacity(252);
    // The 0.2 s growth from the pick may still be running and would override the scale set at the
    // end.
    cake->stopAllActions();
    isDecorating = 1;
    SetTouchWithDuration(2.0f);
    setting_panel->setVisible(true);

    // The panel opens on the colours with the rainbow brush, whatever the last cake left.
    resetpanel();
    MainTag = 1;
    SubTag = 1;
    ItemPager::calm(tabIcons[1]);
    ItemPager::calm(tabIcons[2]);
    ItemPager::calmAll(sectionItems(1));
    ItemPager::calmAll(sectionItems(2));
    ItemPager::rock(tabIcons[1]);
    ItemPager::rock(panelItems[1][1]);
    ItemPager::showPage(sectionItems(1), 1, 5);
    // The panel opens at 1.0 s, after the render texture was cleared at 0.5 s. Touches stay locked
    // for 2 s, which covers the opening.
    scheduleOnce([this](float) { OpenPaint(); }, 1.0f, "OpenPaint");
    scheduleOnce([this](float) { setMasking(); }, 0.5f, "setMasking");
    if (currentCake == 4) emptyTextureCache();
    const float tableX[5] = {0, 1102, 1271, 1103, 1282};
    const float tableY[5] = {0, 308, 299, 219, 216};
    const bw::Vec2 place(tableX[currentCake] * POSX + static_cast<float>(I5_Width / 2),
                         tableY[currentCake] * POSY);
    // The baked sprite stands on the table for a second, then vanishes and is parked. The
    // decorated node takes its place when doneCake runs.
    cake->runAction(bw::Sequence::create(bw::MoveTo::create(0.5f, place), bw::DelayTime::create(1.0f),
                                         scaleNow(0), bw::Place::create(ChoreKit::parkingSpot())));
    cake->setScale(0.5f);
}

// Returns a cake to its place in the oven at the oven size of 0.35. It has no shadow to restore,
// since none was given to pick.
void CookingView::releaseCake() {
    const bw::Vec2 back = P(kCakeReturns[currentCake].x, kCakeReturns[currentCake].y);
    filledMoulds[static_cast<size_t>(currentCake)]->runAction(bw::Sequence::create(
        bw::Spawn::create(easedMove(0.3f, back), toolSound(), bw::ScaleTo::create(0.3f, 0.35f)),
        ZorderLocal::create(static_cast<unsigned>(savedZOrder))));
    // Cleared after its last use as an index above; 0 means that no cake is chosen.
    currentCake = 0;
    requestHint(1.0f);
}

// ---- decoration ---------------------------------------------------------------------------------

void CookingView::OpenPaint() {
    const int c = currentCake;
    // The canvas arrays are indexed by cake number, and 0 stands for no cake.
    if (c < 1 || c > 4) return;
    // All four cakes have the chosen shape; a shape out of range falls back to round.
    const std::string file = kCakeFiles[cakeShape >= 1 && cakeShape <= 4 ? cakeShape : 1];
    // A factory that was set takes precedence over the standard canvas. Either may give null.
    SpriteFloodFill* canvas = canvasFactory() ? canvasFactory()() : SpriteFloodFill::create();
    // Stored even when null, so code that uses a canvas has to test it.
    canvases[c] = canvas;
    bw::Node* shown = canvas;
    if (canvas) {
        canvas->createTexture(decorationCakePicture, file, file);
        canvas->Change_Picture(file, file, bw::Color4B(255, 0, 0, 255));
    } else {
        // Without a canvas the cake shows as its plain picture where the canvas would stand.
        bw::logf("cake %d: no canvas, shown unpainted", c);
        bw::Layer* plain = bw::Layer::create();
        bw::Sprite* picture = createSprite(plain, file, bw::Vec2(0, 0), 0);
        picture->setAnchorPoint(bw::Vec2(0, 0));
        shown = plain;
    }
    // The node to place, photograph and move, whether it is a canvas or the plain picture.
    // canvases holds only what can be painted on.
    cakeNodes[c] = shown;
    // The cake hangs on the view at z 5, below its topping at z 6.
    shown->setPosition(P(407, 200));
    addChild(shown, 5);
    if (canvas) canvas->setEnabledDrawing(true);
    // Starts with the rainbow brush, matching the item that cakeToTable set rocking.
    isMultiColorOn = true;
    Selected_Section = 2;
    if (canvas) canvas->setBrushSize(1.0f);
    shown->setScale(0);
    setting_panel->setVisible(false);
    // Page 0 matches the items 1 to 5 that cakeToTable has already shown.
    panelPage = 0;
    ItemPager::resetArrows(pageUpButton, pageDownButton);
    // Forgets the last cake's topping, so the same one can be chosen for this cake.
    chosenTopping = 0;
    // Appears at 0.5 s, after the layer behind it has opened in 0.2 s.
    shown->runAction(bw::Sequence::create(bw::DelayTime::create(0.5f), bw::ScaleTo::create(0, 1.0f)));
    decorationLayer->runAction(bw::Sequence::create(
        bw::DelayTime::create(0), bw::Spawn::create(toolSound(), bw::ScaleTo::create(0.2f, 1.0f)),
        SoundAction::create("Time to decorate the Cake.mp3", 2.34f, 0)));
}

void CookingView::setMasking() {
    if (!decorationTexture) return;
    // Nothing is drawn between begin and end; the pair just clears the texture to transparent.
    decorationTexture->beginWithClear(0, 0, 0, 0);
    decorationTexture->end();
}

// The list starts at 0 while items are numbered from 1, so item i is at index i - 1.
std::vector<bw::Node*> CookingView::sectionItems(int section) const {
    std::vector<bw::Node*> items;
    for (int i = 1; i <= itemCounts[static_cast<size_t>(section)]; ++i)
        items.push_back(panelItems[static_cast<size_t>(section)][static_cast<size_t>(i)]);
    return items;
}

// Checks tabs, items, arrows and the done button in turn. panelPoint serves what hangs on the
// panel; layerPoint is converted once more for the done button.
void CookingView::decorationBegan(const bw::Vec2& panelPoint, const bw::Vec2& layerPoint) {
    for (int t = 1; t <= 2; ++t)
        if (ChoreKit::holds(tabIcons[t], panelPoint)) openTab(t);
    if (ChoreKit::holds(tabIcons[3], panelPoint)) return takePhoto();
    if (ChoreKit::holds(tabIcons[4], panelPoint)) return clearCake();
    const std::vector<bw::Node*> items = sectionItems(MainTag == 2 ? 2 : 1);
    // chooseItem returns false when a tap took a topping off again, and then the press is used up.
    for (int i = 1; i <= static_cast<int>(items.size()); ++i)
        if (ChoreKit::holds(items[static_cast<size_t>(i - 1)], panelPoint) && !chooseItem(i)) return;
    const int lastPage = MainTag == 2 ? 1 : 4;
    if (ItemPager::arrowTakes(pageDownButton, panelPoint)) {
        TapEffect(pageDownButton);
        Tap_Sound();
        resetpanel();
        // Clamped, so a press on the arrow at the last page shows that page again.
        panelPage = std::min(panelPage + 1, lastPage);
        ChangePanel();
    } else if (ItemPager::arrowTakes(pageUpButton, panelPoint)) {
        TapEffect(pageUpButton);
        Tap_Sound();
        resetpanel();
        panelPage = std::max(panelPage - 1, 0);
        ChangePanel();
    } else if (ChoreKit::holds(doneButton,
                               decorationLayer->convertToNodeSpace(convertToWorldSpace(layerPoint))) &&
               ChoreKit::isIdle(doneButton)) {
        // The idle test above keeps a second press from finishing the cake twice while the button
        // plays its tap effect.
        doneCake();
    }
}

void CookingView::openTab(int k) {
    SetTouchWithDuration(0.5f);
    Tap_Sound();
    resetpanel();
    ItemPager::openTab({tabIcons[1], tabIcons[2]}, k, panelPage, pageUpButton, pageDownButton);
    TapEffect(tabIcons[static_cast<size_t>(k)]);
    if (k == 1) {
        // There may be no canvas for this cake, as OpenPaint allows.
        if (SpriteFloodFill* canvas = canvases[static_cast<size_t>(currentCake)])
            canvas->setEnabledDrawing(true);
        Selected_Section = 2;
        isMultiColorOn = true;
        ItemPager::calmAll(sectionItems(1));
        ItemPager::rockAfterPause(panelItems[1][1]);
        ItemPager::showPage(sectionItems(1), 1, 5);
    } else {
        // Drawing is switched off on every canvas, so that touches meant for toppings leave no
        // paint.
        for (int c = 1; c <= 4; ++c)
            if (canvases[c]) canvases[c]->setEnabledDrawing(false);
        Selected_Section = 0;
        ItemPager::showPage(sectionItems(2), 1, 5);
    }
    ItemPager::voiceOnce(tabVoicePlayed[static_cast<size_t>(k)], tabVoice,
                         k == 1 ? "Choose Your favorite Colors.mp3" : "Select your favorite Toping.mp3");
}

// Returns false only when a topping was taken off; a colour choice returns true.
bool CookingView::chooseItem(int i) {
    Tap_Sound();
    SubTag = i;
    SetTouchWithDuration(0.5f);
    const int section = MainTag == 2 ? 2 : 1;
    ItemPager::choose(sectionItems(section), i);
    if (section == 2) return chooseTopping(i);
    // Item 1 is the rainbow brush and has no row of its own in the palette.
    if (i == 1) {
        Selected_Section = 2;
        isMultiColorOn = true;
        if (SpriteFloodFill* canvas = canvases[static_cast<size_t>(currentCake)])
            canvas->setEnabledDrawing(true);
    } else {
        isMultiColorOn = false;
        // The item number is the palette row: item 7 gives (255, 0, 0). Alpha is full.
        const bw::Color4B colour(static_cast<uint8_t>(brushRed[static_cast<size_t>(i)]),
                                 static_cast<uint8_t>(brushGreen[static_cast<size_t>(i)]),
                                 static_cast<uint8_t>(brushBlue[static_cast<size_t>(i)]), 255);
        for (int c = 1; c <= 4; ++c)
            if (canvases[c]) canvases[c]->change_color(colour);
    }
    return true;
}

// Puts topping k on the current cake, or takes it off. The sprite belongs to the cake, but its
// place depends on the shape.
bool CookingView::chooseTopping(int k) {
    Selected_Section = 0;
    demoClass::setMultiTouchOn(false);
    bw::Sprite* topping = toppings[static_cast<size_t>(currentCake)];
    topping->setVisible(true);
    topping->setTexture(getFormatedString("CookPaint_Decoration_%d.png", k));
    const bw::Vec2 places[5] = {{}, {600, 440}, {590, 420}, {600, 400}, {600, 440}};
    const int shape = cakeShape >= 1 && cakeShape <= 4 ? cakeShape : 1;
    topping->setPosition(P(places[shape].x, places[shape].y));
    // Shown first and hidden again here: toggle compares k with chosenTopping, and false means
    // that the cake is now without a topping.
    if (!ItemPager::toggle(chosenTopping, k)) {
        topping->setVisible(false);
        ItemPager::calmAll(sectionItems(2));
        return false;
    }
    // Praise and sparkles come only when a topping is put on.
    sound_vocal();
    SceneProtocol::playEffect("Sparkle for toppings.mp3");
    sparkleParticle->resetSystem();
    return true;
}

void CookingView::takePhoto() {
    PhotoButton::flash(cameraFlash);
    sound_vocal();
    TapEffect(tabIcons[3]);
    Tap_Sound();
    // cakeNodes and not canvases, so the photo also works for a cake shown as a plain picture.
    bw::Node* cake = cakeNodes[static_cast<size_t>(currentCake)];
    PhotoButton::capture(this, {decorationBoard, cake, decorationCakePicture}, {decorationBoard, cake},
                         bw::Vec2(-150, 0));
}

void CookingView::clearCake() {
    SceneProtocol::playEffect("delete tap.mp3");
    TapEffect(tabIcons[4]);
    ItemPager::calmAll(sectionItems(1));
    ItemPager::calmAll(sectionItems(2));
    ItemPager::rockAfterPause(panelItems[1][1]);
    // Removes the paint and keeps the canvas, so painting can go on at once.
    if (SpriteFloodFill* canvas = canvases[static_cast<size_t>(currentCake)]) canvas->clearTexture();
    toppings[static_cast<size_t>(currentCake)]->setVisible(false);
    // Without this the next tap on the same topping would count as taking it off.
    chosenTopping = 0;
}

// Ends one cake: closes the panel, sets the decorated cake and its topping on the kitchen table,
// and ends the chore after the fourth. The kitchen gets the touches back through isDecorating.
void CookingView::doneCake() {
    const int c = currentCake;
    setting_panel->setVisible(true);
    isDecorating = 0;
    Tap_Sound();
    TapEffect(doneButton);
    decorationLayer->runAction(
        bw::Sequence::create(bw::DelayTime::create(0.2f),
                             bw::Spawn::create(bw::ScaleTo::create(0.3f, 0),
                                               SoundAction::create("pop up Window close.mp3", 2.0f, 0))));
    Selected_Section = 0;
    SceneProtocol::playEffect("The Cake look so Yummy.mp3");

    // The decorated cake, shrunk, stays on the kitchen table beside the oven.
    if (bw::Node* cake = cakeNodes[static_cast<size_t>(c)]) {
        // Removing the node from its parent may drop the last reference; the extra one keeps it
        // alive until the kitchen layer holds it.
        cake->retain();
        cake->removeFromParentAndCleanup(true);
        kitchenLayer->addChild(cake, 5);
        cake->release();
        // The finished cake stays on screen and must not take paint from later touches.
        if (SpriteFloodFill* canvas = canvases[static_cast<size_t>(c)]) canvas->setEnabledDrawing(false);
        cake->setScale(0.35f);
        const bw::Vec2 places[5] = {{}, {694, 0}, {844, 0}, {694, -120}, {844, -120}};
        cake->setPosition(bw::Vec2(places[c].x * POSX + 55, places[c].y * POSY));
        cake->setLocalZOrder(2);
    }
    bw::Sprite* topping = toppings[static_cast<size_t>(c)];
    topping->setScale(0.25f);
    // These places differ from the cake's because the topping remains a child of the view, while
    // the cake now lies in the kitchen layer. Both tables have to be changed together to keep the
    // topping on its cake.
    const bw::Vec2 toppingPlaces[5] = {{}, {69, 328}, {223, 328}, {69, 200}, {223, 200}};
    topping->setPosition(bw::Vec2(toppingPlaces[c].x * POSX - 55, toppingPlaces[c].y * POSY));
    topping->setLocalZOrder(2);

    CompletePhasecook[c] = 1;
    // The cakes can be finished in any order, so the four flags are tested and not the number of
    // this cake.
    if (CompletePhasecook[1] == 1 && CompletePhasecook[2] == 1 && CompletePhasecook[3] == 1 &&
        CompletePhasecook[4] == 1) {
        emptyTextureCache();
        ovenDoor->runAction(bw::Sequence::create(ImageChange::create("Cooking_View_Oven_Door1.png", 0.1f),
                                                 bw::DelayTime::create(2.0f),
                                                 SoundAction::create("You become a nice Chef.mp3", 2.0f, 0)));
        scheduleOnce([this](float) { CreateGreatJobPopup(); }, 2.5f, "CreateGreatJobPopup");
        // Nothing may be touched in the 2.5 s before the popup.
        Touch_Disable();
    }
}

void CookingView::sound_vocal() {
    // praiseLatched is handed over so that praise does not pile up when things are tapped quickly;
    // sound_mange is the callback that clears it.
    SceneProtocol::random_appreciation(
        this, praiseLatched, kPraiseVoices6, "sound_mange", [this] { sound_mange(); }, 1.5f);
}

void CookingView::sound_mange() {
    praiseLatched = false;
}

// ---- decoration panel ---------------------------------------------------------------------------

void CookingView::SetBrushColor() {
    // Starts at 2 because the rainbow brush has no colour. buildPanel and chooseItem read the
    // result by item number.
    for (int i = 2; i <= 21; ++i) {
        brushRed[static_cast<size_t>(i)] = kPalette[i][0];
        brushGreen[static_cast<size_t>(i)] = kPalette[i][1];
        brushBlue[static_cast<size_t>(i)] = kPalette[i][2];
    }
}

void CookingView::SetSubPosition() {
    // The first page holds five items, as the rainbow brush has a wider place at the top.
    const bw::Vec2 firstPage[6] = {{}, {207, 655}, {211, 540}, {211, 400}, {211, 260}, {211, 130}};
    const bw::Vec2 laterPages[4] = {{211, 590}, {211, 450}, {211, 310}, {211, 180}};
    for (int i = 1; i <= 5; ++i) panelItems[1][static_cast<size_t>(i)]->setPosition(firstPage[i]);
    // Later pages hold four each: item 6 takes the first place, item 9 the last, and item 10 the
    // first again on the next page.
    for (int i = 6; i <= 21; ++i) panelItems[1][static_cast<size_t>(i)]->setPosition(laterPages[(i - 6) % 4]);
    const float toppingY[5] = {610, 500, 390, 280, 170};
    for (int i = 1; i <= 10; ++i)
        panelItems[2][static_cast<size_t>(i)]->setPosition(bw::Vec2(205, toppingY[(i - 1) % 5]));
}

// Hides both sections, not just the open one. Callers show a page afterwards; without this the old
// page would remain under the new one.
void CookingView::resetpanel() {
    ItemPager::hideAll(sectionItems(1));
    ItemPager::hideAll(sectionItems(2));
}

void CookingView::ChangePanel() {
    if (MainTag == 1 && panelPage >= 0 && panelPage <= 4) {
        // Page 0 shows items 1 to 5. Page 1 starts at 2 + 4 = 6 and shows 6 to 9; page 4 starts at
        // 18 and ends with item 21, the last colour.
        const int first = panelPage == 0 ? 1 : 2 + 4 * panelPage;
        ItemPager::showPage(sectionItems(1), first, panelPage == 0 ? 5 : first + 3);
        ItemPager::setArrows(pageUpButton, pageDownButton, panelPage, 4);
    } else if (MainTag == 2 && panelPage >= 0 && panelPage <= 1) {
        // Two pages of five: 1 to 5, then 6 to 10.
        ItemPager::showPage(sectionItems(2), 1 + 5 * panelPage, 5 + 5 * panelPage);
        ItemPager::setArrows(pageUpButton, pageDownButton, panelPage, 1);
    }
}

// ---- hints --------------------------------------------------------------------------------------

void CookingView::HintShow() {
    // Finds the first step not yet done by testing the progress flags in the order of the chore,
    // and loops a hand along that step. A new stage has to be added at its place in this order.
    auto stroke = [](const bw::Vec2& from, const bw::Vec2& to) {
        ChoreKit::HintStroke s;
        s.from = from;
        s.to = to;
        return s;
    };
    const bw::Vec2 bowl(645, 405);
    const ChoreKit::HintStroke flour = stroke(bw::Vec2(189, 250), bowl);
    const ChoreKit::HintStroke water = stroke(bw::Vec2(933, 250), bowl);
    if (flourAdded == 0 && waterAdded == 0) {
        // Shows both choices in turn, twice each, as flour and water may go in either order.
        ChoreKit::loopHint(hintHand, {flour, flour, water, water}, 0, 0);
    } else if (waterAdded == 0) {
        ChoreKit::loopHint(hintHand, water, 1);
    } else if (flourAdded == 0) {
        ChoreKit::loopHint(hintHand, flour, 1);
    } else if (!(eggAdded == 1 && cocoaAdded == 1 && chipsAdded == 1 && sugarAdded == 1)) {
        const bw::Vec2 from[5] = {{}, {270, 185}, {250, 545}, {487, 553}, {750, 530}};
        for (int i = 1; i <= 4; ++i) {
            ChoreKit::HintStroke s = stroke(from[i], bowl);
            s.vanishOnArrival = true;
            // The hands take turns. Hand i waits 5 x (i - 1) before and 5 x (4 - i) after its
            // strokes: 0 and 15 for the first, 15 and 0 for the last. The waits add up to 15 for
            // each hand, so the loops keep in step.
            ChoreKit::loopHint(hintHands[i], {s, s}, 5.0f * static_cast<float>(i - 1),
                               5.0f * static_cast<float>(4 - i));
        }
    } else {
        // A single hand serves the remaining stages. The door and the switch get a stroke that
        // starts and ends at one point, since they are tapped and not dragged.
        ChoreKit::HintStroke s;
        if (blenderDropped == 0)
            s = stroke(P(930, 220), bowl);
        else if (shapeChosen == 0)
            s = stroke(P(361, 574), bw::Vec2(766, 260));
        else if (ovenInView == 0)
            s = stroke(P(291, 208), P(592, 266));
        else if (ovenDoorOpen == 0)
            s = stroke(P(1648, 335), P(1648, 335));
        else if (mouldsLoaded == 0)
            s = stroke(P(1236, 169), P(1682, 301));
        else if (ovenSwitchedOn == 0)
            s = stroke(P(1908, 346), P(1908, 346));
        else
            s = stroke(P(1642, 269), P(1182, 258));
        ChoreKit::loopHint(hintHand, s, 1);
    }
}

// ---- end ----------------------------------------------------------------------------------------

GreatJobPopup::Params CookingView::popupParams() {
    // Used twice, for building the popup in init and for starting it, so that both get the same
    // values. CreateGreatJobPopup adds the node to move out of sight.
    GreatJobPopup::Params p;
    p.lockSeconds = 11.0f;
    p.lockKeepsPendingUnlock = true;
    p.goodWorkSeconds = 1.12f;
    p.characterPoint = bw::Vec2(512, 380);
    return p;
}

void CookingView::CreateGreatJobPopup() {
    if (decorationCakePicture && decorationCakePicture->getParent())
        decorationCakePicture->removeFromParentAndCleanup(true);
    // Cleared because removing the node may destroy it.
    decorationCakePicture = nullptr;
    emptyTextureCache();
    GreatJobPopup::Params p = popupParams();
    p.moveOutOfSight = setting_panel;
    // The callback captures nothing: Navigation is called without an object, so it does not depend
    // on this view's members.
    GreatJobPopup::start({this, character, setting_panel, reward_layer, [] { Navigation(); }}, popup, p);
}

void CookingView::Navigation() {
    emptyTextureCache();
    // Nothing of the chore may go on sounding over the level screen.
    bw::AudioEngine::getInstance().stopAllEffects();
    bw::Director::getInstance()->replaceScene(LevelScreen::createScene());
}
