#include "scoring/score_tracker.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string_view>

#include "bonus/free_spin_bonus.h"
#include "scoring/coin_drop_destroyer.h"
#include "shared/board_state.h"

namespace game {

namespace {

// Writes `prefix` and v into the text when it does not read so already: the
// counters change on few frames, and the text is set every frame. What was
// written last, and for which number, spares the formatting while the
// number stays.
void ShowNumber(eng::TextLabel& t, std::string_view prefix, int v, ScoreTracker::Shown& last) {
    if (last.known && last.value == v && last.prefix == prefix && t.text == last.text) return;
    char buf[48];
    char* end = std::copy(prefix.begin(), prefix.end(), buf);
    end = std::to_chars(end, buf + sizeof buf, v).ptr;
    std::string_view shown(buf, static_cast<size_t>(end - buf));
    if (t.text != shown) t.text.assign(shown);
    last.prefix = prefix, last.value = v, last.known = true;
    last.text.assign(shown);
}

}  // namespace

void ScoreTracker::Start() {
    targetachievedplayonce = false;
    std::ostringstream t;
    t.precision(7);
    t << targetscore;
    if (targettext) targettext->text = "Target: " + t.str();
    won = 0;
    credtracker = startingcredits;
    bettracker = startingbet;
}

void ScoreTracker::Update() {
    if (dascore) ShowNumber(*dascore, {}, won, shownScore_);
    if (credits) ShowNumber(*credits, {}, credtracker, shownCredits_);
    if (!bet) return;
    auto* spinner = spinner_.Of(thespinner);
    if (!spinner || !spinner->freespin) {
        bet->gameObject().localScale = {0.7f, 0.7f, 1};
        ShowNumber(*bet, {}, bettracker, shownBet_);
    } else {
        auto* dice = dice_.Of(freespins);
        bet->gameObject().localScale = {0.3f, 0.3f, 1};
        ShowNumber(*bet, "Free Spins ", dice ? dice->boardmarkeron : 0, shownBet_);
    }
}

void ScoreTracker::OnContactBegin(eng::Area&, eng::Area& other) {
    // The coin is the object tagged "Coin" that the area belongs to (its
    // trigger area may sit on a child behind the tiles).
    eng::GameObject* coin = &other.gameObject();
    if (coin->tag != "Coin" && coin->parent() && coin->parent()->tag == "Coin") coin = coin->parent();
    if (coin->tag != "Coin") return;
    Collect(*coin);
}

void ScoreTracker::Collect(eng::GameObject& coinObject) {
    eng::GameObject* coin = &coinObject;
    if (coin->IsDestroyed()) return;
    auto* c = coin->Get<CoinDropDestroyer>();
    int v = c ? c->myvalue : 0;
    if (coindroppersound && !coindroppersound->isPlaying()) {
        if (v > 30) coindroppersound->PlayOneShot(coindropsound5);
        else if (v >= 21) coindroppersound->PlayOneShot(coindropsound4);
        else if (v == 20) coindroppersound->PlayOneShot(coindropsound3);
    }
    AddToScore(v, true);
    scene().Destroy(*coin);
}

void ScoreTracker::AddToScore(int v, bool withTargetSound) {
    double from = won, to = static_cast<double>(won) + v;
    double T = targetscore, S = secondscore;
    // The share of [from, to] that lies in [lo, hi].
    auto share = [&](double lo, double hi) { return std::max(0.0, std::min(to, hi) - std::max(from, lo)); };
    double s1 = share(-1e300, T), s2 = share(T, S), s3 = share(S, 1e300);
    // The bar grows by its band's formula up to `thirdpercscale` and no
    // further: a large amount fills it to the third mark, never past its frame.
    auto grow = [&](double amount, double over, float scale, float mark) {
        if (!progbar || amount <= 0) return;
        double k = amount / over;
        if (scale > 0) k = std::min(k, (thirdpercscale - progbar->localScale.x) / static_cast<double>(scale));
        if (k <= 0) return;
        progbar->localScale.x += static_cast<float>(k * scale);
        eng::Vec3 p = progbar->position();
        p.x += static_cast<float>(k * (mark - startxpos) * 0.5);
        progbar->SetPosition(p);
    };
    grow(s1, targetscore, targpercscale, hundpercxpos);
    grow(s2, secondscore, secondpercscale, secondachievementpos);
    grow(s3, thirdscore, thirdpercscale, thirdachievementpos);
    won += v;
    if (withTargetSound && !targetachievedplayonce && won >= targetscore) {
        if (coindroppersound) coindroppersound->PlayOneShot(targetachieved);
        targetachievedplayonce = true;
    }
}

void ScoreTracker::Wiring(eng::WiringCheck& w) const {
    w.Needs(
        {{"progbar", progbar}, {"dascore", dascore}, {"credits", credits}, {"bet", bet}, {"targettext", targettext}});
    w.Needs({{"coindroppersound", coindroppersound},
             {"coindropsound3", coindropsound3},
             {"coindropsound4", coindropsound4},
             {"coindropsound5", coindropsound5},
             {"targetachieved", targetachieved}});
    w.Carries<FreeSpinBonus>("freespins", freespins);
    w.Carries<SpinFlags>("thespinner", thespinner);
}

}  // namespace game
