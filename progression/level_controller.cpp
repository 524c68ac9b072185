#include "level_controller.h"

#include <string>

namespace game {

namespace {
bool Unlocked2WithFlag(eng::Store& p, const char* flag) {
    return p.GetInt("unlocked_level") == 2 && p.GetString("unlocked_level_anim_2") == flag;
}
}  // namespace

void LevelController::Start() {
    eng::InitTweens({.recycle = false, .safeMode = true, .logLevel = 1});
    eng::Store& p = Prefs();
    if (!p.HasInt("unlocked_level") && playermarker) playermarker->SetPosition(kPlayerOnLevel1);
    const std::string from = p.GetString("From_Level");
    if (from == "False") {
        StartRoutine(SetCurrLevel());
    } else if (from == "True") {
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

eng::Routine LevelController::PlaceCoin(eng::GameObject* coin, eng::Vec3 at, float seconds) {
    if (!coin) co_return;
    auto& copy = scene().Instantiate(*coin, at);
    co_await eng::ScaleTo(copy, kCoinScale, seconds);
}

void LevelController::PlaceLevel2Marker() {
    if (!levelmarker) return;
    // The locked look of level 2's spot, if the scene has one, makes way.
    if (auto* locked = scene().Find("lockedspot2")) scene().Destroy(*locked);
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
        p.SetString("unlocked_level_anim_2", "False");
        const std::string medal = p.GetString("Coins_Level_1");
        if (medal == "Bronze") {
            co_await StartRoutine(PlaceCoin(bronzecoinpref, kBronzeCoin, 0.5f));
            CoinSound();
        }
        if (medal == "Silver") {
            co_await StartRoutine(PlaceCoin(bronzecoinpref, kBronzeCoin, 0.3f));
            CoinSound();
            co_await StartRoutine(PlaceCoin(silvercoinpref, kSilverCoin, 0.3f));
            CoinSound();
        }
        if (medal == "Gold") {
            co_await StartRoutine(PlaceCoin(bronzecoinpref, kBronzeCoin, 0.3f));
            CoinSound();
            co_await StartRoutine(PlaceCoin(silvercoinpref, kSilverCoin, 0.3f));
            CoinSound();
            co_await StartRoutine(PlaceCoin(goldcoinpref, kGoldCoin, 0.3f));
            CoinSound();
        }
        if (playermarker) co_await eng::Move(*playermarker, kPlayerOnLevel2, 2.f);
        if (lburst) scene().Instantiate(*lburst, kUnlockBurst);
        PlaceLevel2Marker();
        if (levelhighlight) scene().Instantiate(*levelhighlight, kLevel2Highlight);
    }
    if (Unlocked2WithFlag(p, "False")) StartRoutine(SetCurrLevel());
    for (int m = 3; m <= 11; ++m) {
        const std::string flag = "unlocked_level_anim_" + std::to_string(m);
        if (p.GetInt("unlocked_level") == m && p.GetString(flag) == "True") p.SetString(flag, "False");
    }
    co_await eng::NextFrame();
}

eng::Routine LevelController::SetCurrLevel() {
    eng::Store& p = Prefs();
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
    co_await eng::NextFrame();
}

void LevelHighlighter::Start() {
    eng::InitTweens({.recycle = false, .safeMode = true, .logLevel = 1});
    eng::ScaleX(gameObject(), 1.5f, 0.7f)->SetLoops(-1, eng::LoopType::Restart);
    eng::ScaleY(gameObject(), 1.25f, 0.7f)->SetLoops(-1, eng::LoopType::Restart);
}

}  // namespace game
