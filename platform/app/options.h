// The game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

struct Options {
    bool headless = false;
    bool seedGiven = false;
    uint64_t seed = 0;
    std::string scene;    // empty: the title
    double seconds = -1;  // < 0: run until closed
    bool autoplay = false;
    bool monkeyGiven = false;  // --monkey SEED: random fingers from that seed
    uint64_t monkey = 0;
    std::string store;  // empty: the per-user data folder
    bool dumpStore = false;
    bool log = false;
    int width = 540, height = 960;
    std::string screenshot;
    bool help = false;
    // The balancing simulator (--balance): which levels, how many runs of
    // each, on how many processes, with which player, as CSV or a table.
    bool balance = false;
    int levelsFrom = 1, levelsTo = 12;
    int runs = 100;
    int jobs = 0;  // 0: one per core, at most 6
    std::string player = "best";
    bool csv = false;
};

// Parses argv. On a wrong flag or value returns nullopt and fills `error`.
std::optional<Options> Parse(int argc, char** argv, std::string& error);
const char* Usage();
// A value from the command line as a message shows it: at most 60
// characters (whole UTF-8 characters), then "…".
std::string Shown(std::string_view value);
std::string DefaultStorePath();

}  // namespace app
