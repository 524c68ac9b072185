// The bonus stage of a match pass: hands the control to the prize wheel,
// the treasure hunt or the dice board for each bonus group in turn
// (horizontal groups first, then vertical ones), waits for the game to
// report that it is done, collects its result and closes it.
#include <string>
#include <vector>

#include "board/grid_gen.h"
#include "board/slot_value.h"
#include "bonus/credit_bonus.h"
#include "bonus/free_spin_bonus.h"
#include "bonus/prize_wheel_spinner.h"
#include "scoring/score_tracker.h"

namespace game {

namespace {

constexpr double kPoll = 0.01;        // seconds between tests of a game's flag
constexpr double kAfterTreasure = 3;  // the opened boxes stay on show
constexpr double kAfterDice = 1;      // the total stays on show

void ShowSprite(eng::GameObject* o, bool shown) {
    if (!o) return;
    if (auto* sr = o->Get<eng::SpriteRenderer>()) sr->visible = shown;
}

void Voice(GridGen& g, int repeats, const eng::AudioClip* first, const eng::AudioClip* again) {
    const eng::AudioClip* c = repeats == 0 ? first : again;
    if (g.voiceover && c) g.voiceover->PlayOneShot(c);
}

void ShowWheel(GridGen& g, bool shown) {
    // The background with whatever the scene hangs under it (a veil).
    if (g.spinwheelbackground) {
        std::vector<eng::SpriteRenderer*> back;
        g.spinwheelbackground->GetAllInChildren(back, true);
        for (auto* sr : back) sr->visible = shown;
    }
    ShowSprite(g.theactualspinwheel, shown);
    ShowSprite(g.wheelselector, shown);
    // The backdrop takes the presses of the swipe, so none reaches a tile.
    if (g.spinwheelbackground)
        if (auto* a = g.spinwheelbackground->Get<eng::BoxArea>()) a->enabled = shown;
}

eng::Routine Wheel(GridGen& g, MatchPass& pass, std::string line) {
    auto* w = g.spinwheel ? g.spinwheel->Get<PrizeWheelSpinner>() : nullptr;
    if (!w) {
        g.Log("no prize wheel in this scene: spin bonus skipped");
        co_return;
    }
    g.Log(line);
    g.bonusplay = true;
    Voice(g, g.bonuscountrepeatspin, g.multiplierspin, g.spinagain);
    ShowWheel(g, true);
    w->swipetospinarrowactive = true;
    w->readytorepeat = true;
    while (!w->donespin) co_await eng::Seconds(kPoll);
    w->donespin = false;
    w->readytorepeat = false;
    g.bonusplay = false;
    for (auto* tile : pass.bonusplaywithhor)
        if (auto* v = tile ? tile->Get<SlotValue>() : nullptr) v->myscoreisvalue *= w->valuelandedon;
    ShowWheel(g, false);
    ++g.bonuscountrepeatspin;
}

eng::Routine Treasure(GridGen& g, std::string line) {
    auto* hunt = g.treasurehunt ? g.treasurehunt->Get<CreditBonus>() : nullptr;
    if (!hunt) {
        g.Log("no treasure hunt in this scene: treasure bonus skipped");
        co_return;
    }
    g.Log(line);
    g.bonusplay = true;
    Voice(g, g.bonuscountrepeattreasure, g.scorebonus, g.chooseagain);
    hunt->StartRoutine(hunt->SetBoxValues());
    hunt->wearereadytoplayagain = false;
    while (!hunt->wearereadytoplayagain) co_await eng::Seconds(kPoll);
    co_await eng::Seconds(kAfterTreasure);
    hunt->StartRoutine(hunt->ClearTreasureHunt());
    hunt->wearereadytoplayagain = false;
    if (auto* st = g.coindestroyer ? g.coindestroyer->Get<ScoreTracker>() : nullptr)
        st->AddToScore(hunt->clickedonesvalue, /*withTargetSound=*/false);
    g.bonusplay = false;
    ++g.bonuscountrepeattreasure;
}

eng::Routine Dice(GridGen& g, std::string line) {
    auto* dice = g.dicegame ? g.dicegame->Get<FreeSpinBonus>() : nullptr;
    if (!dice) {
        g.Log("no dice board in this scene: dice bonus skipped");
        co_return;
    }
    g.Log(line);
    g.bonusplay = true;
    Voice(g, g.bonuscountrepeatdice, g.freespinbonus, g.rollagain);
    dice->StartRoutine(dice->EnableDiceGame());
    dice->readytoplaydicegame = true;
    while (dice->readytoplaydicegame) co_await eng::Seconds(kPoll);
    co_await eng::Seconds(kAfterDice);
    dice->StartRoutine(dice->DisableDiceGame());
    g.bonusplay = false;
    ++g.bonuscountrepeatdice;
}

}  // namespace

eng::Routine GridGen::BonusStage(MatchPass& pass) {
    ListBonusGroups(pass);
    for (bool horizontal : {true, false}) {
        const std::string way = horizontal ? " horizontal" : " vertical";
        // Copied: a game never changes the lists, but the copy keeps the loop
        // independent of them.
        const std::vector<std::string> ids = horizontal ? pass.counthorbonusmatch : pass.countverbonusmatch;
        for (pass.bonuscount = 0; pass.bonuscount < static_cast<int>(ids.size()); ++pass.bonuscount) {
            GroupKind(pass, ids[static_cast<size_t>(pass.bonuscount)], horizontal);
            if (bonustype == "spin") co_await StartRoutine(Wheel(*this, pass, "we should get here for spin" + way));
            if (bonustype == "treasure")
                co_await StartRoutine(Treasure(*this, "we should get here for treasure" + way));
            if (bonustype == "dice") co_await StartRoutine(Dice(*this, "we should get here for dice" + way));
            pass.bonusplaywithhor.clear();
        }
    }
}

}  // namespace game
