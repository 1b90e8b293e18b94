#pragma once
// The toilet cleaning chore (activity 6). The chosen character greets the child, then, in this
// order, the child:
//   1. drags the old roll from its holder into the small bin;
//   2. picks a colour for the new roll in the tissue popup and taps done (or closes it);
//   3. rubs the dirt off the toilet with the brush;
//   4. taps the five germs of the germ popup;
//   5. wipes five spots with the sponge;
//   6. puts the plunger in the water and presses it three times;
//   7. puts the freshener can on the toilet and picks scents on its panel;
//   8. mops the three floor dusts;
//   9. drags the full bag into the big bin;
//  10. drags the new bag into the small bin;
// then the great-job popup returns to the level screen, which marks the toilet done.
//
// No step number is kept: each tool waits parked off screen until the previous step slides it in,
// and the nodes and flags carry the progress (the old roll and the can at opacity 254 once used, the
// plunger's tag, the dirt's and spots' opacities). A drag belongs to the finger that took the tool,
// and a cancelled touch counts as a release.
#include <array>
#include <string>
#include <vector>

#include "app/ChoreView.h"
#include "app/GreatJobPopup.h"
#include "engine/event.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"

class HintAnimation;
class ParticleSetup;
class SettingPanel;

class Phase6_ToiletView : public ChoreView {
  public:
    /// A new scene holding one layer of the chore; its initialiser sets Runningview to 6.
    static bw::Scene* createScene();
    /// A new autoreleased layer of the chore, or null when it cannot be made.
    static Phase6_ToiletView* create();
    bool init() override;
    std::string getClassName() const override { return "Phase6_ToiletView"; }

    // ---- protocol (the rest in ChoreView) ----
    void Tap_Sound();
    /// "Ohh The toilets very dirty,Let's clean it.mp3"; 1.0 s after the initialiser.
    void Start_Vocal();
    /// The back key: closes an open popup, else back to the level screen.
    void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event) override;
    /// Back to the level screen through the round fade of 1.0 s; the popup schedules it.
    void Navigation();
    /// The greeting, the first voice prompt and the first hint, with input locked for 7.5 s.
    void character_entry();
    /// One praise voice, at most one per 2.5 s (and not while a rub sound holds the latch).
    void random_appreciation();
    void Appreciation_active();

    // ---- touch handlers (points in the layer's space) ----
    void onTouchBegan(const bw::Vec2& point);
    void onTouchMoved(const bw::Vec2& point);
    void onTouchEnded(const bw::Vec2& point);

    // ---- step callbacks ----
    void set_color();
    void Dust_show();
    void tissue_layer_done();
    void tissue_layer_close();
    void Reset();
    void germs_idle();
    void germs_layer_close();
    void Fresh_part();
    void Particle_fresner();
    void dust_action();
    void Particle_action();
    /// The end of the chore.
    void CreateGreatJobPopup();

    // ---- what a test or a script looks at ----
    HintAnimation* getHintLayer() const { return hint_layer; }
    bw::SkeletonAnimation* getCharacter() const { return character; }
    const GreatJobPopup::Nodes& getPopup() const { return popup; }
    bw::Sprite* getSmallBin(int i) const { return at(small_bin, i); }
    bw::Sprite* getOldRoll() const { return old_roll; }
    bw::Sprite* getNewRoll() const { return new_roll; }
    bw::Sprite* getPaperSheet() const { return paper_sheet; }
    bw::Layer* getTissueLayer() const { return tissue_layer; }
    bw::Sprite* getTissueClose() const { return tissue_close; }
    bw::Sprite* getTissueDone() const { return tissue_done; }
    bw::Sprite* getStandRoll() const { return stand_roll; }
    bw::Sprite* getColourPanel(int i) const { return at(colour_panels, i); }
    bw::Sprite* getToiletDirt() const { return toilet_dirt; }
    bw::Sprite* getBrush() const { return brush; }
    bw::Sprite* getBrushDirt() const { return brush_dirt; }
    bw::Sprite* getToolSpot() const { return tool_spot; }
    bw::Sprite* getHintHand(int i) const { return at(hint_hands, i); }
    bw::SkeletonAnimation* getToiletGerm(int i) const { return i >= 1 && i <= 3 ? toilet_germs[i] : nullptr; }
    bw::SkeletonAnimation* getPopupGerm(int i) const { return i >= 1 && i <= 5 ? popup_germs[i] : nullptr; }
    bw::Sprite* getGermSplat(int i) const { return at(germ_splats, i); }
    bw::Layer* getGermsLayer() const { return germs_layer; }
    bw::Sprite* getGermsClose() const { return germs_close; }
    bw::Sprite* getGermsHand() const { return germs_hand; }
    bw::Sprite* getToiletRedWater() const { return toilet_red_water; }
    bw::Sprite* getRedWater() const { return red_water; }
    bw::Sprite* getBlueWater() const { return blue_water; }
    bw::Sprite* getPurpleWater() const { return purple_water; }
    bw::Sprite* getSponge() const { return sponge; }
    bw::Sprite* getSpongeSpot(int i) const { return at(sponge_spots, i); }
    bw::Sprite* getPlunger() const { return plunger; }
    bw::Sprite* getDirtyWater() const { return dirty_water; }
    bw::Sprite* getCleanWater() const { return clean_water; }
    bw::Sprite* getFreshenerCan() const { return freshener_can; }
    bw::Sprite* getFreshenerPanel() const { return freshener_panel; }
    bw::Sprite* getScentThumb(int i) const { return at(scent_thumbs, i); }
    bw::Sprite* getFreshenerDone() const { return freshener_done; }
    bw::Sprite* getMop() const { return mop; }
    bw::Sprite* getFloorDust(int i) const { return at(floor_dusts, i); }
    bw::Sprite* getDustArrow(int i) const { return at(dust_arrows, i); }
    bw::Sprite* getBigBin() const { return big_bin; }
    bw::Sprite* getBigBinLid() const { return big_bin_lid; }
    bw::Sprite* getFullBag() const { return full_bag; }
    bw::Sprite* getNewBag() const { return new_bag; }
    int getRollColour() const { return roll_colour; }
    int getTissueOpen() const { return tissue_open; }
    int getGermsOpen() const { return germs_open; }
    int getGermsArmed() const { return germs_armed; }
    int getGermsKilled() const { return germs_killed; }
    int getSpotsCleaned() const { return spots_cleaned; }
    int getPlungerPresses() const { return plunger_presses; }
    int getScent() const { return scent; }
    int getDustsCleaned() const { return dusts_cleaned; }
    int getVoiceLatch() const { return voice_latch; }
    /// Whether any tool is held.
    bool holding() const;

  protected:
    Phase6_ToiletView() = default;

  private:
    template <typename T, size_t N>
    static T* at(const std::array<T*, N>& a, int i) {
        return i >= 1 && static_cast<size_t>(i) < N ? a[static_cast<size_t>(i)] : nullptr;
    }

    void Create_PlayArea();
    void buildRolls();
    void buildTools();
    void buildGerms();
    void buildTissueLayer();
    void buildGermsLayer();

    // Step 1 and 2.
    void grabRoll();
    void dragRoll();
    void releaseRoll();
    void tapColour(int i);
    void tapNewRoll();
    // Step 3.
    void brushEntry();
    void grabBrush();
    void rubBrush();
    void finishBrush();
    void releaseBrush();
    // Step 4.
    void killGerm(int i);
    void fifthKill();
    void reopenGerms();
    // Step 5.
    void spongeEntry();
    void grabSponge();
    void rubSponge();
    void finishSponge();
    void releaseSponge();
    // Step 6.
    void plungerEntry();
    void pickPlunger();
    void dragPlunger();
    void releasePlunger();
    void pressPlunger();
    // Step 7.
    void grabCan();
    void dragCan();
    void releaseCan();
    void tapScent(int k);
    void tapFreshenerDone();
    // Step 8.
    void mopEntry();
    void grabMop();
    void rubMop();
    void finishMop();
    void releaseMop();
    // Steps 9 and 10.
    void grabFullBag();
    void dragFullBag();
    void releaseFullBag();
    void grabNewBag();
    void dragNewBag();
    void releaseNewBag();

    /// A rub sound under the shared latch: played unless the latch is set, then the latch clears
    /// after `rearm` seconds.
    void rubSound(const char* file, float rearm, unsigned& id);
    /// The germ popup's hint-hand bob at its place: forever, wait 1.5 s, show, three bobs, hide.
    void popupBob(bw::Node* hand);
    /// The water pulse, 1.0 to 1.1 and back, 1 s each way, forever.
    static void pulse(bw::Node* water);
    /// The brush's and sponge's hint paths.
    void brushHint();
    void spongeHint(float firstWait);
    void oneWay(float delay, const bw::Vec2& from, const bw::Vec2& to, int seconds);
    void stopFreeze(bw::Node* hand);

    // Scenery and services.
    HintAnimation* hint_layer = nullptr;
    std::array<bw::Sprite*, 4> toilet_parts{};
    bw::Sprite* toilet_shadow = nullptr;
    std::array<bw::Sprite*, 4> stand_parts{};
    std::array<bw::Sprite*, 4> small_bin{};
    bw::ParticleSystem* bin_dust = nullptr;
    bw::SkeletonAnimation* character = nullptr;
    std::array<bw::Sprite*, 4> hint_hands{};
    bw::Sprite* tool_spot = nullptr;
    std::array<std::vector<std::string>, 26> idle_lists;
    bw::Vec2 panel_point;
    GreatJobPopup::Nodes popup;

    // Steps 1 and 2.
    bw::Sprite* new_roll = nullptr;
    bw::Sprite* paper_sheet = nullptr;
    bw::Sprite* old_roll = nullptr;
    bw::Sprite* old_roll_core = nullptr;
    std::array<bw::Color3B, 10> roll_colours{};
    bw::Layer* tissue_layer = nullptr;
    bw::Sprite* tissue_close = nullptr;
    bw::Sprite* tissue_done = nullptr;
    bw::Sprite* stand_roll = nullptr;
    std::array<bw::Sprite*, 6> colour_panels{};
    // Step 3.
    bw::Sprite* toilet_dirt = nullptr;
    bw::Sprite* brush = nullptr;
    bw::Sprite* brush_dirt = nullptr;
    // Step 4.
    std::array<bw::SkeletonAnimation*, 4> toilet_germs{};
    bw::Sprite* toilet_red_water = nullptr;
    bw::Layer* germs_layer = nullptr;
    std::array<bw::SkeletonAnimation*, 6> popup_germs{};
    std::array<bw::Sprite*, 6> germ_splats{};
    bw::Sprite* germs_close = nullptr;
    bw::Sprite* red_water = nullptr;
    bw::Sprite* blue_water = nullptr;
    bw::Sprite* purple_water = nullptr;
    bw::Sprite* germs_hand = nullptr;
    // Step 5.
    bw::Sprite* sponge = nullptr;
    std::array<bw::Sprite*, 6> sponge_spots{};
    // Step 6.
    bw::Sprite* plunger = nullptr;
    bw::Sprite* dirty_water = nullptr;
    bw::Sprite* clean_water = nullptr;
    // Step 7.
    bw::Sprite* freshener_can = nullptr;
    bw::Sprite* freshener_panel = nullptr;
    std::array<bw::Sprite*, 8> scent_thumbs{};
    bw::Sprite* freshener_done = nullptr;
    // Step 8.
    bw::Sprite* mop = nullptr;
    std::array<bw::Sprite*, 4> floor_dusts{};
    std::array<bw::Sprite*, 4> dust_arrows{};
    bw::ParticleSystem* broom_dust = nullptr;
    // Steps 9 and 10.
    bw::Sprite* big_bin = nullptr;
    bw::Sprite* big_bin_lid = nullptr;
    bw::Sprite* full_bag = nullptr;
    bw::Sprite* new_bag = nullptr;
    bw::ParticleSystem* trash_bag_particle = nullptr;

    // Step state.
    unsigned brush_sound_id = 0;
    unsigned sponge_sound_id = 0;
    unsigned mop_sound_id = 0;
    int roll_colour = 0;
    int roll_held = 0;
    int tissue_open = 0;
    int brush_held = 0;
    int germs_killed = 0;
    int germs_open = 0;
    int germs_armed = 0;
    int scent = 0;
    int mop_held = 0;
    int dusts_cleaned = 0;
    int full_bag_held = 0;
    int new_bag_held = 0;
    int sponge_held = 0;
    int spots_cleaned = 0;
    int plunger_held = 0;
    int plunger_presses = 0;
    int can_held = 0;
    int voice_latch = 0;
};
