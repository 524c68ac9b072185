#include "options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace app {

const char* Usage() {
    return "Usage: reelmatch [options]\n"
           "  --headless         no window and no sound; fixed 1/60 s steps, as fast as possible\n"
           "  --seed N           seed the random source (default: from the clock)\n"
           "  --scene NAME       first scene (default: the title)\n"
           "  --seconds S        quit after S seconds of game time\n"
           "  --autoplay         let the built-in player play\n"
           "  --store PATH       progress record file (default: the per-user data folder)\n"
           "  --dump-store       print every key of the store as 'key = value' and exit\n"
           "  --log              write the game's log lines to standard output\n"
           "  --size WxH         window size in pixels (default 540x960)\n"
           "  --screenshot PATH  save the last frame as a PNG when the run ends\n"
           "  --balance          play levels with the built-in player and print a table per level:\n"
           "    --levels A-B       which levels (default 1-12; or one number)\n"
           "    --runs N           runs of each level (default 100), seeds 1..N (or from --seed)\n"
           "    --jobs J           processes in parallel (default: one per core, at most 6)\n"
           "    --player P         best (the built-in player) or random (taps a random strip)\n"
           "    --csv              print only the table, as CSV\n"
           "  --help             this text\n";
}

std::optional<Options> Parse(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--dump-store") {
            o.dumpStore = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--balance") {
            o.balance = true;
        } else if (a == "--csv") {
            o.csv = true;
        } else if (a == "--levels") {
            const char* v = value("--levels");
            if (!v) return std::nullopt;
            int from = 0, to = 0;
            char dash = 0, extra = 0;
            int got = std::sscanf(v, "%d%c%d%c", &from, &dash, &to, &extra);
            if (got == 1) to = from;
            if (!((got == 1) || (got == 3 && dash == '-')) || from < 1 || to < from || to > 12) {
                error = "--levels needs a level or a range within 1-12, such as 3 or 1-12, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.levelsFrom = from;
            o.levelsTo = to;
        } else if (a == "--runs" || a == "--jobs") {
            const char* v = value(a == "--runs" ? "--runs" : "--jobs");
            if (!v) return std::nullopt;
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            if (!end || *end || !*v || n < 1 || n > 1000000) {
                error = std::string(a) + " needs a whole number from 1, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            (a == "--runs" ? o.runs : o.jobs) = static_cast<int>(n);
        } else if (a == "--player") {
            const char* v = value("--player");
            if (!v) return std::nullopt;
            if (std::string_view(v) != "best" && std::string_view(v) != "random") {
                error = "--player needs best or random, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.player = v;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return std::nullopt;
            char* end = nullptr;
            errno = 0;
            unsigned long long n = std::strtoull(v, &end, 10);
            if (errno || !end || *end || !*v || *v == '-') {
                error = "--seed needs a whole number, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.seed = n;
            o.seedGiven = true;
        } else if (a == "--seconds") {
            const char* v = value("--seconds");
            if (!v) return std::nullopt;
            char* end = nullptr;
            double s = std::strtod(v, &end);
            if (!end || *end || !*v || !(s >= 0) || s > 1e7) {
                error = "--seconds needs a number of seconds, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--scene") {
            const char* v = value("--scene");
            if (!v) return std::nullopt;
            o.scene = v;
        } else if (a == "--store") {
            const char* v = value("--store");
            if (!v) return std::nullopt;
            o.store = v;
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--size") {
            const char* v = value("--size");
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(v, "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 ||
                w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels, such as 540x960, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown option '" + std::string(a) + "'";
            return std::nullopt;
        }
    }
    return o;
}

std::string DefaultStorePath() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.local/share";
    else
        // GCC 12 wrongly warns that joining two strings may overlap (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        base = ".";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    return base + "/reelmatch/progress.db";
}

}  // namespace app
