#pragma once
// The cake baking chore (activity 7). The child, in this order:
//   1. drags the flour bag and the water jug to the bowl, in either order;
//   2. then the egg, the cocoa (scooped from its jar, then poured), the chocolate chips and the
//      sugar (scooped, then poured), in any order;
//   3. drags the hand blender into the bowl, which mixes by itself;
//   4. puts one of four shape bowls on the table and pours the batter into its four moulds;
//   5. opens the oven (the kitchen has scrolled to it), loads the four moulds, taps the switch;
//   6. carries each baked cake to the decoration table and decorates it on its own canvas,
//      with colours and a topping, then taps done;
// after the fourth cake the great-job popup returns to the level screen.
//
// The whole kitchen is one layer (`kitchenLayer`) that scrolls to the oven. Progress is held in
// step flags that only go from 0 to 1, in sprite opacities (254 filled mould or opened door, 253 a
// mould in the oven, 252 a cake on the decoration table) and in CompletePhasecook. A drop happens
// in the move in which the carried item meets its target; a release short of it sends the item
// home. One finger carries at a time and a cancelled touch counts as a release.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/ChoreView.h"
#include "app/EffectPlayer.h"
#include "app/GreatJobPopup.h"
#include "engine/event.h"
#include "engine/particle_system.h"
#include "engine/render_texture.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"

class ParticleSetup;
class SettingPanel;
class SpriteFloodFill;

class CookingView : public ChoreView {
  public:
    /// Codes of the item in the child's hand (heldItem).
    enum Held {
        kNothing = 0,
        kFlour = 1,
        kWater = 2,
        kEgg = 3,
        kCocoa = 4,
        kChips = 5,
        kSugar = 6,
        kBlender = 7,
        kShapeBowl = 80,  // 81..84: the round, star, heart and flower shape bowls
        kBatterBowl = 9,
        kMould = 11,
        kCake = 13
    };
    /// Four of something numbered 1 to 4 (entry 0 unused).
    template <class T>
    using Four = std::array<T*, 5>;

    /// A new scene holding one layer of the chore; its initialiser sets Runningview to 7.
    static bw::Scene* createScene();
    /// A new autoreleased layer of the chore, or null when it cannot be made.
    static CookingView* create();
    bool init() override;
    std::string getClassName() const override { return "CookingView"; }

    /// Where the cakes' canvases come from (empty: SpriteFloodFill::create); a test may put a
    /// maker in place that fails.
    static void setCanvasFactory(std::function<SpriteFloodFill*()> factory);

    // ---- protocol (the rest in ChoreView) ----
    /// Input off for `seconds`; a pending unlock of this layer stands (its deadline wins).
    void SetTouchWithDuration(float seconds);
    /// "Time to make a Lovely Cake.mp3", 1.0 s after the initialiser.
    void Start_Vocal();
    /// "Other button.mp3".
    void Tap_Sound();
    /// The greeting at 2.0 s, 2.4 s and 7.4 s; it locks nothing.
    void character_entry();

    // ---- touch handlers (points in the layer's space) ----
    void onTouchesBegan(const bw::Vec2& point);
    void onTouchesMoved(const bw::Vec2& point);
    void onTouchesEnded(const bw::Vec2& point);

    // ---- steps ----
    /// The egg, cocoa, chips and sugar come onto the table.
    void IntegrentIn();
    /// The pour effect of the ingredient just in, and the batter's stream once a shape is chosen.
    void ResetFlourParticle();
    /// The hand blender comes onto the table.
    void HandBlenderIn();
    /// The kitchen scrolls to the oven; the chosen shape's moulds become the cakes.
    void OvenEntry();
    /// The canvas of the cake on the decoration table, and the layer opening over the kitchen.
    void OpenPaint();
    /// Clears the layer's render texture.
    void setMasking();
    /// One praise voice when the latch allows, then the latch closed for 1.5 s.
    void sound_vocal();
    void sound_mange();
    /// The decoration panel: every item to scale 0, the page of the open section, the colours.
    void resetpanel();
    void ChangePanel();
    void SetSubPosition();
    void SetBrushColor();
    /// The hand of the first unfinished step.
    void HintShow();

    // ---- end ----
    void CreateGreatJobPopup();
    /// Empties the texture cache, stops every effect and replaces the running scene with the level
    /// screen, without a transition; it uses nothing of the layer, so any layer may schedule it.
    static void Navigation();
    /// Removes the layer from its parent (nothing calls it).
    void RemovePhase();
    /// Nothing (the class carries it; nothing calls it).
    void TakePhotoForParent() {}

    // ---- what a test or a script looks at ----
    bw::SkeletonAnimation* getCharacter() const { return character; }
    const GreatJobPopup::Nodes& getPopup() const { return popup; }
    int getHeldItem() const { return heldItem; }
    int getCakeShape() const { return cakeShape; }
    int getPourCount() const { return pourCount; }
    int getMouldsInOven() const { return mouldsInOven; }
    int getCurrentCake() const { return currentCake; }
    bool isDecoratingCake() const { return isDecorating != 0; }
    int getChosenTopping() const { return chosenTopping; }
    int getPanelPage() const { return panelPage; }
    bool getCheerLatch() const { return !praiseLatched; }
    bw::Layer* getKitchenLayer() const { return kitchenLayer; }
    bw::Layer* getDecorationLayer() const { return decorationLayer; }
    bw::Sprite* getHintHand(int k = 0) const { return k == 0 ? hintHand : at(hintHands, k); }
    bw::Sprite* getFlourBag() const { return flourBag; }
    bw::Sprite* getWaterJug() const { return waterJug; }
    bw::Sprite* getEgg() const { return egg; }
    bw::Sprite* getCocoaSpoon() const { return cocoaSpoon; }
    bw::Sprite* getCocoaJarCap() const { return cocoaJarCap; }
    bw::Sprite* getChipsBox() const { return chipsBox; }
    bw::Sprite* getSugarSpoon() const { return sugarSpoon; }
    bw::Sprite* getSugarBowlBack() const { return sugarBowlBack; }
    bw::Sprite* getHandBlender() const { return handBlender; }
    bw::Sprite* getBowlBack() const { return bowlBack; }
    bw::Sprite* getBowlFront() const { return bowlFront; }
    bw::Sprite* getBowlMix() const { return bowlMix; }
    /// The bowl's picture of an ingredient (kFlour..kSugar), null before it went in.
    bw::Sprite* getBowlContent(int code) const;
    bw::Sprite* getShapeBowl(int shape) const { return at(shapeBowls, shape); }
    bw::Sprite* getMould(int shape, int k) const;
    bw::Sprite* getMouldFill(int shape, int k) const;
    bw::Sprite* getFilledMould(int k) const { return at(filledMoulds, k); }
    bw::Sprite* getOvenDoor() const { return ovenDoor; }
    bw::Sprite* getOvenSwitch() const { return ovenSwitch; }
    bw::Sprite* getOvenLamp() const { return ovenLamp; }
    /// The canvas of cake k (null before OpenPaint, or when none could be made) and the node that
    /// shows the cake (the canvas, or its plain picture in the canvas's place).
    SpriteFloodFill* getCanvas(int k) const { return at(canvases, k); }
    bw::Node* getCakeNode(int k) const { return at(cakeNodes, k); }
    bw::Sprite* getTopping(int k) const { return at(toppings, k); }
    bw::Sprite* getTabIcon(int k) const { return at(tabIcons, k); }
    bw::Sprite* getPanelItem(int section, int i) const;
    bw::Sprite* getPageUpButton() const { return pageUpButton; }
    bw::Sprite* getPageDownButton() const { return pageDownButton; }
    bw::Sprite* getDoneButton() const { return doneButton; }
    bw::Sprite* getDecorationPanel() const { return decorationPanel; }
    bw::ParticleSystem* getSparkle() const { return sparkleParticle; }

  protected:
    CookingView() = default;

  private:
    template <class T, size_t N>
    static T* at(const std::array<T*, N>& a, int k) {
        return k >= 1 && k < static_cast<int>(N) ? a[static_cast<size_t>(k)] : nullptr;
    }
    /// The popup's values; its nodes are built by the initialiser.
    static GreatJobPopup::Params popupParams();

    // Build
    void buildKitchen();
    void buildOven();
    void buildDecoration();
    void buildPanel();

    // Touch helpers
    bw::Vec2 kitchenPoint(const bw::Vec2& layerPoint) const;
    bool kitchenChain(const bw::Vec2& k);
    void pick(int code, bw::Sprite* item, bw::Node* shadow, bool saveZ = true);
    void stopHint(bool ingredientHands);
    void requestHint(float seconds);
    void dropDone(float lockSeconds);

    // Ingredients
    bw::Sprite* toolOf(int code) const;
    bw::Sprite* shadowOf(int code) const;
    void pickTool(int code);
    void moveTool(const bw::Vec2& k);
    void ingredientIn(int code);
    void pourMotion(int code);
    void scoop(int code);
    void releaseTool(int code);

    // Blender, shapes, bowl
    void mixing();
    void chooseShape();
    void releaseShapeBowl(int shape);
    void pour(int shape, int k);
    void releaseBatterBowl();

    // Oven and cakes
    void openDoor();
    void loadMould();
    void releaseMould();
    void switchOn();
    void cakeToTable();
    void releaseCake();

    // Decoration
    void decorationBegan(const bw::Vec2& panelPoint, const bw::Vec2& layerPoint);
    void openTab(int k);
    /// Returns false when the touch's handling ends there (a topping taken off).
    bool chooseItem(int i);
    bool chooseTopping(int k);
    void takePhoto();
    void clearCake();
    void doneCake();
    std::vector<bw::Node*> sectionItems(int section) const;

    static std::function<SpriteFloodFill*()>& canvasFactory();

    // ---- members ----
    bw::ParticleSystem* flourParticle = nullptr;
    bw::ParticleSystem* waterParticle = nullptr;
    bw::ParticleSystem* cocoaParticle = nullptr;
    bw::ParticleSystem* sugarParticle = nullptr;
    bw::ParticleSystem* chipsParticle = nullptr;
    bw::ParticleSystem* doughParticle = nullptr;
    int cakeShape = 0;
    int pourCount = 0;
    int mouldsInOven = 0;
    int currentCake = 0;
    int savedZOrder = 0;
    int heldItem = kNothing;
    // Step flags: 0 at start, 1 once, never cleared.
    int flourAdded = 0, waterAdded = 0, eggAdded = 0, cocoaAdded = 0, chipsAdded = 0, sugarAdded = 0;
    int blenderDropped = 0, shapeChosen = 0, ovenInView = 0, ovenDoorOpen = 0, mouldsLoaded = 0,
        ovenSwitchedOn = 0;
    bw::Layer* kitchenLayer = nullptr;
    bw::Sprite* kitchenBackground = nullptr;
    bw::SkeletonAnimation* character = nullptr;
    bw::Sprite* hintHand = nullptr;
    Four<bw::Sprite> hintHands{};
    // Kitchen sprites
    bw::Sprite *bowlBack = nullptr, *bowlFront = nullptr, *bowlShadow = nullptr;
    bw::Sprite *bowlFlour = nullptr, *bowlWater = nullptr, *bowlEgg = nullptr, *bowlCocoa = nullptr,
               *bowlChips = nullptr, *bowlSugar = nullptr, *bowlMix = nullptr;
    bw::Sprite *flourBag = nullptr, *flourBagShadow = nullptr, *waterJug = nullptr, *waterJugShadow = nullptr;
    bw::Sprite *cocoaJar = nullptr, *cocoaJarPart = nullptr, *cocoaJarCap = nullptr;
    bw::Sprite *cocoaSpoon = nullptr, *cocoaSpoonShadow = nullptr, *cocoaSpoonLoad = nullptr;
    bw::Sprite *chipsBox = nullptr, *chipsBoxShadow = nullptr;
    bw::Sprite *sugarBowlBack = nullptr, *sugarBowlFront = nullptr;
    bw::Sprite *sugarSpoon = nullptr, *sugarSpoonShadow = nullptr, *sugarSpoonLoad = nullptr;
    bw::Sprite *egg = nullptr, *eggShadow = nullptr, *eggShellLeft = nullptr, *eggShellRight = nullptr,
               *eggYolk = nullptr;
    bw::Sprite* handBlender = nullptr;
    /// roundShapeBowl, starShapeBowl, heartShapeBowl, flowerShapeBowl, and their shadows.
    Four<bw::Sprite> shapeBowls{};
    Four<bw::Sprite> shapeBowlShadows{};
    Four<bw::Sprite> roundMoulds{}, starMoulds{}, heartMoulds{}, flowerMoulds{};
    Four<bw::Sprite> roundMouldShadows{}, starMouldShadows{}, heartMouldShadows{}, flowerMouldShadows{};
    Four<bw::Sprite> roundMouldFills{}, starMouldFills{}, heartMouldFills{}, flowerMouldFills{};
    Four<bw::Sprite> filledMoulds{};
    bw::Sprite *oven = nullptr, *ovenDoor = nullptr, *ovenButton = nullptr, *ovenSwitch = nullptr,
               *ovenLamp = nullptr;
    // Decoration
    uint8_t isDecorating = 0;
    bw::Sprite* decorationCakePicture = nullptr;
    bw::Layer* decorationLayer = nullptr;
    bw::Sprite* decorationBackdrop = nullptr;
    bw::Sprite* decorationBoard = nullptr;
    bw::Sprite* doneButton = nullptr;
    bw::RenderTexture* decorationTexture = nullptr;
    Four<bw::Sprite> cakePictures{};
    Four<SpriteFloodFill> canvases{};
    /// What shows cake k: its canvas, or its plain picture where no canvas could be made.
    Four<bw::Node> cakeNodes{};
    Four<bw::Sprite> toppings{};
    bw::ParticleSystem* sparkleParticle = nullptr;
    bw::Sprite* cameraFlash = nullptr;
    int chosenTopping = 0;
    // Decoration panel
    bw::Sprite* decorationPanel = nullptr;
    Four<bw::Sprite> tabIcons{};
    std::array<int, 3> itemCounts{};
    std::array<std::array<bw::Sprite*, 22>, 3> panelItems{};
    std::array<bw::Sprite*, 22> colourDots{};
    bw::Sprite* pageUpButton = nullptr;
    bw::Sprite* pageDownButton = nullptr;
    int panelPage = 0;
    std::array<int, 22> brushRed{}, brushGreen{}, brushBlue{};
    std::array<int, 3> tabVoicePlayed{};
    /// The tab voices: a new one cuts the one before.
    EffectPlayer tabVoice;
    std::array<int, 7> pourEffectPlayed{};
    /// Set while a praise voice has played in the last 1.5 s (the praise latch closed).
    bool praiseLatched = false;
    GreatJobPopup::Nodes popup;

    Four<bw::Sprite>& mouldsOf(int shape);
    Four<bw::Sprite>& mouldShadowsOf(int shape);
    Four<bw::Sprite>& mouldFillsOf(int shape);
};
