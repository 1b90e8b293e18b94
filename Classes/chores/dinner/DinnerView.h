#pragma once
// The dinner-table chore (activity 1). The child, in this order:
//   1. taps the four chairs to the table;
//   2. drags the folded cloth onto the table and picks its design on a two-page panel;
//   3. drags the two candles onto the two candle places;
//   4. drags the two food bowls onto the table;
//   5. sets four plates, each decorated on decoration board 1 before the next;
//   6. four spoons, 7. four glasses, 8. juice into each glass;
// then the great-job popup returns to the level screen, which marks the dinner done.
//
// There is no step variable: each item waits off screen until the previous step slides it in, and
// the nodes carry the progress (opacity 254 = used, a taken place at scale 0, a placed glass's tag
// is its design). The dog idles beside the table and answers a tap; a hand sprite of the layer's
// own (and a ghost chair for the first step) shows the next move.
//
// A drag belongs to the finger that picked the item up, and a cancelled touch counts as a release,
// so nothing stays in the hand when the application leaves mid-drag.
#include <array>
#include <string>

#include "app/ChoreKit.h"
#include "app/ChoreView.h"
#include "app/GreatJobPopup.h"
#include "engine/event.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "paint/BoardOpener.h"
#include "paint/PaintViewParent.h"

class ParticleSetup;
class SettingPanel;

class DinnerView : public ChoreView, public PaintViewParent {
  public:
    /// What the child holds (heldItem).
    enum Held {
        kNothing = 0,
        kCloth = 1,
        kCandle1 = 2,
        kCandle2 = 3,
        kBowl1 = 4,
        kBowl2 = 5,
        kPlate = 6,
        kSpoon = 7,
        kGlass = 8,
        kJuice = 9
    };

    /// A new scene holding one layer of the chore; its initialiser sets Runningview to 1.
    static bw::Scene* createScene();
    /// A new autoreleased layer of the chore, or null when it cannot be made.
    static DinnerView* create();
    bool init() override;
    std::string getClassName() const override { return "DinnerView"; }

    // ---- protocol (the rest in ChoreView) ----
    /// Input off for `seconds`; a pending unlock of this layer stands (its deadline wins).
    void SetTouchWithDuration(float seconds);
    /// "It's dinner time,Let's arrange the table properly.mp3"; 1.0 s after the initialiser.
    void Start_Vocal();
    /// The greeting, one second later than the usual one; the initialiser's 7.0 s lock covers it.
    void character_entry();

    // ---- touch handlers (points in the layer's space) ----
    void onTouchesBegan(const bw::Vec2& point);
    void onTouchesMoved(const bw::Vec2& point);
    void onTouchesEnded(const bw::Vec2& point);

    // ---- decoration board ----
    /// Opens board 1 over the plate just placed.
    void OpenPaint();
    void SetPaintPhoto(const std::string& path) override;
    void PaintDone() override;
    /// Starts the juice stream of the bottle in the hand.
    void Startparticle();

    // ---- dog, hint, end ----
    void IdleAnimationCall();
    void IdleAnimation();
    void HappyAnimation();
    /// The hint for the first unfinished step.
    void ShowHint();
    /// The end of the chore.
    void CreateGreatJobPopup();
    /// Back to the level screen through the round fade of 1.0 s; 11.0 s after the popup.
    void Navigation();

    // ---- what a test or a script looks at ----
    bw::SkeletonAnimation* getCharacter() const { return character; }
    bw::SkeletonAnimation* getDog() const { return dog; }
    const GreatJobPopup::Nodes& getPopup() const { return popup; }
    int getHeldItem() const { return heldItem; }
    bw::Sprite* getHintHand() const { return hintHand; }
    bw::Sprite* getGhostChair() const { return ghostChair; }
    bw::Sprite* getTableCloth() const { return tableCloth; }
    bw::Sprite* getClothThumb() const { return clothThumb; }
    bw::Sprite* getClothPanel() const { return clothPanel; }
    bw::Sprite* getPanelUp() const { return panelUp; }
    bw::Sprite* getPanelDown() const { return panelDown; }
    bw::Sprite* getPanelClose() const { return panelClose; }
    bw::Sprite* getPlatePanel() const { return platePanel; }
    bw::Sprite* getSpoonPanel() const { return spoonPanel; }
    bw::Sprite* getGlassPanel() const { return glassPanel; }
    bw::Sprite* getJuicePanel() const { return juicePanel; }
    bw::Sprite* getJuiceBottle() const { return juiceBottle; }
    bw::ParticleSystem* getJuiceParticle() const { return juiceParticle; }
    /// Items and places by number (1-based); null outside.
    bw::Sprite* getChair(int k) const { return at(chairs, k); }
    bw::Sprite* getClothDesign(int k) const { return at(clothDesigns, k); }
    bw::Sprite* getCandle(int k) const { return at(candles, k); }
    bw::Sprite* getCandlePlace(int k) const { return at(candlePlaces, k); }
    bw::Sprite* getBowl(int k) const { return at(bowls, k); }
    bw::Sprite* getBowlPlace(int k) const { return at(bowlPlaces, k); }
    bw::Sprite* getPlateThumb(int k) const { return at(plateThumbs, k); }
    bw::Sprite* getPlatePlace(int k) const { return at(platePlaces, k); }
    bw::Sprite* getPlate(int k) const { return at(plates, k); }
    bw::Sprite* getSpoonThumb(int k) const { return at(spoonThumbs, k); }
    bw::Sprite* getSpoonPlace(int k) const { return at(spoonPlaces, k); }
    bw::Sprite* getSpoon(int k) const { return at(spoons, k); }
    bw::Sprite* getGlassThumb(int k) const { return at(glassThumbs, k); }
    bw::Sprite* getGlassPlace(int k) const { return at(glassPlaces, k); }
    bw::Sprite* getGlass(int k) const { return at(glasses, k); }
    bw::Sprite* getJuiceThumb(int k) const { return at(juiceThumbs, k); }

  protected:
    DinnerView() = default;

  private:
    template <size_t N>
    static bw::Sprite* at(const std::array<bw::Sprite*, N>& a, int k) {
        return k >= 1 && static_cast<size_t>(k) < N ? a[static_cast<size_t>(k)] : nullptr;
    }

    void buildLayout();
    void buildPanels();
    bw::Sprite* buildSmallPanel();

    // The steps, in the order of the touch tests.
    void tapChair(int k);
    void tapDog();
    void pickCloth();
    void turnClothPage(bool toSecond);
    void tapClothDesign(int k);
    void closeClothPanel(bool byArrow);
    void pickShelfItem(bw::Sprite* item, int code);
    void pickThumb(int code, int k);

    // Drops, decided in the move handler.
    void dropCloth();
    void placeCandle(int k, int place);
    void placeBowl(int k, int metPlace);
    void placePlate(int j);
    void placeSpoon(int j);
    void placeGlass(int j);
    void pourJuice(int j);
    /// A plate, spoon or glass lands on a free place: the place taken (scale 0, opacity 254), the
    /// put voice, the item on the place's spot, hopping.
    void landOn(bw::Node* item, bw::Node* place, const char* voice);
    /// After a spoon or glass: the next item's number, or, after the fourth, the settings panel
    /// back, input off 0.5 s and the counter at 1 again (true).
    bool lastOfStep();
    /// A small panel slides back off screen to the left after `after` seconds.
    void slideOut(bw::Node* panel, float after);
    /// The item sits on the target's spot and hops there; its z returns to heldZOrder.
    void setOnPlace(bw::Node* item, const bw::Node* place);
    /// The item that follows the finger for `code` (null: none).
    bw::Sprite* heldSprite(int code) const;

    void missedDrop();
    /// Hint reset: the hand parked, its actions stopped, a pending ShowHint cancelled.
    void resetHint();
    void scheduleHint(float seconds);

    int heldZOrder = 0;
    int chairsDone = 0;
    int candle1Placed = 0, candle2Placed = 0;
    int bowl1Placed = 0, bowl2Placed = 0;
    int platesDone = 0, spoonsDone = 0, glassesDone = 0;
    int chairCount = 0;
    int heldItem = kNothing;
    int clothPanelOpen = 0;
    int heldThumb = 0;
    float heldScale = 0;
    int clothChosen = 0;
    bw::Vec2 grabPoint;

    bw::ParticleSystem* juiceParticle = nullptr;
    bw::SkeletonAnimation* dog = nullptr;
    bw::Sprite* hintHand = nullptr;
    bw::Sprite* ghostChair = nullptr;
    bw::Sprite* table = nullptr;
    std::array<bw::Sprite*, 5> chairs{};
    bw::Sprite* tableCloth = nullptr;
    bw::Sprite* clothThumb = nullptr;
    bw::Sprite* clothPanel = nullptr;
    std::array<bw::Sprite*, 11> clothDesigns{};
    bw::Sprite* panelUp = nullptr;
    bw::Sprite* panelDown = nullptr;
    bw::Sprite* panelClose = nullptr;
    std::array<bw::Sprite*, 3> candles{};
    std::array<bw::Sprite*, 3> candlePlaces{};
    std::array<bw::Sprite*, 3> bowls{};
    std::array<bw::Sprite*, 3> bowlPlaces{};
    bw::Sprite* platePanel = nullptr;
    bw::Sprite* spoonPanel = nullptr;
    bw::Sprite* glassPanel = nullptr;
    bw::Sprite* juicePanel = nullptr;
    std::array<bw::Sprite*, 5> plateThumbs{};
    std::array<bw::Sprite*, 5> platePlaces{};
    std::array<bw::Sprite*, 5> plates{};
    std::array<bw::Sprite*, 5> spoonThumbs{};
    std::array<bw::Sprite*, 5> spoonPlaces{};
    std::array<bw::Sprite*, 5> spoons{};
    std::array<bw::Sprite*, 5> glassThumbs{};
    std::array<bw::Sprite*, 5> glassPlaces{};
    std::array<bw::Sprite*, 5> glasses{};
    std::array<bw::Sprite*, 5> juiceThumbs{};
    bw::Sprite* juiceBottle = nullptr;
    std::array<bw::Color3B, 15> spoonColors{};
    GreatJobPopup::Nodes popup;
    bw::SkeletonAnimation* character = nullptr;

    SkeletonIdleLoop dogLoop;
    BoardOpener::HandBacks handBacks;
};
