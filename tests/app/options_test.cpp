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

Outcome ParseArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "reelmatch");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Outcome out;
    auto parsed = app::Parse(static_cast<int>(argv.size()), argv.data(), out.error);
    out.ok = parsed.has_value();
    if (parsed) out.options = *parsed;
    return out;
}

TEST(Options, NumbersAreDigitsOnly) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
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
        if (!c.ok) {
            EXPECT_NE(o.error.find(c.args[0]), std::string::npos) << o.error;
        }
    }
    EXPECT_EQ(ParseArgs({"--seed", "18446744073709551615"}).options.seed, 18446744073709551615ull);
    EXPECT_EQ(ParseArgs({"--size", "390x844"}).options.width, 390);
    EXPECT_EQ(ParseArgs({"--size", "390x844"}).options.height, 844);
}

TEST(Options, EmptySceneOrScreenshotIsRefused) {
    for (const char* flag : {"--scene", "--screenshot"}) {
        SCOPED_TRACE(flag);
        Outcome o = ParseArgs({flag, ""});
        EXPECT_FALSE(o.ok);
        EXPECT_NE(o.error.find(flag), std::string::npos) << o.error;
    }
    EXPECT_TRUE(ParseArgs({"--scene", "LevelMap"}).ok);
    EXPECT_EQ(ParseArgs({"--screenshot", "a.png"}).options.screenshot, "a.png");
}

TEST(Options, MessagesShowAtMostSixtyCharactersOfAValue) {
    const std::string longValue(128 * 1024, '7');
    for (const char* flag : {"--seed", "--seconds", "--size"}) {
        SCOPED_TRACE(flag);
        Outcome o = ParseArgs({flag, longValue + "x"});
        ASSERT_FALSE(o.ok);
        EXPECT_NE(o.error.find(std::string(60, '7') + "…"), std::string::npos) << o.error.substr(0, 200);
        EXPECT_EQ(o.error.find(std::string(61, '7')), std::string::npos);
        EXPECT_LT(o.error.size(), 200u);
    }
    Outcome unknown = ParseArgs({"--" + longValue});
    ASSERT_FALSE(unknown.ok);
    EXPECT_LT(unknown.error.size(), 200u);
    // A short value is shown whole; a cut never splits a character.
    EXPECT_NE(ParseArgs({"--seed", "abc"}).error.find("'abc'"), std::string::npos);
    EXPECT_EQ(app::Shown(std::string(59, 'a') + "éé"), std::string(59, 'a') + "…");
    EXPECT_EQ(app::Shown(std::string(60, 'a')), std::string(60, 'a'));
}

}  // namespace
