// The map start by progress record, the unlock of level 2 with its medal
// coins and sounds, and the highlight's pulse.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "map_fixture.h"
#include "progression/camera_mover.h"
#include "progression/level_controller.h"
#include "progression/locked_marker.h"
#include "progression/medal_badges.h"

namespace {

using game::LevelController;
using map_test::MapFixture;
using map_test::Near;
using map_test::Record;

// OpenCopy: a copy of the player marker on the newest open level (3 and on).
enum class Player { Level1, Level2Copy, SceneSpot, Gone, OpenCopy };

struct StartCase {
    const char* label;
    Record record;
    // What the map shows once it has settled.
    Player player;
    bool sceneHighlight;    // "levelhighlighter" still there
    int level2Markers;      // objects named "levelmarker2"
    int highlightCopies;    // copies of the highlight template
    int coins;              // medal coins placed beside level 1
    const char* fromAfter;  // "From_Level" afterwards ("" = absent)
    std::vector<std::pair<std::string, std::string>> keysAfter;
};

const StartCase kStartCases[] = {
    {"fresh install", {}, Player::Level1, true, 0, 0, 0, "", {}},
    {"just unlocked 2",
     {"True", 2, "True", {}, {}},
     Player::Level2Copy,
     false,
     2,
     2,
     0,
     "False",
     {{"unlocked_level_anim_2", "False"}}},
    {"just unlocked 2 with gold",
     {"True", 2, "True", "Gold", {}},
     Player::Level2Copy,
     false,
     2,
     2,
     3,
     "False",
     {{"unlocked_level_anim_2", "False"}}},
    {"back after replaying level 1",
     {"True", 2, "False", "Bronze", {}},
     Player::Level2Copy,
     false,
     1,
     1,
     0,
     "False",
     {}},
    {"later visit", {"False", 2, "False", "Silver", {}}, Player::Level2Copy, false, 1, 1, 0, "False", {}},
    // From level 3 on, the map opens every level up to "unlocked_level": the
    // markers, the highlight and the player marker on the newest, after the
    // unlock sequence when its flag is raised.
    {"completed level 3",
     {"True", 4, {}, {}, {{"unlocked_level_anim_4", "True"}}},
     Player::OpenCopy,
     false,
     1,
     2,
     0,
     "False",
     {{"unlocked_level_anim_4", "False"}}},
    {"completed level 2, flag shown",
     {"True", 3, "False", {}, {{"unlocked_level_anim_3", "False"}}},
     Player::OpenCopy,
     false,
     1,
     1,
     0,
     "False",
     {{"unlocked_level_anim_3", "False"}}},
    {"unlock of the last level",
     {"True", 12, {}, {}, {{"unlocked_level_anim_12", "True"}}},
     Player::OpenCopy,
     false,
     1,
     2,
     0,
     "False",
     {{"unlocked_level_anim_12", "False"}}},
    {"all twelve completed",
     {"True", 13, {}, {}, {{"unlocked_level_anim_13", "True"}}},
     Player::OpenCopy,
     false,
     1,
     1,
     0,
     "False",
     {{"unlocked_level_anim_13", "True"}}},
    {"later visit, level 3 open", {"False", 3, {}, {}, {}}, Player::OpenCopy, false, 1, 1, 0, "False", {}},
    {"flag seen but never shown",
     {"False", 2, "True", {}, {}},
     Player::Gone,
     false,
     0,
     0,
     0,
     "False",
     {{"unlocked_level_anim_2", "True"}}},
};

class MapStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(MapStart, ShowsWhatTheRecordAsksFor) {
    const StartCase& c = GetParam();
    MapFixture f;
    f.Write(c.record);
    f.Load();
    f.Seconds(5);

    auto* player = f.Find("playermarker");
    auto* copy = f.Find("playermarker(Clone)");
    switch (c.player) {
        case Player::Level1:
            ASSERT_NE(player, nullptr);
            EXPECT_TRUE(Near(player->position(), LevelController::kPlayerOnLevel1));
            EXPECT_EQ(copy, nullptr);
            break;
        case Player::Level2Copy:
            EXPECT_EQ(player, nullptr);
            ASSERT_NE(copy, nullptr);
            EXPECT_TRUE(Near(copy->position(), LevelController::kPlayerOnLevel2)) << eng::ToString(copy->position());
            EXPECT_EQ(f.Count("playermarker(Clone)"), 1);
            break;
        case Player::SceneSpot:
            ASSERT_NE(player, nullptr);
            EXPECT_TRUE(Near(player->position(), LevelController::kPlayerOnLevel1));
            break;
        case Player::Gone:
            EXPECT_EQ(player, nullptr);
            EXPECT_EQ(copy, nullptr);
            break;
        case Player::OpenCopy: {
            const int open = std::min(*c.record.unlocked, 12);
            auto* controller = f.e.scene().FindComponent<LevelController>();
            EXPECT_EQ(player, nullptr);
            ASSERT_NE(copy, nullptr);
            EXPECT_TRUE(Near(copy->position(), controller->PlayerOn(open))) << eng::ToString(copy->position());
            EXPECT_EQ(f.Count("playermarker(Clone)"), 1);
            for (int n = 2; n <= open; ++n) {
                EXPECT_EQ(f.Count("levelmarker" + std::to_string(n)), 1) << n;
                EXPECT_EQ(f.Count("lockedspot" + std::to_string(n)), 0) << n;
            }
            for (int n = open + 1; n <= 12; ++n) EXPECT_EQ(f.Count("lockedspot" + std::to_string(n)), 1) << n;
            break;
        }
    }
    EXPECT_EQ(f.Find("levelhighlighter") != nullptr, c.sceneHighlight);
    EXPECT_EQ(f.Count("levelmarker2"), c.level2Markers);
    EXPECT_EQ(f.Count("levelhighlight(Clone)"), c.highlightCopies);
    EXPECT_EQ(f.Count("bronzecoin(Clone)") + f.Count("silvercoin(Clone)") + f.Count("goldcoin(Clone)"), c.coins);
    EXPECT_EQ(f.e.store().GetString("From_Level"), c.fromAfter);
    for (auto& [k, v] : c.keysAfter) EXPECT_EQ(f.e.store().GetString(k), v) << k;
    // Every level-2 marker is a tappable level marker numbered "2".
    for (auto& o : f.e.scene().objects()) {
        if (o->IsTemplate() || o->name != "levelmarker2") continue;
        EXPECT_EQ(o->tag, "LevelSelector");
        EXPECT_TRUE(Near(o->position(), LevelController::kLevel2Marker));
        auto* t = o->GetInChildren<eng::TextMesh>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, "2");
    }
    // The unlock burst has removed itself by now.
    EXPECT_EQ(f.Count("lburst(Clone)"), 0);
}

INSTANTIATE_TEST_SUITE_P(Records, MapStart, ::testing::ValuesIn(kStartCases), [](const auto& info) {
    std::string n = info.param.label;
    for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// The unlock of level 2, frame by frame ----------------------------------------

struct UnlockCase {
    const char* medal;               // "" = none stored
    std::vector<const char*> coins;  // in the order they are placed
    float coinTime;                  // each coin takes this long
};

class Unlock : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(Unlock, CoinsOneAfterAnotherThenTheWalkThenTheNewMarker) {
    const UnlockCase& c = GetParam();
    MapFixture f;
    f.Write({"True", 2, "True", *c.medal ? std::optional<std::string>(c.medal) : std::nullopt, {}});
    f.Load();
    auto* controller = f.Find("LevelController");
    ASSERT_NE(controller, nullptr);
    auto* sounds = controller->Get<eng::AudioSource>();
    auto* player = f.Find("playermarker");
    const eng::Vec3 playerStart = player->position();

    // First frame: the controller starts; the scene's highlight goes at its end.
    f.Steps(1);
    const double t0 = f.e.time();
    EXPECT_EQ(f.Find("levelhighlighter"), nullptr);
    EXPECT_EQ(f.e.store().GetString("From_Level"), "False");
    EXPECT_EQ(f.e.store().GetString("unlocked_level_anim_2"), "False");

    std::vector<double> placed, sounded;
    double walkStart = -1, markerAt = -1, burstGone = -1;
    size_t sounds0 = sounds->history.size();
    int lastCoins = 0;
    eng::Vec3 lastPos = player->position();
    auto weakPlayer = player->weak();
    while (f.e.time() - t0 < 5) {
        const double now = f.e.time();
        int coins = f.Count("bronzecoin(Clone)") + f.Count("silvercoin(Clone)") + f.Count("goldcoin(Clone)");
        for (; lastCoins < coins; ++lastCoins) placed.push_back(now - t0);
        while (sounds->history.size() - sounds0 > sounded.size()) sounded.push_back(now - t0);
        if (auto p = weakPlayer.lock(); p && walkStart < 0 && !Near(p->position(), lastPos, 1e-5f))
            walkStart = now - t0;
        if (auto p = weakPlayer.lock()) lastPos = p->position();
        if (markerAt < 0 && f.Find("levelmarker2")) markerAt = now - t0;
        if (markerAt >= 0 && burstGone < 0 && f.Count("lburst(Clone)") == 0) burstGone = now - t0;
        f.Steps(1);
    }
    const double step = map_test::kStep;
    ASSERT_EQ(placed.size(), c.coins.size());
    ASSERT_EQ(sounded.size(), c.coins.size());
    for (size_t i = 0; i < c.coins.size(); ++i) {
        // Coin i is placed when coin i-1's sound plays, each takes coinTime.
        EXPECT_NEAR(placed[i], i * c.coinTime, step * 1.5) << i;
        EXPECT_NEAR(sounded[i], (i + 1) * c.coinTime, step * 1.5) << i;
        EXPECT_EQ(sounds->history[sounds0 + i]->name, "map_coin");
    }
    // The coins stand at their places, shrunk to their final scale.
    const char* names[] = {"bronzecoin(Clone)", "silvercoin(Clone)", "goldcoin(Clone)"};
    const eng::Vec3 spots[] = {LevelController::kBronzeCoin, LevelController::kSilverCoin, LevelController::kGoldCoin};
    for (size_t i = 0; i < c.coins.size(); ++i) {
        auto* coin = f.Find(names[i]);
        ASSERT_NE(coin, nullptr) << names[i];
        EXPECT_EQ(std::string(c.coins[i]), names[i]);
        EXPECT_TRUE(Near(coin->position(), spots[i]));
        EXPECT_TRUE(Near(coin->localScale, LevelController::kCoinScale));
    }
    const double walkFrom = c.coins.size() * c.coinTime;
    EXPECT_NEAR(walkStart, walkFrom, step * 1.5);
    EXPECT_NEAR(markerAt, walkFrom + 2.0, step * 1.5);
    EXPECT_GT(burstGone, markerAt);
    EXPECT_NE(playerStart, LevelController::kPlayerOnLevel2);
    // SetCurrLevel then replaced the walked marker by a copy on the same spot
    // and placed a second level-2 marker and highlight there.
    EXPECT_TRUE(weakPlayer.expired());
    ASSERT_NE(f.Find("playermarker(Clone)"), nullptr);
    EXPECT_TRUE(Near(f.Find("playermarker(Clone)")->position(), LevelController::kPlayerOnLevel2));
    EXPECT_EQ(f.Count("levelmarker2"), 2);
    EXPECT_EQ(f.Count("levelhighlight(Clone)"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Medals, Unlock,
    ::testing::Values(UnlockCase{"", {}, 0.3f}, UnlockCase{"Bronze", {"bronzecoin(Clone)"}, 0.5f},
                      UnlockCase{"Silver", {"bronzecoin(Clone)", "silvercoin(Clone)"}, 0.3f},
                      UnlockCase{"Gold", {"bronzecoin(Clone)", "silvercoin(Clone)", "goldcoin(Clone)"}, 0.3f}),
    [](const auto& info) { return *info.param.medal ? std::string(info.param.medal) : "None"; });

// Level 2's spot looks locked (and takes no taps) until its marker is placed;
// after that only the marker stands there.
TEST(MapLockedSpot, Level2LooksLockedUntilItsMarkerIsPlaced) {
    struct Case {
        const char* label;
        Record record;
        bool unlocks;  // a level-2 marker comes
    };
    const Case cases[] = {
        {"fresh install", {}, false},
        {"just unlocked 2", {"True", 2, "True", "Gold", {}}, true},
        {"later visit", {"False", 2, "False", {}, {}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MapFixture f;
        f.Write(c.record);
        f.Load();
        f.Steps(1);
        bool markerSeen = false;
        for (int i = 0; i < 5 * 60; ++i) {
            auto* locked = f.Find("lockedspot2");
            auto* marker = f.Find("levelmarker2");
            markerSeen = markerSeen || marker;
            ASSERT_NE(locked == nullptr, marker == nullptr) << "frame " << i;  // one or the other
            if (locked) {
                EXPECT_NEAR(locked->position().x, LevelController::kLevel2Marker.x, 1e-4f);
                EXPECT_NEAR(locked->position().y, LevelController::kLevel2Marker.y, 1e-4f);
                EXPECT_NE(locked->tag, "LevelSelector");
                EXPECT_NE(locked->Get<game::LockedMarker>(), nullptr);  // it answers a tap with its lock
                EXPECT_NE(locked->Child("Lock"), nullptr);
                auto* t = locked->GetInChildren<eng::TextMesh>();
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->text, "2");
            }
            f.Steps(1);
        }
        EXPECT_EQ(markerSeen, c.unlocks);
    }
}

// A locked marker wears a lock and answers a tap with a short shake and the
// "locked" sound; it opens nothing, and while a level's panel is open it
// keeps still.
TEST(MapLocked, ATapShakesTheMarkerAndPlaysTheLockedSound) {
    MapFixture f;
    f.Load();
    f.Steps(2);
    auto* spot = f.Find("lockedspot5");
    ASSERT_NE(spot, nullptr);
    auto* lock = spot->Child("Lock");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->Get<eng::SpriteRenderer>()->visible);
    EXPECT_EQ(lock->Get<eng::SpriteRenderer>()->sprite->name, "lock_icon");
    auto* sounds = f.Find("Sounds")->Get<eng::AudioSource>();
    const eng::Vec3 home = spot->position();
    f.e.input().Tap(f.e.WorldToScreen(home));
    float farthest = 0;
    for (int i = 0; i < 60; ++i) {
        f.Steps(1);
        farthest = std::max(farthest, std::fabs(spot->position().x - home.x));
    }
    EXPECT_GT(farthest, 0.04f) << "it shakes";
    EXPECT_TRUE(Near(spot->position(), home)) << "and comes to rest where it stood";
    ASSERT_EQ(sounds->history.size(), 1u);
    EXPECT_EQ(sounds->history[0]->name, "locked");
    EXPECT_TRUE(f.e.log().Contains("lockedspot5 is locked"));
    EXPECT_EQ(f.Find("leveldesc(Clone)"), nullptr);

    f.Tap(*f.Find("levelmarker1"));
    f.Seconds(1.5);
    ASSERT_NE(f.Find("leveldesc(Clone)"), nullptr);
    const size_t before = sounds->history.size();
    // A press that reaches a locked marker while the panel is open is let be.
    spot->Get<game::LockedMarker>()->OnPressed();
    f.Steps(30);
    EXPECT_EQ(sounds->history.size(), before);
    EXPECT_TRUE(Near(spot->position(), home));
}

// Every completed level shows its best medal beside its marker, on every
// visit, whatever else the record says.
TEST(MapBadges, EachCompletedLevelShowsItsBestMedal) {
    MapFixture f;
    Record r{"False",
             4,
             "False",
             "Gold",
             {{"Coins_Level_2", "Bronze"}, {"Coins_Level_3", "Silver"}, {"Coins_Level_5", "Platinum"}}};
    f.Write(r);
    f.Load();
    f.Steps(2);
    const struct {
        int level;
        const char* sprite;  // nullptr: no badge
    } want[] = {{1, "medal_gold"}, {2, "medal_bronze"}, {3, "medal_silver"}, {4, nullptr}, {5, nullptr}};
    const auto* badges = f.e.scene().FindComponent<game::MedalBadges>();
    ASSERT_NE(badges, nullptr);
    for (const auto& w : want) {
        SCOPED_TRACE(w.level);
        auto* b = f.Find("medalbadge" + std::to_string(w.level));
        if (!w.sprite) {
            EXPECT_EQ(b, nullptr);
            continue;
        }
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Get<eng::SpriteRenderer>()->sprite->name, w.sprite);
        const eng::Vec2 spot = badges->spots[w.level - 1];
        EXPECT_LT((b->position().xy() - spot).Length(), 0.6f) << "beside its marker";
        EXPECT_LT(b->position().z, -0.03f) << "in front of the marker";
    }
    EXPECT_EQ(f.Count("medalbadge1"), 1);
}

// The button in the corner brings the camera back to the player's marker
// from wherever the player has looked.
TEST(MapBackToMarkerButton, BringsTheCameraBackToThePlayersMarker) {
    struct Case {
        const char* label;
        Record record;
        const char* marker;  // where the player stands
    };
    const Case cases[] = {{"fresh", {}, "playermarker"},
                          {"later visit", {"False", 2, "False", {}, {}}, "playermarker(Clone)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MapFixture f;
        f.Write(c.record);
        f.Load();
        f.Steps(2);
        eng::GameObject& cam = f.e.scene().mainCamera()->gameObject();
        cam.SetPosition({3, 9, -20});
        f.Steps(2);
        auto* button = f.Find("BackToMarkerButton");
        ASSERT_NE(button, nullptr);
        eng::Vec2 centre, size;
        ASSERT_TRUE(f.e.UiRectOf(*button, centre, size));
        EXPECT_GT(centre.x - size.x / 2, 0);
        EXPECT_LT(centre.x + size.x / 2, f.e.width());
        f.e.input().Tap(centre);
        f.Seconds(1.2);
        auto* player = f.Find(c.marker);
        ASSERT_NE(player, nullptr);
        auto* mover = f.e.scene().FindComponent<game::CameraMover>();
        const eng::Vec3 p = player->position();
        EXPECT_NEAR(cam.position().x, std::clamp(p.x, mover->boundMinX(), mover->boundMaxX()), 1e-3f);
        EXPECT_NEAR(cam.position().y, std::clamp(p.y, mover->boundMinY(), mover->boundMaxY()), 1e-3f);
        EXPECT_EQ(f.Find("leveldesc(Clone)"), nullptr) << "the tap opened no panel";
    }
}

TEST(MapHighlight, PulsesWiderThanTallAndRestartsEachLoop) {
    MapFixture f;
    f.Load();
    auto* h = f.Find("levelhighlighter");
    ASSERT_NE(h, nullptr);
    const eng::Vec3 rest = h->localScale;
    float maxX = 0, maxY = 0;
    bool jumpedBack = false;
    float prevX = rest.x;
    for (int i = 0; i < 120; ++i) {
        f.Steps(1);
        maxX = std::max(maxX, h->localScale.x);
        maxY = std::max(maxY, h->localScale.y);
        if (h->localScale.x < prevX - 0.2f) jumpedBack = true;
        prevX = h->localScale.x;
    }
    EXPECT_NEAR(maxX, 1.5f * rest.x, 0.03f);
    EXPECT_NEAR(maxY, 1.25f * rest.y, 0.03f);
    EXPECT_TRUE(jumpedBack);  // a restart loop, not a yo-yo
}

}  // namespace
