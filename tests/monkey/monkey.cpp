#include "monkey.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "aims.h"
#include "app/AppEntry.h"
#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "engine/engine.h"
#include "host/native_callbacks.h"
#include "host/player.h"
#include "paint/DecorationBoard.h"
#include "paint/MainPaintView.h"
#include "paint/PaintView_selection.h"
#include "screens/CharacterSelection.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "screens/OverViewScreen.h"
#include "screens/SettingPanel.h"
#include "walk.h"

// Present only in sanitized builds: the sanitizers call it after their report, before the process
// ends.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace monkey {

namespace {

constexpr double kFrame = bwhost::Player::kFrame;
constexpr float kDesignW = 1024, kDesignH = 768;
/// The palm's finger id, apart from the gestures' ids 0..4.
constexpr int kPalmId = 5;
/// A node covering this share of the screen or more is a backdrop, not a target: screen layers are
/// squeezed to 0.8 of the width in the wide layout, backgrounds widened past it.
constexpr float kBackdropShare = 0.6f;

int toFrames(double seconds) {
    return static_cast<int>(std::lround(seconds / kFrame));
}
double toSeconds(int frames) {
    return frames * kFrame;
}

// ---- the event list as text ---------------------------------------------------------------------

const char* kindName(Event::Kind k) {
    switch (k) {
        case Event::Kind::Seed:
            return "seed";
        case Event::Kind::Wait:
            return "wait";
        case Event::Kind::Tap:
            return "tap";
        case Event::Kind::Drag:
            return "drag";
        case Event::Kind::Pinch:
            return "pinch";
        case Event::Kind::Fingers:
            return "fingers";
        case Event::Kind::Palm:
            return "palm";
        case Event::Kind::Key:
            return "key";
        case Event::Kind::Background:
            return "background";
        case Event::Kind::Host:
            return "host";
        case Event::Kind::Down:
            return "down";
        case Event::Kind::Move:
            return "move";
        case Event::Kind::Up:
            return "up";
        case Event::Kind::Cancel:
            return "cancel";
        case Event::Kind::Random:
            return "random";
        case Event::Kind::Rub:
            return "rub";
    }
    return "?";
}

// Which numbers of a line are times (printed to whole frames) rather than points.
bool isTime(Event::Kind k, size_t index, size_t count) {
    switch (k) {
        case Event::Kind::Wait:
        case Event::Kind::Background:
            return true;
        case Event::Kind::Tap:
        case Event::Kind::Drag:
        case Event::Kind::Rub:
        case Event::Kind::Pinch:
            return index == count - 1;
        case Event::Kind::Fingers:
            return index < 2;
        default:
            return false;
    }
}

// ---- what the player and the watch share -------------------------------------------------------

bw::Director* director() {
    return bw::Director::getInstance();
}

/// The global input switch.
bool inputOn() {
    return director()->getEventDispatcher()->isEnabled();
}

/// One finger's own touch: down, move, up or cancel.
bool isFingerTouch(Event::Kind k) {
    return k == Event::Kind::Down || k == Event::Kind::Move || k == Event::Kind::Up ||
           k == Event::Kind::Cancel;
}

/// The scene's name as the trace gives it: a transition by its class, a screen by its layer.
std::string screenName(bw::Scene* s) {
    if (!s) return "none";
    if (dynamic_cast<bw::TransitionScene*>(s)) return s->getClassName();
    if (!s->getChildren().empty()) return s->getChildren().front()->getClassName();
    return s->getClassName();
}

/// A node as the notes and the leak census name it: its class, and its picture or skeleton file.
std::string nodeKind(const bw::Node* n) {
    std::string s = n->getClassName();
    if (auto* sprite = dynamic_cast<const bw::Sprite*>(n))
        if (sprite->getTexture()) s += " " + sprite->getTexture()->getPath();
    if (auto* skeleton = dynamic_cast<const bw::SkeletonAnimation*>(n)) s += " " + skeleton->getFile();
    return s;
}

std::string marksKey() {
    std::string key = "marks";
    for (int k = 0; k < 9; ++k) key += " " + std::to_string(CompletePhase[k]);
    return key;
}

// ---- a note for the sanitizers' and the signals' last words ------------------------------------

char g_deathNote[1024] = "";

void writeDeathNote() {
    if (g_deathNote[0]) {
        ssize_t ignored = write(2, g_deathNote, std::strlen(g_deathNote));
        (void)ignored;
    }
}

void onFatalSignal(int sig) {
    writeDeathNote();
    signal(sig, SIG_DFL);
    raise(sig);
}

void installDeathNote() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    if (__sanitizer_set_death_callback) {
        // The sanitizers own the fatal signals; their report comes first, the note after it. A
        // separate UndefinedBehaviorSanitizer library keeps its own callback.
        __sanitizer_set_death_callback(writeDeathNote);
        if (void* ubsan = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD)) {
            using SetCallback = void (*)(void (*)(void));
            if (auto set = reinterpret_cast<SetCallback>(dlsym(ubsan, "__sanitizer_set_death_callback")))
                set(writeDeathNote);
        }
        return;
    }
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, onFatalSignal);
}

}  // namespace

// ---- stand-in assets ------------------------------------------------------------------------------

void writeStandInAssets(const std::string& dir) {
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    bw::Image page;
    page.initWithRawData(4, 4, white.data());
    std::string animations;
    for (const char* name : kStandInAnimations) {
        if (!animations.empty()) animations += ",";
        animations += bw::formatString(
            "\"%s\":{\"bones\":{\"root\":{\"rotate\":[{\"time\":0,\"angle\":0},{\"time\":1,\"angle\":0}]}}}",
            name);
    }
    for (const char* base : kStandInSkeletons) {
        // One box of 160 x 200 standing on the skeleton's origin.
        const std::string json =
            "{\"skeleton\":{\"spine\":\"3.8.99\"},\"bones\":[{\"name\":\"root\"}],"
            "\"slots\":[{\"name\":\"body\",\"bone\":\"root\",\"attachment\":\"body\"}],"
            "\"skins\":[{\"name\":\"default\",\"attachments\":{\"body\":{\"body\":{\"y\":100,\"width\":160,"
            "\"height\":200}}}}],\"animations\":{" +
            animations + "}}";
        const std::string atlas =
            std::string(base) +
            ".png\nsize: 4,4\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
            "body\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n"
            "  index: -1\n";
        bw::FileUtils::writeFileAtomically(dir + base + ".json", json);
        bw::FileUtils::writeFileAtomically(dir + base + ".atlas", atlas);
        page.saveToFile(dir + base + ".png", true);
    }
}

// ---- Event ----------------------------------------------------------------------------------------

std::string Event::toLine() const {
    std::string line = kindName(kind);
    char buf[64];
    if (kind == Kind::Seed || kind == Kind::Random) {
        line += " " + std::to_string(static_cast<uint32_t>(numbers.empty() ? 0 : numbers[0]));
    } else if (isFingerTouch(kind) && numbers.size() == 3) {
        std::snprintf(buf, sizeof buf, " %.2f %.2f %d", numbers[0], numbers[1], static_cast<int>(numbers[2]));
        line += buf;
    } else if (kind == Kind::Key) {
        line += " " + std::to_string(key);
    } else if (kind == Kind::Host) {
        line += " " + name;
        if (!arg.empty()) line += " " + arg;
    } else {
        for (size_t i = 0; i < numbers.size(); ++i) {
            if (isTime(kind, i, numbers.size()))
                std::snprintf(buf, sizeof buf, " %.4f", toSeconds(toFrames(numbers[i])));
            else
                std::snprintf(buf, sizeof buf, " %.2f", numbers[i]);
            line += buf;
        }
    }
    if (!note.empty()) line += "  # " + note;
    return line;
}

bool Event::parse(const std::string& text, Event& out, std::string& error) {
    error.clear();
    const size_t hash = text.find('#');
    std::istringstream in(text.substr(0, hash));
    std::string word;
    if (!(in >> word)) return false;
    out = Event();
    if (hash != std::string::npos) {
        out.note = text.substr(hash + 1);
        out.note.erase(0, out.note.find_first_not_of(' '));
    }
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    auto numbers = [&](size_t min, size_t max, bool pairs) {
        if (args.size() < min || args.size() > max || (pairs && (args.size() - min) % 2 != 0)) {
            error = word + " takes " +
                    (min == max ? std::to_string(min) : "at least " + std::to_string(min)) + " numbers";
            return false;
        }
        for (const auto& a : args) {
            char* end = nullptr;
            double v = std::strtod(a.c_str(), &end);
            if (end == a.c_str() || *end != 0 || !std::isfinite(v)) {
                error = "bad number '" + a + "'";
                return false;
            }
            out.numbers.push_back(v);
        }
        for (size_t i = 0; i < out.numbers.size(); ++i)
            if (isTime(out.kind, i, out.numbers.size()) && out.numbers[i] < 0) {
                error = "time must not be negative";
                return false;
            }
        return true;
    };
    using K = Kind;
    int k = 0;
    while (k <= static_cast<int>(K::Rub) && word != kindName(static_cast<K>(k))) ++k;
    if (k > static_cast<int>(K::Rub)) {
        error = "unknown event '" + word + "'";
        return false;
    }
    out.kind = static_cast<K>(k);
    switch (out.kind) {
        case K::Down:
        case K::Move:
        case K::Up:
        case K::Cancel: {
            // A move may carry several fingers in one event: x, y and finger for each.
            const size_t most = out.kind == K::Move ? 30 : 3;
            if (!numbers(3, most, false)) return false;
            if (out.numbers.size() % 3 != 0) {
                error = word + " takes x, y and finger for each finger";
                return false;
            }
            for (size_t i = 2; i < out.numbers.size(); i += 3)
                if (out.numbers[i] < 0 || out.numbers[i] > 9 || out.numbers[i] != std::floor(out.numbers[i])) {
                    error = "finger must be a whole number from 0 to 9";
                    return false;
                }
            return true;
        }
        case K::Seed:
        case K::Random:
            if (!numbers(1, 1, false)) return false;
            if (out.numbers[0] < 0 || out.numbers[0] > 4294967295.0 ||
                out.numbers[0] != std::floor(out.numbers[0])) {
                error = "seed must be a whole number from 0 to 4294967295";
                return false;
            }
            return true;
        case K::Wait:
        case K::Background:
            return numbers(1, 1, false);
        case K::Tap:
            return numbers(3, 3, false);
        case K::Drag:
        case K::Rub:
            return numbers(5, 5, false);
        case K::Pinch:
            return numbers(9, 9, false);
        case K::Fingers:
            return numbers(4, 12, true);
        case K::Palm:
            return numbers(2, 2, false);
        case K::Key:
            if (!numbers(1, 1, false)) return false;
            out.key = static_cast<int>(out.numbers[0]);
            out.numbers.clear();
            return true;
        case K::Host:
            if (args.empty() || args.size() > 2) {
                error = "host takes a callback name and at most one argument";
                return false;
            }
            out.name = args[0];
            out.arg = args.size() > 1 ? args[1] : "";
            return true;
    }
    return false;
}

bool readEvents(const std::string& path, std::vector<Event>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    out.clear();
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        Event e;
        std::string why;
        if (Event::parse(line, e, why)) {
            out.push_back(e);
        } else if (!why.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
    }
    return true;
}

// ---- Report ---------------------------------------------------------------------------------------

std::vector<std::string> TourStop::missed() const {
    std::vector<std::string> out;
    for (const std::string& g : goals)
        if (!views.count(g) && !boards.count(g)) out.push_back(g);
    return out;
}

std::string Report::summary() const {
    std::ostringstream s;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "seed %u%s: %d events, %.0f s of game time, %d level-screen visits (%d compared), "
                  "longest lock %.2f s, at most %lld live objects, items held %.0f s (%.2f s at most "
                  "with no finger down); screens:",
                  seed, replayed ? " (replayed)" : "", eventsPlayed, gameSeconds, hubVisits, hubChecks,
                  longestLock, static_cast<long long>(peakLiveObjects), heldSeconds, longestHeldLoose);
    s << buf;
    for (const auto& [name, n] : screens) s << " " << name << " " << n;
    if (!tour.empty()) {
        s << "; tour:";
        const char* sep = " ";
        for (const auto& [name, stop] : tour) {
            s << sep << name << " (" << (stop.screen.empty() ? "?" : stop.screen) << ") " << stop.visits
              << (stop.visits == 1 ? " visit, " : " visits, ") << stop.events << " events [";
            const char* inner = "";
            for (const auto& [view, n] : stop.views) {
                s << inner << view << " " << n;
                inner = ", ";
            }
            s << "]";
            for (const auto& [board, n] : stop.boards)
                s << ", board " << board << " opened " << n << " (on " << stop.boardVisits << " of "
                  << stop.visits << " visits)";
            const std::vector<std::string> missed = stop.missed();
            for (const std::string& m : missed) s << ", MISSED " << m;
            if (!stop.walk.empty()) s << ", walk " << stop.walk;
            sep = "; ";
        }
        s << "; boards:";
        if (boards.empty()) s << " none";
        for (const auto& [name, n] : boards) s << " " << name << " " << n;
    }
    return s.str();
}

std::string Report::describe(size_t tailLines) const {
    std::ostringstream s;
    s << "monkey seed " << seed << " failed after " << eventsPlayed << " events (" << linesPlayed
      << " lines played):\n  " << failure << "\n";
    if (!replayed)
        s << "play it again: scripts/monkey --seed " << seed << " --events " << eventsPlayed << "   or";
    if (!logPath.empty()) s << (replayed ? "play it again:" : "") << "   scripts/monkey --replay " << logPath;
    s << "\n";
    const size_t from = lastLines.size() > tailLines ? lastLines.size() - tailLines : 0;
    s << "last " << (lastLines.size() - from) << " lines of the event list:\n";
    for (size_t i = from; i < lastLines.size(); ++i) s << "  " << lastLines[i] << "\n";
    s << summary() << "\n";
    return s.str();
}

// ---- the run: player, watch and generator ---------------------------------------------------------

struct Run {
    explicit Run(const Options& o) : options(o) {}

    const Options& options;
    Report report;
    std::FILE* log = nullptr;
    bool palmDown = false;
    std::vector<double> palmAt;

    // -- the watch: what is checked after every frame --------------------------------------------
    //
    // Lockout: the event dispatcher's switch off, or on with no listener registered at all (no
    // touch or key can reach the game), counted in frames the director actually runs (a paused
    // director, in the background, stands still for the game too).
    //
    // Hub visits: every hub layer is followed from the frame it is first found running anywhere
    // in the running tree (inside the transition that brings it, inside a transition that another
    // one replaced, or as the running scene) until it is gone. Its age counts the frames in which
    // the director ran: a scene may enter while the application is in the background, and its
    // actions and timers wait there. A visit is the stretch during which one hub layer is the
    // current one, the one reached from the running scene through the incoming scenes of
    // transitions. When the current layer is exactly `settleFrames` frames old, the transition is
    // over, no finger is down and nothing of the child's reached the game during the layer's life
    // (touches and keys while input is off are dropped by the engine and do not count), the visit
    // is counted:
    //  - the texture cache first drops the textures that nothing but the cache holds: the cache
    //    legitimately keeps every picture loaded once (skeleton atlas pages are loaded through it
    //    when drawn) until a screen empties it, and some ways back here empty it while others do
    //    not. What remains is what something still holds;
    //  - then the live Ref objects (nodes, actions, textures, listeners, touches...); the textures
    //    (those the cache holds and those the scene's sprites draw, once each: a screen that empties
    //    the cache while a level screen already holds its pictures leaves them out of the cache);
    //    the nodes of the running scene, the running actions, the timers and the listeners.
    // Skeleton data (the skeleton-data cache) is shared data, not Ref objects, and the audio
    // engine's cached lengths are plain values: neither is counted. Every count must equal the one
    // of the previous counted visit with the same visit key (the completion marks: a marked icon
    // shows its done picture and schedules the sparkle), measured at the same age of the layer, so
    // the level screen itself is in the same state: anything more is left over from a scene gone.
    struct Counts {
        int64_t objects = 0;
        size_t textures = 0, nodes = 0, actions = 0, timers = 0, listeners = 0;
        bool operator==(const Counts& o) const {
            return objects == o.objects && textures == o.textures && nodes == o.nodes &&
                   actions == o.actions && timers == o.timers && listeners == o.listeners;
        }
        /// For the failure message only: nodes and their running actions by kind of node, and
        /// the actions that run on nodes of the running scene.
        std::map<std::string, std::pair<int, size_t>> census;
        size_t actionsInScene = 0;

        std::string text() const {
            char buf[200];
            std::snprintf(
                buf, sizeof buf,
                "%lld live objects, %zu textures, %zu nodes, %zu actions, %zu timers, %zu listeners",
                static_cast<long long>(objects), textures, nodes, actions, timers, listeners);
            return buf;
        }
    };
    struct Baseline {
        Counts counts;
        int visit = 0;
        double time = 0;
    };

    // Lockout, as the child meets it. What counts is what can hear the child: listeners that are
    // enabled, whose node runs and is visible up its chain (fixed-priority listeners have no node
    // and count when enabled), with the global switch on. A registered listener of a node removed
    // without cleanup, or of a hidden node, or one switched off, hears nothing. A screen whose only
    // such listeners belong to the settings panel (in a chore: its home button) is a lockout too:
    // the child can only leave. Input that comes on for a moment does not end a lockout: it ends
    // once input has been usable for `kUsableFrames` frames in a row, or when a touch or key of
    // the child's reached the game after input had been usable for `kReactFrames` (a child needs
    // that long to see it); the frames of such a moment count towards the lockout's length.
    enum class Reach { Off, Deaf, PanelOnly, Open };
    static constexpr int kUsableFrames = 60;
    static constexpr int kReactFrames = 6;
    double lockSeconds = 0;
    double lockSince = 0;
    int usableRun = 0;
    bool childGotThrough = false;
    Reach lockReach = Reach::Open;  ///< what the lockout was when it began
    bool lockFlickered = false;     ///< input was usable for moments during it
    double usableSeconds = 0;       ///< a moment of usable input inside a lockout, so far
    bw::Scene* lastScene = nullptr;
    /// A walk script plays (Tour::walk).
    bool scripted = false;
    /// A hub layer found running: the frame it was first found, whether the child reached the game
    /// during its life, whether its visit was counted (or passed by).
    struct Hub {
        uint64_t since = 0;
        bool dirty = false;
        bool done = false;
    };
    std::map<const bw::Node*, Hub> hubs;
    const bw::Node* hub = nullptr;  ///< the current one
    /// Frames the director ran (actions and timers stepped): a layer's age counts only these,
    /// since a scene can enter while the application is in the background and stand still there.
    uint64_t frame = 0;
    std::map<std::string, Baseline> baselines;

    bool failed() const { return report.failed; }
    void fail(const std::string& why) {
        if (report.failed) return;
        report.failed = true;
        report.failure = why;
    }

    /// The hub layers running in `scene`, through the incoming and outgoing scenes of transitions.
    void collectHubs(bw::Scene* scene, std::vector<const bw::Node*>& out) const {
        if (!scene) return;
        if (auto* t = dynamic_cast<bw::TransitionScene*>(scene)) {
            collectHubs(t->getInScene(), out);
            collectHubs(t->getOutScene(), out);
            return;
        }
        for (bw::Node* child : scene->getChildren())
            if (child->getClassName() == options.hubClass && child->isRunning()) out.push_back(child);
    }

    /// The current hub: reached from the running scene through incoming scenes.
    const bw::Node* currentHub(bw::Scene* running) const {
        bw::Scene* s = running;
        while (auto* t = dynamic_cast<bw::TransitionScene*>(s)) s = t->getInScene();
        if (!s) return nullptr;
        for (bw::Node* child : s->getChildren())
            if (child->getClassName() == options.hubClass && child->isRunning()) return child;
        return nullptr;
    }

    int hubAge() const { return hub ? static_cast<int>(frame - hubs.at(hub).since) : 0; }

    /// Anything of the child's that can change the hub's state: a touch that begins or a key
    /// while input is on (the engine drops them while it is off), a trip to the background, a
    /// host callback. Moves and ends are left out: a one-by-one listener (the level screen's)
    /// hears only the touches it claimed when they began, and a touch that began during the visit
    /// has counted already.
    /// A touch or key that the game answered by switching input off was heard, however soon after
    /// input came on it landed: the lock that follows is the game's answer to it, not a lockout
    /// that began before it.
    void noteAnswer(bool inputWasOn) {
        if (inputWasOn && !inputOn()) childGotThrough = true;
    }

    void noteInput(bool dropWhileLocked) {
        if (dropWhileLocked && !inputOn()) return;
        // A walk script acts the moment input comes on, faster than a child: what it does reaches
        // the game whenever something can hear it.
        if (dropWhileLocked && (scripted ? reach() == Reach::Open : usableRun >= kReactFrames))
            childGotThrough = true;
        for (auto& [layer, h] : hubs) h.dirty = true;
    }

    Counts count() {
        bw::TextureCache::getInstance().removeUnusedTextures();
        Counts c;
        c.objects = bw::liveObjectCount();
        auto& cache = bw::TextureCache::getInstance();
        std::set<const bw::Texture2D*> drawn;
        if (bw::Scene* s = director()->getRunningScene())
            s->visitInDrawOrder([&c, &drawn](bw::Node* n) {
                if (auto* sprite = dynamic_cast<bw::Sprite*>(n))
                    if (sprite->getTexture()) drawn.insert(sprite->getTexture());
                ++c.nodes;
                auto& entry = c.census[nodeKind(n)];
                ++entry.first;
                entry.second += n->getNumberOfRunningActions();
                c.actionsInScene += n->getNumberOfRunningActions();
            });
        size_t drawnAndCached = 0;
        for (const bw::Texture2D* t : drawn)
            if (cache.getTextureForKey(t->getPath()) == t) ++drawnAndCached;
        c.textures = cache.textureCount() + drawn.size() - drawnAndCached;
        c.actions = director()->getActionManager()->actionCount();
        c.timers = director()->getScheduler()->timerCount();
        c.listeners = director()->getEventDispatcher()->listenerCount();
        return c;
    }

    /// What differs between two counts beyond the totals: nodes (and their actions) by kind, and
    /// actions that run on nothing in the scene.
    static std::string censusDifference(const Counts& before, const Counts& now) {
        std::string out;
        char buf[240];
        std::snprintf(buf, sizeof buf,
                      "\n    actions on nodes of the scene: now %zu of %zu, before %zu of %zu",
                      now.actionsInScene, now.actions, before.actionsInScene, before.actions);
        out += buf;
        std::map<std::string, std::pair<std::pair<int, size_t>, std::pair<int, size_t>>> both;
        for (const auto& [k, v] : before.census) both[k].first = v;
        for (const auto& [k, v] : now.census) both[k].second = v;
        for (const auto& [k, v] : both) {
            if (v.first == v.second) continue;
            std::snprintf(buf, sizeof buf, "\n    %s: %d nodes with %zu actions, before %d with %zu",
                          k.c_str(), v.second.first, v.second.second, v.first.first, v.first.second);
            out += buf;
        }
        return out;
    }

    void checkHub(bw::Scene* running) {
        Hub& h = hubs.at(hub);
        h.done = true;
        if (h.dirty || dynamic_cast<bw::TransitionScene*>(running) || director()->activeTouchCount() > 0)
            return;
        std::string key = options.visitKey ? options.visitKey() : marksKey();
        Counts now = count();
        ++report.hubChecks;
        auto it = baselines.find(key);
        if (it != baselines.end() && !(it->second.counts == now)) {
            char buf[160];
            std::snprintf(buf, sizeof buf,
                          "%s visit %d at t=%.2f does not end where visit %d at t=%.2f did (%s):",
                          options.hubClass.c_str(), report.hubVisits, director()->getTotalTime(),
                          it->second.visit, it->second.time, key.c_str());
            fail(std::string(buf) + "\n    now    " + now.text() + "\n    before " +
                 it->second.counts.text() + censusDifference(it->second.counts, now));
        }
        baselines[key] = Baseline{now, report.hubVisits, director()->getTotalTime()};
    }

    void afterFrame() {
        auto* d = director();
        report.gameSeconds = d->getTotalTime();
        report.peakLiveObjects = std::max(report.peakLiveObjects, bw::liveObjectCount());

        bw::Scene* running = d->getRunningScene();
        if (running != lastScene) {
            lastScene = running;
            ++report.screens[screenName(running)];
        }

        watchLockout(running);
        watchHeld(running);

        if (!d->isPaused()) ++frame;
        std::vector<const bw::Node*> found;
        collectHubs(running, found);
        for (auto it = hubs.begin(); it != hubs.end();)
            it = std::find(found.begin(), found.end(), it->first) == found.end() ? hubs.erase(it)
                                                                                 : std::next(it);
        for (const bw::Node* layer : found) hubs.emplace(layer, Hub{frame, false, false});
        const bw::Node* current = currentHub(running);
        if (current != hub) {
            hub = current;
            if (hub) ++report.hubVisits;
        }
        if (hub && !hubs.at(hub).done && hubAge() >= options.settleFrames) {
            // Older than the moment of counting when it became the current one: passed by.
            if (hubAge() == options.settleFrames)
                checkHub(running);
            else
                hubs.at(hub).done = true;
        }
    }

    static bool served(const bw::EventListener* l) {
        if (!l->isEnabled()) return false;
        const bw::Node* n = l->getAssociatedNode();
        if (!n) return true;
        if (!n->isRunning()) return false;
        for (; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    }

    static bool insideSettingPanel(const bw::Node* n) {
        for (; n; n = n->getParent())
            if (n->getClassName() == "SettingPanel") return true;
        return false;
    }

    /// What of the game the child can reach this frame.
    static Reach reach() {
        auto* dispatcher = director()->getEventDispatcher();
        if (!dispatcher->isEnabled()) return Reach::Off;
        bool any = false;
        for (const bw::EventListener* l : dispatcher->getRegisteredListeners()) {
            if (!served(l)) continue;
            if (!insideSettingPanel(l->getAssociatedNode())) return Reach::Open;
            any = true;
        }
        return any ? Reach::PanelOnly : Reach::Deaf;
    }

    static const char* lockoutText(Reach r) {
        switch (r) {
            case Reach::Off:
                return "input has been off";
            case Reach::Deaf:
                return "nothing has listened for a touch or a key";
            case Reach::PanelOnly:
                return "only the settings panel has listened for a touch or a key";
            case Reach::Open:
                break;
        }
        return "input has been usable";
    }

    void watchLockout(bw::Scene* running) {
        auto* d = director();
        // The game's clock stands still in the background, and so does the child's wait.
        if (d->isPaused()) return;
        const Reach r = reach();
        // A touch or key of the child's that reached the game ends the lockout, even when what it
        // did switched input off again before this frame.
        const bool through = childGotThrough;
        childGotThrough = false;
        if (through) {
            lockSeconds = 0;
            usableSeconds = 0;
        }
        if (r == Reach::Open) {
            ++usableRun;
            if (usableRun >= kUsableFrames || through) {
                lockSeconds = 0;
                usableSeconds = 0;
            } else if (lockSeconds > 0) {
                // Counted only if the lockout goes on after it.
                usableSeconds += kFrame;
            }
            return;
        }
        usableRun = 0;
        if (lockSeconds == 0) {
            lockSince = d->getTotalTime() - kFrame;
            lockReach = r;
            lockFlickered = false;
        }
        if (usableSeconds > 0) lockFlickered = true;
        lockSeconds += usableSeconds + kFrame;
        usableSeconds = 0;
        report.longestLock = std::max(report.longestLock, lockSeconds);
        if (lockSeconds > options.maxLockSeconds + 1e-6) {
            char buf[300];
            std::snprintf(buf, sizeof buf,
                          "%s for more than %.1f s of game time%s (since t=%.2f, now t=%.2f, on %s)",
                          lockoutText(lockReach), options.maxLockSeconds,
                          lockFlickered ? ", on only for moments in between" : "", lockSince,
                          d->getTotalTime(), screenName(running).c_str());
            fail(buf);
        }
    }

    // Held items: a screen's shared touch frame holding an item while no finger is down (the
    // finger that took it lifted, or was cancelled) leaves the item stuck to nothing. Counted in
    // frames the director runs, like the lockout.
    double heldLoose = 0;
    double heldSince = 0;

    void watchHeld(bw::Scene* running) {
        auto* d = director();
        if (d->isPaused()) return;
        const std::vector<bw::Node*> holding = SceneProtocol::layersHolding();
        if (holding.empty()) {
            heldLoose = 0;
            return;
        }
        report.heldSeconds += kFrame;
        if (d->activeTouchCount() > 0) {
            heldLoose = 0;
            return;
        }
        if (heldLoose == 0) heldSince = d->getTotalTime() - kFrame;
        heldLoose += kFrame;
        report.longestHeldLoose = std::max(report.longestHeldLoose, heldLoose);
        if (heldLoose > options.maxHeldSeconds + 1e-6) {
            char buf[300];
            std::snprintf(buf, sizeof buf,
                          "%s has held an item with no finger down for more than %.1f s of game time "
                          "(since t=%.2f, now t=%.2f, on %s)",
                          holding.front()->getClassName().c_str(), options.maxHeldSeconds, heldSince,
                          d->getTotalTime(), screenName(running).c_str());
            fail(buf);
        }
    }

    /// Frames to hold still so that the hub visit in progress gets counted; 0 when there is none.
    /// A resting palm must be lifted first: a finger down holds a touch object.
    int framesToSettle() const {
        if (!hub) return 0;
        const Hub& h = hubs.at(hub);
        if (h.done || h.dirty) return 0;
        return options.settleFrames - hubAge();
    }

    // -- the player --------------------------------------------------------------------------------

    void frames(int n) {
        for (int i = 0; i < n && !failed(); ++i) {
            director()->step(kFrame);
            afterFrame();
        }
    }

    static bw::Vec2 view(double x, double y) {
        return bwhost::Player::designToView(static_cast<float>(x), static_cast<float>(y));
    }
    void down(int id, double x, double y) {
        noteInput(true);
        bw::Vec2 v = view(x, y);
        const bool wasOn = inputOn();
        director()->handleTouchesBegin(id, v.x, v.y);
        noteAnswer(wasOn);
    }
    void move(int id, double x, double y) {
        bw::Vec2 v = view(x, y);
        director()->handleTouchesMove(id, v.x, v.y);
    }
    void up(int id, double x, double y) {
        bw::Vec2 v = view(x, y);
        const bool wasOn = inputOn();
        director()->handleTouchesEnd(id, v.x, v.y);
        noteAnswer(wasOn);
    }

    void playEvent(const Event& e) {
        const auto& n = e.numbers;
        auto lerp = [](double a, double b, double f) { return a + (b - a) * f; };
        switch (e.kind) {
            case Event::Kind::Seed:
                break;
            case Event::Kind::Random:
                bw::Random::seed(static_cast<uint32_t>(n[0]));
                break;
            case Event::Kind::Down:
                down(static_cast<int>(n[2]), n[0], n[1]);
                break;
            case Event::Kind::Move: {
                if (n.size() == 3) {
                    move(static_cast<int>(n[2]), n[0], n[1]);
                    break;
                }
                std::vector<int> ids;
                std::vector<bw::Vec2> points;
                for (size_t i = 0; i + 2 < n.size(); i += 3) {
                    ids.push_back(static_cast<int>(n[i + 2]));
                    points.push_back(view(n[i], n[i + 1]));
                }
                director()->handleTouchesMove(ids, points);
                break;
            }
            case Event::Kind::Up:
                up(static_cast<int>(n[2]), n[0], n[1]);
                break;
            case Event::Kind::Cancel: {
                bw::Vec2 v = view(n[0], n[1]);
                director()->handleTouchesCancel(static_cast<int>(n[2]), v.x, v.y);
                break;
            }
            case Event::Kind::Wait:
                frames(toFrames(n[0]));
                break;
            case Event::Kind::Tap: {
                down(0, n[0], n[1]);
                frames(toFrames(n[2]));
                up(0, n[0], n[1]);
                break;
            }
            case Event::Kind::Drag: {
                int steps = std::max(1, toFrames(n[4]));
                down(0, n[0], n[1]);
                for (int i = 1; i <= steps && !failed(); ++i) {
                    frames(1);
                    double f = static_cast<double>(i) / steps;
                    move(0, lerp(n[0], n[2], f), lerp(n[1], n[3], f));
                }
                up(0, n[2], n[3]);
                break;
            }
            case Event::Kind::Rub: {
                // Over to the point in the first third of the frames, then about it, 20 design
                // units each way, as a child scrubs.
                const int steps = std::max(3, toFrames(n[4])), over = steps / 3;
                double x = n[0], y = n[1];
                down(0, x, y);
                for (int i = 1; i <= steps && !failed(); ++i) {
                    frames(1);
                    if (i <= over) {
                        const double f = static_cast<double>(i) / over;
                        x = lerp(n[0], n[2], f), y = lerp(n[1], n[3], f);
                    } else {
                        x = n[2] + 20 * std::sin(0.9 * i), y = n[3] + 20 * std::sin(1.7 * i);
                    }
                    move(0, x, y);
                }
                up(0, x, y);
                break;
            }
            case Event::Kind::Pinch: {
                int steps = std::max(1, toFrames(n[8]));
                down(0, n[0], n[1]);
                down(1, n[4], n[5]);
                for (int i = 1; i <= steps && !failed(); ++i) {
                    frames(1);
                    double f = static_cast<double>(i) / steps;
                    director()->handleTouchesMove({0, 1}, {view(lerp(n[0], n[2], f), lerp(n[1], n[3], f)),
                                                           view(lerp(n[4], n[6], f), lerp(n[5], n[7], f))});
                }
                up(1, n[6], n[7]);
                up(0, n[2], n[3]);
                break;
            }
            case Event::Kind::Fingers: {
                int gap = toFrames(n[0]), hold = toFrames(n[1]);
                int count = static_cast<int>((n.size() - 2) / 2);
                int last = (count - 1) * gap + hold;
                for (int t = 0; t <= last && !failed(); ++t) {
                    if (t > 0) frames(1);
                    for (int i = 0; i < count; ++i)
                        if (i * gap == t) down(i, n[2 + 2 * i], n[3 + 2 * i]);
                    for (int i = 0; i < count; ++i)
                        if (i * gap + hold == t) up(i, n[2 + 2 * i], n[3 + 2 * i]);
                }
                break;
            }
            case Event::Kind::Palm:
                if (palmDown) {
                    up(kPalmId, n[0], n[1]);
                } else {
                    down(kPalmId, n[0], n[1]);
                    palmAt = n;
                }
                palmDown = !palmDown;
                break;
            case Event::Kind::Key:
                noteInput(true);
                {
                    const bool wasOn = inputOn();
                    director()->handleKey(e.key, true);
                    director()->handleKey(e.key, false);
                    noteAnswer(wasOn);
                }
                break;
            case Event::Kind::Background: {
                noteInput(false);
                auto* app = bw::Application::getInstance();
                if (app) app->applicationDidEnterBackground();
                frames(toFrames(n[0]));
                if (app) app->applicationWillEnterForeground();
                break;
            }
            case Event::Kind::Host:
                noteInput(false);
                bwhost::NativeCallbacks::deliver(e.name, e.arg);
                break;
        }
    }

    /// Plays one event and writes it to the list first, so a crash inside it leaves it on record.
    void play(const Event& e, bool counts) {
        std::string line = e.toLine();
        ++report.linesPlayed;
        report.lastLines.push_back(line);
        if (report.lastLines.size() > Report::kLastLines) report.lastLines.pop_front();
        if (log) {
            std::fputs(line.c_str(), log);
            std::fputc('\n', log);
            std::fflush(log);
        }
        std::snprintf(g_deathNote, sizeof g_deathNote,
                      "\nmonkey: the game died during event %d of seed %u (list line %zu: %.200s)\n"
                      "monkey: the event list up to it is in %s\n",
                      report.eventsPlayed + (counts ? 1 : 0), report.seed, report.linesPlayed, line.c_str(),
                      options.logPath.empty() ? "(no file: set BW_MONKEY_LOG)" : options.logPath.c_str());
        playEvent(e);
        if (counts) ++report.eventsPlayed;
        // The trace only serves tests that read it; a long run must not keep every event.
        bw::Trace::instance().clear();
    }
};

namespace {

// ---- the generator ------------------------------------------------------------------------------

/// A point to touch and what it aimed at.
struct Aim {
    double x, y;
    std::string note;
};

class Generator {
  public:
    explicit Generator(uint32_t seed) : rng_(seed) {}

    /// The next thing the child does, aimed at the scene as it is now; `kind` forces one kind of
    /// the list below (-1: drawn by weight); `stretch`: a tour's stop (the settings panel is not
    /// aimed at).
    Event next(bool palmDown, int kind = -1, bool stretch = false) {
        collectTargets(stretch);
        // Weights: taps, drags, two fingers, several fingers, palm, back key, background, host
        // callback, a longer pause.
        static const std::vector<int> weights = {32, 18, 7, 7, 2, 8, 3, 4, 6};
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        Event e;
        switch (kind >= 0 ? kind : pick(rng_)) {
            case 0: {
                e.kind = Event::Kind::Tap;
                Aim a = aim();
                int hold = chance(0.7) ? 0 : integer(1, 60);
                e.numbers = {a.x, a.y, toSeconds(hold)};
                e.note = a.note;
                break;
            }
            case 1: {
                e.kind = Event::Kind::Drag;
                Aim a = aim(), b = aim();
                e.numbers = {a.x, a.y, b.x, b.y, toSeconds(integer(3, 120))};
                e.note = join(a.note, b.note);
                break;
            }
            case 2: {
                e.kind = Event::Kind::Pinch;
                Aim a0 = aim(), a1 = aim(), b0 = aim(), b1 = aim();
                e.numbers = {a0.x, a0.y, a1.x, a1.y, b0.x, b0.y, b1.x, b1.y, toSeconds(integer(5, 90))};
                e.note = join(a0.note, b0.note);
                break;
            }
            case 3: {
                e.kind = Event::Kind::Fingers;
                int count = integer(2, 5);
                e.numbers = {toSeconds(integer(0, 6)), toSeconds(integer(0, 20))};
                std::string note;
                for (int i = 0; i < count; ++i) {
                    Aim a = aim();
                    e.numbers.push_back(a.x);
                    e.numbers.push_back(a.y);
                    note = join(note, a.note);
                }
                e.note = note;
                break;
            }
            case 4: {
                e.kind = Event::Kind::Palm;
                Aim a = palmDown ? anywhere() : aim();
                e.numbers = {a.x, a.y};
                e.note = palmDown ? "up" : "down" + std::string(a.note.empty() ? "" : " on " + a.note);
                break;
            }
            case 5:
                e.kind = Event::Kind::Key;
                break;
            case 6:
                e.kind = Event::Kind::Background;
                e.numbers = {toSeconds(integer(0, 300))};
                break;
            case 7: {
                e.kind = Event::Kind::Host;
                static const std::vector<int> hostWeights = {60, 15, 15, 10};
                std::discrete_distribution<int> which(hostWeights.begin(), hostWeights.end());
                switch (which(rng_)) {
                    case 0:
                        e.name = bwhost::kScaleMyView;
                        e.arg = std::to_string(integer(0, 99));
                        break;
                    case 1:
                        e.name = bwhost::kIsAdColonyAdAvailable;
                        break;
                    case 2:
                        e.name = bwhost::kAdColonyVideoShown;
                        break;
                    default:
                        e.name = bwhost::kSaveShareCallback;
                        break;
                }
                break;
            }
            default:
                e.kind = Event::Kind::Wait;
                e.numbers = {toSeconds(integer(30, 480))};
                break;
        }
        return e;
    }

    /// The pause after an event, in frames: mostly short, now and then long enough for a chore's
    /// timeline to run on (0: none).
    int gap() {
        double r = uniform(0, 1);
        if (r < 0.6) return integer(0, 9);
        if (r < 0.9) return integer(10, 60);
        if (r < 0.98) return integer(60, 240);
        return integer(240, 900);
    }

  private:
    struct Target {
        bw::Rect box;  ///< design units, clipped to the screen
        bw::Node* node;
        std::string note;
    };

    std::mt19937 rng_;
    std::vector<Target> targets_;
    std::vector<Target> items_, places_;  ///< a tour's stop: what is taken, where it goes

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    static std::string join(const std::string& a, const std::string& b) {
        if (a.empty()) return b;
        if (b.empty()) return a;
        return a + " / " + b;
    }

    static bool shown(const bw::Node* n) {
        for (; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    }

    static std::string describe(const bw::Node* n) {
        std::string s = nodeKind(n);
        if (n->getTag() != -1) s += " tag " + std::to_string(n->getTag());
        if (!n->getName().empty()) s += " '" + n->getName() + "'";
        return s;
    }

  public:
    /// The box of `n` on the screen in design units, clipped to it; false when it has no area
    /// there, is hidden or transparent, or covers most of the screen (a backdrop or a screen
    /// layer: a touch on it is a touch anywhere).
    static bool screenBox(const bw::Node* n, bw::Rect& out) {
        const bw::Rect screen(0, 0, kDesignW, kDesignH);
        bw::Node* parent = n->getParent();
        if (!parent || n->getOpacity() == 0 || !shown(n)) return false;
        // The box in the parent's space: the transformed content for most nodes, the posed
        // skeleton for a skeleton node.
        const bw::Rect box = n->getBoundingBox();
        if (box.size.width <= 0 || box.size.height <= 0) return false;
        const bw::Vec2 corners[4] = {parent->convertToWorldSpace({box.getMinX(), box.getMinY()}),
                                     parent->convertToWorldSpace({box.getMaxX(), box.getMinY()}),
                                     parent->convertToWorldSpace({box.getMinX(), box.getMaxY()}),
                                     parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()})};
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const auto& c : corners) {
            if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        }
        x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f);
        x1 = std::min(x1, kDesignW), y1 = std::min(y1, kDesignH);
        if (x1 - x0 < 1 || y1 - y0 < 1) return false;
        if ((x1 - x0) * (y1 - y0) >= kBackdropShare * kDesignW * kDesignH) return false;
        out = bw::Rect(x0, y0, x1 - x0, y1 - y0);
        return true;
    }

    /// The next thing the child does inside a tour's stop: taps on the items a child takes, drags
    /// from them to their places (or anywhere), other gestures and waits, never the back key
    /// (leaving is the tour's own step). `screen` is the stop's layer (or the popup over it).
    /// `steer`: half of the events do what the screen asks for, when it asks for something; the
    /// other half, and every event when not steered, are random play.
    Event nextInStretch(bw::Node* screen, const ScreenAims* aims, bool palmDown, bool steer) {
        collectTargets(true);
        items_ = aims && aims->items ? targetsOf(aims->items(screen)) : targets_;
        places_.clear();
        if (aims && aims->places) places_ = targetsOf(aims->places(screen));
        // Weights: taps, drags, two fingers, several fingers, palm, background, host callback, a
        // longer pause.
        static const std::vector<int> weights = {34, 36, 5, 6, 2, 3, 4, 10};
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        Event e;
        // A palm rests a dozen events or so before the child lifts it: a resting finger that took
        // an item keeps the chore's other fingers away from it.
        if (palmDown && chance(0.08)) return next(palmDown, 4, true);
        const int kind = pick(rng_);
        if (steer && aims && aims->asks && chance(0.5)) {
            std::vector<std::pair<ScreenAims::Ask, bw::Rect>> asks;
            for (const ScreenAims::Ask& a : aims->asks(screen)) {
                bw::Rect box;
                if (a.item ? screenBox(a.item, box) : a.to.size.width > 0 && a.to.size.height > 0)
                    asks.push_back({a, !a.item ? a.to : a.from.size.width > 0 ? a.from : box});
            }
            if (!asks.empty())
                return asked(asks[static_cast<size_t>(integer(0, static_cast<int>(asks.size()) - 1))]);
        }
        switch (kind) {
            case 0: {
                e.kind = Event::Kind::Tap;
                Aim a = chance(0.85) ? aimAt(items_) : anywhere();
                e.numbers = {a.x, a.y, toSeconds(chance(0.8) ? 0 : integer(1, 40))};
                e.note = a.note;
                return e;
            }
            case 1: {
                e.kind = Event::Kind::Drag;
                Aim a = chance(0.9) ? aimAt(items_) : anywhere();
                Aim b = !places_.empty() && chance(0.7) ? aimAt(places_)
                        : chance(0.4)                   ? aimAt(items_)
                                                        : anywhere();
                e.numbers = {a.x, a.y, b.x, b.y, toSeconds(integer(6, 90))};
                e.note = join(a.note, b.note);
                return e;
            }
            case 2:
                return next(palmDown, 2, true);
            case 3:
                return next(palmDown, 3, true);
            case 4:
                return next(palmDown, 4, true);
            case 5:
                return next(palmDown, 6, true);
            case 6:
                return next(palmDown, 7, true);
            default:
                return next(palmDown, 8, true);
        }
    }

    /// What the screen asks for: a tap on the item, or the item taken to its place (rubbed there).
    Event asked(const std::pair<ScreenAims::Ask, bw::Rect>& ask) {
        const ScreenAims::Ask& a = ask.first;
        const bw::Rect& box = ask.second;
        const std::string where = screenName(director()->getRunningScene());
        const std::string note =
            (a.item ? describe(a.item) : std::string("a spot")) + " in " + where + " (asked)";
        Event e;
        const double x = uniform(box.getMinX(), box.getMaxX()), y = uniform(box.getMinY(), box.getMaxY());
        if (!a.item || a.to.size.width <= 0 || a.to.size.height <= 0) {
            e.kind = Event::Kind::Tap;
            e.numbers = {x, y, 0};
        } else {
            e.kind = a.rub ? Event::Kind::Rub : Event::Kind::Drag;
            e.numbers = {x, y, uniform(a.to.getMinX(), a.to.getMaxX()),
                         uniform(a.to.getMinY(), a.to.getMaxY()),
                         toSeconds(a.rub ? integer(40, 120) : integer(10, 50))};
        }
        e.note = note;
        return e;
    }

    int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return uniform(0, 1) < p; }

  private:
    /// Visible nodes with some area on the screen, backgrounds and screen layers left out (a touch
    /// on them is a touch anywhere); `stretch`: the settings panel left out too (its home button
    /// would leave the stop).
    void collectTargets(bool stretch = false) {
        targets_.clear();
        bw::Scene* scene = director()->getRunningScene();
        if (!scene) return;
        const std::string where = screenName(scene);
        scene->visitInDrawOrder([&](bw::Node* n) {
            // The scenes and the screen layers they hold cover the screen.
            if (!n->getParent() || dynamic_cast<bw::Scene*>(n->getParent())) return;
            if (stretch && insidePanel(n)) return;
            bw::Rect box;
            if (screenBox(n, box)) targets_.push_back({box, n, describe(n) + " in " + where});
        });
    }

    static bool insidePanel(const bw::Node* n) {
        for (; n; n = n->getParent())
            if (n->getClassName() == "SettingPanel") return true;
        return false;
    }

    std::vector<Target> targetsOf(const std::vector<bw::Node*>& nodes) const {
        std::vector<Target> out;
        const std::string where = screenName(director()->getRunningScene());
        for (bw::Node* n : nodes) {
            bw::Rect box;
            if (n && screenBox(n, box)) out.push_back({box, n, describe(n) + " in " + where});
        }
        return out;
    }

    Aim aimAt(const std::vector<Target>& from) {
        if (from.empty()) return anywhere();
        const Target& t = from[static_cast<size_t>(integer(0, static_cast<int>(from.size()) - 1))];
        return {uniform(t.box.getMinX(), t.box.getMaxX()), uniform(t.box.getMinY(), t.box.getMaxY()), t.note};
    }

    Aim anywhere() { return {uniform(0, kDesignW), uniform(0, kDesignH), ""}; }

    /// Half the time a point on a random visible node, else anywhere.
    Aim aim() {
        if (targets_.empty() || chance(0.5)) return anywhere();
        const Target& t = targets_[static_cast<size_t>(integer(0, static_cast<int>(targets_.size()) - 1))];
        return {uniform(t.box.getMinX(), t.box.getMaxX()), uniform(t.box.getMinY(), t.box.getMaxY()), t.note};
    }
};

/// The event as it will read back from the list, so a replay plays exactly the same numbers.
Event asWritten(const Event& e) {
    Event back;
    std::string error;
    Event::parse(e.toLine(), back, error);
    return back;
}

// ---- the tour --------------------------------------------------------------------------------------

/// Tours: from the level screen into each destination (a chore icon or the coloring book), a
/// stretch of play there aimed by the screen's aims, out again by the back key or the home
/// button, and on to the next destination; every round visits every destination once, in an order
/// of its own. Each step is an event of the list, so a tour replays like any run. It fails when a
/// destination cannot be entered, or cannot be left for the level screen within 15 s.
class Tour {
  public:
    Tour(Run& run, Generator& gen, const Options& options, std::function<void()> settle)
        : run_(run), gen_(gen), options_(options), settle_(std::move(settle)) {}

    void play() {
        std::vector<Destination> order = destinations();
        // Rounds until the events are spent; the round in progress is finished, so a run of any
        // length visits every destination.
        bool first = true;
        while (!run_.failed()) {
            // The first round ends in the coloring book, whose pages the chores finished before
            // (by their walks) have unlocked.
            const size_t shuffled = first && options_.walks ? order.size() - 1 : order.size();
            for (size_t i = shuffled; i > 1; --i)
                std::swap(order[i - 1], order[static_cast<size_t>(gen_.integer(0, static_cast<int>(i) - 1))]);
            first = false;
            for (const Destination& d : order) {
                if (run_.failed()) return;
                visit(d);
            }
            if (run_.report.eventsPlayed >= options_.events) return;
        }
    }

  private:
    static constexpr double kLeaveSeconds = 15.0;
    /// Events a stretch plays on a board it has just opened, at the least.
    static constexpr int kBoardEvents = 30;
    /// A later view's share of a stretch, against the events of the chore's first view.
    static constexpr double kLaterViewShare = 0.6;

    Run& run_;
    Generator& gen_;
    const Options& options_;
    std::function<void()> settle_;
    /// A walk script follows the leaving: the level screen it comes back to is not held still
    /// for its count, so that the walk can start on it at the script's moment.
    bool walkNext_ = false;

    void step(Event e, bool counts) {
        run_.play(asWritten(e), counts);
        if (!walkNext_) settle_();
    }
    void wait(double seconds, const std::string& note) {
        Event e;
        e.kind = Event::Kind::Wait;
        e.numbers = {seconds};
        e.note = note;
        step(e, false);
    }
    void key(const std::string& note) {
        Event e;
        e.kind = Event::Kind::Key;
        e.note = note;
        step(e, true);
    }
    /// A tap on the middle of a node's box; false when it has none on the screen.
    bool tap(const bw::Node* n, const std::string& note) {
        bw::Rect box;
        if (!n || !Generator::screenBox(n, box)) return false;
        Event e;
        e.kind = Event::Kind::Tap;
        e.numbers = {box.getMidX(), box.getMidY(), 0};
        e.note = note;
        step(e, true);
        return true;
    }
    void liftPalm() {
        if (!run_.palmDown) return;
        Event e;
        e.kind = Event::Kind::Palm;
        e.numbers = run_.palmAt;
        e.note = "up: the tour moves on";
        step(e, false);
    }

    /// The host takes its banner away, as it does: the screen stands at its full height again.
    void bannerGoes(const std::string& note) {
        Event banner;
        banner.kind = Event::Kind::Host;
        banner.name = bwhost::kScaleMyView;
        banner.arg = "99";
        banner.note = note;
        step(banner, false);
    }

    /// The running screen's layer, or null during a transition.
    static bw::Node* layer() {
        bw::Scene* s = director()->getRunningScene();
        if (!s || dynamic_cast<bw::TransitionScene*>(s) || s->getChildren().empty()) return nullptr;
        return s->getChildren().front();
    }
    /// The popup over a layer (a child tagged POPUP_TAG), the innermost one; null when none.
    static bw::Node* popupOf(bw::Node* n) {
        bw::Node* found = nullptr;
        while (n) {
            bw::Node* next = nullptr;
            for (bw::Node* c : n->getChildren())
                if (c->getTag() == POPUP_TAG && c->isRunning()) next = c;
            if (next) found = next;
            n = next;
        }
        return found;
    }
    /// What the child plays on: the popup over the screen when there is one (the coloring screen
    /// when the book's picker has it open), else the screen.
    static bw::Node* playedScreen() {
        bw::Node* l = layer();
        bw::Node* p = popupOf(l);
        if (auto* picker = dynamic_cast<PaintView_selection*>(p))
            if (bw::Node* coloring = picker->getColoringScreen()) return coloring;
        return p ? p : l;
    }
    bool atHub() const {
        bw::Node* l = layer();
        return l && l->getClassName() == options_.hubClass && !popupOf(l);
    }
    static std::string where() {
        bw::Node* n = playedScreen();
        return n ? n->getClassName() : screenName(director()->getRunningScene());
    }
    double now() const { return director()->getTotalTime(); }

    /// From wherever the game is to the level screen, as a child would: play on the main screen,
    /// a character, the intro's skip, the back key anywhere else.
    void reachHub() {
        const double until = now() + 90;
        while (!run_.failed() && !atHub()) {
            if (now() > until) {
                run_.fail("the tour could not reach " + options_.hubClass + " from " + where() + " in 90 s");
                return;
            }
            bw::Node* l = layer();
            if (!l || !inputOn()) {
                wait(0.25, "tour: wait for input");
                continue;
            }
            // On the way's own screens a button not yet there is waited for; anywhere else (a
            // chore, a popup) the back key leads towards the level screen.
            bool onTheWay = true, acted = false;
            auto* main = dynamic_cast<MainScreen*>(l);
            auto* pick = dynamic_cast<CharacterSelection*>(l);
            if (popupOf(l) || (main && main->getLanguagePopup()) || (pick && pick->getLanguagePopup()))
                onTheWay = false;
            else if (main)
                acted = tap(main->getPlayButton(), "tour: play");
            else if (pick)
                acted = tap(pick->getCharacter(gen_.integer(0, 3)), "tour: a character");
            else if (auto* intro = dynamic_cast<OverViewScreen*>(l))
                acted = tap(intro->getSkipButton(), "tour: skip the intro");
            else
                onTheWay = l->getClassName() == "SplashActivity";
            if (!onTheWay) key("tour: back to " + options_.hubClass + " from " + where());
            wait(0.5, acted || !onTheWay ? "" : "tour: on the way to " + options_.hubClass);
        }
    }

    /// Waits at the level screen until its icons are in and it listens (3 s after entry).
    bool hubReady() {
        const double until = now() + 20;
        while (!run_.failed()) {
            if (!atHub()) return false;
            if (run_.hubAge() >= 180 && inputOn()) return true;
            if (now() > until) return true;  // the lockout watch speaks for a screen that stays deaf
            wait(0.25, "tour: the level screen comes in");
        }
        return false;
    }

    void visit(const Destination& d) {
        TourStop& stop = run_.report.tour[d.name];
        std::string untappable;
        for (int attempt = 0; attempt < 3 && !run_.failed(); ++attempt) {
            reachHub();
            if (run_.failed() || !hubReady()) continue;
            auto* hub = dynamic_cast<LevelScreen*>(layer());
            if (!hub) {
                run_.fail("the tour's hub is not a level screen: " + where());
                return;
            }
            liftPalm();
            bw::Sprite* icon = hub->getIcon(d.icon);
            if (!tap(icon, std::string("tour: enter ") + d.name)) {
                if (icon) {
                    bw::Rect b = icon->getBoundingBox();
                    char buf[200];
                    bw::Vec2 w = icon->getParent()->convertToWorldSpace({b.getMidX(), b.getMidY()});
                    std::snprintf(buf, sizeof buf,
                                  " (icon: visible %d, opacity %d, box %.0f,%.0f %.0fx%.0f, its middle on "
                                  "the screen at "
                                  "%.0f,%.0f)",
                                  icon->isVisible(), icon->getOpacity(), b.getMinX(), b.getMinY(),
                                  b.size.width, b.size.height, w.x, w.y);
                    untappable = buf;
                }
                // A banner callback of a few percent squeezes every screen into a strip; the host
                // takes its banner away, as it does, and the tour tries again.
                bannerGoes("tour: the icon cannot be touched; the banner goes");
                wait(0.6, "");
                continue;
            }
            // Into the chore's scene, or the book's popup over the level screen.
            const double until = now() + 10;
            while (!run_.failed() && now() < until && (atHub() || !layer())) wait(0.25, "");
            if (atHub() || !layer()) continue;
            ++stop.visits;
            stop.screen = where();
            stretch(d, stop);
            walkNext_ = options_.walks && d.walk && stop.walk.empty();
            if (walkNext_) {
                // The script's points are those of a full screen: the host takes its banner away,
                // as it does, and the level screen comes back without the squeeze.
                liftPalm();
                bannerGoes("tour: the banner goes before the walk of " + std::string(d.name));
            }
            leave(d);
            if (walkNext_ && !run_.failed()) walk(d, stop);
            walkNext_ = false;
            return;
        }
        if (!run_.failed())
            run_.fail(std::string("the tour could not enter ") + d.name + " from " + options_.hubClass +
                      " (icon " + std::to_string(d.icon) + "), now on " + where() + untappable);
    }

    /// Still inside the destination: not back at the level screen (a chore may chain views, the
    /// book opens pages over itself).
    bool inside() const {
        bw::Node* l = layer();
        if (!l) return true;  // a transition between two of the chore's views
        if (l->getClassName() != options_.hubClass) return l->getClassName() != "CharacterSelection";
        return popupOf(l) != nullptr;
    }

    /// Whether a stretch that has played its length goes on: some of the destination's views or
    /// its board not yet seen in this run, and a way there (the book's coloring screen opens only
    /// from a page whose chore has been finished).
    static bool worthGoingOn(const TourStop& stop) {
        if (stop.missed().empty()) return false;
        if (auto* picker = dynamic_cast<PaintView_selection*>(popupOf(layer())))
            if (!picker->getColoringScreen()) {
                for (int n = 1; n <= PaintView_selection::kPages; ++n)
                    if (picker->getPage(n) &&
                        picker->getPage(n)->getTag() == PaintView_selection::kUnlockedTag)
                        return true;
                return false;
            }
        return true;
    }

    /// A stretch at a destination: about `stretchEvents` events, going on past them while the
    /// destination's views or board have not yet been seen in this run, until the chore's board
    /// has opened in this visit (and been played on for a while), and while a later view of the
    /// chore has had less than its share; never past `stretchCap`. Half of the events do what the
    /// screen asks for (aims.h), which leads through the chore's views to its board; a later view
    /// is played unsteered until it has had its share, `kLaterViewShare` of the events the chore's
    /// first view had in this stretch, so that it is played as long as the way to it took.
    void stretch(const Destination& d, TourStop& stop) {
        if (stop.goals.empty()) {
            for (const char* v : d.views) stop.goals.push_back(v);
            if (d.board) stop.goals.push_back(d.board);
        }
        const int n = gen_.integer(options_.stretchEvents / 2, options_.stretchEvents * 3 / 2);
        const bw::Node* lastBoard = nullptr;
        int onBoard = 0;                  ///< events played on the board open now
        bool opened = false;              ///< the board opened during this stretch
        std::map<std::string, int> here;  ///< this stretch's events by screen
        bool squeezeLifted = false;
        for (int i = 0; !run_.failed() && inside(); ++i) {
            bw::Node* screen = playedScreen();
            const std::string cls = screen ? screen->getClassName() : std::string();
            // A board the chore opened: counted once for each time it opens, and played on for a
            // while even when its opening was the last thing the stretch waited for.
            const bw::Node* board = dynamic_cast<DecorationBoard*>(screen);
            if (board && board != lastBoard) {
                ++run_.report.boards[cls];
                ++stop.boards[cls];
                if (!opened) ++stop.boardVisits;
                opened = true;
                onBoard = 0;
            }
            lastBoard = board;
            const bool boardFresh = board && onBoard < kBoardEvents;
            const bool waiting = isLaterView(d, cls) && here[cls] < kLaterViewShare * here[d.views.front()];
            const bool goOn = worthGoingOn(stop) || boardFresh || (d.board && !opened) || waiting;
            if (i >= n && (i >= options_.stretchCap || !goOn)) break;
            if (board) ++onBoard;
            // Going on for a view or a board: a banner that squeezes the chore into a strip is
            // taken away by the host, as it does, so the child can reach what the chore asks for.
            if (bw::Scene* scene = director()->getRunningScene();
                i >= n && scene && scene->getScaleY() < 0.8f && !squeezeLifted) {
                squeezeLifted = true;
                bannerGoes("tour: the banner goes");
            }
            if (screen) {
                ++stop.views[cls];
                ++here[cls];
            }
            Event e = gen_.nextInStretch(screen, aimsFor(cls), run_.palmDown, !waiting);
            if (e.note.empty()) e.note = std::string("tour: ") + d.name;
            step(e, true);
            ++stop.events;
            if (int g = gen_.gap()) wait(toSeconds(std::min(g, 120)), "");
        }
    }

    /// One of the destination's views after its first.
    static bool isLaterView(const Destination& d, const std::string& cls) {
        for (size_t k = 1; k < d.views.size(); ++k)
            if (cls == d.views[k]) return true;
        return false;
    }

    /// The chore's walk script from the level screen, in this game: it must end on the level
    /// screen with the chore's done mark, whatever the stretches left behind.
    void walk(const Destination& d, TourStop& stop) {
        const std::string script = std::string(d.walk) + "_walk.script";
        std::vector<bwhost::ScriptCommand> commands;
        std::string error;
        if (!bwtest::walkFromLevelScreen(script, commands, error)) {
            stop.walk = error;
            run_.fail("the walk of " + std::string(d.name) + ": " + error);
            return;
        }
        // The banner that stands over the level screen is taken away first (the next level screen
        // comes in at full height). The script goes on from a level screen that has stood a given number of
        // frames (its effects draw from the random source at set moments); the walk starts on one of that
        // age, entering the chore and backing out again for a fresh one when it is older.
        const int age = d.walkHubFrames;
        for (int attempt = 0;; ++attempt) {
            if (run_.failed()) return;
            if (!atHub()) reachHub();
            if (run_.failed()) return;
            bw::Scene* scene = director()->getRunningScene();
            if (atHub() && scene && scene->getScaleY() != 1.0f) {
                // The level screen stretches back to the full height in 0.5 s.
                bannerGoes("tour: the banner goes before the walk of " + std::string(d.name));
            }
            if (atHub() && run_.hubAge() <= age && scene && scene->getScaleY() == 1.0f) {
                if (run_.hubAge() < age) wait(toSeconds(age - run_.hubAge()), "tour: the walk's moment");
                if (atHub() && run_.hubAge() == age) break;
            }
            if (attempt == 4) {
                stop.walk =
                    "no level screen of the script's age (" + std::to_string(age) + " frames) to start on";
                run_.fail("the walk of " + std::string(d.name) + ": " + stop.walk);
                return;
            }
            renewHub(d);
        }
        {
            Scripted scripted(run_.scripted);
            for (const bwhost::ScriptCommand& c : commands) {
                if (run_.failed()) break;
                Event e;
                if (!walkEvent(c, e)) continue;
                e.note = script + " line " + std::to_string(c.line);
                run_.play(e, false);
            }
        }
        if (run_.failed()) return;
        // The script ends on the level screen; a last frame lets its final step land.
        wait(1.0 / 60, "");
        auto* hub = dynamic_cast<LevelScreen*>(layer());
        if (!atHub() || !hub) {
            stop.walk = "it ended on " + where() + ", not on " + options_.hubClass;
        } else if (!bwtest::iconShowsDone(hub, d.icon)) {
            stop.walk = "the level screen does not show its done mark";
        } else {
            stop.walk = "done";
            return;
        }
        // Told in the report; the tour goes on from wherever the script left the game.
        stop.walk += " (" + script + ", from the level screen after " + std::to_string(stop.events) +
                     " events of the tour there)";
    }

    /// A fresh level screen: into the destination once its back key listens, and straight out
    /// by the back key, watching frame by frame for the level screen's return.
    void renewHub(const Destination& d) {
        if (!hubReady()) return;
        auto* hub = dynamic_cast<LevelScreen*>(layer());
        if (!hub ||
            !tap(hub->getIcon(d.icon), std::string("tour: in again for a fresh ") + options_.hubClass))
            return;
        wait(3.0, "");
        const double until = now() + 15;
        while (!run_.failed() && !atHub() && now() < until) {
            if (layer() && inputOn()) key("tour: straight back for the walk");
            wait(1.0 / 60, "");
            while (!run_.failed() && !layer() && now() < until) wait(1.0 / 60, "");
        }
    }

    /// A walk script's command as an event of the list; false for one that plays nothing here
    /// (a shot: the picture is the script's own business).
    static bool walkEvent(const bwhost::ScriptCommand& c, Event& e) {
        using K = Event::Kind;
        const auto& n = c.numbers;
        static const std::map<std::string, K> kinds = {
            {"seed", K::Random}, {"wait", K::Wait}, {"tap", K::Tap},       {"down", K::Down},
            {"move", K::Move},   {"up", K::Up},     {"cancel", K::Cancel}, {"drag", K::Drag},
            {"key", K::Key},     {"host", K::Host}};
        auto it = kinds.find(c.name);
        if (it == kinds.end()) return false;
        e.kind = it->second;
        switch (e.kind) {
            case K::Tap:
                e.numbers = {n[0], n[1], 0};
                break;
            case K::Move:
                // Several fingers in one event (a pinch) play as one event here too.
                if (n.size() > 3) {
                    e.numbers = n;
                    break;
                }
                [[fallthrough]];
            case K::Down:
            case K::Up:
            case K::Cancel:
                e.numbers = {n[0], n[1], n.size() > 2 ? n[2] : 0};
                break;
            case K::Key:
                e.key = static_cast<int>(n[0]);
                break;
            case K::Host:
                e.name = c.words[0];
                e.arg = c.words[1];
                break;
            default:
                e.numbers = n;
                break;
        }
        e = asWritten(e);
        return true;
    }

    /// While it stands, what the tour plays is its own driving rather than the child's (Run::scripted).
    struct Scripted {
        bool& flag;
        explicit Scripted(bool& f) : flag(f) { flag = true; }
        ~Scripted() { flag = false; }
    };

    /// Back to the level screen by the back key, or by the home button when a chore shows it,
    /// within 15 s of game time.
    void leave(const Destination& d) {
        liftPalm();
        // The tour presses its keys the moment input comes on, faster than a child: like a walk
        // script's, what it does reaches the game whenever something can hear it.
        Scripted scripted(run_.scripted);
        const bool byHome = gen_.chance(0.4);
        bool homeTapped = false;
        const std::string from = where();
        const double start = now();
        while (!run_.failed() && !atHub()) {
            if (now() - start > kLeaveSeconds) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.0f s", kLeaveSeconds);
                run_.fail(std::string("leaving ") + d.name + " (" + from + ") by the " +
                          (homeTapped ? "home button and the back key" : "back key") + ": " +
                          options_.hubClass + " did not come back within " + buf + " (now on " + where() +
                          ")");
                return;
            }
            bw::Node* l = layer();
            if (!l || !inputOn()) {
                wait(0.25, "tour: wait to leave");
                continue;
            }
            if (byHome && !homeTapped) {
                bw::Node* panel = nullptr;
                l->visitInDrawOrder([&panel](bw::Node* n) {
                    if (!panel && n->getClassName() == "SettingPanel") panel = n;
                });
                auto* home =
                    panel ? static_cast<SettingPanel*>(panel)->getItem(SettingPanel::kHomeTag) : nullptr;
                if (home && home->getScaleX() > 0 && tap(home, std::string("tour: home from ") + d.name)) {
                    homeTapped = true;
                    wait(0.5, "");
                    continue;
                }
            }
            key(std::string("tour: back from ") + where());
            wait(0.5, "");
        }
    }
};

}  // namespace

// ---- Monkey ---------------------------------------------------------------------------------------

Monkey::Monkey(Options options) : options_(std::move(options)) {}

Monkey::~Monkey() {
    g_deathNote[0] = 0;
}

void Monkey::start(uint32_t seed) {
    bw::Random::seed(seed);
    if (options_.start) {
        options_.start();
        return;
    }
    writeStandInAssets(bw::FileUtils::instance().getWritablePath());
    app_ = createGameApplication();
    app_->applicationDidFinishLaunching();
}

Report Monkey::play() {
    Run run(options_);
    run.report.seed = options_.seed;
    run.report.logPath = options_.logPath;
    installDeathNote();
    if (!options_.logPath.empty()) run.log = std::fopen(options_.logPath.c_str(), "w");

    Event seed;
    seed.kind = Event::Kind::Seed;
    seed.numbers = {static_cast<double>(options_.seed)};
    seed.note = std::to_string(options_.events) + " events";
    run.play(seed, false);
    start(options_.seed);
    run.afterFrame();

    Generator gen(options_.seed);
    auto settle = [&] {
        if (!run.framesToSettle()) return;
        if (run.palmDown) {
            Event lift;
            lift.kind = Event::Kind::Palm;
            lift.numbers = run.palmAt;
            lift.note = "up: " + options_.hubClass + " settles";
            run.play(lift, false);
        }
        if (int n = run.framesToSettle()) {
            Event hold;
            hold.kind = Event::Kind::Wait;
            hold.numbers = {toSeconds(n)};
            hold.note = "hold still: " + options_.hubClass + " settles";
            run.play(hold, false);
        }
    };
    if (options_.tour) {
        Tour(run, gen, options_, settle).play();
        if (run.log) std::fclose(run.log);
        g_deathNote[0] = 0;
        return run.report;
    }
    while (run.report.eventsPlayed < options_.events && !run.failed()) {
        run.play(asWritten(gen.next(run.palmDown)), true);
        settle();
        if (run.failed()) break;
        if (int n = gen.gap()) {
            Event wait;
            wait.kind = Event::Kind::Wait;
            wait.numbers = {toSeconds(n)};
            run.play(wait, false);
            settle();
        }
    }
    if (run.log) std::fclose(run.log);
    g_deathNote[0] = 0;
    return run.report;
}

Report Monkey::replay(const std::vector<Event>& events) {
    Run run(options_);
    run.report.logPath = options_.logPath;
    run.report.replayed = true;
    installDeathNote();
    if (!options_.logPath.empty()) run.log = std::fopen(options_.logPath.c_str(), "w");
    bool started = false;
    for (const Event& e : events) {
        if (run.failed()) break;
        if (e.kind == Event::Kind::Seed) {
            if (started) continue;
            run.report.seed = static_cast<uint32_t>(e.numbers[0]);
        }
        if (!started) {
            start(run.report.seed);
            run.afterFrame();
            started = true;
        }
        bool counts =
            e.kind != Event::Kind::Seed && e.kind != Event::Kind::Wait && e.kind != Event::Kind::Random;
        run.play(e, counts);
    }
    if (run.log) std::fclose(run.log);
    g_deathNote[0] = 0;
    return run.report;
}

}  // namespace monkey
