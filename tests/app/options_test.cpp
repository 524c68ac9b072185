// The command line: what is taken, what is refused and how a refusal reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"

namespace {

struct Outcome {
    bool ok;
    std::string error;
    app::Options options;
};

// Puts args into the form main gets and runs app::Parse on it. args is taken by value because the
// program name is added to it and argv needs writable characters.
Outcome ParseArgs(std::vector<std::string> args) {
    // Parse gets a full argv, so the program name stands at index 0 and the count includes it:
    // {"--seed", "0"} arrives as three arguments.
    args.insert(args.begin(), "reelmatch");
    std::vector<char*> argv;
    argv.reserve(args.size());
    // The pointers lead into the strings of args, so they are taken after the insert, which moves
    // the strings, and hold only until this function returns.
    for (auto& a : args) argv.push_back(a.data());
    Outcome out;
    auto parsed = app::Parse(static_cast<int>(argv.size()), argv.data(), out.error);
    out.ok = parsed.has_value();
    // After a refusal options keeps its defaults, so a test reads it only for arguments that were
    // taken.
    if (parsed) out.options = *parsed;
    return out;
}

// The values are chosen where a plain strtoull or strtod would be too lenient: those skip leading
// blanks, take a sign, and read "1e3", "inf" and "nan" as numbers.
TEST(Options, NumbersAreDigitsOnly) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // 18446744073709551615 is the largest 64-bit unsigned value and is taken; one more would
    // overflow and is refused, not wrapped or clamped. For a size, either case of x separates the
    // two numbers, each number must be bare digits, and a long row of leading zeros is refused
    // although the value itself would fit.
    const Case cases[] = {
        {{"--seed", "0"}, true},
        {{"--seed", "18446744073709551615"}, true},
        {{"--seed", "18446744073709551616"}, false},
        {{"--seed", " -1"}, false},
        {{"--seed", "-1"}, false},
        {{"--seed", "+5"}, false},
        {{"--seed", " 5"}, false},
        {{"--seed", "5 "}, false},
        {{"--seed", "0x10"}, false},
        {{"--seed", ""}, false},
        {{"--seconds", "600"}, true},
        {{"--seconds", "0.5"}, true},
        {{"--seconds", " 5"}, false},
        {{"--seconds", "+5"}, false},
        {{"--seconds", "-0"}, false},
        {{"--seconds", "1e3"}, false},
        {{"--seconds", "inf"}, false},
        {{"--seconds", "nan"}, false},
        {{"--seconds", "."}, false},
        {{"--size", "390x844"}, true},
        {{"--size", "390X844"}, true},
        {{"--size", " 390x844"}, false},
        {{"--size", "+390x844"}, false},
        {{"--size", "390x+844"}, false},
        {{"--size", "390x 844"}, false},
        {{"--size", "-390x844"}, false},
        {{"--size", "390x844x"}, false},
        {{"--size", "00000390x844"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " '" + c.args[1] + "'");
        Outcome o = ParseArgs(c.args);
        EXPECT_EQ(o.ok, c.ok) << o.error;
        // A refusal has to name its flag, so that the user can tell which of several values was
        // wrong.
        if (!c.ok) {
            EXPECT_NE(o.error.find(c.args[0]), std::string::npos) << o.error;
        }
    }
    // Read back exactly: a detour through double would round this value up to 2 to the power of
    // 64.
    EXPECT_EQ(ParseArgs({"--seed", "18446744073709551615"}).options.seed, 18446744073709551615ull);
    EXPECT_EQ(ParseArgs({"--size", "390x844"}).options.width, 390);
    EXPECT_EQ(ParseArgs({"--size", "390x844"}).options.height, 844);
}

// The flag has its value here, but the value is empty, which differs from a flag standing last
// with nothing after it.
TEST(Options, EmptySceneOrScreenshotIsRefused) {
    for (const char* flag : {"--scene", "--screenshot"}) {
        SCOPED_TRACE(flag);
        Outcome o = ParseArgs({flag, ""});
        EXPECT_FALSE(o.ok);
        EXPECT_NE(o.error.find(flag), std::string::npos) << o.error;
    }
    // Both flags are taken with a value that is not empty, so the refusals above are due to the
    // emptiness alone.
    EXPECT_TRUE(ParseArgs({"--scene", "LevelMap"}).ok);
    EXPECT_EQ(ParseArgs({"--screenshot", "a.png"}).options.screenshot, "a.png");
}

TEST(Options, MessagesShowAtMostSixtyCharactersOfAValue) {
    // 131072 digits, far more than a message may carry.
    const std::string longValue(size_t{128} * 1024, '7');
    for (const char* flag : {"--seed", "--seconds", "--size"}) {
        SCOPED_TRACE(flag);
        // The closing x makes the value wrong for all three flags, so the refusal doesn't depend
        // on how a very long number is handled.
        Outcome o = ParseArgs({flag, longValue + "x"});
        ASSERT_FALSE(o.ok);
        // This check and the next fix the cut exactly: sixty sevens directly before the ellipsis
        // are there, and sixty-one in a row are nowhere in the message.
        EXPECT_NE(o.error.find(std::string(60, '7') + "…"), std::string::npos) << o.error.substr(0, 200);
        EXPECT_EQ(o.error.find(std::string(61, '7')), std::string::npos);
        EXPECT_LT(o.error.size(), 200u);
    }
    // Here the flag itself is the long text, and a message about an unknown flag has to be cut
    // too.
    Outcome unknown = ParseArgs({"--" + longValue});
    ASSERT_FALSE(unknown.ok);
    EXPECT_LT(unknown.error.size(), 200u);
    // A short value is shown whole; a cut never splits a character.
    EXPECT_NE(ParseArgs({"--seed", "abc"}).error.find("'abc'"), std::string::npos);
    // The limit counts bytes. In UTF-8 each é takes two, so the text has 63 bytes and byte 60 is
    // the first half of an é; the cut steps back to 59 and drops that letter whole.
    EXPECT_EQ(app::Shown(std::string(59, 'a') + "éé"), std::string(59, 'a') + "…");
    // Exactly sixty is still shown whole, without an ellipsis.
    EXPECT_EQ(app::Shown(std::string(60, 'a')), std::string(60, 'a'));
}

TEST(Options, BalanceFlags) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string named;  // the flag a refusal names
    };
    // The limits are tried from both sides: levels run from 1 to 12, a range may be a single level
    // (12-12) but not run backwards (5-3), and counts start at 1. Player names are matched with
    // their case, and a flag standing last without its value is refused by name.
    const Case cases[] = {
        {{"--balance"}, true, ""},
        {{"--balance", "--levels", "1-12"}, true, ""},
        {{"--balance", "--levels", "7"}, true, ""},
        {{"--balance", "--levels", "12-12"}, true, ""},
        {{"--balance", "--levels", "0"}, false, "--levels"},
        {{"--balance", "--levels", "13"}, false, "--levels"},
        {{"--balance", "--levels", "0-3"}, false, "--levels"},
        {{"--balance", "--levels", "1-13"}, false, "--levels"},
        {{"--balance", "--levels", "5-3"}, false, "--levels"},
        {{"--balance", "--levels", "1-"}, false, "--levels"},
        {{"--balance", "--levels", "-3"}, false, "--levels"},
        {{"--balance", "--levels", "1-2-3"}, false, "--levels"},
        {{"--balance", "--levels", "1 - 3"}, false, "--levels"},
        {{"--balance", "--levels", "+3"}, false, "--levels"},
        {{"--balance", "--levels", "a"}, false, "--levels"},
        {{"--balance", "--levels", "0003"}, false, "--levels"},
        {{"--balance", "--levels", ""}, false, "--levels"},
        {{"--balance", "--levels"}, false, "--levels"},
        {{"--balance", "--runs", "1"}, true, ""},
        {{"--balance", "--runs", "500"}, true, ""},
        {{"--balance", "--runs", "0"}, false, "--runs"},
        {{"--balance", "--runs", "-5"}, false, "--runs"},
        {{"--balance", "--runs", "+5"}, false, "--runs"},
        {{"--balance", "--runs", " 5"}, false, "--runs"},
        {{"--balance", "--runs", "5x"}, false, "--runs"},
        {{"--balance", "--runs", "1000001"}, false, "--runs"},
        {{"--balance", "--runs", "99999999999999999999"}, false, "--runs"},
        {{"--balance", "--runs"}, false, "--runs"},
        {{"--balance", "--jobs", "6"}, true, ""},
        {{"--balance", "--jobs", "0"}, false, "--jobs"},
        {{"--balance", "--jobs", "257"}, false, "--jobs"},
        {{"--balance", "--jobs", "two"}, false, "--jobs"},
        {{"--balance", "--player", "best"}, true, ""},
        {{"--balance", "--player", "random"}, true, ""},
        {{"--balance", "--player", "worst"}, false, "--player"},
        {{"--balance", "--player", "Best"}, false, "--player"},
        {{"--balance", "--player", ""}, false, "--player"},
        {{"--balance", "--player"}, false, "--player"},
        {{"--balance", "--csv", "--seed", "9"}, true, ""},
        // The simulator's own flags mean nothing to the game itself.
        {{"--runs", "5"}, false, "--runs"},
        {{"--levels", "3"}, false, "--levels"},
        {{"--player", "random", "--headless"}, false, "--player"},
        {{"--csv"}, false, "--csv"},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The quotes make blanks and empty values visible in the trace of a failed case.
        for (const auto& a : c.args) shown += "'" + a + "' ";
        SCOPED_TRACE(shown);
        Outcome o = ParseArgs(c.args);
        EXPECT_EQ(o.ok, c.ok) << o.error;
        if (!c.ok) {
            EXPECT_NE(o.error.find(c.named), std::string::npos) << o.error;
        }
    }
    // What is taken is what the simulator is given.
    const app::Options d = ParseArgs({"--balance"}).options;
    // Defaults when only --balance is given. jobs is 0 here, though a typed "--jobs 0" is refused,
    // so 0 stands only for a number of jobs that was not given.
    EXPECT_TRUE(d.balance);
    EXPECT_EQ(d.levelsFrom, 1);
    EXPECT_EQ(d.levelsTo, 12);
    EXPECT_EQ(d.runs, 100);
    EXPECT_EQ(d.jobs, 0);
    EXPECT_EQ(d.player, "best");
    EXPECT_FALSE(d.csv);
    // Each value differs from its default, so a flag that is accepted but not stored shows up.
    const app::Options o =
        ParseArgs({"--balance", "--levels", "4-9", "--runs", "200", "--jobs", "3", "--player", "random", "--csv"})
            .options;
    EXPECT_EQ(o.levelsFrom, 4);
    EXPECT_EQ(o.levelsTo, 9);
    EXPECT_EQ(o.runs, 200);
    EXPECT_EQ(o.jobs, 3);
    EXPECT_EQ(o.player, "random");
    EXPECT_TRUE(o.csv);
    // A single number sets both ends of the range.
    const app::Options one = ParseArgs({"--balance", "--levels", "7"}).options;
    EXPECT_EQ(one.levelsFrom, 7);
    EXPECT_EQ(one.levelsTo, 7);
    // A long wrong value is shown cut, as for the other flags.
    for (const char* flag : {"--levels", "--runs", "--jobs", "--player"}) {
        Outcome bad = ParseArgs({"--balance", flag, std::string(size_t{128} * 1024, '7') + "x"});
        // Stops here if the value was taken: an empty error would pass the length check below
        // without showing anything.
        ASSERT_FALSE(bad.ok) << flag;
        EXPECT_LT(bad.error.size(), 200u) << flag;
    }
}

}  // namespace
