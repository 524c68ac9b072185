// The built-in player's bonus games: a horizontal swipe across the screen
// for the prize wheel, a tap on one of the treasure boxes, a press of the
// dice board's roll button. All through the input a finger gives.
#include "autoplay_parts.h"
#include "board/grid_gen.h"
#include "bonus/credit_bonus.h"
#include "bonus/credit_bonus_box.h"
#include "bonus/free_spin_bonus.h"
#include "bonus/free_spin_button.h"
#include "bonus/prize_wheel_spinner.h"

namespace game::autoplay {

namespace {

constexpr int kSwipeFrames = 8;
constexpr float kSwipeHeight = 0.42f;                  // of the screen, clear of the buttons
constexpr float kSwipeFrom = 0.15f, kSwipeTo = 0.85f;  // of the screen's width

bool PlayWheel(eng::Engine& e, GridGen& g) {
    auto* w = g.spinwheel ? g.spinwheel->Get<PrizeWheelSpinner>() : nullptr;
    if (!w || w->spinning || !w->swipetospinarrowactive) return false;
    float width = static_cast<float>(e.width()), y = kSwipeHeight * static_cast<float>(e.height());
    eng::Vec2 left{kSwipeFrom * width, y}, right{kSwipeTo * width, y};
    if (e.random().RangeInt(0, 2) == 0) e.input().Swipe(left, right, kSwipeFrames);
    else e.input().Swipe(right, left, kSwipeFrames);
    return true;
}

bool PlayHunt(eng::Engine& e, GridGen& g) {
    auto* hunt = g.treasurehunt ? g.treasurehunt->Get<CreditBonus>() : nullptr;
    if (!hunt || hunt->onewasclicked) return false;
    std::vector<eng::GameObject*> open;
    for (int i = 0; i < hunt->BoxesDealt(); ++i) {
        auto* box = hunt->theboxes[static_cast<size_t>(i)];
        auto* b = box ? box->Get<CreditBonusBox>() : nullptr;
        if (b && b->Tap() && b->Tap()->enabled) open.push_back(box);
    }
    if (open.empty()) return false;
    TapWorld(e, *open[static_cast<size_t>(e.random().RangeInt(0, static_cast<int>(open.size())))]);
    return true;
}

bool PlayDice(eng::Engine& e, GridGen& g) {
    auto* dice = g.dicegame ? g.dicegame->Get<FreeSpinBonus>() : nullptr;
    if (!dice || !dice->readytoplaydicegame || !dice->rollbtn) return false;
    auto* btn = dice->rollbtn->Get<FreeSpinButton>();
    auto* area = dice->rollbtn->Get<eng::CircleArea>();
    if (!btn || !btn->canroll || !area || !area->enabled) return false;
    TapWorld(e, *dice->rollbtn);
    return true;
}

}  // namespace

bool PlayBonus(eng::Engine& e, const Sight& seen) {
    auto* g = seen.board;
    if (!g || !g->bonusplay) return false;
    if (g->bonustype == "spin") return PlayWheel(e, *g);
    if (g->bonustype == "treasure") return PlayHunt(e, *g);
    if (g->bonustype == "dice") return PlayDice(e, *g);
    return false;
}

}  // namespace game::autoplay
