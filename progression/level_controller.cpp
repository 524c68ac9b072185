/*
 * Draws the player's progress on the level map from the values in Prefs(). Start reads
 * "From_Level" and runs either SetCurrLevel, which sets out the open levels at once, or
 * SetCoinsAndMove, which plays a pending unlock step by step and then goes on to SetCurrLevel. The
 * steps are coroutines that await one another, so coins, walk, burst and marker follow in order.
 * Each unlock has a stored "unlocked_level_anim_N" flag, the text "True" or "False", which is
 * cleared before its sequence starts. Level 2 has fixed places and its own branch; later levels
 * take theirs from levelspots.
 */
#include "level_controller.h"

#include <algorithm>
#include <string>

#include "level_data.h"
#include "progression/level_select.h"

namespace game {

namespace {
// The flag is compared as text, so "True" (unlock still to be played) and "False" (already played)
// are two separate tests, and any other text fails both.
bool Unlocked2WithFlag(eng::Store& p, const char* flag) {
    return p.GetInt("unlocked_level") == 2 && p.GetString("unlocked_level_anim_2") == flag;
}
}  // namespace

// Places around a level's marker spot, as level 2's stand around its spot.
namespace {
// The first three offsets are differences of level 2's fixed places: the player's -3.32 less the
// marker's -3.86 gives 0.54, the highlight's -4 less -3.86 gives -0.14. Moving one of those places
// means changing its offset too, or later levels will no longer match level 2.
constexpr eng::Vec2 kPlayerAbove{0, 0.54f};
constexpr eng::Vec2 kBurstOffset{-0.01f, 0};
constexpr eng::Vec2 kHighlightBelow{0, -0.14f};
constexpr eng::Vec2 kCoinOffsets[3] = {{-0.18f, -0.73f}, {0.01f, -0.76f}, {0.2f, -0.73f}};
}  // namespace

// A level beyond the end of levelspots falls back to level 2's place instead of reading past the
// list. The spots hold only x and y, so the depth is always that of the fixed place.
eng::Vec3 LevelController::PlayerOn(int n) const {
    if (n <= 1) return kPlayerOnLevel1;
    if (n == 2 || static_cast<size_t>(n) > levelspots.size()) return kPlayerOnLevel2;
    eng::Vec2 p = levelspots[static_cast<size_t>(n - 1)];
    return {p.x + kPlayerAbove.x, p.y + kPlayerAbove.y, kPlayerOnLevel2.z};
}

// n must be at least 1, as 0 would pass the size test and index before the first spot; the calls
// here pass 2 or more.
eng::Vec3 LevelController::MarkerAt(int n) const {
    if (n == 2 || static_cast<size_t>(n) > levelspots.size()) return kLevel2Marker;
    eng::Vec2 p = levelspots[static_cast<size_t>(n - 1)];
    return {p.x, p.y, kLevel2Marker.z};
}

eng::Vec3 LevelController::HighlightOn(int n) const {
    if (n == 2 || static_cast<size_t>(n) > levelspots.size()) return kLevel2Highlight;
    eng::Vec2 p = levelspots[static_cast<size_t>(n - 1)];
    return {p.x + kHighlightBelow.x, p.y + kHighlightBelow.y, kLevel2Highlight.z};
}

eng::Vec3 LevelController::BurstAt(int n) const {
    if (n == 2 || static_cast<size_t>(n) > levelspots.size()) return kUnlockBurst;
    eng::Vec2 p = levelspots[static_cast<size_t>(n - 1)];
    return {p.x + kBurstOffset.x, p.y + kBurstOffset.y, kUnlockBurst.z};
}

// medal indexes both arrays, so it must be 0, 1 or 2. With a spot at (1, 2), bronze goes to (0.82,
// 1.27), silver to (1.01, 1.24) and gold to (1.2, 1.27).
eng::Vec3 LevelController::CoinBeside(int n, int medal) const {
    const eng::Vec3 level1[3] = {kBronzeCoin, kSilverCoin, kGoldCoin};
    if (n <= 1 || static_cast<size_t>(n) > levelspots.size()) return level1[medal];
    eng::Vec2 p = levelspots[static_cast<size_t>(n - 1)];
    return {p.x + kCoinOffsets[medal].x, p.y + kCoinOffsets[medal].y, kBronzeCoin.z};
}

// The stored number is capped by kLevelCount and, if there are spots, by their number: 5 stored
// with four spots gives 4. An empty list sets no cap.
int LevelController::OpenLevels() const {
    int open = std::min(Prefs().GetInt("unlocked_level"), kLevelCount);
    if (!levelspots.empty()) open = std::min(open, static_cast<int>(levelspots.size()));
    return open;
}

void LevelController::PlaceMarker(int n) {
    if (!levelmarker || !Levels().Find(n)) return;  // a refused level stays locked
    // The name matters beyond the scene lookup: LevelSelect reads the level number back from it
    // when the marker is tapped. The lookup makes repeated calls harmless, so callers can loop
    // from 2 over markers that already stand.
    const std::string name = "levelmarker" + std::to_string(n);
    if (scene().Find(name)) return;
    if (auto* locked = scene().Find("lockedspot" + std::to_string(n))) scene().Destroy(*locked);
    auto& marker = scene().Instantiate(*levelmarker, MarkerAt(n), nullptr, name);
    if (auto* text = marker.GetInChildren<eng::TextMesh>(true)) text->text = std::to_string(n);
}

// The text is held by reference while the routine is suspended. Callers must await it in the same
// expression that makes the string, as those here do; started without awaiting, it would go on to
// read a destroyed temporary. A medal implies the ones below it, so "Gold" places three coins in
// turn, 0.9 seconds in all, and any other text places none.
eng::Routine LevelController::PlaceCoins(int level, const std::string& medal) {
    if (medal == "Bronze") {
        co_await StartRoutine(PlaceCoin(bronzecoinpref, CoinBeside(level, 0), 0.5f));
        CoinSound();
    }
    if (medal == "Silver") {
        co_await StartRoutine(PlaceCoin(bronzecoinpref, CoinBeside(level, 0), 0.3f));
        CoinSound();
        co_await StartRoutine(PlaceCoin(silvercoinpref, CoinBeside(level, 1), 0.3f));
        CoinSound();
    }
    if (medal == "Gold") {
        co_await StartRoutine(PlaceCoin(bronzecoinpref, CoinBeside(level, 0), 0.3f));
        CoinSound();
        co_await StartRoutine(PlaceCoin(silvercoinpref, CoinBeside(level, 1), 0.3f));
        CoinSound();
        co_await StartRoutine(PlaceCoin(goldcoinpref, CoinBeside(level, 2), 0.3f));
        CoinSound();
    }
}

// Sets the scene to how it stood before the unlock, with earlier markers up and the player on m -
// 1, and then plays the change. For m = 5 the markers 2 to 4 are ensured, level 4's coins drop,
// and the player walks from 4 to 5 in 2 seconds before the burst and the new marker.
eng::Routine LevelController::UnlockLevel(int m) {
    eng::Store& p = Prefs();
    for (int k = 2; k < m; ++k) PlaceMarker(k);
    if (playermarker) playermarker->SetPosition(PlayerOn(m - 1));
    co_await StartRoutine(PlaceCoins(m - 1, p.GetString("Coins_Level_" + std::to_string(m - 1))));
    if (playermarker) co_await eng::Move(*playermarker, PlayerOn(m), 2.f);
    if (lburst) scene().Instantiate(*lburst, BurstAt(m));
    PlaceMarker(m);
    if (levelhighlight) scene().Instantiate(*levelhighlight, HighlightOn(m));
}

void LevelController::Start() {
    eng::InitTweens({.recycle = false, .safeMode = true, .logLevel = 1});
    eng::Store& p = Prefs();
    if (!p.HasInt("unlocked_level") && playermarker) playermarker->SetPosition(kPlayerOnLevel1);
    const std::string from = p.GetString("From_Level");
    if (from == "False") {
        StartRoutine(SetCurrLevel());
    } else if (from == "True") {
        // Cleared before the sequence runs, so that the next visit to the map takes the
        // SetCurrLevel branch. With any other value in "From_Level" neither routine runs and the
        // map stays as the scene laid it out.
        p.SetString("From_Level", "False");
        StartRoutine(SetCoinsAndMove());
    }
    playsoundonce = false;
}

void LevelController::CoinSound() {
    playsoundonce = true;
    if (auto* src = gameObject().Get<eng::AudioSource>()) src->PlayOneShot(coinsuccesssound);
    playsoundonce = false;
}

// The copy grows or shrinks from the template's own scale to kCoinScale. Without a template the
// routine ends at once, and the caller goes on to the sound and the next coin.
eng::Routine LevelController::PlaceCoin(eng::GameObject* coin, eng::Vec3 at, float seconds) {
    if (!coin) co_return;
    auto& copy = scene().Instantiate(*coin, at);
    co_await eng::ScaleTo(copy, kCoinScale, seconds);
}

void LevelController::PlaceLevel2Marker() {
    if (!levelmarker) return;
    // The locked look of level 2's spot, if the scene has one, makes way.
    if (auto* locked = scene().Find("lockedspot2")) scene().Destroy(*locked);
    // The name is the one PlaceMarker(2) looks for, so the loops over open levels do not add
    // another marker here.
    auto& marker = scene().Instantiate(*levelmarker, kLevel2Marker, nullptr, "levelmarker2");
    // GCC 12 wrongly warns that assigning a literal to a string may overlap (its bug 105651).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    if (auto* text = marker.GetInChildren<eng::TextMesh>(true)) text->text = "2";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}

eng::Routine LevelController::SetCoinsAndMove() {
    eng::Store& p = Prefs();
    if (auto* h = scene().Find("levelhighlighter")) scene().Destroy(*h);

    if (Unlocked2WithFlag(p, "True")) {
        // Cleared before the first wait: if the player leaves the map midway, the unlock counts as
        // shown and is not played again.
        p.SetString("unlocked_level_anim_2", "False");
        co_await StartRoutine(PlaceCoins(1, p.GetString("Coins_Level_1")));
        if (playermarker) co_await eng::Move(*playermarker, kPlayerOnLevel2, 2.f);
        if (lburst) scene().Instantiate(*lburst, kUnlockBurst);
        PlaceLevel2Marker();
        if (levelhighlight) scene().Instantiate(*levelhighlight, kLevel2Highlight);
    }
    if (Unlocked2WithFlag(p, "False")) StartRoutine(SetCurrLevel());
    // A later level just unlocked: the same sequence at its own place, then
    // the open levels as on any visit.
    const int unlocked = p.GetInt("unlocked_level");
    const int open = OpenLevels();
    if (unlocked >= 3) {
        const std::string flag = "unlocked_level_anim_" + std::to_string(unlocked);
        // The sequence needs a spot for the new level. With 5 unlocked but four spots, open is 4,
        // so the sequence is skipped and SetCurrLevel shows the map up to level 4.
        if (unlocked == open && p.GetString(flag) == "True") {
            p.SetString(flag, "False");
            co_await StartRoutine(UnlockLevel(unlocked));
        }
        StartRoutine(SetCurrLevel());
    }
    // Clears a flag that the branch above passed over, as in the case of 5 unlocked and four
    // spots.
    for (int m = 3; m <= 11; ++m) {
        const std::string flag = "unlocked_level_anim_" + std::to_string(m);
        if (p.GetInt("unlocked_level") == m && p.GetString(flag) == "True") p.SetString(flag, "False");
    }
    co_await eng::NextFrame();
}

eng::Routine LevelController::SetCurrLevel() {
    eng::Store& p = Prefs();
    // Both objects are looked up before anything is destroyed, and player is still used as a
    // template further down. No co_await may come between the Destroy calls and the last
    // Instantiate, or the pointer would outlive its object.
    eng::GameObject* highlighter = scene().Find("levelhighlighter");
    eng::GameObject* player = scene().Find("playermarker");
    if (highlighter) scene().Destroy(*highlighter);
    if (player) scene().Destroy(*player);
    if (Unlocked2WithFlag(p, "False")) {
        PlaceLevel2Marker();
        if (levelhighlight) scene().Instantiate(*levelhighlight, kLevel2Highlight);
        // Removal takes effect at the end of the frame: the copy is made from
        // the marker as it stands.
        if (player) scene().Instantiate(*player, kPlayerOnLevel2);
    }
    // Level 3 and on: every open level's marker, the highlight and the
    // player marker on the newest.
    if (const int open = OpenLevels(); open >= 3) {
        // PlaceMarker passes over markers already up and levels whose data did not load, so a
        // refused level leaves a gap without stopping the later ones.
        for (int k = 2; k <= open; ++k) PlaceMarker(k);
        if (levelhighlight) scene().Instantiate(*levelhighlight, HighlightOn(open));
        if (player) scene().Instantiate(*player, PlayerOn(open));
    }
    co_await eng::NextFrame();
}

void LevelHighlighter::Start() {
    eng::InitTweens({.recycle = false, .safeMode = true, .logLevel = 1});
    // Both axes take 0.7 seconds, which keeps them in step. Restart jumps back to the starting
    // scale on every round instead of shrinking back, and -1 repeats without end.
    eng::ScaleX(gameObject(), 1.5f, 0.7f)->SetLoops(-1, eng::LoopType::Restart);
    eng::ScaleY(gameObject(), 1.25f, 0.7f)->SetLoops(-1, eng::LoopType::Restart);
}

void LevelController::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"playermarker", playermarker},
             {"bronzecoinpref", bronzecoinpref},
             {"silvercoinpref", silvercoinpref},
             {"goldcoinpref", goldcoinpref},
             {"coinsuccesssound", coinsuccesssound},
             {"lburst", lburst}});
    // These two templates are named with the behaviour they must carry: without LevelHighlighter
    // the highlight would not pulse, and without LevelSelect a tap on a marker would open no
    // panel.
    w.Carries<LevelHighlighter>("levelhighlight", levelhighlight);
    w.Carries<LevelSelect>("levelmarker", levelmarker);
}

}  // namespace game
