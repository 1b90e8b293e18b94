#pragma once
// The fridge cleaning chore (activity 4). The child, in this order:
//   1. taps the door handle: the door opens, the character greets (input locked 7.5 s), flies
//      circle inside and two bins slide in;
//   2. sorts ten spoiled foods into the two bins (6, 7 and 10 left, the others right);
//   3. sprays twelve hidden spots with the spray bottle;
//   4. rubs the twelve foam spots away with the sponge, which fades the dirt on the fridge;
//   5. puts ten fresh foods, served one at a time from a bag, on their silhouettes;
//   6. taps the open door shut and hangs the drawing paper on it, which opens decoration board 2;
//   7. drags the letter button onto the door and places letter magnets, moving them with one
//      finger and turning and resizing them with two;
// then the tick (or the back key) closes the letters and the great-job popup returns to the level
// screen, which marks the fridge done.
//
// There is no step variable: each step is told apart by its own sprites (the door's x-scale, an
// item's opacity 255 free / 254 used, the bag's tag 5 once restocking is done) and flags.
//
// This is the one chore that listens to all touches at once (for the letters' pinch), through the
// shared touch frame's all-at-once form. Every other step reads one touch of each event: the
// first, or, while something is held, the touch of the finger that took it; other fingers are
// ignored until their own end, and a cancelled touch counts as a release, so nothing stays in the
// hand when the application leaves mid-drag.
#include <array>
#include <string>
#include <vector>

#include "app/ChoreView.h"
#include "app/EffectPlayer.h"
#include "app/GreatJobPopup.h"
#include "app/ToolRack.h"
#include "engine/event.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "paint/BoardOpener.h"
#include "paint/PaintViewParent.h"

class HintAnimation;
class ParticleSetup;
class SettingPanel;

class Phase4_FridgeView : public ChoreView, public PaintViewParent {
  public:
    // The step records; entries of the 1-based tables at 0 are unused.
    struct Door {
        bw::Sprite* door_closed = nullptr;
        bw::Sprite* door_open = nullptr;
        bw::Sprite* fridge_inside = nullptr;
        bw::Sprite* door_clamp = nullptr;
        bw::Sprite* door_hand = nullptr;
    };
    struct Sorting {
        int food_layout = 0;
        std::array<bw::Sprite*, 11> foods{};
        std::array<bw::Vec2, 11> food_homes{};
        int held_food = 0;
        int binned_count = 0;
        int trash_voice_done = 0;
        bw::ParticleSystem* milk_drops = nullptr;
        bw::Sprite* bin_right_back = nullptr;
        bw::Sprite* bin_right_front = nullptr;
        bw::Sprite* bin_left_back = nullptr;
        bw::Sprite* bin_left_front = nullptr;
        bw::Sprite* bin_right_shadow = nullptr;
        bw::Sprite* bin_left_shadow = nullptr;
        bw::Sprite* hint_ghost_left = nullptr;
        bw::Sprite* hint_ghost_right = nullptr;
    };
    struct Flies {
        std::array<bw::Sprite*, 6> flies{};
        /// The loop of each fly, kept by the layer while the fly runs it.
        std::array<std::vector<bw::Vec2>, 6> fly_paths;
    };
    /// How many sprays the cleaning step takes.
    static constexpr int kSprays = 12;
    struct Cleaning {
        bw::Sprite* spray_bottle = nullptr;
        bw::Sprite* spray_nozzle = nullptr;
        bw::ParticleSystem* spray_particle = nullptr;
        int spray_grabbed = 0;
        int spray_count = 0;  ///< sprays so far, kSprays in all
        std::array<bw::Sprite*, 13> spray_stains{};
        std::array<bw::Sprite*, 13> stain_arrows{};
        bw::Sprite* clean_hit_area = nullptr;
        bw::Sprite* sponge = nullptr;
        bw::ParticleSystem* soap_bubbles = nullptr;
        int sponge_grabbed = 0;
        int dirt_count = 0;
        std::array<bw::Sprite*, 10> dirt_patches{};
    };
    struct Restocking {
        std::vector<int> fresh_order;
        int fresh_index = 0;
        int fresh_grabbed = 0;
        std::array<bw::Sprite*, 11> fresh_foods{};
        std::array<bw::Sprite*, 11> fresh_silhouettes{};
        std::array<bw::Vec2, 11> fresh_targets{};
        bw::Sprite* fresh_hint_ghost = nullptr;
        bw::Sprite* bag_back = nullptr;
        bw::Sprite* bag_front = nullptr;
    };
    struct Paper {
        bw::Sprite* draw_paper = nullptr;
        bw::Sprite* paper_tape = nullptr;
        int paper_grabbed = 0;
    };
    struct Letters {
        bw::Sprite* abc_button = nullptr;
        int abc_button_grabbed = 0;
        int abc_layer_open = 0;
        bw::Layer* abc_layer = nullptr;
        bw::Sprite* abc_panel = nullptr;
        bw::Sprite* abc_prev = nullptr;
        bw::Sprite* abc_next = nullptr;
        bw::Sprite* abc_tick = nullptr;
        int abc_page = 0;
        std::array<bw::Sprite*, 27> abc_thumbs{};
        std::array<bw::Vec2, 27> abc_thumb_pos{};
        std::array<bw::ParticleSystem*, 4> door_sparkles{};
        bw::Sprite* selected_sticker = nullptr;
        int sticker_grabbed = 0;
        float sticker_angle = 0;
    };

    /// A new scene holding one layer of the chore; its initialiser sets Runningview to 4.
    static bw::Scene* createScene();
    /// A new autoreleased layer of the chore, or null when it cannot be made.
    static Phase4_FridgeView* create();
    bool init() override;
    std::string getClassName() const override { return "Phase4_FridgeView"; }

    // ---- protocol (the rest in ChoreView) ----
    /// Back home with input off 0.5 s: a back-out move of 0.45 s, then local z 1.
    void Touch_End_MovingSprite(bw::Node* sprite, const bw::Vec2& home);
    void Tap_Sound();
    /// "The Fridge looks so messy,Let's Clean it up.mp3"; 0.2 s after the door opens.
    void Start_Vocal();
    /// The back key: nothing under the board; with the letters open it ends the chore; else back
    /// to the level screen without a mark.
    void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event) override;
    /// One of the five praise voices.
    void appreciation();
    /// Back to the level screen through the round fade of 1.0 s; 11.0 s after the popup.
    void Navigation();

    // ---- touch handlers (touch_point holds the point the event is read by) ----
    void onTouchesBegan();
    /// `touches`: every touch of the event, for the letters' pinch.
    void onTouchesMoved(const std::vector<bw::Touch*>& touches);
    void onTouchesEnded();

    // ---- the steps ----
    void character_entry();
    void bug_action();
    void Start_Hint();
    void Food_doneCheck();
    void Flies_Action();
    void Sucess_particle();
    void fresh_food_generate();
    void Fresh_hintShow();
    void Paint_open();
    void SetPaintPhoto(const std::string& path) override;
    void PaintDone() override;
    void change_panel();
    void abc_layer_close();
    /// The end of the chore.
    void CreateGreatJobPopup();

    // ---- what a test or a script looks at ----
    HintAnimation* getHintLayer() const { return hint_layer; }
    bw::SkeletonAnimation* getCharacter() const { return character; }
    const GreatJobPopup::Nodes& getPopup() const { return popup; }
    int getStickerTag() const { return StickerTag; }
    float getStickerMinScale() const { return sticker_min_scale; }
    float getStickerMaxScale() const { return sticker_max_scale; }
    const Door& door() const { return door_; }
    const Sorting& sorting() const { return sorting_; }
    const Flies& flies() const { return flies_; }
    const Cleaning& cleaning() const { return cleaning_; }
    const Restocking& restocking() const { return restocking_; }
    const Paper& paper() const { return paper_; }
    const Letters& letters() const { return letters_; }
    /// The placed letter with this tag, or null.
    bw::Sprite* getLetter(int tag) const;

  protected:
    Phase4_FridgeView() = default;

  private:
    void Create_PlayArea();
    void buildDoor();
    void buildSorting();
    void buildFlies();
    void buildCleaning();
    void buildRestocking();
    void buildPaperAndLetters();

    /// Whether anything is held that belongs to one finger (the touch frame's `holding` form).
    bool holding() const;

    // ---- began ----
    bool openDoor();
    void pickFoods();
    void grabSprayBottle();
    bool grabSponge();
    bool grabFreshFood();
    bool closeDoor();
    bool grabPaper();
    void grabLetterButton();
    void tapLetterLayer();
    void placeLetter(int k);

    // ---- moved ----
    void dragFood();
    void dropInBin(bool right);
    void spray();
    void finishSpraying();
    void rub();
    void finishWiping();
    void dragFreshFood();
    void placeFreshFood(int j);
    void finishRestocking();
    void dragPaper();
    void dragLetterButton();
    void moveLetter(const std::vector<bw::Touch*>& touches);

    // ---- ended ----
    void missedFoodDrop();
    void releaseSprayBottle();
    void releaseSponge();
    void releaseFreshFood();
    void releasePaper();
    void releaseLetterButton();

    /// Every arrow bobs over its spot (a done spot's arrow stays at scale 0).
    void bobArrows();
    /// Every arrow stops, hides and rests `above` (times POSY) over its spot.
    void restArrows(float above);
    /// The way from the paper to the door: the hint hand's endless glide.
    void paperHint();
    /// The ghost of the first fresh food shows its way, from the pop spot.
    void freshGhost();
    /// The bounce of the letter button on its rack.
    void bounceLetterButton();
    /// The next free letter tag.
    void nextStickerTag();

    HintAnimation* hint_layer = nullptr;
    bw::SkeletonAnimation* character = nullptr;
    int StickerTag = 0;
    float sticker_min_scale = 0;
    float sticker_max_scale = 0;

    Door door_;
    Sorting sorting_;
    Flies flies_;
    Cleaning cleaning_;
    Restocking restocking_;
    Paper paper_;
    Letters letters_;
    EffectPlayer rubSound;
    GreatJobPopup::Nodes popup;
    BoardOpener::HandBacks handBacks;
};
