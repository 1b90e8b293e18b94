#pragma once
// The dog care chore (activity 3). The puppy sits in its room; the child gets one tool at a time,
// in this order (viewTool's number, the tool's index in `tools`):
//   1 (0) the germ comb, carried to the head: a magnified hair view opens, five germs are tapped away;
//   2 (1) the comb, over eight hair points until the hair is gone;
//   3 (2) the nail cutter: a paw marker opens the magnified paw, three nails on each of two paws;
//   4 (3) the sponge, rubbed over the floor dirt;
//   5, 6 (4, 5) two bags, each taking a potty and going into the bin;
//   7 (6) the water jug, poured into the bowl: the puppy drinks;
//   8 (7) the food box, poured into the bowl: the puppy eats;
// then the dress-up panel (glasses, tie, cap, top) and its done button, which opens the chore's own
// great-job popup; 7 s later the level screen comes back through a round fade of 1.5 s.
//
// There is no step variable: the tool on screen is the step (viewTool parks all the others), and
// the nodes carry the progress (a tool at opacity 255 can be taken, tag 10 marks a bagged potty, a
// full bag, a cut nail, an open paw view or a running scenery reaction). The puppy never stands
// still: an idle loop draws from a weighted table, and finished steps make it happy.
//
// A cancelled touch is handled as its end, so a held tool goes home when the application leaves
// mid-drag.
#include <array>
#include <string>

#include "app/ChoreKit.h"
#include "app/ChoreView.h"
#include "app/EffectPlayer.h"
#include "app/GreatJobPopup.h"
#include "app/ToolMotions.h"
#include "app/ToolRack.h"
#include "engine/event.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"

class SettingPanel;
class SkeletonSprite;

class DogCareView : public ChoreView {
  public:
    /// Tool indices.
    enum Tool {
        kGermComb = 0,
        kComb = 1,
        kNailCutter = 2,
        kSponge = 3,
        kBag1 = 4,
        kBag2 = 5,
        kWaterJug = 6,
        kFoodBox = 7,
        kToolCount = 8
    };

    /// A new scene holding one layer of the chore; its initialiser sets Runningview to 3.
    static bw::Scene* createScene();
    /// A new autoreleased layer of the chore, or null when it cannot be made.
    static DogCareView* create();
    bool init() override;
    std::string getClassName() const override { return "DogCareView"; }

    // ---- protocol, sounds, back key ----
    /// A plain effect.
    void playSFX(const std::string& file);
    /// Stops the previous effect of this player, then plays.
    void playStopSFX(const std::string& file);
    /// Stops the previous voice, then plays.
    void playVocal(const std::string& file);
    /// At most one rub sound per 0.5 s, each cutting the previous one.
    void playRubSFX(const std::string& file);
    /// "Tap Button.mp3".
    void tapButton();
    /// "Other button.mp3".
    void Tap_Sound();
    /// "The Puppy needs your Help.mp3", then the greeting 1.0 s later; 1.0 s after the initialiser.
    void Start_Vocal();
    /// The back key: closes an open germ view first, else back to the level screen.
    void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event) override;

    // ---- tools ----
    /// Parks every tool, then brings tool n (1..8) in with its bin or bowl and its hint.
    void viewTool(int n);
    /// Slides a parked node in (from the right when `fromRight`) after `delay`.
    void entryEffect(bw::Node* node, bool fromRight, float delay);
    /// Slides an on-screen node out (to the right when `toRight`) after `delay`.
    void exitEffect(bw::Node* node, bool toRight, float delay);
    /// The slide sound, at most once per 0.5 s.
    void playEntryExitSFX();
    /// Hint n (1..7); anything else hides every hint.
    void setIndication(int n);
    void setWaterPourParticle();
    void DrinkWater();
    void setFoodPourParticle();
    void EatFood();

    // ---- touches (points in the layer's space) ----
    void onTouchesBegan(const bw::Vec2& point);
    void onTouchesMoved(const bw::Vec2& point);
    void onTouchesEnded(const bw::Vec2& point);
    /// Releases the held tool: home, hint re-armed, the paw view or the bin's lid closed.
    void toolTouchEnd();
    /// Input off 0.55 s; the sprite flies home in 0.45 s and takes local z 15.
    void Touch_End_MovingSprite(bw::Node* sprite, const bw::Vec2& home);

    // ---- dog ----
    /// One step of the idle loop.
    void DogAnimation();
    /// A one-shot animation; the loop resumes after it.
    void playDogAnimation(const std::string& name);
    /// One happy reaction unless one is playing.
    void HappyAnimation();
    /// Hides the accessory slots.
    void hideSlot();
    void zoomInAtPoint(const bw::Vec2& point, float scale);
    void zoomOut();

    // ---- magnified views ----
    void openGermView();
    void germSound();
    void closeGermView();
    void openNailView(int paw);

    // ---- dress-up ----
    void mainPanelAction();
    void prevAction();
    void nextAction();
    void MainPanelSelEff(int i);
    void subPanelSelEff(int n);
    void setGlasses(int n);
    void setTie(int n);
    void setCap(int n);
    void setTShirt(int n);
    void checkDressupDone();
    void setSparkle();
    void randomAprs(int c);

    // ---- entry and end ----
    /// The greeting with input locked for 7.5 s; the first tool 7.5 s later.
    void character_entry();
    /// The end of the chore.
    void CreateGreatJobPopup();
    /// Back to the level screen through a round fade of 1.5 s; 7.0 s after the popup.
    void ViewChange();

    // ---- what a test or a script looks at ----
    bw::SkeletonAnimation* getCharacter() const { return character; }
    bw::SkeletonAnimation* getDog() const { return dog; }
    const GreatJobPopup::Nodes& getPopup() const { return popup; }
    bw::Sprite* getRoomBase() const { return roomBase; }
    bw::Sprite* getRoomBg() const { return roomBg; }
    bw::Sprite* getPillow() const { return pillow; }
    bw::Sprite* getTree() const { return tree; }
    bw::Sprite* getPhotoFrame() const { return photoFrame; }
    bw::Sprite* getTool(int k) const { return rack.tool(k); }
    int getSelectedTool() const { return selectedTool; }
    bool isHoldingTool() const { return isToolHeld; }
    bool isHappyPlaying() const { return isHappy; }
    SkeletonSprite* getGermHolder(int k) const { return at(germHolders, k); }
    bw::SkeletonAnimation* getGerm(int k) const { return at(germs, k); }
    bw::Sprite* getSmallNail(int k) const { return at(smallNails, k); }
    bw::Sprite* getPotty(int k) const { return at(potties, k); }
    bw::Sprite* getFloorDust() const { return floorDust; }
    bw::Layer* getGermView() const { return germView; }
    bool isGermViewShown() const { return isGermViewOpen; }
    bool areGermsCleared() const { return isGermsCleared; }
    bw::Sprite* getGermViewHand() const { return germViewHand; }
    bw::Sprite* getGermViewBg() const { return germViewBg; }
    bw::Sprite* getGermViewClose() const { return germViewClose; }
    bw::SkeletonAnimation* getZoomGerm(int k) const { return at(zoomGerms, k); }
    bw::Layer* getNailView() const { return nailView; }
    bw::Sprite* getMagnifyNail(int k) const { return at(magnifyNails, k); }
    int getPawIndex() const { return pawIndex; }
    float getHairAlpha(int i) const { return at(hairAlpha, i); }
    const bw::Vec2& getHairPoint(int i) const { return hairPoints[static_cast<size_t>(i)]; }
    const std::string& getHairSlot(int i) const { return hairSlots[static_cast<size_t>(i)]; }
    bw::Sprite* getDustbin() const { return dustbin; }
    bw::Sprite* getDustbinRim() const { return dustbinRim; }
    bw::Sprite* getDustbinLid() const { return dustbinLid; }
    bw::Sprite* getWaterBowl() const { return waterBowl; }
    bw::Sprite* getWater() const { return water; }
    bw::Sprite* getFoodBowl() const { return foodBowl; }
    bw::Sprite* getFood() const { return food; }
    bw::Sprite* getWaterJugShadow() const { return waterJugShadow; }
    bool isDressingUp() const { return isDressUp; }
    bw::Layer* getDressUpView() const { return dressUpView; }
    bw::Sprite* getDoneButton() const { return doneButton; }
    bw::Sprite* getDressPanel() const { return dressPanel; }
    bw::Sprite* getPanelUp() const { return panelUp; }
    bw::Sprite* getPanelDown() const { return panelDown; }
    bw::Sprite* getCategoryIcon(int c) const { return at(categoryIcons, c); }
    int getDressCategory() const { return dressCategory; }
    /// Item j (0..7) of category c (1 glasses, 2 tie, 3 cap, 4 top); null outside.
    bw::Sprite* getDressItem(int c, int j) const;
    bw::Sprite* getHintHand(int k) const { return at(hintHands, k); }
    bw::Sprite* getHintArrow(int k) const { return at(hintArrows, k); }

  protected:
    DogCareView() = default;

  private:
    template <class T, size_t N>
    static T at(const std::array<T, N>& a, int k) {
        return k >= 0 && static_cast<size_t>(k) < N ? a[static_cast<size_t>(k)] : T{};
    }

    void buildRoom();
    void buildDog();
    void createTool();
    void createGermView();
    void createNailView();
    void createDressUpView();
    /// Whether the dress-up view has slid in and stands still.
    bool isDressUpInPlace() const;
    /// A pour's stream from the tool's top right corner (offset by `fromCorner`), turned by
    /// `rotation`, for 1.0 s.
    bw::ParticleSystem* pourStream(bw::Sprite* tool, const std::string& file, const bw::Vec2& fromCorner,
                                   int z, float rotation);
    /// A burst on a reward layer of its own, added to `parent` at `z`.
    void burst(bw::Node* parent, int z, const bw::Vec2& point, float delay);

    // touch began, by mode
    void dressUpTouch();
    void germViewTouch();
    void roomTouch();
    void killGerm(int n);
    /// What a pick-up of the held tool does (also again for a second finger).
    void pickUpEffect();
    /// The bin squashes and its lid opens.
    void openBin();
    /// A scenery sprite squashes, then sways on.
    void squashScenery(bw::Sprite* s);
    /// The first-pick voice of flag `k`, once per scene.
    void voiceOnce(int k, const char* voice);
    /// A tool parked while still in the hand is let go.
    void letGoParkedTool();

    // moves, by tool
    void moveGermComb();
    void moveComb();
    void moveNailCutter();
    void moveSponge();
    void moveBag();
    void movePour();
    void cutNail(int l);

    /// Puts item n of category c on (0: takes the category off).
    void wear(int c, int n);
    /// The item row of category c (1..4).
    std::array<bw::Sprite*, 8>& itemsOf(int c);

    int touchEndCount = 0;
    bw::Sprite* roomBase = nullptr;
    bw::Sprite* roomBg = nullptr;
    bw::Sprite* pillow = nullptr;
    bw::Sprite* tree = nullptr;
    bw::Sprite* photoFrame = nullptr;
    bool isSceneryTapped = false;
    bw::SkeletonAnimation* dog = nullptr;
    bw::Sprite* dogTimer = nullptr;
    bool isHappy = false;
    std::array<SkeletonSprite*, 5> germHolders{};
    std::array<bw::SkeletonAnimation*, 5> germs{};
    std::array<bw::Sprite*, 5> smallNails{};
    std::array<bw::Sprite*, 5> potties{};
    std::array<bw::ParticleSystem*, 5> pottyFlies{};
    bw::Sprite* floorDust = nullptr;
    ToolRack rack;
    int selectedTool = 0;
    bool isToolHeld = false;

    bw::Layer* germView = nullptr;
    bool isGermViewOpen = false;
    bool isGermsCleared = false;
    bw::Sprite* germViewHand = nullptr;
    bw::Sprite* germViewShade = nullptr;
    bw::Sprite* germViewBg = nullptr;
    bw::Sprite* germViewClose = nullptr;
    std::array<bw::SkeletonAnimation*, 5> zoomGerms{};

    std::array<bw::Vec2, 10> hairPoints{};
    std::array<float, 10> hairAlpha{};
    std::array<std::string, 10> hairSlots;

    bw::Layer* nailView = nullptr;
    int pawIndex = 0;
    std::array<std::array<bool, 5>, 5> nailCut{};
    std::array<bool, 5> pawDone{};
    bw::Sprite* nailViewShade = nullptr;
    std::array<bw::Sprite*, 3> magnifyNails{};

    bw::Sprite* dustbin = nullptr;
    bw::Sprite* dustbinRim = nullptr;
    bw::Sprite* dustbinLid = nullptr;
    float dustbinScale = 1.2f;
    bw::Sprite* waterJugShadow = nullptr;
    bw::Sprite* waterBowl = nullptr;
    bw::Sprite* water = nullptr;
    bw::Sprite* foodBoxShadow = nullptr;
    bw::Sprite* foodBowl = nullptr;
    bw::Sprite* food = nullptr;

    bool isDressUp = false;
    bw::Layer* dressUpView = nullptr;
    std::array<bool, 4> isWearing{};
    bw::Sprite* doneButton = nullptr;
    bw::Sprite* dressPanel = nullptr;
    bw::Sprite* panelUp = nullptr;
    bw::Sprite* panelDown = nullptr;
    int dressCategory = 1;
    std::array<bw::Sprite*, 4> categoryIcons{};
    std::array<bw::Sprite*, 8> glassItems{};
    std::array<bw::Sprite*, 8> tieItems{};
    std::array<bw::Sprite*, 8> capItems{};
    std::array<bw::Sprite*, 8> topItems{};

    // The four players of the chore's sounds (their last effect ids and the rub and slide latches).
    EffectPlayer stopSfx;
    EffectPlayer vocal;
    EffectPlayer rubSfx;
    EffectPlayer entryExitSfx;
    std::array<bool, 9> toolVoicePlayed{};
    std::array<bw::Sprite*, 10> hintHands{};
    std::array<bw::Sprite*, 10> hintArrows{};
    bool isHintHidden = false;
    bw::SkeletonAnimation* character = nullptr;
    GreatJobPopup::Nodes popup;

    SkeletonIdleLoop dogLoop;
};
