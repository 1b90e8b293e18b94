#pragma once
// The dish washing chore (activity 2), view 2: the rack. Four clean plates and four glasses come
// in one at a time, in a random order, and the child puts each plate into the dish rack and each
// glass onto the glass table; then the drawing paper comes in, the child hangs it on the wall,
// decorates it on decoration board 2, and the great-job popup returns to the level screen, which
// marks the dishes done.
//
// View 1 replaces itself with this view without a transition. The view locks no input at its
// start: it switches input on, whatever lock view 1 left behind.
#include <array>
#include <string>

#include "app/ChoreView.h"
#include "app/GreatJobPopup.h"
#include "engine/particle_system.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "paint/BoardOpener.h"
#include "paint/PaintViewParent.h"

class HintAnimation;
class ParticleSetup;

class Phase2_DishCleaning_2 : public ChoreView, public PaintViewParent {
  public:
    /// A new scene holding one layer of the view.
    static bw::Scene* createScene();
    /// A new autoreleased layer, or null when it cannot be made.
    static Phase2_DishCleaning_2* create();
    bool init() override;
    std::string getClassName() const override { return "Phase2_DishCleaning_2"; }

    // ---- protocol (the rest in ChoreView) ----
    /// "arrange tha pltes and glasses at the right place.mp3"; 1.0 s after the initialiser.
    void Start_Vocal();
    void Tap_Sound();
    void Touch_End_MovingSprite(bw::Node* sprite, const bw::Vec2& home);

    // ---- touch handlers (points in the layer's space) ----
    void onTouchesBegan(const bw::Vec2& point);
    void onTouchesMoved(const bw::Vec2& point);
    void onTouchesEnded(const bw::Vec2& point);

    /// The item in play into its slot, and the next item (or, after the eighth, the paper).
    void glows_put();
    /// One praise voice.
    void random_appreciation();

    // ---- wall picture and the end ----
    /// Opens decoration board 2 over the hung paper.
    void Paint_open();
    void SetPaintPhoto(const std::string& path) override;
    void PaintDone() override;
    void CreateGreatJobPopup();
    /// Back to the level screen through the round fade of 1.0 s; 11.0 s after the popup.
    void Navigation();

    // ---- what a test or a script looks at ----
    HintAnimation* getHintLayer() const { return hintLayer; }
    bw::SkeletonAnimation* getCharacter() const { return character; }
    const GreatJobPopup::Nodes& getPopup() const { return popup; }
    bw::Sprite* getItem(int i) const { return i >= 1 && i <= 8 ? item[static_cast<size_t>(i)] : nullptr; }
    bw::Sprite* getItemShadow(int i) const {
        return i >= 1 && i <= 8 ? itemShadow[static_cast<size_t>(i)] : nullptr;
    }
    bw::Vec2 getSlot(int i) const {
        return i >= 1 && i <= 8 ? slotPosition[static_cast<size_t>(i)] : bw::Vec2();
    }
    /// Entry n (1..8) of the order: the item number that comes n-th.
    int getItemOrder(int n) const { return n >= 1 && n <= 8 ? itemOrder[static_cast<size_t>(n)] : -1; }
    /// The item in play (null once all eight are placed).
    bw::Sprite* getItemInPlay() const;
    int getCurrentItem() const { return currentItem; }
    bool isItemHeld() const { return itemHeld != 0; }
    bool isPaperHeld() const { return paperHeld != 0; }
    bw::Sprite* getDrawingPaper() const { return drawingPaper; }
    bw::Sprite* getPaperTape() const { return paperTape; }
    bw::Sprite* getRack() const { return rack; }
    bw::Sprite* getGlassTable() const { return glassTable; }

  protected:
    Phase2_DishCleaning_2() = default;

  private:
    void Create_PlayArea();
    /// The hint for the item in play: for the first one always, later only while none of its
    /// kind has been placed.
    void hintRule(bool first);
    void hint(float delay, const bw::Vec2& from, const bw::Vec2& to);
    void hangPaper();

    HintAnimation* hintLayer = nullptr;
    std::array<bw::ParticleSystem*, 20> itemShine{};
    int platePlaced = 0;
    int glassPlaced = 0;
    int currentItem = 0;
    std::array<int, 10> itemOrder{};
    int itemHeld = 0;
    int paperHeld = 0;
    bw::SkeletonAnimation* character = nullptr;
    std::array<bw::Vec2, 10> slotPosition{};
    bw::Sprite* glassTable = nullptr;
    bw::Sprite* rack = nullptr;
    std::array<bw::Sprite*, 20> item{};
    std::array<bw::Sprite*, 20> itemShadow{};
    bw::Sprite* drawingPaper = nullptr;
    bw::Sprite* paperTape = nullptr;
    GreatJobPopup::Nodes popup;
    BoardOpener::HandBacks handBacks;
};
