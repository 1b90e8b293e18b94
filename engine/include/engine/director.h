#pragma once
// The director: the running scene, scene replacement, time and input from the host.
//
// Time advances only by the frames the director is given (`step`): a test clock of 1/60 s frames
// for tests and the headless runner, the real clock for the window. A frame runs, in order: the
// work posted from other threads, actions, per-frame updates, timers, then a pending scene
// replacement, then the autorelease pool. A replacement therefore takes effect after the frame in
// which it was asked for: timers due in that frame still run while the old scene is current.
//
// The design size is stretched to the window on both axes (exact fit). Touches arrive in window
// pixels (y down) and reach listeners in design units (y up).
#include <functional>
#include <memory>
#include <vector>

#include "engine/geometry.h"

namespace bw {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class Touch;

class Director {
public:
    static Director* getInstance();

    // Scenes
    /// Starts the first scene at once (it enters now). With a scene running, same as replaceScene.
    void runWithScene(Scene* scene);
    /// The game reaches a push only for its first scene; it behaves as runWithScene.
    void pushScene(Scene* scene) { runWithScene(scene); }
    /// Replaces the running scene after the current frame. Asking again for the pending scene does
    /// nothing; asking for another one replaces the pending one, which is cleaned up unseen. While
    /// a replacement is pending, new touches and keys are dropped (the running scene is leaving).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    Scene* getNextScene() const { return next_; }
    /// Called by every replacement, the first scene and transition hand-overs included, with the
    /// running scene (null for the first one) and the incoming one, after the director's own
    /// bookkeeping. The game uses it for the banner squeeze.
    using ReplaceHook = std::function<void(Scene* running, Scene* incoming)>;
    void setReplaceSceneHook(ReplaceHook hook) { replaceHook_ = std::move(hook); }
    /// Called after every scene switch with the new running scene (the trace names it).
    using SceneChangedHook = std::function<void(Scene* scene)>;
    void setSceneChangedHook(SceneChangedHook hook) { sceneChangedHook_ = std::move(hook); }

    // Sizes
    /// The visible world in design units (what the game calls the window size).
    Size getWinSize() const { return design_; }
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    void setDesignResolutionSize(float width, float height) { design_ = Size(width, height); }
    /// The window in pixels.
    Size getFrameSize() const { return frame_; }
    void setFrameSize(const Size& s) { frame_ = s; }
    /// Window pixels (y down) to design units (y up).
    Vec2 convertToGL(const Vec2& view) const;
    Vec2 convertToUI(const Vec2& gl) const;

    // Time
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    /// One frame of `dt` seconds.
    void step(double dt);
    /// Frames stepped so far (0 before the first).
    uint64_t getFrameCount() const { return frame_count_; }
    /// Seconds stepped so far, paused frames included (the trace's clock).
    double getTotalTime() const { return time_; }
    /// Nothing advances while paused; resume does not catch up.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Services
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actions_.get(); }
    EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }
    /// Called at the end of every frame with the frame time (the audio engine ends sounds here).
    void addFrameListener(std::function<void(double)> f) { frameListeners_.push_back(std::move(f)); }

    // Input from the host, in window pixels (y down).
    void handleTouchesBegin(int id, float x, float y);
    void handleTouchesMove(int id, float x, float y);
    void handleTouchesEnd(int id, float x, float y);
    void handleTouchesCancel(int id, float x, float y);
    /// Moves of several fingers in one event.
    void handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void handleKey(int keyCode, bool pressed);
    /// While off, only the first finger down is delivered.
    void setMultiTouchEnabled(bool on) { multiTouch_ = on; }
    bool isMultiTouchEnabled() const { return multiTouch_; }
    /// Fingers currently down.
    size_t activeTouchCount() const { return touches_.size(); }

    /// Ends everything: scenes, timers, actions, listeners, pending work, input state. The frame
    /// counter and clock start again from 0. Tests call it between cases.
    void reset();

private:
    Director();
    void switchScene();
    void dropPending();
    Touch* findTouch(int id) const;
    void dispatchTouches(int code, const std::vector<Touch*>& touches);
    void finishTouch(int id, float x, float y, int code);
    Size design_{1024, 768};
    Size frame_{1024, 768};
    double interval_ = 1.0 / 60.0;
    uint64_t frame_count_ = 0;
    double time_ = 0;
    bool paused_ = false;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    ReplaceHook replaceHook_;
    SceneChangedHook sceneChangedHook_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::vector<std::function<void(double)>> frameListeners_;
    std::vector<Touch*> touches_;
    bool multiTouch_ = true;
};

}  // namespace bw
