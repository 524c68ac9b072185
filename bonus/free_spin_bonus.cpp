/*
 * Plays the dice game from a pressed button to an award of free spins. EnableDiceGame shows the
 * board and arms the roll button; the press raises rolled, which Update turns into one RollIt
 * routine. RollIt flies the dice, shows faces and total, walks the marker and adds the value that
 * BoardMarkerOn picked up on the way. DisableDiceGame then hides the board. The marker's place and
 * the free spins left are kept between games, so each game builds on the last.
 */
#include "bonus/free_spin_bonus.h"

#include <string>

#include "bonus/board_marker_on.h"
#include "bonus/free_spin_button.h"
#include "shared/board_state.h"

namespace game {

// Entry k is the point of space k + 1, and the order is the marker's path, so swapping entries
// changes the walk. The first entry is where the marker begins.
const eng::Vec3 FreeSpinBonus::kSpacePoints[FreeSpinBonus::kSpaces] = {
    {0.92f, -3.81f, -10.035f}, {-1.77f, -3.45f, -10.035f}, {-3.57f, -1.48f, -10.035f},
    {-3.12f, 1.0f, -10.035f},  {-1.74f, 2.68f, -10.035f},  {0.42f, 3.91f, -10.035f},
    {2.85f, 2.61f, -10.035f},  {3.58f, -1.35f, -10.035f},  {1.81f, -3.37f, -10.035f},
};

namespace {

constexpr eng::Vec3 kLandedScale{3, 3, 0};

void ShowSprite(eng::GameObject* o, bool shown) {
    if (!o) return;
    if (auto* sr = o->Get<eng::SpriteRenderer>()) sr->visible = shown;
}

template <class A>
void EnableArea(eng::GameObject* o, bool on) {
    if (!o) return;
    if (auto* a = o->Get<A>()) a->enabled = on;
}

void SetAnimator(eng::GameObject* die, bool on) {
    if (!die) return;
    if (auto* an = die->Get<eng::Animator>()) an->enabled = on;
}

void SetBools(eng::GameObject* die, const std::string& on, const std::string& off) {
    if (!die) return;
    if (auto* an = die->Get<eng::Animator>()) {
        an->SetBool(on, true);
        an->SetBool(off, false);
    }
}

}  // namespace

// Gives a reference, so Start can fill the points by index; the index is not checked and must be 0
// to 8.
eng::Vec3& FreeSpinBonus::Position(int i) {
    eng::Vec3* all[kSpaces] = {&position1, &position2, &position3, &position4, &position5,
                               &position6, &position7, &position8, &position9};
    return *all[i];
}

void FreeSpinBonus::RemapRefs(const eng::CloneMap& m) {
    for (auto** o : {&semiback, &backgrnd, &diceboard, &dice1, &dice2, &rollbtn, &diceboardmrkr, &rolledd1, &rolledd2,
                     &rolledtotaltext, &spinscoretracker})
        m.Fix(*o);
    m.Fix(thecamera);
    m.Fix(markermoveaudio);
}

// BoardMarkerOn learns a space's value from contact with these areas, so they have to be on while
// the marker walks.
void FreeSpinBonus::SetSpaceAreas(bool on) {
    if (!diceboard) return;
    std::vector<eng::PolygonArea*> spaces;
    diceboard->GetAllInChildren(spaces, true);
    for (auto* a : spaces) a->enabled = on;
}

void FreeSpinBonus::Start() {
    eng::InitTweens({.recycle = false, .safeMode = true, .logLevel = 1});
    boardmarkeron = 0;
    rolled = false;
    readytoplaydicegame = false;
    for (int i = 0; i < kSpaces; ++i) Position(i) = kSpacePoints[i];
    // The veil, the roll button and the board stay where the scene placed
    // them; the dice land back where it placed them.
    if (dice1) die1Rest_ = dice1->position();
    if (dice2) die2Rest_ = dice2->position();
    if (diceboardmrkr) diceboardmrkr->SetPosition(position1);
    // This must be a copy of one of the nine points, since RollIt finds the marker's space by
    // comparing against them. It is reset only here, so a later game goes on from the space where
    // the last one ended.
    currentposition = position1;
    for (auto* o : {semiback, backgrnd, rollbtn, diceboard, diceboardmrkr, dice1, dice2, rolledd1, rolledd2})
        ShowSprite(o, false);
    SetAnimator(dice1, false);
    SetAnimator(dice2, false);
    if (rolledtotaltext)
        if (auto* t = rolledtotaltext->Get<eng::TextMesh>()) t->visible = false;
    SetSpaceAreas(false);
}

void FreeSpinBonus::Update() {
    if (!rolled) return;
    // Dropped before the routine starts, so one press gives one roll and not one per frame.
    rolled = false;
    StartRoutine(RollIt());
}

void FreeSpinBonus::ShowBoard(bool shown) {
    for (auto* o : {semiback, backgrnd, rollbtn, diceboard, diceboardmrkr}) ShowSprite(o, shown);
    EnableArea<eng::CircleArea>(rollbtn, shown);
    EnableArea<eng::CircleArea>(diceboardmrkr, shown);
    // The background takes the presses that miss the roll button, so none
    // reaches the board below.
    EnableArea<eng::BoxArea>(backgrnd, shown);
    SetSpaceAreas(shown);
}

// The last press spent canroll and changed the sprite; both are restored here, or the button would
// refuse the next game.
eng::Routine FreeSpinBonus::EnableDiceGame() {
    if (rollbtn)
        if (auto* sr = rollbtn->Get<eng::SpriteRenderer>()) sr->sprite = rollact;
    ShowBoard(true);
    if (rollbtn)
        if (auto* b = rollbtn->Get<FreeSpinButton>()) b->canroll = true;
    co_await eng::NextFrame();
}

eng::Routine FreeSpinBonus::DisableDiceGame() {
    ShowBoard(false);
    if (rolledtotaltext)
        if (auto* t = rolledtotaltext->Get<eng::TextMesh>()) t->visible = false;
    co_await eng::NextFrame();
}

// Each edge gets a pair of points 23 pixels either side of its middle, one for each die. For 800 x
// 600 the left pair is (23, 277) and (23, 323), the top pair (377, 600) and (423, 600), the right
// pair (777, 323) and (777, 277). Without a camera the pixel values are returned unconverted.
std::vector<eng::Vec3> FreeSpinBonus::FlightPoints(int w, int h) const {
    const int hw = w / 2, hh = h / 2;
    const float d = kCameraDepth;
    const eng::Vec3 screen[6] = {
        {23.f, static_cast<float>(hh - 23), d},
        {23.f, static_cast<float>(hh + 23), d},
        {static_cast<float>(hw - 23), static_cast<float>(h), d},
        {static_cast<float>(hw + 23), static_cast<float>(h), d},
        {static_cast<float>(w - 23), static_cast<float>(hh + 23), d},
        {static_cast<float>(w - 23), static_cast<float>(hh - 23), d},
    };
    std::vector<eng::Vec3> out;
    for (auto s : screen) out.push_back(thecamera ? thecamera->ScreenToWorld(s) : s);
    return out;
}

eng::Routine FreeSpinBonus::RollIt() {
    // 1. The dice fly.
    if (markermoveaudio && dicerollsound) markermoveaudio->PlayOneShot(dicerollsound);
    randd1 = Rand().RangeInt(0, 6);
    randd2 = Rand().RangeInt(0, 6);
    // A face index outside the list gives a null sprite instead of a read past its end.
    auto face = [&](int k) -> const eng::Sprite* {
        return k >= 0 && k < static_cast<int>(largedice.size()) ? largedice[static_cast<size_t>(k)] : nullptr;
    };
    if (rolledd1)
        if (auto* sr = rolledd1->Get<eng::SpriteRenderer>()) sr->sprite = face(randd1);
    if (rolledd2)
        if (auto* sr = rolledd2->Get<eng::SpriteRenderer>()) sr->sprite = face(randd2);
    // The last landing left the dice at kLandedScale, so they return to normal size before they
    // fly again.
    if (dice1) dice1->localScale = {1, 1, 1};
    if (dice2) dice2->localScale = {1, 1, 1};

    int w = thecamera ? thecamera->pixelWidth() : engine().width();
    int h = thecamera ? thecamera->pixelHeight() : engine().height();
    auto pts = FlightPoints(w, h);
    const eng::Vec3 leftlower = pts[0], leftupper = pts[1], topleft = pts[2], topright = pts[3], rightupper = pts[4],
                    rightlower = pts[5];

    ShowSprite(dice1, true);
    SetAnimator(dice1, true);
    SetBools(dice1, "playitd1", "stopitd1");
    ShowSprite(dice2, true);
    SetAnimator(dice2, true);
    SetBools(dice2, "playitd2", "stopitd2");

    Log("left" + eng::ToString(leftlower));
    Log("top" + eng::ToString(topleft));
    Log("right" + eng::ToString(rightupper));

    std::shared_ptr<eng::Sequence> rolldicesequence;
    if (dice1) {
        // Three legs round the edges and one home take 0.2 + 0.3 + 0.2 + 0.2 = 0.9 s. Join runs
        // the scaling beside the last move, so the die grows while it lands, not afterwards.
        rolldicesequence = eng::MakeSequence(*dice1);
        rolldicesequence->Append(eng::Move(*dice1, leftlower, 0.2f));
        rolldicesequence->Append(eng::Move(*dice1, topleft, 0.3f));
        rolldicesequence->Append(eng::Move(*dice1, rightupper, 0.2f));
        rolldicesequence->Append(eng::Move(*dice1, die1Rest_, 0.2f));
        rolldicesequence->Join(eng::ScaleTo(*dice1, kLandedScale, 0.2f));
    }
    if (dice2) {
        // Die 2 uses the other point of each pair and takes 0.3 + 0.2 + 0.3 + 0.3 = 1.1 s, longer
        // than die 1, which is why die 1 is waited for and shown first.
        rolldicesequenced2 = eng::MakeSequence(*dice2);
        rolldicesequenced2->Append(eng::Move(*dice2, leftupper, 0.3f));
        rolldicesequenced2->Append(eng::Move(*dice2, topright, 0.2f));
        rolldicesequenced2->Append(eng::Move(*dice2, rightlower, 0.3f));
        rolldicesequenced2->Append(eng::Move(*dice2, die2Rest_, 0.3f));
        rolldicesequenced2->Join(eng::ScaleTo(*dice2, kLandedScale, 0.3f));
    }
    if (rolldicesequence) co_await eng::TweenRef(rolldicesequence);

    // 2. Die 1 has landed: its large face shows.
    ShowSprite(dice1, false);
    SetAnimator(dice1, false);
    SetBools(dice1, "stopitd1", "playitd1");
    ShowSprite(rolledd1, true);
    if (rolldicesequenced2) co_await eng::TweenRef(rolldicesequenced2);

    // 3. Die 2 has landed.
    ShowSprite(dice2, false);
    SetAnimator(dice2, false);
    SetBools(dice2, "stopitd2", "playitd2");
    ShowSprite(rolledd2, true);
    co_await eng::Seconds(2);

    // 4. The total.
    ShowSprite(rolledd1, false);
    ShowSprite(rolledd2, false);
    // The rolls count from 0, hence the 2: faces 3 and 5 are stored as 2 and 4, and 2 + 4 + 2 = 8.
    rolledtotal = randd1 + randd2 + 2;
    if (rolledtotaltext)
        if (auto* t = rolledtotaltext->Get<eng::TextMesh>()) {
            t->text = std::to_string(rolledtotal);
            t->visible = true;
        }
    ShowSprite(semiback, false);

    // 5. The marker steps round the ring, one space per point.
    for (int i = 0; i < rolledtotal; ++i) {
        // Each pass finds the marker's space and moves it on by one. From the eighth space a total
        // of 3 matches k = 7, 8 and 0 in turn and ends on the second space; a total above 9 runs
        // past the starting space.
        int justonce = 0;
        for (int k = 0; k < kSpaces && justonce == 0; ++k) {
            // Exact comparison of floats works here because currentposition is only ever copied
            // from these points, never computed.
            if (!(Position(k) == currentposition)) continue;
            const eng::Vec3 next = Position((k + 1) % kSpaces);
            if (diceboardmrkr) co_await eng::Move(*diceboardmrkr, next, kStepSeconds);
            if (markermoveaudio && movecompletesound) markermoveaudio->PlayOneShot(movecompletesound);
            currentposition = next;
            // Ends the search; otherwise the next k would match the new currentposition and the
            // marker would move again within the same step.
            justonce = 1;
        }
    }

    // 6. The award. Free-spin mode goes on only with free spins to count
    // down: a space worth 0 with none left must not make every spin free.
    int won = 0;
    if (diceboardmrkr)
        if (auto* m = diceboardmrkr->Get<BoardMarkerOn>()) won = m->markeron;
    // Added to what is left, not assigned: 3 unused spins and a space worth 5 make 8.
    boardmarkeron += won;
    if (boardmarkeron > 0 && spinscoretracker)
        if (auto* sp = spinscoretracker->Get<SpinFlags>()) sp->freespin = true;
    // Lowered after the award is booked, so code that sees the game ended also finds the new
    // count.
    readytoplaydicegame = false;
    co_await eng::NextFrame();
}

void FreeSpinBonus::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"semiback", semiback},
             {"backgrnd", backgrnd},
             {"diceboard", diceboard},
             {"dice1", dice1},
             {"dice2", dice2},
             {"rollact", rollact},
             {"thecamera", thecamera}});
    // One entry for each face of a die, as RollIt indexes the list with the rolls.
    w.NeedsAll("largedice", largedice, 6);
    w.Needs({{"rolledd1", rolledd1},
             {"rolledd2", rolledd2},
             {"rolledtotaltext", rolledtotaltext},
             {"markermoveaudio", markermoveaudio},
             {"movecompletesound", movecompletesound},
             {"dicerollsound", dicerollsound}});
    w.Carries<FreeSpinButton>("rollbtn", rollbtn);
    w.Carries<BoardMarkerOn>("diceboardmrkr", diceboardmrkr);
    w.Carries<SpinFlags>("spinscoretracker", spinscoretracker);
}

}  // namespace game
