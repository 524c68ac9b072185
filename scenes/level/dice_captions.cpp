#include "dice_captions.h"

#include <string>

#include "bonus/free_spin_bonus.h"
#include "scenes/level/level_values.h"
#include "shared/kit.h"

namespace game {

namespace {
// Inside the ring: "ROLL" left of the total (under the board's title), the
// award in the ring's upper part, clear of the spaces.
// Both show only while the board does.
constexpr eng::Vec3 kRollOffset{-1.55f, 0, 0};
constexpr kit::TextStyle kRollText{0.55f, level::kCream, level::kBonusOutline, false};
constexpr eng::Vec3 kAwardAt{0, 1.65f, -10.5f};
constexpr kit::TextStyle kAwardText{0.75f, level::kGold, level::kBonusOutline, false};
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
        // GCC 12 wrongly warns that assigning a literal to a string may overlap (its bug 105651).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        if (won > 0) {
            words = "+";
            words += std::to_string(won);
            words += " FREE SPINS";
        }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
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
    dc.roll = &kit::Text(kit::Object(s, "DiceRollCaption", kRollOffset, &total.gameObject()), kRollText, "ROLL");
    dc.award = &kit::Text(kit::Object(s, "DiceAwardText", kAwardAt, &diceGame), kAwardText);
}

void DiceCaptions::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"dice", dice}, {"total", total}, {"roll", roll}, {"award", award}});
}

}  // namespace game
