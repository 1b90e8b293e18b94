/*
 * Reads the command line and a script of input commands, then plays the script against an
 * application without a window. parseScript turns the whole text into ScriptCommands before
 * anything starts, so a bad line stops the run before its first command. runHeadless then opens
 * the trace, applies the options, tests the writable folder and lets runCommands launch the
 * application and pass the commands to a Player or the engine. runCommands relies on parseScript
 * for argument counts and ranges and does not check them again. The exit code is 2 for bad input
 * or setup and 1 for a later failure.
 */
#include "host/runner.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "host/host_bridge.h"
#include "host/native_callbacks.h"
#include "host/player.h"
#include "host/shot.h"

namespace bwhost {

namespace {

// Writes `out` only on success, so a caller's default survives a failed parse.
bool parseNumber(const std::string& s, double& out) {
    // Plain decimal only: strtod would also take hexadecimal ("0x1p4"), "inf" and "nan".
    if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    // strtod sets errno on a range error but never clears it, so an old value would make a good
    // number fail.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The end check rejects text that only starts with a number, such as "1-2", and text with no
    // number in it, such as "-"; errno catches values beyond a double, such as "1e999".
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    double dw = 0, dh = 0;
    // Splitting at the first x leaves "2x3" as the height of "1x2x3", which parseNumber refuses;
    // "800x" fails on its empty height.
    if (!parseNumber(s.substr(0, x), dw) || !parseNumber(s.substr(x + 1), dh)) return false;
    // A side may be written as "1e3", so wholeness is tested on the double; the 1e9 cap keeps the
    // casts to int in range.
    if (dw < 1 || dh < 1 || dw > 1e9 || dh > 1e9 || dw != std::floor(dw) || dh != std::floor(dh))
        return false;
    w = static_cast<int>(dw);
    h = static_cast<int>(dh);
    return true;
}

/// Whether a window of w x h pixels is one a screen can be; every frame, shot and render texture
/// of the window's size is allocated at it, several times over.
bool fitsAScreen(int w, int h) {
    // The product is taken in long long, as two sides that each fit an int can overflow one when
    // multiplied.
    return w <= kMaxScreenSide && h <= kMaxScreenSide && static_cast<long long>(w) * h <= kMaxScreenPixels;
}

// Command name -> number of numeric arguments (-1: takes words instead).
const std::map<std::string, int>& commandArity() {
    // parseScript refuses a name that is not in this table. A new command needs an entry here and
    // a branch in runCommands, which passes over names it does not know.
    static const std::map<std::string, int> table = {
        {"seed", 1}, {"wait", 1}, {"tap", 2},         {"down", 2},       {"move", 2},  {"up", 2},
        {"drag", 5}, {"key", -1}, {"background", 0}, {"foreground", 0}, {"host", -1}, {"shot", -1},
        {"cancel", 2},
    };
    return table;
}

// The touch commands that take an optional trailing finger number.
bool takesFinger(const std::string& name) {
    return name == "down" || name == "move" || name == "up" || name == "cancel";
}

// A finger number: a whole number from 0 to 9, as many fingers as a hand has.
constexpr double kMaxFinger = 9;

}  // namespace

std::string usage() {
    return "usage: brindlewick [--window | --headless --script FILE] [--trace FILE] [--assets DIR]\n"
           "                   [--writable DIR] [--language CODE] [--size WxH]\n";
}

// Fills `out` as it goes, so it may be partly changed when this returns false. False with an empty
// error means that help was asked for, not that something was wrong.
bool parseOptions(int argc, char** argv, RunnerOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return false;
            }
            // Stepping i keeps the loop from reading the value as an option. The next word is
            // taken whatever it looks like: "--trace --window" names a trace file "--window".
            dst = argv[++i];
            return true;
        };
        if (a == "--window") {
            out.window = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--trace") {
            if (!value(out.trace)) return false;
        } else if (a == "--assets") {
            if (!value(out.assets)) return false;
        } else if (a == "--writable") {
            if (!value(out.writable)) return false;
        } else if (a == "--language") {
            if (!value(out.language)) return false;
        } else if (a == "--size") {
            std::string s;
            if (!value(s)) return false;
            if (!parseSize(s, out.width, out.height)) {
                error = "bad window size '" + s + "' (expected WxH, e.g. 1024x768)";
                return false;
            }
            if (!fitsAScreen(out.width, out.height)) {
                error = "window size '" + s + "' is larger than a screen can be (at most " +
                        std::to_string(kMaxScreenSide) + " pixels a side and " +
                        std::to_string(kMaxScreenPixels) + " in all, e.g. 7680x4320)";
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            error = "";
            return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if (out.window && out.headless) {
        error = "--window and --headless exclude each other";
        return false;
    }
    return true;
}

// Commands read before a bad line stay in `out`, so the caller must not play them when this
// returns false.
bool parseScript(std::istream& in, std::vector<ScriptCommand>& out, std::string& error) {
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        // A NUL would cut the line short in any message that quotes it.
        if (text.find('\0') != std::string::npos) {
            error = "line " + std::to_string(lineNo) + ": the line holds a NUL byte";
            return false;
        }
        // A # starts a comment anywhere, even inside a word: "shot a#b.png" is read as "shot a".
        auto hash = text.find('#');
        if (hash != std::string::npos) text.resize(hash);
        std::istringstream ls(text);
        std::vector<std::string> tok;
        for (std::string w; ls >> w;) tok.push_back(w);
        if (tok.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        c.name = tok[0];
        auto it = commandArity().find(c.name);
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (it == commandArity().end()) return fail("unknown command '" + c.name + "'");
        std::vector<std::string> args(tok.begin() + 1, tok.end());
        if (it->second >= 0) {
            const int count = static_cast<int>(args.size());
            const bool withFinger = takesFinger(c.name) && count == it->second + 1;
            // A move of several fingers in one event: x, y and finger for each.
            const bool severalFingers = c.name == "move" && count >= 6 && count % 3 == 0;
            if (count != it->second && !withFinger && !severalFingers)
                return fail(c.name + " takes " + std::to_string(it->second) + " number(s)" +
                            (c.name == "move" ? " and an optional finger, or x, y and finger for each finger"
                             : takesFinger(c.name) ? " and an optional finger"
                                                   : ""));
            for (auto& a : args) {
                double v;
                if (!parseNumber(a, v)) return fail("bad number '" + a + "'");
                c.numbers.push_back(v);
            }
            // Indexed by finger, one flag for each number from 0 to 9, to catch a finger given
            // twice.
            bool named[static_cast<int>(kMaxFinger) + 1] = {};
            // Fingers sit at every third place from index 2: "move 10 20 0 30 40 1" has them at 2
            // and 5. Both flags are false for drag, whose third number is a coordinate.
            for (size_t i = 2; (withFinger || severalFingers) && i < c.numbers.size(); i += 3) {
                const double finger = c.numbers[i];
                if (finger < 0 || finger > kMaxFinger || finger != std::floor(finger))
                    return fail("finger must be a whole number from 0 to 9");
                if (named[static_cast<int>(finger)])
                    return fail("finger " + std::to_string(static_cast<int>(finger)) +
                                " moves twice in one event");
                named[static_cast<int>(finger)] = true;
            }
            // 4294967295 is the largest uint32_t, the type runCommands casts the seed to.
            if (c.name == "seed" && (c.numbers[0] < 0 || c.numbers[0] > 4294967295.0 ||
                                     c.numbers[0] != std::floor(c.numbers[0])))
                return fail("seed must be a whole number from 0 to 4294967295");
            if ((c.name == "wait" && c.numbers[0] < 0) || (c.name == "drag" && c.numbers[4] < 0))
                return fail("time must not be negative");
            // A day of game time is more than any script needs; beyond it a run would never end.
            if ((c.name == "wait" && c.numbers[0] > 86400) || (c.name == "drag" && c.numbers[4] > 86400))
                return fail("time must be at most 86400 s");
        } else if (c.name == "key") {
            if (args.size() != 1) return fail("key takes 'back' or a key code");
            // 6 is the code of the back key; "back" skips parseNumber and keeps it.
            double v = 6;
            if (args[0] != "back" && (!parseNumber(args[0], v) || v != std::floor(v) || v < 0 || v > 1000))
                return fail("bad key '" + args[0] + "'");
            c.numbers.push_back(v);
        } else if (c.name == "host") {
            if (args.empty() || args.size() > 2) return fail("host takes a callback name and one argument");
            c.words = args;
            // runCommands reads both words, so the second must exist even when no argument was
            // given.
            if (c.words.size() == 1) c.words.push_back("");
        } else if (c.name == "shot") {
            if (args.size() != 1) return fail("shot takes one file name");
            // The size test comes before compare, since size() - 4 would wrap round for shorter
            // names; it also refuses ".png" with nothing before it.
            const std::string& f = args[0];
            // A bare file name: the picture goes into the writable folder and nowhere else.
            if (f.find('/') != std::string::npos || f == "." || f == ".." || f.size() < 5 ||
                f.compare(f.size() - 4, 4, ".png") != 0)
                return fail("shot takes a bare file name ending in .png");
            c.words = args;
        }
        out.push_back(std::move(c));
    }
    return true;
}

// Runs before the application launches, in headless and window runs alike, so the application
// starts with its paths, frame size and any given language in place.
void applyOptions(const RunnerOptions& o) {
    auto& fu = bw::FileUtils::instance();
    if (!o.assets.empty()) fu.setSearchPaths({o.assets});
    if (!o.writable.empty()) fu.setWritablePath(o.writable);
    else fu.setWritablePath(fu.getWritablePath());
    bw::Director::getInstance()->setFrameSize(bw::Size(static_cast<float>(o.width), static_cast<float>(o.height)));
    if (!o.language.empty()) setDeviceLanguage(o.language);
    // Every asset is looked up on the search path; a folder that is not there makes each image,
    // sound and table missing, so say so once, up front, and not only asset by asset.
    for (const std::string& dir : fu.getSearchPaths()) {
        // With an error_code, is_directory answers false on a failed lookup instead of throwing,
        // so such a folder is logged like an absent one.
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) bw::logLine("asset folder not found: " + dir);
    }
}

// A false result ends a headless run with code 2, while runWindow ignores it and plays on; the
// message is printed in both cases.
bool checkWritableFolder() {
    auto& fu = bw::FileUtils::instance();
    std::string why;
    if (fu.checkWritablePath(why)) return true;
    std::cerr << "brindlewick: the writable folder " << fu.getWritablePath() << " " << why
              << "; the store and every picture would be lost\n";
    return false;
}

/// Tells standard error when writes failed during the run, so a lost store is never silent.
bool reportFailedWrites(int before) {
    // Only the rise since the caller's reading counts: 5 before and 7 now make 2 failures.
    int failed = bw::FileUtils::failedWriteCount() - before;
    if (failed <= 0) return true;
    std::cerr << "brindlewick: " << failed << " write(s) into the writable folder "
              << bw::FileUtils::instance().getWritablePath() << " failed; what they held is lost\n";
    return false;
}

int runCommands(const std::vector<ScriptCommand>& commands, bw::Application& app) {
    Player p;
    if (!app.applicationDidFinishLaunching()) {
        std::cerr << "brindlewick: the application did not launch\n";
        return 1;
    }
    for (const auto& c : commands) {
        const auto& n = c.numbers;
        auto f = [&](size_t i) { return static_cast<float>(n[i]); };
        // The third number of a touch command, when given, names the finger.
        auto finger = [&] { return n.size() > 2 ? static_cast<int>(n[2]) : 0; };
        if (c.name == "seed") {
            bw::Random::seed(static_cast<uint32_t>(n[0]));
        } else if (c.name == "wait") {
            p.advance(n[0]);
        } else if (c.name == "tap") {
            p.tap(f(0), f(1));
        } else if (c.name == "down") {
            p.down(f(0), f(1), finger());
        } else if (c.name == "move" && n.size() > 3) {
            // More than three numbers can only be groups of x, y and finger, so 6 numbers make 2
            // fingers moved in one event. This branch must precede the plain move, which would
            // read just the first finger.
            std::vector<Player::FingerAt> fingers;
            for (size_t i = 0; i + 2 < n.size(); i += 3)
                fingers.push_back({f(i), f(i + 1), static_cast<int>(n[i + 2])});
            p.move(fingers);
        } else if (c.name == "move") {
            p.move(f(0), f(1), finger());
        } else if (c.name == "up") {
            p.up(f(0), f(1), finger());
        } else if (c.name == "cancel") {
            p.cancel(f(0), f(1), finger());
        } else if (c.name == "drag") {
            p.drag(f(0), f(1), f(2), f(3), n[4]);
        } else if (c.name == "key") {
            p.key(static_cast<int>(n[0]));
        } else if (c.name == "background") {
            p.background();
        } else if (c.name == "foreground") {
            p.foreground();
        } else if (c.name == "host") {
            NativeCallbacks::deliver(c.words[0], c.words[1]);
        } else if (c.name == "shot") {
            if (!takeShot(c.words[0])) {
                std::cerr << "brindlewick: line " << c.line << ": could not write " << c.words[0] << "\n";
                return 1;
            }
        }
    }
    // Let work posted by the last command run.
    p.frames(1);
    return 0;
}

// The script comes from the named file, else from standard input unless that is a terminal, where
// the usage is printed instead of waiting for typed commands.
int runHeadless(const RunnerOptions& o, const ApplicationFactory& makeApp) {
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!o.script.empty()) {
        std::ifstream in(o.script);
        if (!in) {
            std::cerr << "brindlewick: cannot read script " << o.script << "\n";
            return 2;
        }
        if (!parseScript(in, commands, error)) {
            std::cerr << "brindlewick: " << o.script << ": " << error << "\n";
            return 2;
        }
    } else if (!isatty(STDIN_FILENO)) {
        if (!parseScript(std::cin, commands, error)) {
            std::cerr << "brindlewick: standard input: " << error << "\n";
            return 2;
        }
    } else {
        std::cerr << "brindlewick: headless mode plays a script: --script FILE (or one on standard input)\n"
                  << usage();
        return 2;
    }
    std::FILE* trace = nullptr;
    if (!o.trace.empty()) {
        // Mode "w" empties the file, so it is opened only after the script has parsed; a script
        // error leaves an earlier trace as it was.
        trace = std::fopen(o.trace.c_str(), "w");
        if (!trace) {
            std::cerr << "brindlewick: cannot write trace " << o.trace << "\n";
            return 2;
        }
        bw::Trace::instance().setFileSink(trace);
    }
    // After the trace is open, so what the options report (a missing asset folder) is in it.
    applyOptions(o);
    // 2 stands if the writable folder cannot be used, and the application is not made then; the 1
    // set below stands if makeApp gives none.
    int rc = 2;
    const int failedBefore = bw::FileUtils::failedWriteCount();
    if (checkWritableFolder()) {
        rc = 1;
        if (auto app = makeApp()) rc = runCommands(commands, *app);
        // The report is called first in the condition so that its message appears even when rc is
        // already nonzero; lost writes turn a 0 into 1.
        if (!reportFailedWrites(failedBefore) && rc == 0) rc = 1;
    }
    // The sink is taken away before fclose, or later trace records could go to a closed file.
    bw::Trace::instance().setFileSink(nullptr);
    if (trace) std::fclose(trace);
    return rc;
}

}  // namespace bwhost
