#pragma once
// Ironing, view 3 of 3: the kids' cupboard. The door slides open; six glove pairs come in one at a
// time, in an order drawn when the view starts, and the child drags each onto its shelf (pairs 1
// to 4 the lower, 5 and 6 the upper), where it takes the next free slot as soon as the finger
// enters the shelf; a pair let go elsewhere flies back. The door closes, and a tap on the drawing
// paper pinned on it opens decoration board 1; the finished picture comes back onto the door and
// the great-job popup ends the ironing.
//
// A drag belongs to the finger that picked up the pair, and a cancelled touch counts as a release.
// While the board is open (a POPUP_TAG child) the view's touches and back key do nothing.
#include <array>
#include <string>

#include "app/ChoreView.h"
#include "app/GreatJobPopup.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "paint/BoardOpener.h"
#include "paint/PaintViewParent.h"

class HintAnimation;
class ParticleSetup;

class Phase5_Ironview_3 : public ChoreView, public PaintViewParent {
  public:
    /// A new scene holding one layer of the view; its initialiser sets Runningview to 5.
    static bw::Scene* createScene();
    /// A new autoreleased layer of the view, or null when it cannot be made.
    static Phase5_Ironview_3* create();
    bool init() override;
    std::string getClassName() const override { return "Phase5_Ironview_3"; }

    // ---- protocol (the rest in ChoreView) ----
    /// "Tap Button.mp3".
    void Tap_Sound();
    /// "Let's put the clothes in the kids kabbinet.mp3"; 1.0 s after the initialiser.
    void Start_Vocal();
    /// Back to the level screen through the round fade of 1.0 s; 11.0 s after the popup.
    void Navigation();
    /// One of the four praise voices.
    void random_appreciation();
    /// Puts the current pair away on its shelf, then brings the next pair or closes the door.
    void glows_put();

    // ---- touch handlers (points in the layer's space) ----
    void onTouchBegan(const bw::Vec2& point);
    void onTouchMoved(const bw::Vec2& point);
    void onTouchEnded(const bw::Vec2& point);

    // ---- decoration board ----
    void SetPaintPhoto(const std::string& path) override;
    void PaintDone() override;
    /// The end of the ironing.
    void CreateGreatJobPopup();

    // ---- what a test or a script looks at ----
    HintAnimation* getHintLayer() const { return hint_layer; }
    ParticleSetup* getSecondRewardLayer() const { return second_reward_layer; }
    bw::SkeletonAnimation* getCharacter() const { return character; }
    const GreatJobPopup::Nodes& getPopup() const { return popup; }
    bw::Sprite* getDoor() const { return door; }
    bw::Sprite* getDoorPaper() const { return door_paper; }
    bw::Sprite* getDoorTape() const { return door_tape; }
    bw::Sprite* getPhoto() const { return photo; }
    bw::Sprite* getDecoratedDoor() const { return decorated_door; }
    bw::Sprite* getPictureTape() const { return picture_tape; }
    bw::Sprite* getStandBack() const { return stand_back; }
    /// Pairs and their drag images by number, 1 to 6; null outside.
    bw::Sprite* getGloves(int i) const { return i >= 1 && i <= 6 ? gloves[i] : nullptr; }
    bw::Sprite* getHeldGloves(int i) const { return i >= 1 && i <= 6 ? held_gloves[i] : nullptr; }
    /// The pair number at position `turn` (1 to 6) of the drawn order.
    int getGloveOrder(int turn) const { return turn >= 1 && turn <= 6 ? glove_order[turn] : 0; }
    int getGloveTurn() const { return glove_turn; }
    bool isGloveGrabbed() const { return glove_grabbed != 0; }
    bool isPaperOpened() const { return paper_opened != 0; }
    /// The pair in play; null once all six are away.
    bw::Sprite* currentPair() const;

  protected:
    Phase5_Ironview_3() = default;

  private:
    void Create_PlayArea();
    void makeGloves();
    /// The hint from the glove home to the current pair's shelf, while that shelf is still empty.
    void shelfHint(float delay);
    void pickPair(const bw::Vec2& point);
    void missedDrop();
    void tapPaper(const bw::Vec2& point);
    bw::Sprite* currentDragImage() const;

    int paper_opened = 0;
    ParticleSetup* second_reward_layer = nullptr;
    HintAnimation* hint_layer = nullptr;
    bw::SkeletonAnimation* character = nullptr;
    GreatJobPopup::Nodes popup;
    std::array<int, 10> glove_order{};
    int glove_turn = 0;
    int glove_grabbed = 0;
    int lower_filled = 0;
    int upper_filled = 0;
    bw::Sprite* door = nullptr;
    bw::Sprite* door_handle = nullptr;
    bw::Sprite* door_paper = nullptr;
    bw::Sprite* door_tape = nullptr;
    bw::Sprite* stand_back = nullptr;
    bw::Sprite* stand_front = nullptr;
    std::array<bw::Sprite*, 10> gloves{};
    std::array<bw::Sprite*, 10> held_gloves{};
    bw::Sprite* photo = nullptr;
    bw::Sprite* decorated_door = nullptr;
    bw::Sprite* decorated_door_handle = nullptr;
    bw::Sprite* picture_tape = nullptr;
    BoardOpener::HandBacks handBacks;
};
