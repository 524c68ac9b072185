#include "dice_captions.h"

#include <string>

#include "bonus/free_spin_bonus.h"

namespace game {

namespace {
// Inside the ring: "ROLL" left of the total (under the board's title), the
// award in the ring's upper part, clear of the spaces.
constexpr eng::Vec3 kRollOffset{-1.55f, 0, 0};
constexpr float kRollSize = 0.55f;
constexpr eng::Vec3 kAwardAt{0, 1.65f, -10.5f};
constexpr float kAwardSize = 0.75f;
constexpr eng::Color kCream{1.f, 0.96f, 0.85f, 1};
constexpr eng::Color kGold{1.0f, 0.84f, 0.3f, 1};
constexpr eng::Color kOutline{0.35f, 0.18f, 0.02f, 1};
}  // namespace

void DiceCaptions::LateUpdate() {
    if (!dice || !total || !roll || !award) return;
    if (dice->readytoplaydicegame && !playing_) {
        playing_ = true;
        before_ = dice->boardmarkeron;
        award->visible = false;
    }
    if (!dice->readytoplaydicegame && playing_) {
        // The marker has landed: what it gave.
        playing_ = false;
        const int won = dice->boardmarkeron - before_;
        std::string words = "NO FREE SPINS";
        if (won > 0) {
            words = "+";
            words += std::to_string(won);
            words += " FREE SPINS";
        }
        award->text = words;
        award->visible = true;
    }
    if (!total->visible) award->visible = false;  // the board has closed
    roll->visible = total->visible;
}

void AddDiceCaptions(eng::Scene& s, eng::GameObject& diceGame, eng::TextMesh& total) {
    auto& dc = diceGame.Add<DiceCaptions>();
    dc.dice = diceGame.Get<FreeSpinBonus>();
    dc.total = &total;
    auto text = [&](const std::string& name, eng::Vec3 at, float size, eng::Color c, eng::GameObject* parent) {
        auto& o = s.Create(name, parent);
        o.localPosition = at;
        auto& t = o.Add<eng::TextMesh>();
        t.size = size;
        t.color = c;
        t.outline = kOutline;
        t.visible = false;
        return &t;
    };
    dc.roll = text("DiceRollCaption", kRollOffset, kRollSize, kCream, &total.gameObject());
    dc.roll->text = "ROLL";
    dc.award = text("DiceAwardText", kAwardAt, kAwardSize, kGold, &diceGame);
}

void DiceCaptions::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"dice", dice}, {"total", total}, {"roll", roll}, {"award", award}});
}

}  // namespace game
