#pragma once
// The headless runner: plays a script on the test clock and writes the trace.
//
// One command per line, '#' starts a comment; points are design coordinates (origin bottom left):
//   seed 7 | wait 2.5 | tap X Y | down X Y [F] | move X Y [F] | up X Y [F] | cancel X Y [F]
//   move X1 Y1 F1 X2 Y2 F2 ... | drag X0 Y0 X1 Y1 SECONDS | key back | key CODE | background
//   foreground | host CALLBACK ARG | shot NAME.png
// F names the finger, 0 to 9 (0 when left out); cancel is the host cancelling the touch. A move
// with x, y and finger for each of several fingers moves them all in one event (a pinch); each
// finger is named once.
// The whole script is checked before it runs: an unknown command or a bad number stops it with
// the line number and a non-zero exit.
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"

namespace bwhost {

/// The largest window --size accepts: a side, and pixels in all (an 8K screen).
inline constexpr int kMaxScreenSide = 8192;
inline constexpr long long kMaxScreenPixels = 7680LL * 4320;

struct RunnerOptions {
    bool window = false;
    bool headless = false;
    std::string script;
    std::string trace;
    std::string assets;
    std::string writable;
    std::string language;
    int width = 1024;
    int height = 768;
};

/// Reads the command line. False with a message for an unknown option or a bad value.
bool parseOptions(int argc, char** argv, RunnerOptions& out, std::string& error);
std::string usage();

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<double> numbers;
    std::vector<std::string> words;
};

/// Parses a whole script. False with "line N: ..." in `error` at the first bad line.
bool parseScript(std::istream& in, std::vector<ScriptCommand>& out, std::string& error);

/// Applies the options that set up the engine's folders, window size and device language, and
/// logs "asset folder not found: DIR" for each search folder that is not there.
void applyOptions(const RunnerOptions& options);

/// Whether the writable folder (set by applyOptions) can be made and written; when not, says so on
/// standard error ("brindlewick: the writable folder DIR cannot be ...").
bool checkWritableFolder();

/// Launches `app` and plays the commands on the test clock. Returns the exit code.
int runCommands(const std::vector<ScriptCommand>& commands, bw::Application& app);

using ApplicationFactory = std::function<std::unique_ptr<bw::Application>()>;

/// The whole headless run: script read and checked, trace file opened, options applied, then the
/// application created (so the options' and its first log lines are traced too) and the script
/// played. A writable folder that cannot be used stops the run before the launch (exit 2); a
/// write that fails during the run makes the exit code non-zero (1); both are told on standard
/// error.
int runHeadless(const RunnerOptions& options, const ApplicationFactory& makeApp);

}  // namespace bwhost
