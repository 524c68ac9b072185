// The game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool seedGiven = false;
    uint64_t seed = 0;
    std::string scene;  // empty: the title
    double seconds = -1;  // < 0: run until closed
    bool autoplay = false;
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
std::string DefaultStorePath();

}  // namespace app
