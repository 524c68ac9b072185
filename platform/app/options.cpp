/*
 * Turns the command line into an Options value in one pass from left to right, and supplies the
 * help text and the default path of the store. Numbers are checked for form and range before they
 * are stored; the first bad argument sets the error text and ends the parse without a result.
 * Values quoted in an error pass through Shown, which keeps the message short. A repeated flag
 * overwrites what it set before, so the last one counts. Whether the simulator's flags came with
 * --balance is checked after the pass, so they may stand before or after it.
 */
#include "options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace app {

// At most 60 characters, then "…".
std::string Shown(std::string_view v) {
    // The limit is compared with a length in bytes, so text with multi-byte characters is cut
    // after fewer than 60 of them.
    constexpr size_t kMax = 60;
    if (v.size() <= kMax) return std::string(v);
    // v[cut] is the first byte left out. While it is a continuation byte, cutting there would
    // split a character: with a 3-byte character at bytes 58 to 60, the cut moves from 60 back to
    // 58.
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(v[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    return std::string(v.substr(0, cut)) + "…";
}

namespace {

// Digits only: no sign, no space, no base prefix.
bool PlainDigits(std::string_view v) {
    // The loop finds nothing wrong with empty text, so it is refused here.
    if (v.empty()) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    return true;
}

// Digits with at most one decimal point ("2", "0.5", "600.").
bool PlainDecimal(std::string_view v) {
    bool digit = false, point = false;
    for (char c : v) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c == '.' && !point) point = true;
        else return false;
    }
    // A lone "." and empty text pass the loop but hold no digit.
    return digit;
}

}  // namespace

// Limits and defaults are spelled out in this text, so a change to them in Options or Parse has to
// be repeated here.
const char* Usage() {
    return "Usage: reelmatch [options]\n"
           "  --headless         no window and no sound; fixed 1/60 s steps, as fast as possible\n"
           "  --seed N           seed the random source (default: from the clock)\n"
           "  --scene NAME       first scene (default: the title)\n"
           "  --seconds S        quit after S seconds of game time\n"
           "  --autoplay         let the built-in player play\n"
           "  --monkey SEED      random fingers (taps, drags, pinches, ...) from that seed\n"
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
    std::string balanceFlag;  // the last of the simulator's own flags given
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves `i` on to the value, so that the loop does not take it for a flag. The next
        // argument is used whatever it looks like: "--scene --log" asks for a scene named "--log".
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
            balanceFlag = "--csv";
        } else if (a == "--levels") {
            const char* v = value("--levels");
            // On null, `value` has already written the error.
            if (!v) return std::nullopt;
            // "A" or "A-B", plain digits, within 1-12.
            const std::string_view sv = v;
            const size_t dash = sv.find('-');
            // Without a dash, `dash` is npos and this is the whole text, so "3" becomes the range
            // 3 to 3.
            const std::string_view first = sv.substr(0, dash);
            const std::string_view last = dash == std::string_view::npos ? first : sv.substr(dash + 1);
            // Only the first dash splits: "1-2-3" leaves "2-3" as the second part, which is not
            // plain digits. Two digits at most keep atoi from overflowing.
            const bool plain = PlainDigits(first) && PlainDigits(last) && first.size() <= 2 && last.size() <= 2;
            // atoi needs a terminated string, but this view may end at the dash, hence the copy.
            const int from = plain ? std::atoi(std::string(first).c_str()) : 0;
            const int to = plain ? std::atoi(std::string(last).c_str()) : 0;
            if (!plain || from < 1 || to < from || to > 12) {
                error = "--levels needs a level or a range within 1-12, such as 3 or 1-12, not '" + Shown(v) + "'";
                return std::nullopt;
            }
            o.levelsFrom = from;
            o.levelsTo = to;
            balanceFlag = "--levels";
        } else if (a == "--runs" || a == "--jobs") {
            const std::string flag(a);
            const char* v = value(flag.c_str());
            if (!v) return std::nullopt;
            // At most as many workers as the machine could sensibly run; a
            // million runs of each level is already days of play.
            const long most = flag == "--runs" ? 1000000 : 256;
            const std::string_view sv = v;
            // Seven digits are enough for 1000000 and fit a 32-bit long. Anything longer or not
            // plain becomes 0, which the range check refuses.
            const long n = PlainDigits(sv) && sv.size() <= 7 ? std::atol(v) : 0;
            if (n < 1 || n > most) {
                error = flag + " needs a whole number from 1 to " + std::to_string(most) + ", not '" + Shown(v) + "'";
                return std::nullopt;
            }
            (flag == "--runs" ? o.runs : o.jobs) = static_cast<int>(n);
            balanceFlag = flag;
        } else if (a == "--player") {
            const char* v = value("--player");
            if (!v) return std::nullopt;
            if (std::string_view(v) != "best" && std::string_view(v) != "random") {
                error = "--player needs best or random, not '" + Shown(v) + "'";
                return std::nullopt;
            }
            o.player = v;
            balanceFlag = "--player";
        } else if (a == "--help" || a == "-h") {
            // Only noted here, so a bad argument later on the line still makes the parse fail.
            o.help = true;
        } else if (a == "--seed" || a == "--monkey") {
            const std::string flag(a);
            const char* v = value(flag.c_str());
            if (!v) return std::nullopt;
            char* end = nullptr;
            // strtoull sets errno on failure but does not reset it on success, so an old value
            // would look like an error.
            errno = 0;
            // strtoull by itself accepts leading spaces and a sign, and would turn "-1" into a
            // huge number, so the digits are checked first. A number beyond its range shows in
            // errno.
            unsigned long long n = PlainDigits(v) ? std::strtoull(v, &end, 10) : 0;
            if (!PlainDigits(v) || errno || !end || *end) {
                error = flag + " needs a whole number, not '" + Shown(v) + "'";
                return std::nullopt;
            }
            if (flag == "--seed") {
                o.seed = n;
                // Kept apart from the number because 0 is a valid seed.
                o.seedGiven = true;
            } else {
                o.monkey = n;
                o.monkeyGiven = true;
            }
        } else if (a == "--seconds") {
            const char* v = value("--seconds");
            if (!v) return std::nullopt;
            char* end = nullptr;
            // strtod by itself would also take "inf", "nan", exponents and hexadecimal;
            // PlainDecimal lets none of these through.
            double s = PlainDecimal(v) ? std::strtod(v, &end) : -1;
            if (!PlainDecimal(v) || !end || *end || !(s >= 0) || s > 1e7) {
                error = "--seconds needs a number of seconds, not '" + Shown(v) + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--scene") {
            const char* v = value("--scene");
            if (!v) return std::nullopt;
            // An empty name means "not given" to the program, which would quietly open the default
            // scene.
            if (!*v) {
                error = "--scene needs the name of a scene, not an empty value";
                return std::nullopt;
            }
            o.scene = v;
        } else if (a == "--store") {
            const char* v = value("--store");
            if (!v) return std::nullopt;
            // An empty path is accepted and has the same effect as leaving the flag out: the
            // default path is used.
            o.store = v;
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return std::nullopt;
            if (!*v) {
                error = "--screenshot needs a file name, not an empty value";
                return std::nullopt;
            }
            o.screenshot = v;
        } else if (a == "--size") {
            const char* v = value("--size");
            if (!v) return std::nullopt;
            const std::string_view sv = v;
            const size_t x = sv.find_first_of("xX");
            // Up to four digits on each side are enough for 8192: "1920x1080" has its x at 4 and 9
            // - 4 - 1 = 4 characters after it.
            const bool plain = x != std::string_view::npos && x <= 4 && sv.size() - x - 1 <= 4 &&
                               PlainDigits(sv.substr(0, x)) && PlainDigits(sv.substr(x + 1));
            const int w = plain ? std::atoi(std::string(sv.substr(0, x)).c_str()) : 0;
            const int h = plain ? std::atoi(std::string(sv.substr(x + 1)).c_str()) : 0;
            if (!plain || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels, such as 540x960, not '" + Shown(v) + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown option '" + Shown(a) + "'";
            return std::nullopt;
        }
    }
    // The error names the last such flag: "--csv --runs 5" without --balance complains about
    // --runs.
    if (!balanceFlag.empty() && !o.balance) {
        error = balanceFlag + " is a flag of the balancing simulator: give it with --balance";
        return std::nullopt;
    }
    return o;
}

// A variable set to empty text counts as unset. With only HOME=/root the result is
// /root/.local/share/reelmatch/progress.db; with neither variable the path starts at the current
// folder.
std::string DefaultStorePath() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.local/share";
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
