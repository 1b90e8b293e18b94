#pragma once
// Scene actions: a sound, a picture change, a skeletal animation, a tag or a z order as one step of
// an action sequence, so that a scene's step reads as one timeline.
//
// All seven are interval actions. SoundAction and ImageChange last the seconds given; the others
// have no duration, so they get exactly one step and finish. When they act:
// - SoundAction: plays its effect when it starts and stops it when it completes (its time is up,
//   or an enclosing sequence or spawn moves past it). An action taken away early (the node's
//   actions stopped, the node removed) is never stopped, so its sound plays to its end.
// - ImageChange: when it starts, the target sprite runs a separate delay of the same seconds and a
//   one-frame animation of the file; the sequence goes on at the moment the picture changes, and
//   stopping the sprite's actions before then cancels the change. 0 s changes it on the next step.
// - AddAnimation, SetAnimation: act in the step that reaches them, on track 1 of their skeleton
//   (whatever node they run on), so an animation on track 0 goes on underneath.
// - TagChange, ZorderLocal, ZorderGlobal: act on the target when they start.
//
//     plate->runAction(bw::Sequence::create(SoundAction::create("Plate.mp3", 1.2f, 0),
//                                           ImageChange::create("Plate_Clean.png", 0.05f),
//                                           bw::MoveTo::create(0.45f, rack),
//                                           ZorderLocal::create(1)));
#include <string>

#include "engine/action.h"
#include "engine/skeleton_animation.h"

/// Plays a sound effect for at most the action's duration.
class SoundAction : public bw::ActionInterval {
  public:
    /// Lasts `seconds`; loops the effect when `loop` is not 0.
    static SoundAction* create(const std::string& file, float seconds, int loop);
    bool init(const std::string& file, float seconds, int loop);
    void startWithTarget(bw::Node* target) override;
    void stop() override;

    const std::string& getFileName() const { return file_; }
    /// Effect id of the last start (0 before the first).
    unsigned int getID() const { return id_; }
    /// The loop flag.
    int getIDD() const { return loop_; }
    /// A new action of the same file, duration and loop flag.
    SoundAction* clone() const;
    /// The same as clone: a sound has no reverse.
    SoundAction* reverse() const;

  private:
    SoundAction() = default;
    std::string file_;
    unsigned int id_ = 0;
    int loop_ = 0;
};

/// Shows the whole picture of a file on the target sprite after the action's duration.
class ImageChange : public bw::ActionInterval {
  public:
    static ImageChange* create(const std::string& file, float seconds);
    /// Duration 0: the picture changes on the next step.
    static ImageChange* create(const std::string& file);
    bool init(const std::string& file, float seconds);
    bool init(const std::string& file);
    ~ImageChange() override;
    /// A target that is not a sprite is left alone.
    void startWithTarget(bw::Node* target) override;
    void update(float t) override;

    const std::string& getFileName() const { return file_; }
    ImageChange* clone() const;

  private:
    ImageChange() = default;
    void dropPending();
    std::string file_;
    // The picture change started on the target; held only until this action's first step.
    bw::Action* pending_ = nullptr;
    uint64_t startFrame_ = 0;
};

/// What AddAnimation and SetAnimation share: the skeleton (retained) and the animation (copied),
/// so a skeleton taken out of its scene before the action steps is never touched.
class SkeletonTrackAction : public bw::ActionInterval {
  public:
    ~SkeletonTrackAction() override;
    /// Retains the skeleton and copies the name.
    bool initWithAniamtion(bw::SkeletonAnimation* skeleton, const std::string& name, bool loop);

  protected:
    SkeletonTrackAction() = default;
    /// The skeleton, or null once nothing but this action holds it (it has left its scene).
    bw::SkeletonAnimation* liveSkeleton() const;
    bw::SkeletonAnimation* skeleton_ = nullptr;
    std::string name_;
    bool loop_ = false;
};

/// Queues an animation on track 1 of a skeleton, after what track 1 plays (delay 0); at once when
/// track 1 is empty.
class AddAnimation : public SkeletonTrackAction {
  public:
    static AddAnimation* create(bw::SkeletonAnimation* skeleton, const std::string& name, bool loop);
    void update(float t) override;

  private:
    AddAnimation() = default;
};

/// Puts a skeleton back to its setup pose (bones and slots) and sets an animation on track 1,
/// replacing what track 1 plays.
class SetAnimation : public SkeletonTrackAction {
  public:
    static SetAnimation* create(bw::SkeletonAnimation* skeleton, const std::string& name, bool loop);
    void update(float t) override;

  private:
    SetAnimation() = default;
};

/// Sets the target's tag when it starts.
class TagChange : public bw::ActionInterval {
  public:
    static TagChange* create(const unsigned int& tag);
    bool init(unsigned int tag);
    void startWithTarget(bw::Node* target) override;
    /// The stored tag.
    unsigned int getFileName() const { return tag_; }

  private:
    TagChange() = default;
    unsigned int tag_ = 0;
};

/// Sets the target's local z order when it starts (it then goes after its siblings of equal z).
class ZorderLocal : public bw::ActionInterval {
  public:
    static ZorderLocal* create(const unsigned int& z);
    bool init(unsigned int z);
    void startWithTarget(bw::Node* target) override;
    /// The stored z order.
    unsigned int getFileName() const { return z_; }

  private:
    ZorderLocal() = default;
    unsigned int z_ = 0;
};

/// Sets the target's global z order when it starts.
class ZorderGlobal : public bw::ActionInterval {
  public:
    static ZorderGlobal* create(const unsigned int& z);
    bool init(unsigned int z);
    void startWithTarget(bw::Node* target) override;
    /// The stored z order.
    unsigned int getFileName() const { return z_; }

  private:
    ZorderGlobal() = default;
    unsigned int z_ = 0;
};
