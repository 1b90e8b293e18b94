// Runner scripts: the parser accepts or refuses every text without a crash, names the line of a
// refusal, and hands the player only commands with the arguments they take.
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/runner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::map<std::string, size_t> numbers = {
        {"seed", 1}, {"wait", 1}, {"tap", 2},    {"down", 2},       {"move", 2},
        {"up", 2},   {"drag", 5}, {"key", 1},    {"background", 0}, {"foreground", 0},
        {"host", 0}, {"shot", 0}, {"cancel", 2},
    };
    // The touch commands may add a finger number, a whole number from 0 to 9.
    auto takesFinger = [](const std::string& name) {
        return name == "down" || name == "move" || name == "up" || name == "cancel";
    };
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<bwhost::ScriptCommand> commands;
    std::string error;
    if (!bwhost::parseScript(in, commands, error)) {
        fuzzsupport::check(error.rfind("line ", 0) == 0, "a refusal names its line");
        return 0;
    }
    int lastLine = 0;
    for (const auto& c : commands) {
        auto it = numbers.find(c.name);
        fuzzsupport::check(it != numbers.end(), "only known commands");
        const bool withFinger = takesFinger(c.name) && c.numbers.size() == it->second + 1;
        // A move of several fingers: x, y and finger for each, each finger named once.
        const bool fingers = c.name == "move" && c.numbers.size() > 3 && c.numbers.size() % 3 == 0;
        fuzzsupport::check(c.numbers.size() == it->second || withFinger || fingers,
                           "the numbers a command takes");
        auto isFinger = [](double f) {
            return f >= 0 && f <= 9 && f == static_cast<double>(static_cast<int>(f));
        };
        if (withFinger) fuzzsupport::check(isFinger(c.numbers.back()), "a finger from 0 to 9");
        if (fingers) {
            std::set<double> named;
            for (size_t i = 2; i < c.numbers.size(); i += 3) {
                fuzzsupport::check(isFinger(c.numbers[i]), "a finger from 0 to 9");
                fuzzsupport::check(named.insert(c.numbers[i]).second, "each finger once in a move");
            }
        }
        fuzzsupport::check(c.line > lastLine, "commands in line order");
        lastLine = c.line;
        if (c.name == "host") fuzzsupport::check(c.words.size() == 2, "host has a name and an argument");
        if (c.name == "shot") {
            fuzzsupport::check(c.words.size() == 1, "shot has a file name");
            fuzzsupport::check(c.words[0].find('/') == std::string::npos,
                               "shot stays in the writable folder");
        }
    }
    return 0;
}
