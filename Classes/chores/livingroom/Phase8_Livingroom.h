#pragma once
// The living-room chore (activity 8). The child, in this order:
//   1. drops the nine pieces of trash into the bag (a hint button shows arrows over what is left);
//   2. drags the tied bag into the dustbin that rolls in;
//   3. puts the table onto the sofa;
//   4. decorates the robot vacuum (nose, eyes, hat, mouth; a photo for the gallery) and watches it
//      clean the seven dirt spots;
//   5. dips the cloth, fixes it on the mop and mops three puddles out, squeezes the cloth twice
//      and mops them dry;
//   6. puts the table back, and the great-job popup returns to the level screen.
// Beside the chain the picture frame opens decoration board 1 at any time and shows the painting,
// and the cushions, toy, sofa cloth, lamp, second frame, gift and tree lights answer taps.
//
// The progress is `stepNumber` (0 trash, 1 bag in hand, 2 table to the sofa, 3 vacuum and
// mopping, 4 table back), the tags of the cloth and the mop stick, and opacity markers (254: the
// vacuum was opened, a binned trash item, a tree-light or hint-button tap latch).
//
// A drag belongs to the finger that began it, and a cancelled touch counts as a release, so a
// second finger (a board leaves multi-touch on) never strands a held item.
#include <array>
#include <string>
#include <vector>

#include "app/ChoreKit.h"
#include "app/ChoreView.h"
#include "app/EffectPlayer.h"
#include "app/GreatJobPopup.h"
#include "engine/event.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "paint/BoardOpener.h"
#include "paint/PaintViewParent.h"

class HintAnimation;
class ParticleSetup;
class SettingPanel;

class Phase8_Livingroom : public ChoreView, public PaintViewParent {
  public:
    /// A new scene holding one layer of the chore; its initialiser sets Runningview to 8.
    static bw::Scene* createScene();
    /// A new autoreleased layer of the chore, or null when it cannot be made.
    static Phase8_Livingroom* create();
    bool init() override;
    std::string getClassName() const override { return "Phase8_Livingroom"; }

    // ---- protocol (the rest in ChoreView) ----
    /// Sends a dragged item home in 0.45 s (input off 0.5 s); it ends at local z 3.
    void Touch_End_MovingSprite(bw::Node* sprite, const bw::Vec2& home);
    void Tap_Sound();
    /// "Our Living room looks messy,let's clean it up for christmas.mp3"; 1.0 s after the initialiser.
    void Start_Vocal();
    /// The touch listener; 7.5 s after the initialiser, so no touch is answered before.
    void reg_touch();
    /// The back key: nothing under a board; closes the vacuum layer when open; else leaves.
    void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event) override;
    /// Back to the level screen through the round fade of 1.0 s; 11 s after the popup.
    void Navigation();

    // ---- the room ----
    void Create_PlayArea();
    /// 7.5 s after the initialiser: the bag comes in and the first hints start.
    void start_playarea();
    void Particle_action();

    // ---- touch handlers (points in the layer's space) ----
    void onTouchesBegan(const bw::Vec2& point);
    void onTouchesMoved(const bw::Vec2& point);
    void onTouchesEnded(const bw::Vec2& point);

    // ---- vacuum ----
    void SetSubPosition();
    void resetpanel();
    void ChangePanel();
    /// Thumbnails 1 to itemsPerCategory[c] of category `c` (1 to 4), in order.
    std::vector<bw::Node*> categoryItems(int c) const;
    void vacume_particle();
    void Vacum_layer_done();
    void Vacum_done();

    // ---- mopping and praise ----
    void Cloth_hint();
    void random_appreciation();
    void appre_active();

    // ---- picture frame and end ----
    void SetPaintPhoto(const std::string& path) override;
    void PaintDone() override;
    void CreateGreatJobPopup();

    // ---- what a test or a script looks at ----
    HintAnimation* getHintLayer() const { return hintLayer; }
    bw::SkeletonAnimation* getCharacter() const { return character; }
    const GreatJobPopup::Nodes& getPopup() const { return popup; }
    int getStepNumber() const { return stepNumber; }
    int getTrashLayout() const { return trashLayout; }
    int getTrashCount() const { return trashCount; }
    int getSelectedTrash() const { return selectedTrash; }
    int getPuddleCount() const { return puddleCount; }
    int getChosenPart(int c) const { return c >= 1 && c <= 4 ? chosenPart[c] : 0; }
    int getPanelPage() const { return panelPage; }
    bool isVacuumLayerOpen() const { return vacuumLayerOpen != 0; }
    bool isSweepLatched() const { return mopSweep.isSpaced(); }
    bool isAppreciationLatched() const { return appreciationLatch; }
    const bw::Vec2& getTrashHome(int i) const { return trashHome[static_cast<size_t>(i)]; }
    bw::Sprite* getRoomBackground() const { return roomBackground; }
    bw::Sprite* getBackBackground() const { return backBackground; }
    bw::Sprite* getTrash(int i) const { return at(trashItems, i); }
    bw::Sprite* getTrashShadow(int i) const { return at(trashShadows, i); }
    bw::Sprite* getTrashArrow(int i) const { return at(trashArrows, i); }
    bw::Sprite* getDirt(int i) const { return at(dirtSpots, i); }
    bw::Sprite* getPuddle(int i) const { return at(puddles, i); }
    bw::Sprite* getCushion(int i) const { return at(cushions, i); }
    bw::Sprite* getVacuumPart(int c) const { return at(vacuumParts, c); }
    bw::Sprite* getCategoryIcon(int c) const { return at(categoryIcons, c); }
    bw::Sprite* getThumbnail(int c, int i) const;
    bw::Sprite* getDressupPart(int c, int i) const;
    bw::Sprite* getHintButton() const { return hintButton; }
    bw::Sprite* getGhostTrash() const { return ghostTrash; }
    bw::Sprite* getBagFront() const { return bagFront; }
    bw::Sprite* getBagBack() const { return bagBack; }
    bw::Sprite* getDustbinLid() const { return dustbinLid; }
    bw::Sprite* getTable() const { return table; }
    bw::Sprite* getVacuum() const { return vacuum; }
    bw::Layer* getVacuumLayer() const { return vacuumLayer; }
    bw::Sprite* getVacuumPanel() const { return vacuumPanel; }
    bw::Sprite* getPageUpButton() const { return pageUpButton; }
    bw::Sprite* getPageDownButton() const { return pageDownButton; }
    bw::Sprite* getDoneButton() const { return doneButton; }
    bw::Sprite* getSaveButton() const { return saveButton; }
    bw::Sprite* getDressupVacuum() const { return dressupVacuum; }
    bw::Sprite* getCloth() const { return cloth; }
    bw::Sprite* getMopStick() const { return mopStick; }
    bw::Sprite* getMopHead() const { return mopHead; }
    bw::Sprite* getGhostStick() const { return ghostStick; }
    bw::Sprite* getBucketBack() const { return bucketBack; }
    bw::Sprite* getFrame1() const { return frame1; }
    bw::Sprite* getFrame2() const { return frame2; }
    bw::Sprite* getFrameBlank() const { return frameBlank; }
    bw::Sprite* getFramePicture() const { return framePicture; }
    bw::Sprite* getFrameHand() const { return frameHand; }
    bw::Sprite* getBagHand() const { return bagHand; }
    bw::Sprite* getClothHand() const { return clothHand; }
    bw::Sprite* getToy() const { return toy; }
    bw::Sprite* getSofaCloth() const { return sofaCloth; }
    bw::Sprite* getLamp() const { return lamp; }
    bw::Sprite* getGift() const { return gift; }
    bw::Sprite* getTreeLights() const { return treeLights; }
    bw::ParticleSystem* getParticle(const std::string& file) const;

  protected:
    Phase8_Livingroom() = default;

  private:
    template <class T, size_t N>
    static T* at(const std::array<T*, N>& a, int i) {
        return i >= 1 && static_cast<size_t>(i) < N ? a[static_cast<size_t>(i)] : nullptr;
    }
    bool holdingSomething() const;
    static bw::Size win();

    // steps of the room, in the order of the touch handlers
    void pickTrash(int i);
    void dragTrash(const bw::Vec2& p);
    void binTrash(int i);
    void releaseTrash();
    void tapHintButton();
    void pickBag(const bw::Vec2& p);
    void dragBag(const bw::Vec2& p);
    void releaseBag();
    void pickTable(const bw::Vec2& p);
    void dragTable(const bw::Vec2& p);
    void releaseTable();
    void openVacuumLayer();
    void vacuumLayerTouch(const bw::Vec2& p);
    void switchCategory(int c);
    void choosePart(int c, int i, const bw::Vec2& p);
    void takePhoto();
    void openFrame();
    bool clothTouch(const bw::Vec2& p);
    void squeezeCloth();
    void dragCloth(const bw::Vec2& p);
    void releaseCloth();
    void pickMop(const bw::Vec2& p);
    void dragMop(const bw::Vec2& p);
    void endFirstPass();
    void endSecondPass();
    void releaseMop();
    bool sideTap(const bw::Vec2& p);
    void releaseGift();
    void hint(float delay, const bw::Vec2& from, const bw::Vec2& to);
    void clothDipHint();
    void startGhostTrash();
    void startBagWiggle();
    void startGhostStick();
    void startStickWiggle();
    void wipe(int i);

    // layers and particles
    HintAnimation* hintLayer = nullptr;
    bw::ParticleSystem* greenFeathers = nullptr;
    bw::ParticleSystem* blueFeathers = nullptr;
    bw::ParticleSystem* trashBagParticles = nullptr;
    bw::ParticleSystem* fallingLeaves = nullptr;
    bw::ParticleSystem* towelDrops = nullptr;
    bw::ParticleSystem* waterSplash = nullptr;
    bw::ParticleSystem* waterDrops = nullptr;
    bw::ParticleSystem* backDust = nullptr;
    int trashLayout = 0;
    bw::Layer* vacuumLayer = nullptr;
    bw::SkeletonAnimation* character = nullptr;
    GreatJobPopup::Nodes popup;
    EffectPlayer categoryVoice;  // the category voices: a new one cuts the one before

    // state
    int selectedTrash = 0;
    int trashCount = 0;
    int stepNumber = 0;
    int tableDragged = 0;
    std::array<int, 5> categoryVoicePlayed{};
    int cleanItWellPlayed = 0;
    int trashVoicePlayed = 0;
    int tableBackVoicePlayed = 0;
    bool appreciationLatch = false;
    EffectPlayer mopSweep;  // the mop's sound: its restart latch and the id of the last sweep
    int giftDragged = 0;

    // the room
    bw::Sprite* roomBackground = nullptr;
    bw::Sprite* backBackground = nullptr;
    bw::Sprite* sofa = nullptr;
    bw::Sprite* sofaCloth = nullptr;
    bw::Sprite* table = nullptr;
    std::array<bw::Sprite*, 3> cushions{};
    bw::Sprite* toy = nullptr;
    bw::Sprite* gift = nullptr;
    bw::Sprite* lamp = nullptr;
    bw::Sprite* lights = nullptr;
    std::array<bw::Sprite*, 8> dirtSpots{};
    std::array<bw::Sprite*, 8> wallItems{};
    bw::Sprite* frame1 = nullptr;
    bw::Sprite* frame2 = nullptr;
    bw::Sprite* frameBlank = nullptr;
    bw::Sprite* tableShadow = nullptr;
    bw::Sprite* tableSofaShadow = nullptr;
    bw::Sprite* treeLights = nullptr;
    bw::Sprite* treeStand = nullptr;
    bw::Sprite* treeLightsOn = nullptr;
    bw::Sprite* treeShadow = nullptr;
    std::array<bw::Sprite*, 10> trashItems{};
    std::array<bw::Sprite*, 10> trashShadows{};
    bw::Sprite* hintButton = nullptr;
    std::array<bw::Sprite*, 10> trashArrows{};
    bw::Sprite* vacuum = nullptr;
    std::array<bw::Sprite*, 5> vacuumParts{};
    bw::Sprite* bagFront = nullptr;
    bw::Sprite* bagBack = nullptr;
    bw::Sprite* dustbinBack = nullptr;
    bw::Sprite* dustbinFront = nullptr;
    bw::Sprite* dustbinLid = nullptr;
    bw::Sprite* frameHand = nullptr;
    bw::Sprite* bagHand = nullptr;
    bw::Sprite* clothHand = nullptr;
    bw::Sprite* ghostTrash = nullptr;
    bw::Sprite* framePicture = nullptr;
    std::array<bw::Vec2, 15> trashHome{};

    // the vacuum decoration layer
    bw::Sprite* vacuumBackdrop = nullptr;
    bw::Sprite* vacuumBoard = nullptr;
    bw::Sprite* doneButton = nullptr;
    bw::Sprite* vacuumPanel = nullptr;
    std::array<bw::Sprite*, 5> categoryIcons{};
    std::array<std::array<bw::Sprite*, 9>, 5> thumbnails{};
    bw::Sprite* pageUpButton = nullptr;
    bw::Sprite* pageDownButton = nullptr;
    bw::Sprite* saveButton = nullptr;
    bw::Sprite* dressupVacuum = nullptr;
    bw::Sprite* cameraFlash = nullptr;
    std::array<std::array<bw::Sprite*, 9>, 5> dressupParts{};

    // mopping
    bw::Sprite* bucketBack = nullptr;
    bw::Sprite* bucketFront = nullptr;
    bw::Sprite* cloth = nullptr;
    bw::Sprite* mopStick = nullptr;
    bw::Sprite* mopHead = nullptr;
    std::array<bw::Sprite*, 4> puddles{};
    bw::Sprite* ghostStick = nullptr;
    bw::Sprite* ghostMopHead = nullptr;
    std::array<int, 5> itemsPerCategory{};
    int panelPage = 0;
    int stickDragged = 0;
    int puddleCount = 0;
    std::array<int, 5> chosenPart{};
    int vacuumLayerOpen = 0;
    int clothDragged = 0;

    BoardOpener::HandBacks handBacks;
};
