#pragma once
// The dish washing chore (activity 2), view 1: the sink. The child, in this order:
//   1. drags the plug into the drain;
//   2. drags the liquid soap over the sink, which pours it;
//   3. presses a tap: the water runs, the soap bubbles rise, the dirty dishes come back;
//   4. drags the four dishes into the sink;
//   5. for each dish in a random order: rubs it clean with the sponge (23 rubs), drags it under
//      the water until it shines, and hands it to the hand on the right;
// then, 3.5 s after the fourth dish, view 2 (Phase2_DishCleaning_2) replaces this scene.
//
// The sprites carry the progress: opacity 254 marks a used item, the soap bottle's tag 2 opens
// the taps, the water's tag 2 marks the running water, and the dish in play goes through the tags
// 1 (dirty), 3 (scrubbed), 5 (rinsed), 6 (handed over). Input is locked for 7.5 s while the
// chosen character greets the child; touches are heard from 7.5 s on.
//
// A pick-up belongs to the finger that made it and a cancelled touch counts as a release, so
// nothing stays in the hand when the application leaves mid-drag.
#include <array>
#include <string>

#include "app/ChoreKit.h"
#include "app/ChoreView.h"
#include "app/EffectPlayer.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"

class HintAnimation;
class ParticleSetup;

class Phase2_DishCleaning_1 : public ChoreView {
  public:
    /// A new scene holding one layer of the view; its initialiser sets Runningview to 2.
    static bw::Scene* createScene();
    /// A new autoreleased layer, or null when it cannot be made.
    static Phase2_DishCleaning_1* create();
    bool init() override;
    std::string getClassName() const override { return "Phase2_DishCleaning_1"; }

    // ---- protocol (the rest in ChoreView) ----
    /// "Time to clean the plates.mp3"; 1.0 s after the initialiser.
    void Start_Vocal();
    /// Registers the touch listener; 7.5 s after the initialiser.
    void reg_touch();
    /// "Tap Button.mp3".
    void Tap_Sound();
    /// A dragged tool goes back to `home`, input locked for 0.5 s.
    void Touch_End_MovingSprite(bw::Node* sprite, const bw::Vec2& home);

    // ---- timed side ----
    /// The opening: the greeting, the dishes' exit at 7.0 s, the plug at 7.5 s, its hint at 8.0 s.
    void character_entry();
    /// The sink's water particles and, from 1.0 s on, a bubble every 2.0 s.
    void Particle_method();
    /// One rising bubble.
    void balloonGenerate();
    /// "Dish Put in Water.mp3" and the splash where the last dish landed.
    void Splash_show();
    /// "Press the Tap.mp3" and the two hands bobbing over the taps.
    void Hand_indication();
    /// The sponge's sound may start again.
    void scrub_active();
    /// The rinse splash may start again.
    void Dish_tap();
    /// View 2, without a transition.
    void Navigation();

    // ---- touch handlers (points in the layer's space) ----
    void onTouchesBegan(const bw::Vec2& point);
    void onTouchesMoved(const bw::Vec2& point);
    void onTouchesEnded(const bw::Vec2& point);

    // ---- what a test or a script looks at ----
    HintAnimation* getHintLayer() const { return hintLayer; }
    bw::SkeletonAnimation* getCharacter() const { return character; }
    bw::Sprite* getPlug() const { return plug; }
    bw::Sprite* getSoapBottle() const { return soapBottle; }
    bw::Sprite* getSinkWater() const { return sinkWater; }
    bw::Sprite* getBasin() const { return basin; }
    bw::Sprite* getSponge() const { return sponge; }
    bw::Sprite* getSpongeCollider() const { return spongeCollider; }
    bw::Sprite* getReceivingHand() const { return receivingHand; }
    bw::ProgressTimer* getSoapCream() const { return soapCream; }
    bw::Sprite* getTap(int i) const { return at(subTap, i); }
    bw::Sprite* getDish(int i) const { return at(dish, i); }
    bw::Sprite* getDirt(int i) const { return at(dishDirt, i); }
    bw::Sprite* getHintHand(int i) const { return at(hintHand, i); }
    bw::ParticleSystem* getFoam(int i) const {
        return i >= 1 && i <= 4 ? dishFoam[static_cast<size_t>(i)] : nullptr;
    }
    bw::ParticleSystem* getWaterSplash() const { return waterSplash; }
    /// The washing order: entry k (1..4) is the dish washed in step k.
    int getDishOrder(int k) const { return k >= 1 && k <= 4 ? dishOrder[static_cast<size_t>(k)] : -1; }
    /// The dish of the current step (null before the fourth dish is in the sink).
    bw::Sprite* getCurrentDish() const;
    int getCurrentStep() const { return currentStep; }
    int getDishesInSink() const { return dishesInSink; }
    int getCleanCount() const { return cleanCount; }
    int getBubbleTag() const { return bubbleTag; }
    /// Whether something is in the hand (plug, soap, sink dish, sponge, the dish in play).
    bool isHolding() const;
    bool isScrubSoundLatched() const { return scrubSound.isSpaced(); }

  protected:
    Phase2_DishCleaning_1() = default;

  private:
    template <size_t N>
    static bw::Sprite* at(const std::array<bw::Sprite*, N>& a, int k) {
        return k >= 1 && static_cast<size_t>(k) < N ? a[static_cast<size_t>(k)] : nullptr;
    }

    void Create_PlayArea();
    void drawDishOrder();

    // Pick-ups, in the order of the touch tests.
    bool burstBubble(const bw::Vec2& point);
    void pickPlug(const bw::Vec2& point);
    void pickSoap(const bw::Vec2& point);
    void pickSponge(const bw::Vec2& point);
    void pickCurrentDish(const bw::Vec2& point);
    void pressTap(int i);
    void pickSinkDish(int k, const bw::Vec2& point);

    // Drags and their drops, decided in the move handler.
    void dragPlug(const bw::Vec2& point);
    void dragSoap(const bw::Vec2& point);
    void dragSinkDish(const bw::Vec2& point);
    void scrub(const bw::Vec2& point);
    void dragCurrentDish(const bw::Vec2& point);
    void dropPlug();
    void pourSoap();
    void dropInSink();
    void dishClean(bw::Sprite* dirt);
    void rinse(bw::Sprite* current);
    void handOver(bw::Sprite* current);
    /// The next dish of the order jumps to the scrub place 2 s from now.
    void callToScrubPlace(bw::Sprite* next);

    // What is still held when the finger lifts.
    void missedPlug();
    void missedSoap();
    void missedSinkDish();
    void releaseSponge();
    void releaseDish();

    /// The hand shows the way from the scrub place under the water to the receiving hand.
    void pathHint();
    /// The hand at the sponge bobs: scrub first.
    void spongeHint();
    void hint(float delay, const bw::Vec2& from, const bw::Vec2& to);
    void zoom(float sx, float sy);

    HintAnimation* hintLayer = nullptr;
    bw::SkeletonAnimation* character = nullptr;
    EffectPlayer scrubSound;
    LoopingSound water;
    bw::ParticleSystem* waterFlow = nullptr;
    bw::ParticleSystem* waterWave = nullptr;
    bw::ParticleSystem* liquidSoapFoam = nullptr;
    bw::ParticleSystem* soapLiquidBubbles = nullptr;
    bw::ParticleSystem* waterSplash = nullptr;
    std::array<bw::ParticleSystem*, 10> dishShine{};
    std::array<bw::ParticleSystem*, 3> rinseSplash{};
    bw::ProgressTimer* soapCream = nullptr;
    int rinseSplashActive = 0;
    int plugHeld = 0;
    int soapHeld = 0;
    int sinkDishIndex = 0;
    int dishesInSink = 0;
    int bubbleTag = 0;
    int spongeHeld = 0;
    std::array<bw::Sprite*, 5> subTap{};
    std::array<bw::Sprite*, 10> dish{};
    bw::Sprite* plug = nullptr;
    bw::Sprite* soapBottle = nullptr;
    std::array<bw::Sprite*, 5> hintHand{};
    bw::Sprite* sinkWater = nullptr;
    std::array<bw::Sprite*, 10> dishDirt{};
    bw::Sprite* lastBubble = nullptr;
    bw::Sprite* soapStream = nullptr;
    bw::Sprite* sponge = nullptr;
    bw::Sprite* spongeCollider = nullptr;
    bw::Sprite* receivingHand = nullptr;
    bw::Sprite* receivingHandUp = nullptr;
    bw::Sprite* basin = nullptr;
    bw::Sprite* plugDragImage = nullptr;
    bw::ParticleSystem* spongeBubbles = nullptr;
    std::array<bw::ParticleSystem*, 10> dishFoam{};
    std::array<int, 10> dishOrder{};
    int dishHeld = 0;
    int currentStep = 0;
    int cleanCount = 0;
    std::array<bw::Vec2, 10> dishHome{};
};
