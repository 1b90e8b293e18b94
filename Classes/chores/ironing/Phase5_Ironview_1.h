#pragma once
// Ironing, view 1 of 3 (activity 5): four clothes from the laundry basket, one at a time, onto the
// ironing board, each ironed with the iron until it slides off to the right. The child:
//   1. drags a cloth from the basket onto the board, where it lands as soon as the finger enters
//      the board's square (clothes are tried from 4 down, and only while the board is empty);
//   2. drags the iron over it: every move in which the iron's sole meets the ironing zone is one
//      stroke; at stroke 75 the cloth looks half ironed and steam rises, at stroke 116 it is done;
// after the fourth cloth view 2 slides in from the right, 5.0 s later.
//
// Everything lies on `play_layer`, which zooms to 1.15 while the iron is held; touches are taken in
// the activity layer's space and used unchanged on `play_layer`'s children, zoomed or not. No touch
// reaches the view before 7.5 s (the listener is registered then).
//
// A drag belongs to the finger that picked up the iron or the cloth, and a cancelled touch counts
// as a release, so nothing stays in the hand when the application leaves mid-drag.
#include <array>
#include <string>

#include "app/ChoreView.h"
#include "app/EffectPlayer.h"
#include "engine/particle_system.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"

class HintAnimation;
class ParticleSetup;

class Phase5_Ironview_1 : public ChoreView {
  public:
    /// A new scene holding one layer of the view; its initialiser sets Runningview to 5.
    static bw::Scene* createScene();
    /// A new autoreleased layer of the view, or null when it cannot be made.
    static Phase5_Ironview_1* create();
    bool init() override;
    std::string getClassName() const override { return "Phase5_Ironview_1"; }
    /// The view is leaving (view 2 slides in, or the back key's fade): whatever the child held,
    /// the iron or a cloth, is let go, since no touch reaches the view any more to release it.
    void onExitTransitionDidStart() override;

    // ---- protocol (the rest in ChoreView) ----
    /// "Tap Button.mp3".
    void Tap_Sound();
    /// "Time to Iron the clothes.mp3"; 1.0 s after the initialiser.
    void Start_Vocal();
    /// Registers the touch listener; 7.5 s after the initialiser.
    void reg_touch();
    /// View 2, sliding in from the right in 1.0 s; 5.0 s after the fourth cloth.
    void Navigation();
    /// The ironing sound may start again; 3.08 s after each start.
    void is_iron();
    /// One of the seven praise voices.
    void random_appreciation();

    // ---- touch handlers (points in the layer's space) ----
    void onTouchBegan(const bw::Vec2& point);
    void onTouchMoved(const bw::Vec2& point);
    void onTouchEnded(const bw::Vec2& point);

    // ---- what a test or a script looks at ----
    HintAnimation* getHintLayer() const { return hint_layer; }
    bw::Layer* getPlayLayer() const { return play_layer; }
    bw::Sprite* getIron() const { return iron; }
    bw::Sprite* getIronTable() const { return iron_table; }
    bw::Sprite* getIroningZone() const { return ironing_zone; }
    bw::Sprite* getHotPlate() const { return hot_plate; }
    bw::Sprite* getIronHand() const { return iron_hand; }
    bw::Sprite* getClothesBasket() const { return clothes_basket; }
    bw::ParticleSystem* getSteam() const { return steam; }
    bw::SkeletonAnimation* getCharacter() const { return character; }
    /// Clothes by number, 1 to 4; null outside.
    bw::Sprite* getBasketCloth(int i) const { return i >= 1 && i <= 4 ? basket_clothes[i] : nullptr; }
    bw::Sprite* getBoardCloth(int i) const { return i >= 1 && i <= 4 ? board_clothes[i] : nullptr; }
    bw::Vec2 getClothHome(int i) const { return i >= 1 && i <= 4 ? cloth_homes[i] : bw::Vec2(); }
    int getStrokeCount() const { return stroke_count; }
    int getIronedCount() const { return ironed_count; }
    int getHeldCloth() const { return held_cloth; }
    /// The number of the cloth on the board; 0 for none.
    int getClothOnBoard() const { return cloth_on_board ? board_cloth : 0; }
    bool isIronGrabbed() const { return iron_grabbed != 0; }

  protected:
    Phase5_Ironview_1() = default;

  private:
    void Create_PlayArea();
    /// The hand from the basket to the board, again and again, after `delay` seconds.
    void basketHint(float delay);
    void grabIron(const bw::Vec2& point);
    void pickCloth(int i, const bw::Vec2& point);
    void ironStroke(const bw::Vec2& point);
    void clothDone();
    void carryCloth(const bw::Vec2& point);
    void landCloth();
    void releaseIron();
    void returnCloth();

    bw::Layer* play_layer = nullptr;
    HintAnimation* hint_layer = nullptr;
    bw::Sprite* iron_basket = nullptr;
    bw::Sprite* iron_table = nullptr;
    bw::Sprite* clothes_basket = nullptr;
    std::array<bw::Sprite*, 10> basket_clothes{};
    std::array<bw::Vec2, 10> cloth_homes{};
    std::array<bw::Sprite*, 10> board_clothes{};
    bw::Sprite* iron = nullptr;
    bw::Sprite* ironing_zone = nullptr;
    bw::Sprite* hot_plate = nullptr;
    bw::Sprite* iron_hand = nullptr;
    bw::ParticleSystem* steam = nullptr;
    bw::SkeletonAnimation* character = nullptr;

    int iron_grabbed = 0;
    int held_cloth = 0;
    int cloth_on_board = 0;
    int board_cloth = 0;
    int stroke_count = 0;
    int ironed_count = 0;
    /// "Iron on Cloth.mp3", started at most once per 3.08 s while strokes go on.
    EffectPlayer iron_sound;
};
