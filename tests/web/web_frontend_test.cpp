// The browser front end's portable parts, driven natively: the progress store
// on a fake localStorage, browser pointers to engine touches, the sound that
// starts with the first tap, and where the debug hook says things are.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/engine.h"
#include "platform/web/deferred_audio.h"
#include "platform/web/inspect.h"
#include "platform/web/kv_store.h"
#include "platform/web/pointer_map.h"
#include "platform/web/type_names.h"

namespace {

// These empty types only lend their typeid names to the WebTypeNames test: one directly in the
// unnamed namespace, one a namespace deeper, and a template. PlainTypeName has to read the first
// two and return an empty string for Holder<int>.
struct AtTheTop {};
namespace inner {
struct Deeper {};
}  // namespace inner
template <class T>
struct Holder {};

using eng::web::KeyValueStore;

// localStorage as a map; can be unavailable, or refuse writes (full).
struct FakeStorage {
    // Holds entries exactly as stored: the full key with its prefix, and the value with its type
    // tag, such as "reelmatch:unlocked_level" and "i:2".
    std::map<std::string, std::string> items;
    bool available = true;
    bool refuse = false;
    // Removals use up this count as well as sets. At -1 there is no limit.
    int writesLeft = -1;  // >= 0: the page dies after that many more writes
};

// Keeps only a reference to the test's FakeStorage, so the entries outlive each store and a second
// store opened on them acts like a reloaded page. The FakeStorage must outlive the backend.
class FakeBackend final : public eng::web::KeyValueBackend {
public:
    explicit FakeBackend(FakeStorage& s) : s_(s) {}
    bool Available() override { return s_.available; }
    std::vector<std::pair<std::string, std::string>> Entries(const std::string& prefix) override {
        std::vector<std::pair<std::string, std::string>> out;
        // The rfind from position 0 matches only at the start of the key. Keys are returned whole,
        // with the prefix still on them.
        for (auto& [k, v] : s_.items)
            if (k.rfind(prefix, 0) == 0) out.emplace_back(k, v);
        return out;
    }
    bool Has(const std::string& key) override { return s_.items.count(key) > 0; }
    bool Set(const std::string& key, const std::string& value) override {
        // A refusal is checked before the count, so a refused write does not use up one of
        // writesLeft.
        if (s_.refuse) return false;
        // The write is lost but reported as done. Returning false would make it look like a
        // refused write, which the store logs, and the page-death test expects no lines.
        if (Dead()) return true;
        s_.items[key] = value;
        return true;
    }
    void Remove(const std::string& key) override {
        if (!Dead()) s_.items.erase(key);
    }

private:
    // Counts as well as asks, so it must be called once per write. With writesLeft at 2, two calls
    // return false and bring it to 0, and from then on each call returns true.
    bool Dead() {
        if (s_.writesLeft == 0) return true;
        if (s_.writesLeft > 0) --s_.writesLeft;
        return false;
    }
    FakeStorage& s_;
};

// Global because the store gets Collect as a plain function. It outlives each test's fixture, so
// SetUp has to empty it or one test's lines would be counted in the next.
std::vector<std::string> g_lines;
void Collect(const std::string& line) { g_lines.push_back(line); }

class WebStoreTest : public ::testing::Test {
protected:
    void SetUp() override { g_lines.clear(); }
    // Builds a new store over the same storage. Values kept only in an earlier store's memory are
    // not visible to it, which is how these tests tell saved from merely remembered.
    std::unique_ptr<KeyValueStore> Open() {
        return std::make_unique<KeyValueStore>(std::make_unique<FakeBackend>(storage), Collect);
    }
    FakeStorage storage;
};

TEST_F(WebStoreTest, ValuesSurviveAReopenWithTheirTypes) {
    {
        auto s = Open();
        s->SetInt("unlocked_level", 2);
        s->SetInt("Score_Level_1", -35);
        s->SetString("From_Level", "True");
        s->SetString("empty", "");
        // The key has a space, quotes, a semicolon and a non-ASCII letter, and the text itself
        // begins with "i:". That beginning must not be taken for the integer tag when the value is
        // read back.
        s->SetString("odd key: \"quote\" ; é", "i:not a number, a string");
        s->SetInt("changes type", 5);
        s->SetString("changes type", "five");
    }
    auto s = Open();
    EXPECT_EQ(s->GetInt("unlocked_level"), 2);
    EXPECT_EQ(s->GetInt("Score_Level_1"), -35);
    EXPECT_EQ(s->GetString("From_Level"), "True");
    EXPECT_TRUE(s->HasKey("empty"));
    EXPECT_EQ(s->GetString("empty"), "");
    EXPECT_EQ(s->GetString("odd key: \"quote\" ; é"), "i:not a number, a string");
    EXPECT_EQ(s->GetString("changes type"), "five");
    // The later string replaced the integer 5 under this key, so the integer read falls back to 0
    // and logs the one line checked below.
    EXPECT_EQ(s->GetInt("changes type"), 0);
    EXPECT_FALSE(s->HasKey("absent"));
    EXPECT_EQ(s->GetInt("absent"), 0);
    EXPECT_EQ(s->GetString("absent"), "");
    // Pins the stored format itself: progress already in a player's browser is in this form, so
    // changing the prefix or the tags would make it unreadable.
    EXPECT_EQ(storage.items.at("reelmatch:unlocked_level"), "i:2");
    EXPECT_EQ(storage.items.at("reelmatch:From_Level"), "s:True");
    // Reading "changes type" as an integer is the one thing said.
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_NE(g_lines[0].find("'changes type' holds the text"), std::string::npos) << g_lines[0];
}

// A level's result is written as one group: a page that dies after any of
// the group's writes leaves, at the next start, the old values or all new.
TEST_F(WebStoreTest, AGroupOfWritesIsThereWholeOrNotAtAllWhereverThePageDies) {
    const std::vector<eng::StoreWrite> group = {{"From_Level", std::string("True")},
                                                {"Level_1_Complete", std::string("True")},
                                                {"unlocked_level", 2},
                                                {"unlocked_level_anim_2", std::string("True")},
                                                {"Levels_Complete", 1},
                                                {"Score_Level_1", 1500},
                                                {"Coins_Level_1", std::string("Silver")}};
    // The group has 7 writes, so dieAfter runs from 0 to 9. At 0 nothing reaches the storage; the
    // top value leaves room for two writes beyond the values themselves.
    for (int dieAfter = 0; dieAfter <= static_cast<int>(group.size()) + 2; ++dieAfter) {
        SCOPED_TRACE("the page dies after " + std::to_string(dieAfter) + " writes");
        // Assigns in place, which also puts writesLeft back to -1, so the seed entry below is not
        // counted against the limit.
        storage = {};
        storage.items["reelmatch:From_Level"] = "s:False";
        storage.writesLeft = dieAfter;
        // The store is a temporary and is gone after this statement, so the next one can learn of
        // the group only from the storage.
        Open()->WriteAll(group);
        // The limit is lifted before reopening, so that whatever the new store does to finish or
        // drop a half-written group goes through.
        storage.writesLeft = -1;
        auto s = Open();
        // From_Level tells the two outcomes apart: the seed is "False" and the group writes
        // "True". Either way the whole dump is then compared, so a mixture fails.
        const bool old = s->GetString("From_Level") == "False";
        if (old) {
            EXPECT_EQ(s->Dump().size(), 1u);
        } else {
            // Dump leaves out the prefix and type tags, gives integers as text and is compared in
            // order: keys sorted by byte, capitals before small letters.
            EXPECT_EQ(s->Dump(), (std::vector<std::pair<std::string, std::string>>{{"Coins_Level_1", "Silver"},
                                                                                   {"From_Level", "True"},
                                                                                   {"Level_1_Complete", "True"},
                                                                                   {"Levels_Complete", "1"},
                                                                                   {"Score_Level_1", "1500"},
                                                                                   {"unlocked_level", "2"},
                                                                                   {"unlocked_level_anim_2", "True"}}));
        }
        // The reopened store must have cleared the pending entry in both outcomes, or a later
        // start could act on it again.
        EXPECT_EQ(storage.items.count("reelmatch-pending"), 0u);
        EXPECT_TRUE(g_lines.empty());
    }
    EXPECT_EQ(storage.items.size(), group.size());  // run to its end, nothing else is left
}

TEST_F(WebStoreTest, AValueOfTheWrongTypeCountsAsAbsentAndIsSaidOnce) {
    storage.items["reelmatch:Score_Level_1"] = "s:5000";
    storage.items["reelmatch:Coins_Level_1"] = "i:3";
    auto s = Open();
    EXPECT_TRUE(s->HasKey("Score_Level_1"));
    // HasKey is true whatever the type, while HasInt also needs the stored type to match.
    EXPECT_FALSE(s->HasInt("Score_Level_1"));
    EXPECT_EQ(s->GetInt("Score_Level_1"), 0);
    EXPECT_FALSE(s->HasString("Coins_Level_1"));
    EXPECT_EQ(s->GetString("Coins_Level_1"), "");
    // By now this key has been asked for as an integer three times, and the other as a string
    // twice, yet only one line per key is expected.
    EXPECT_EQ(s->GetInt("Score_Level_1"), 0);
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_NE(g_lines[0].find("'Score_Level_1' holds the text \"5000\""), std::string::npos) << g_lines[0];
    EXPECT_NE(g_lines[1].find("'Coins_Level_1' holds the integer 3"), std::string::npos) << g_lines[1];
    // The real result replaces it, and it reads as ever.
    s->SetInt("Score_Level_1", 1620);
    // The first store is still alive here, so a fresh one sees the new value only if SetInt wrote
    // it to the storage at once.
    EXPECT_TRUE(Open()->HasInt("Score_Level_1"));
    EXPECT_EQ(Open()->GetInt("Score_Level_1"), 1620);
    EXPECT_EQ(g_lines.size(), 2u);
}

TEST_F(WebStoreTest, OtherPagesEntriesAreLeftAlone) {
    storage.items["other-app:score"] = "12";
    // Shares the letters of the store's prefix but not the colon, so matching on "reelmatch" alone
    // would wrongly pick it up.
    storage.items["reelmatchx"] = "whatever";
    auto s = Open();
    EXPECT_TRUE(s->Dump().empty());
    EXPECT_EQ(storage.items.size(), 2u);
    EXPECT_TRUE(g_lines.empty());
}

TEST_F(WebStoreTest, UnreadableValuesAreSetAsideAndTheRestKept) {
    struct Case {
        const char* raw;
    };
    // In order: not a number, no digits, a trailing letter, a number past the int range, an
    // unknown tag, no tag, nothing at all, and a space before the digit, which atoi would have
    // accepted.
    const Case bad[] = {{"i:two"}, {"i:"}, {"i:12x"}, {"i:99999999999"}, {"x:1"}, {"7"}, {""}, {"i: 3"}};
    for (const Case& c : bad) {
        SCOPED_TRACE(std::string("stored as '") + c.raw + "'");
        storage.items.clear();
        g_lines.clear();
        storage.items["reelmatch:unlocked_level"] = c.raw;
        storage.items["reelmatch:Coins_Level_1"] = "s:Gold";
        auto s = Open();
        EXPECT_FALSE(s->HasKey("unlocked_level"));
        EXPECT_EQ(s->GetString("Coins_Level_1"), "Gold");
        EXPECT_EQ(storage.items.count("reelmatch:unlocked_level"), 0u);
        // The raw text is kept unchanged under a prefix that does not begin with "reelmatch:", so
        // later starts do not load it as progress.
        EXPECT_EQ(storage.items.at("reelmatch-unreadable:unlocked_level"), c.raw);
        ASSERT_EQ(g_lines.size(), 1u);
        EXPECT_EQ(g_lines[0].rfind("STORE: the stored value of 'unlocked_level' cannot be read", 0), 0u) << g_lines[0];
        // The key works again as new.
        s->SetInt("unlocked_level", 3);
        EXPECT_EQ(Open()->GetInt("unlocked_level"), 3);
    }
}

TEST_F(WebStoreTest, ASecondUnreadableValueDoesNotOverwriteTheFirstOneSetAside) {
    storage.items["reelmatch:unlocked_level"] = "i:first";
    // Opening is enough to move the bad value aside; no read is needed. That frees the key for the
    // second bad value, which must then go under a numbered prefix.
    Open();
    storage.items["reelmatch:unlocked_level"] = "i:second";
    Open();
    EXPECT_EQ(storage.items.at("reelmatch-unreadable:unlocked_level"), "i:first");
    EXPECT_EQ(storage.items.at("reelmatch-unreadable-2:unlocked_level"), "i:second");
}

TEST_F(WebStoreTest, ReadableEdgeValues) {
    storage.items["reelmatch:max"] = "i:2147483647";
    storage.items["reelmatch:min"] = "i:-2147483648";
    // A string tag with nothing after it is a valid empty text, unlike "i:" with nothing after it.
    storage.items["reelmatch:text"] = "s:";
    auto s = Open();
    EXPECT_EQ(s->GetInt("max"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the plain negative
    // literal would have a wider type.
    EXPECT_EQ(s->GetInt("min"), -2147483647 - 1);
    EXPECT_TRUE(s->HasKey("text"));
    EXPECT_TRUE(g_lines.empty());
}

TEST_F(WebStoreTest, NoStorageMeansAStoreForThisVisitOnly) {
    storage.available = false;
    auto s = Open();
    EXPECT_FALSE(s->persistent());
    s->SetInt("unlocked_level", 2);
    EXPECT_EQ(s->GetInt("unlocked_level"), 2);
    // FakeBackend's Set does not look at available and would have taken the write, so an empty map
    // shows that the store itself held back.
    EXPECT_TRUE(storage.items.empty());
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_NE(g_lines[0].find("kept for this visit only"), std::string::npos);
}

TEST_F(WebStoreTest, ARefusedWriteIsSaidOnceAndTheValueKeptForTheVisit) {
    auto s = Open();
    // Set after opening, so the store has found its storage usable and meets the refusal only on
    // the first write.
    storage.refuse = true;
    s->SetInt("unlocked_level", 2);
    s->SetString("From_Level", "True");
    EXPECT_EQ(s->GetInt("unlocked_level"), 2);
    EXPECT_EQ(s->GetString("From_Level"), "True");
    // Two writes were refused, but only the first is reported, by its key.
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_NE(g_lines[0].find("refused to save 'unlocked_level'"), std::string::npos);
}

// Pointers --------------------------------------------------------------------

struct Event {
    int finger;
    eng::TouchPhase phase;
    eng::Vec2 pos;
};

// Steps the input one frame and lists the touches that changed.
std::vector<Event> Frame(eng::Input& in, double& t) {
    // Moves the caller's clock on by 1/60 s, so calls in a row are frames in a row. Touches sent
    // to the map since the last call show up in this frame.
    in.BeginFrame(t += 1.0 / 60);
    std::vector<Event> out;
    // A finger resting in place is left out, so an empty result does not mean that no finger is
    // down; touchCount tells that.
    for (auto& touch : in.touches())
        if (touch.phase != eng::TouchPhase::Stationary) out.push_back({touch.fingerId, touch.phase, touch.position});
    return out;
}

TEST(WebPointers, CssPixelsBecomeCanvasPixelsFromTheBottomLeft) {
    eng::web::PointerMap m;
    m.SetView(3, 3, 2532);  // 390 x 844 CSS pixels at device scale 3
    struct Case {
        float x, y, ex, ey;
    };
    // Checks two opposite corners and a point between. For (100, 200): x is 100 * 3 = 300, and y
    // is 2532 - 200 * 3 = 1932, since canvas y grows upwards.
    for (Case c : {Case{0, 0, 0, 2532}, Case{390, 844, 1170, 0}, Case{100, 200, 300, 1932}}) {
        eng::Vec2 p = m.ToScreen(c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.ex);
        EXPECT_FLOAT_EQ(p.y, c.ey);
    }
}

TEST(WebPointers, BrowserTouchIdsBecomeSmallFingersAndAreReused) {
    eng::web::PointerMap m;
    m.SetView(1, 1, 100);
    eng::Input in;
    double t = 0;
    m.TouchStart(417, 10, 10, in);  // browsers number touches as they like
    auto e = Frame(in, t);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].finger, 0);
    EXPECT_TRUE(in.pressedThisFrame());

    m.TouchStart(9001, 50, 50, in);  // a second finger: the pinch
    m.TouchMove(417, 20, 10, in);
    e = Frame(in, t);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[1].fingerId, 1);
    EXPECT_FLOAT_EQ(in.touches()[0].position.x, 20);

    m.TouchEnd(417, 20, 10, in);  // the first finger lifts, the second stays
    // The lift is reported in the first frame and has left the list by the second, so the next
    // frame's changes are the new finger's alone.
    Frame(in, t);
    Frame(in, t);
    m.TouchStart(12, 30, 30, in);  // a new finger takes the free number 0
    e = Frame(in, t);
    // The finger with browser id 9001 is still down but has not moved, so only the new touch is
    // listed.
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].finger, 0);
    EXPECT_EQ(e[0].phase, eng::TouchPhase::Began);
    EXPECT_EQ(m.liveTouches(), 2);

    m.TouchCancel(9001, in);
    m.TouchEnd(12, 30, 30, in);
    Frame(in, t);
    EXPECT_EQ(m.liveTouches(), 0);
    m.TouchEnd(12, 30, 30, in);  // an end the map no longer knows is ignored
    EXPECT_TRUE(Frame(in, t).empty());
}

TEST(WebPointers, TheMouseIsFingerZeroOnlyWhileNoFingerTouches) {
    eng::web::PointerMap m;
    m.SetView(2, 2, 200);
    eng::Input in;
    double t = 0;
    m.MouseMove(5, 5, in);  // moves with no button are not touches
    EXPECT_TRUE(Frame(in, t).empty());

    m.MouseDown(10, 20, in);
    auto e = Frame(in, t);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].finger, 0);
    EXPECT_FLOAT_EQ(e[0].pos.x, 20);
    // 20 CSS pixels down is 40 canvas pixels, and 200 - 40 = 160 from the bottom.
    EXPECT_FLOAT_EQ(e[0].pos.y, 160);

    m.TouchStart(3, 40, 40, in);  // a finger takes over: the mouse press is cancelled
    e = Frame(in, t);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].phase, eng::TouchPhase::Canceled);
    // The takeover is spread over two frames: the cancelled press is reported first, and the
    // finger's Began comes in the next.
    e = Frame(in, t);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].phase, eng::TouchPhase::Began);

    m.MouseDown(10, 20, in);  // the made-up mouse events of a touch are ignored
    m.MouseUp(10, 20, in);
    EXPECT_TRUE(Frame(in, t).empty());
}

TEST(WebPointers, HidingThePageLiftsEveryFinger) {
    eng::web::PointerMap m;
    m.SetView(1, 1, 100);
    eng::Input in;
    double t = 0;
    m.TouchStart(1, 10, 10, in);
    m.TouchStart(2, 20, 20, in);
    Frame(in, t);
    m.CancelAll(in);
    auto e = Frame(in, t);
    ASSERT_EQ(e.size(), 2u);
    for (auto& ev : e) EXPECT_EQ(ev.phase, eng::TouchPhase::Canceled);
    // Cancelled touches are still listed in the frame that reports them, so one more frame is
    // needed before the count drops to 0.
    Frame(in, t);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.held());
}

// Sound -----------------------------------------------------------------------

struct FakeDevice : eng::AudioDevice {
    struct Voice {
        std::string clip;
        float volume;
        bool loop, playing;
    };
    // Stopped voices stay here with playing set to false, so the size counts every voice ever
    // started, not those sounding now.
    std::map<int, Voice> voices;
    // Starting at 100 makes it unlikely that these match the numbers DeferredAudio gave out
    // earlier, so one passed on untranslated is caught by voices.at, which throws.
    int next = 100;
    int Play(const eng::AudioClip& c, float volume, bool loop) override {
        voices[next] = {c.name, volume, loop, true};
        return next++;
    }
    void Stop(int v) override { voices.at(v).playing = false; }
    void SetVolume(int v, float volume) override { voices.at(v).volume = volume; }
};

TEST(WebSound, LoopsAskedForBeforeTheFirstTapStartWithIt) {
    eng::AudioClip music{"music_title", "", 20}, click{"button_click", "", 0.1f}, other{"music_level", "", 20};
    eng::web::DeferredAudio audio;
    int m = audio.Play(music, 0.35f, true);
    int c = audio.Play(click, 1, false);
    int o = audio.Play(other, 1, true);
    // Changes made before a device exists must be remembered: the music later starts at 0.2, not
    // at the 0.35 it was asked for with, and the stopped loop does not start.
    audio.SetVolume(m, 0.2f);
    audio.Stop(o);
    EXPECT_NE(m, 0);
    EXPECT_NE(c, m);

    auto dev = std::make_unique<FakeDevice>();
    // Taken before the move because Attach takes over the device. The reference stays good while
    // audio owns it.
    FakeDevice& d = *dev;
    audio.Attach(std::move(dev));
    ASSERT_EQ(d.voices.size(), 1u) << "only the music still wanted starts; the click is long over";
    // Stays valid when the click adds another voice below, since inserting into a std::map does
    // not move its elements.
    auto& v = d.voices.begin()->second;
    EXPECT_EQ(v.clip, "music_title");
    EXPECT_TRUE(v.loop);
    EXPECT_FLOAT_EQ(v.volume, 0.2f);

    audio.SetVolume(m, 0.5f);  // the voice number from before the tap still reaches it
    EXPECT_FLOAT_EQ(v.volume, 0.5f);
    audio.Stop(m);
    EXPECT_FALSE(v.playing);

    int s = audio.Play(click, 1, false);  // after the tap everything plays at once
    EXPECT_EQ(d.voices.size(), 2u);
    audio.Stop(s);
    // The device's numbers only go up, so the last entry is the click just played.
    EXPECT_FALSE(d.voices.rbegin()->second.playing);
}

// Debug hook ------------------------------------------------------------------

TEST(WebInspect, RectsAreInCssPixelsFromTheTopLeft) {
    eng::Engine e({.seed = 1, .width = 1170, .height = 2532});
    e.RegisterScene("s", [](eng::Scene& s) {
        auto& cam = s.Create("Main Camera");
        cam.localPosition = {0, 0, -20};
        // This is half the height of the view, so 16 world units fill the screen from top to
        // bottom.
        cam.Add<eng::Camera>().orthographicSize = 8;
        auto& tile = s.Create("slot_0_0");
        tile.localPosition = {-3, 3, 1};
        tile.Add<eng::BoxArea>().size = {1, 1};
        auto& ui = s.Create("SpinButton");
        auto& r = ui.Add<eng::UIRect>();
        r.anchor = {1, 0};
        r.position = {-200, 200};
        r.size = {330, 330};
        ui.Add<eng::Button>();
        s.Create("hidden").SetActive(false);
    });
    e.LoadSceneNow("s");
    e.Step(1.f / 60);

    // 16 world units over 844 CSS pixels: 52.75 px per unit, centre (195, 422).
    std::string tile = eng::web::Inspect(e, "object", "slot_0_0", 390, 844);
    // x and y are the middle of the rectangle, not its corner: 195 - 3 * 52.75 = 36.75 and 422 - 3
    // * 52.75 = 263.75.
    EXPECT_NE(tile.find("\"x\":36.75,\"y\":263.75,\"w\":52.75,\"h\":52.75"), std::string::npos) << tile;
    EXPECT_NE(tile.find("\"area\":\"on\""), std::string::npos);

    // UI: reference pixels scaled by min(1170/1080, 2532/1920) = 1.0833, anchored bottom right.
    std::string spin = eng::web::Inspect(e, "object", "SpinButton", 390, 844);
    EXPECT_NE(spin.find("\"ui\":true"), std::string::npos) << spin;
    // In canvas pixels the middle is 1170 - 200 * 1.0833 = 953.33 from the left; divided by the
    // device scale of 3, that is 317.78. Likewise y is 844 - 216.67 / 3 = 771.78, and the size is
    // 330 * 1.0833 / 3 = 119.17.
    EXPECT_NE(spin.find("\"x\":317.78,\"y\":771.78,\"w\":119.17,\"h\":119.17"), std::string::npos) << spin;
    EXPECT_NE(spin.find("\"button\":\"on\""), std::string::npos);

    // An inactive object is answered like no object at all, with JSON null.
    EXPECT_EQ(eng::web::Inspect(e, "object", "hidden", 390, 844), "null");
    std::string all = eng::web::Inspect(e, "objects", "slot_", 390, 844);
    EXPECT_EQ(all.front(), '[');
    EXPECT_NE(all.find("slot_0_0"), std::string::npos);
    EXPECT_EQ(all.find("SpinButton"), std::string::npos);
    EXPECT_NE(eng::web::Inspect(e, "nonsense", "", 390, 844).find("error"), std::string::npos);
}

TEST(WebInspect, TextIsEscapedForJson) {
    // JSON does not allow raw control characters inside a string. The newline has a short escape,
    // while character 1 needs the four-digit form.
    EXPECT_EQ(eng::web::JsonString("a\"b\\c\nd\x01"), "\"a\\\"b\\\\c\\nd\\u0001\"");
}

// The browser build reads type names itself: wherever it gives a name it is
// the C++ runtime's, and what it cannot read it leaves to the caller.
TEST(WebTypeNames, ClassNamesReadAsTheRuntimeReadsThemAndTheRestAreLeftAlone) {
    auto runtime = [](const char* mangled) {
        int status = 0;
        // The demangler returns memory from malloc, so it must be released with free, not delete.
        std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
        return status == 0 && plain ? std::string(plain.get()) : std::string();
    };
    for (const char* mangled :
         {typeid(eng::Engine).name(), typeid(eng::SpriteRenderer).name(), typeid(AtTheTop).name(),
          typeid(inner::Deeper).name(), typeid(std::exception).name(), typeid(eng::web::KeyValueStore).name()}) {
        SCOPED_TRACE(mangled);
        // Needed beside the comparison below: the runtime helper returns an empty string on
        // failure, so two failures would otherwise compare as equal.
        EXPECT_FALSE(eng::web::PlainTypeName(mangled).empty());
        EXPECT_EQ(eng::web::PlainTypeName(mangled), runtime(mangled));
    }
    // After the three real types come names that are cut short or malformed, such as a length of
    // 70 with only 8 characters left, and encodings outside plain class names, such as a class
    // local to a function. Each must give an empty string, not a partial name.
    for (const char* unread : {typeid(Holder<int>).name(), typeid(int).name(), typeid(std::string).name(), "",
                               "N4gameE7Spinner", "N4game7Spinner", "N4game70SpinnerE", "4ga-e", "St", "Z1fvE1X"}) {
        SCOPED_TRACE(unread);
        EXPECT_EQ(eng::web::PlainTypeName(unread), "");
    }
    EXPECT_EQ(eng::web::PlainTypeName(nullptr), "");
}

}  // namespace
