#pragma once
// Ironing, view 2 of 3: folding four t-shirts. The shirts come in one at a time, in an order drawn
// when the view starts; each is folded by tapping four invisible fold zones in turn (each tap shows
// the next folding stage) and then the folded shirt itself, which flies away. The first shirt of
// the run counts the taps aloud. 3.0 s after the fourth shirt view 3 follows without a transition,
// with input still off (view 3's own lock brings it back).
//
// A hint hand shows the next tap (Show_indication); it is scheduled as a one-shot that keeps its
// first deadline when scheduled again, so a call still pending may show the current step sooner.
#include <array>
#include <string>

#include "app/ChoreView.h"
#include "engine/sprite.h"

class Phase5_Ironview_2 : public ChoreView {
  public:
    /// A new scene holding one layer of the view; its initialiser sets Runningview to 5.
    static bw::Scene* createScene();
    /// A new autoreleased layer of the view, or null when it cannot be made.
    static Phase5_Ironview_2* create();
    bool init() override;
    std::string getClassName() const override { return "Phase5_Ironview_2"; }

    // ---- protocol (the rest in ChoreView) ----
    /// A cloth flap, now and then with "Fold Properly.mp3".
    void Tap_Sound();
    /// "Let's Fold the clothes.mp3"; 1.0 s after the initialiser.
    void Start_Vocal();
    /// One of the seven praise voices.
    void random_appreciation();
    /// View 3, without a transition; 3.0 s after the fourth shirt.
    void Navigation();
    /// The hint hand at the spot of the current fold step, wiggling without end.
    void Show_indication();

    // ---- touch handlers (points in the layer's space) ----
    void onTouchBegan(const bw::Vec2& point);

    // ---- what a test or a script looks at ----
    bw::Sprite* getFoldHand() const { return fold_hand; }
    /// By number, 1 to 4; null outside.
    bw::Sprite* getShirt(int i) const { return i >= 1 && i <= 4 ? shirts[i] : nullptr; }
    bw::Sprite* getFoldZone(int k) const { return k >= 1 && k <= 4 ? fold_zones[k] : nullptr; }
    /// The shirt number at position `turn` (1 to 4) of the drawn order.
    int getShirtOrder(int turn) const { return turn >= 1 && turn <= 4 ? shirt_order[turn] : 0; }
    int getShirtTurn() const { return shirt_turn; }
    int getFoldStep() const { return fold_step; }
    /// The shirt being folded; null once all four are done.
    bw::Sprite* currentShirt() const;

  protected:
    Phase5_Ironview_2() = default;

  private:
    void Create_PlayArea();
    void foldTap(int k);
    void finalTap();
    /// The current shirt spins in to the middle after 2.0 s, with its sound.
    void bringShirt();
    void stopHint();

    std::array<bw::Sprite*, 10> shirts{};
    std::array<bw::Sprite*, 5> fold_zones{};
    bw::Sprite* fold_hand = nullptr;
    std::array<int, 10> shirt_order{};
    int shirt_turn = 0;
    int fold_step = 0;
};
