/*
 * Plays a script of commands from a file through the whole application and compares the resulting
 * trace with one expected list. walkLines first reduces the trace to scenes, host calls, music,
 * sounds and the two language settings. Since the whole list is compared, a missing, additional or
 * reordered event among these fails the test, while other kinds of event may come and go freely.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/AppEntry.h"
#include "app/Globals.h"
#include "engine/director.h"
#include "engine/trace.h"
#include "harness.h"
#include "host/runner.h"
#include "walk.h"

namespace {

// The trace as short lines: "scene NAME", "host METHOD ARG", "store KEY VALUE", "music FILE",
// "sound FILE".
std::vector<std::string> walkLines(const bw::Trace& trace) {
    std::vector<std::string> out;
    for (const auto& e : trace.events()) {
        const std::string ev = e["ev"].get<std::string>();
        // Strings are taken as they are, because dump() would put quotes round them; other values
        // go through dump(), so the number 19 becomes "19" and true becomes "true".
        auto text = [&](const char* f) { return e[f].is_string() ? e[f].get<std::string>() : e[f].dump(); };
        // The separator is added even when the argument is empty, which is why expected lines such
        // as "host hideMore " end in a blank. Stores under keys other than the two language ones
        // are dropped.
        if (ev == "scene")
            out.push_back("scene " + text("name"));
        else if (ev == "host")
            out.push_back("host " + text("method") + " " + text("arg"));
        else if (ev == "store" && (text("key") == "IsLocalAppLanguage" || text("key") == "MyMultiLanguageID"))
            out.push_back("store " + text("key") + " " + text("value"));
        else if (ev == "music" || ev == "sound")
            out.push_back(ev + " " + text("file"));
    }
    return out;
}

TEST(ScriptedRunTest, LaunchToTheCharacterScreenThroughALanguagePick) {
    // Declared before the application and therefore destroyed after it; its trace is what the
    // checks below read.
    bwtest::Harness h;
    std::ifstream in(bwtest::walkScriptPath("frontend1_walk.script"));
    ASSERT_TRUE(in.good());
    std::vector<bwhost::ScriptCommand> commands;
    std::string error;
    // On failure the parser's own message in error is printed with the assertion.
    ASSERT_TRUE(bwhost::parseScript(in, commands, error)) << error;
    auto app = createGameApplication();
    ASSERT_EQ(bwhost::runCommands(commands, *app), 0);

    // The tracking id is copied from the trace, so its value is not checked. What is checked is
    // that the second host call of the run is setTrackerWithTrackingId.
    const std::string tracker =
        "host setTrackerWithTrackingId " + h.trace().find("host")[1]["arg"].get<std::string>();
    // The scene lines mark when a scene starts running, not when it is built. That is why the host
    // calls of a new main screen stand before its "scene MainScreen", and those of the character
    // screen before the fade that leads to it.
    EXPECT_EQ(walkLines(h.trace()), (std::vector<std::string>{
                                        "host call_multilang 13",
                                        tracker,
                                        "host hideMore ",
                                        "scene SplashActivity",
                                        // the main screen
                                        "host mainScreenFalse ",
                                        "host hideMore ",
                                        "scene MainScreen",
                                        "host mainScreenTrue ",
                                        "host showMore ",
                                        "music MAIN SCREEN.mp3",
                                        "sound brindlewick.mp3",
                                        // the language button and its popup
                                        "sound Other button.mp3",
                                        "host hideMore ",
                                        "host hideMore ",
                                        // the pick
                                        "sound Other button.mp3",
                                        "store IsLocalAppLanguage true",
                                        "store MyMultiLanguageID 19",
                                        "host call_multilang 19",
                                        "host mainScreenFalse ",
                                        "host hideMore ",
                                        "scene MainScreen",
                                        "host mainScreenTrue ",
                                        "host showMore ",
                                        "music MAIN SCREEN.mp3",
                                        "sound brindlewick.mp3",
                                        // play
                                        "sound PARTICLE 1.mp3",
                                        // the character screen, built as the fade starts
                                        "host sendScreen brindlewick : CharacterSelection",
                                        "host mainScreenFalse ",
                                        "host hideMore ",
                                        "scene TransitionRoundFade",
                                        "host showMore ",
                                        "sound ",
                                        "scene CharacterSelection",
                                    }));
    EXPECT_EQ(LanguageID, 19);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    // The play tap locks input, so finding it on again shows that the script ran on until the fade
    // had finished.
    EXPECT_TRUE(h.inputEnabled());
}

}  // namespace
