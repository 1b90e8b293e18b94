#pragma once
// The monkey: a seeded random player that hammers the running game the way a small child does,
// and checks after every frame that the game holds up.
//
// It plays taps, held touches, drags, two-finger moves, several fingers at once, a palm resting on
// the screen, back keys, trips to the background and the host's banner and advert callbacks, with
// waits between them. Half of the touches aim at a random visible node of the running scene (so
// they reach buttons and items deep inside a screen), half land anywhere. Every choice comes from
// one std::mt19937 seeded with the seed, and the game's own random source is seeded with it too,
// so a seed always plays the same game.
//
// Properties checked while it plays (the first one broken ends the run):
// - the child is never locked out for more than 15 s of game time at a stretch: input off, or
//   on with nothing that can hear a touch or a key (listeners that are enabled, on a running node
//   visible up its chain), or with only the settings panel's listeners (a chore's home button);
//   input that comes on only for moments does not end a lockout (frames stepped while the
//   application is in the background do not count: the game's clock stands still then);
// - no screen holds an item for more than 1 s of game time while no finger is down (every chore's
//   shared touch frame is asked: SceneProtocol::layersHolding);
// - every return to the level screen ends where the previous one did: once the layer has run for
//   2 s undisturbed (the monkey holds still for that), the live objects, textures, nodes, actions,
//   timers and listeners are counted and compared with the previous such visit; the watch in
//   monkey.cpp says what counts and what is legitimately cached.
// Crashes and sanitizer reports end the process; the event list written so far (Options::logPath,
// flushed after every event) then reproduces it.
//
// The event list is text, one event per line, `#` starting a note (what a touch aimed at); points
// are design units (1024 x 768, origin bottom left), times seconds in whole frames of 1/60 s:
//
//     seed 7                              the seed of both random sources; first line
//     tap X Y HOLD                        down, HOLD s, up (HOLD 0: within one frame)
//     drag X0 Y0 X1 Y1 SECONDS            down, one move a frame, up
//     pinch AX0 AY0 AX1 AY1 BX0 BY0 BX1 BY1 SECONDS   two fingers moved together
//     fingers GAP HOLD X Y X Y ...        up to five fingers down GAP s apart, each up HOLD s later
//     palm X Y                            a resting finger goes down (or, when down, comes up)
//     key 6                               a key pressed and released (6: back)
//     background SECONDS                  to the background, SECONDS there, back to the foreground
//     host ScaleMyView 91                 a native callback from the host, with its argument
//     wait SECONDS
//     down X Y F | move X Y F | up X Y F | cancel X Y F   one finger (0..9) at a time, as a walk
//                                         script moves it
//     rub X0 Y0 X1 Y1 SECONDS             down, over to the second point in the first third,
//                                         scrubbing about it for the rest, up
//     random N                            the game's random source seeded again (a walk script's
//                                         own seed, as it plays from the level screen)
//
//     tap 143.20 495.70 0.0000  # Sprite LevelScreen_View_1.png in LevelScreen
//
//     monkey::Options o;
//     o.seed = 7;
//     o.events = 500;
//     monkey::Report r = monkey::Monkey(o).play();   // launches the game, then plays
//     EXPECT_FALSE(r.failed) << r.describe();
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"

namespace monkey {

/// Skeletons the monkey writes before a launch: the four characters the child picks from and
/// Santa. A missing skeleton stands as a placeholder box without animations, so every queue, idle
/// loop and greeting that waits for an animation's length would run at once, every frame; each
/// stand-in is one box of 160 x 200 on its origin with every animation of kStandInAnimations 1 s
/// long, so the shared timelines run as they do with art. Every other asset is missing and stands
/// in as the engine's placeholders (64 x 64 pictures, boxes for skeletons, silence).
inline constexpr const char* kStandInSkeletons[] = {"Boy_1", "Boy_2", "Girl_1", "Girl_2", "santa"};
/// The animations the front end and the shared greeting and popup play on those skeletons.
inline constexpr const char* kStandInAnimations[] = {
    "Idle",  "Idle_EB",    "Down",  "Happy",      "Happy_EB",          "Left",           "Right_Happy",
    "Laugh", "Sad_Step_1", "First", "Sad_step_1", "Happy_Continue_EB", "Looking_Around", "Happy_Continue"};
/// Writes the stand-in skeletons (JSON, atlas and a 4 x 4 page) into `dir`, which asset lookups
/// search (the writable folder).
void writeStandInAssets(const std::string& dir);

/// One thing the child does.
struct Event {
    enum class Kind {
        Seed,
        Wait,
        Tap,
        Drag,
        Pinch,
        Fingers,
        Palm,
        Key,
        Background,
        Host,
        Down,
        Move,
        Up,
        Cancel,
        Random,
        Rub
    };
    Kind kind = Kind::Wait;
    /// Points and times in the order of the line; for Seed, the seed.
    std::vector<double> numbers;
    int key = 6;
    std::string name, arg;  ///< host callback
    std::string note;       ///< what a touch aimed at; replay ignores it

    /// The event as one line of the event list.
    std::string toLine() const;
    /// Parses one line; blank and comment-only lines give false with an empty `error`.
    static bool parse(const std::string& line, Event& out, std::string& error);
};

/// Reads an event list; false with "line N: ..." in `error` at the first bad line.
bool readEvents(const std::string& path, std::vector<Event>& out, std::string& error);

struct Options {
    uint32_t seed = 1;
    /// Things the child does (waits between them and the holds at the level screen not counted).
    int events = 500;
    /// The event list is written here as it is played, flushed after every event; empty: nowhere.
    std::string logPath;
    /// Makes the game run before the first event; empty: write the stand-in assets into the
    /// writable folder and launch the game through its entry hook (the splash then leads on by
    /// itself).
    std::function<void()> start;
    /// Class name of the hub screen whose visits are compared.
    std::string hubClass = "LevelScreen";
    /// What legitimately shapes a hub visit: visits are compared only with the previous one of equal
    /// key. Empty: the game's completion marks (a marked icon shows another picture and a sparkle).
    std::function<std::string()> visitKey;
    /// Longest stretch of game time with input off or nothing listening.
    double maxLockSeconds = 15.0;
    /// Longest stretch of game time that a screen's shared touch frame may hold an item while no
    /// finger is down (SceneProtocol::layersHolding).
    double maxHeldSeconds = 1.0;
    /// Frames the hub layer runs, undisturbed, before its visit is counted.
    int settleFrames = 120;
    /// Tours instead of free play: from the level screen into every chore and the coloring book in
    /// turn (aims.h), a stretch of about `stretchEvents` events there (half to one and a half
    /// times), out by the back key or the home button; rounds until `events` are played, the last
    /// round finished.
    bool tour = false;
    int stretchEvents = 100;
    /// A stretch goes on past its length until its destination's views and board (aims.h) have
    /// all been seen in this run, until the chore's board has opened in this visit, and while a
    /// later view of the chore has had less than its share of the stretch (Tour::stretch), to at
    /// most this many events in all; then the tour moves on and the report says what was missed.
    int stretchCap = 700;
    /// Tours: after a chore's first stretch, back at the level screen, the chore's walk script is
    /// played from its "# from the level screen" line on (tests/fixtures/scripts/<walk>_walk.script)
    /// and should end on the level screen with the chore's done mark; TourStop::walk says whether
    /// it did.
    bool walks = false;
};

/// What a tour did at one destination.
struct TourStop {
    int visits = 0;
    int events = 0;      ///< played there, in all visits
    std::string screen;  ///< the screen entered, by class
    /// Events played on each screen during the stretches, by class (the chore's views, the
    /// coloring screen, the boards), and how many times each board opened.
    std::map<std::string, int> views;
    std::map<std::string, int> boards;
    /// Visits during which the board opened (once or more).
    int boardVisits = 0;
    /// What the destination holds (aims.h): its views and its board.
    std::vector<std::string> goals;
    /// The goals that no stretch reached.
    std::vector<std::string> missed() const;
    /// The walk script from the level screen: empty when not played, else "done" or why not.
    std::string walk;
};

struct Report {
    uint32_t seed = 0;
    /// Where the event list was written (empty: nowhere).
    std::string logPath;
    /// Played from a list (replay) rather than drawn from the seed; its events are the list's lines
    /// other than the seed and the waits.
    bool replayed = false;
    bool failed = false;
    std::string failure;
    /// The child's events played, the lines of the event list played (holds and waits included),
    /// and the last kLastLines of them: the whole list is written to Options::logPath as it is
    /// played, and not kept, so that a long run's memory stays flat.
    int eventsPlayed = 0;
    size_t linesPlayed = 0;
    static constexpr size_t kLastLines = 100;
    std::deque<std::string> lastLines;
    double gameSeconds = 0;
    double longestLock = 0;
    int hubVisits = 0;
    int hubChecks = 0;
    int64_t peakLiveObjects = 0;
    /// Game time during which a screen's touch frame held an item, and the longest stretch of it
    /// with no finger down.
    double heldSeconds = 0;
    double longestHeldLoose = 0;
    /// Boards opened during a tour's stretches, by class (a board is a popup over a chore).
    std::map<std::string, int> boards;
    /// Running scenes seen, by class name of their first child (a transition by its own name).
    std::map<std::string, int> screens;
    /// A tour's destinations by name.
    std::map<std::string, TourStop> tour;

    /// The failure with the seed, the event that ended the run, the last events of the list (at
    /// most kLastLines) and how to play it again.
    std::string describe(size_t tailLines = 40) const;
    /// One line of numbers: events, game time, screens seen, hub checks, longest lock.
    std::string summary() const;
};

class Monkey {
  public:
    explicit Monkey(Options options);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    /// Seeds both random sources, starts the game and plays `events` random events.
    Report play();
    /// Seeds from the list's `seed` line, starts the game and plays exactly the listed events
    /// (holds included), with the same checks.
    Report replay(const std::vector<Event>& events);

  private:
    /// Seeds the game's random source and starts the game (Options::start or a launch).
    void start(uint32_t seed);

    Options options_;
    std::unique_ptr<bw::Application> app_;
};

}  // namespace monkey
