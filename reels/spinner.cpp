/*
 * Runs a spin in two halves. ButtonClicker settles the cost and the outcome in one call, and
 * Update then plays out the scrolling frame by frame while buttonclicked is set. Both find the
 * three board cells through the chosen strip's shared indices, so these must not change between
 * the press and the last stop, or the cells hidden would not be the cells shown again. The strip
 * tiles are throwaway: the result lives in the cells' own records.
 */
#include "reels/spinner.h"

#include "board/grid_gen.h"
#include "board/slot_tracker.h"
#include "bonus/free_spin_bonus.h"
#include "scoring/score_tracker.h"

namespace game {

namespace {

eng::GameObject* BoardCell(int k) {
    int row = k == 0   ? ChosenStrip::selectedyindex1
              : k == 1 ? ChosenStrip::selectedyindex2
                       : ChosenStrip::selectedyindex3;
    int col = k == 0   ? ChosenStrip::selectedxindex1
              : k == 1 ? ChosenStrip::selectedxindex2
                       : ChosenStrip::selectedxindex3;
    // An index outside the grid gives null, and the callers then leave that cell alone.
    if (row < 0 || row >= static_cast<int>(BoardGrid::grid.size())) return nullptr;
    if (col < 0 || col >= static_cast<int>(BoardGrid::grid[row].size())) return nullptr;
    return BoardGrid::grid[row][col];
}

void RemoveChildren(eng::Scene& s, eng::GameObject* holder) {
    if (!holder) return;
    // The list is taken before the loop because destroying a child may change the holder's own
    // list.
    auto kids = holder->children();
    for (auto* k : kids) s.Destroy(*k);
}

// Only the drawing is switched; the cell and its record stay in the grid.
void ShowCell(int k, bool shown) {
    if (auto* cell = BoardCell(k))
        if (auto* sr = cell->Get<eng::SpriteRenderer>()) sr->visible = shown;
}

}  // namespace

void Spinner::Awake() {
    if (!masker) masker = &maskermaterial;
}

void Spinner::Start() {
    buttonclicked = false;
    pressedmatchcount = false;
    // Within this class only the end of a spin sets canselect to true.
    canselect = false;
    freespin = false;
}

void Spinner::ButtonClicker() {
    buttonclicked = true;
    slotsetsound1 = slotsetsound2 = slotsetsound3 = false;
    pressedmatchcount = true;

    int r = Rand().RangeInt(0, 3);
    if (spinsound) {
        spinsound->clip = r == 0 ? spinningsound1 : r == 1 ? spinningsound2 : spinningsound3;
        spinsound->Play();
    }

    auto* tracker = coindestroyscore ? coindestroyscore->Get<ScoreTracker>() : nullptr;
    auto* dice = freespins ? freespins->Get<FreeSpinBonus>() : nullptr;
    // This test must come before the countdown below. With one free spin left, the count drops to
    // 0 and freespin clears, but this spin has already gone uncharged; the next press pays.
    if (!freespin && tracker) tracker->credtracker -= tracker->bettracker;
    if (freespin && dice && dice->boardmarkeron != 0) {
        --dice->boardmarkeron;
        if (dice->boardmarkeron == 0) freespin = false;
    }

    donereel1 = donereel2 = donereel3 = false;
    for (int k = 0; k < 3; ++k) ShowCell(k, false);

    eng::GameObject* holders[3] = {reel1, reel2, reel3};
    for (auto* h : holders) RemoveChildren(scene(), h);
    eng::Vec3 p = gameObject().position();
    // All three holders start at the same point, one unit left of the reel set; each tile's own
    // offset k spreads them into columns. This must precede the reading of hp below.
    for (auto* h : holders)
        if (h) h->SetPosition({p.x - 1, p.y, 0});

    for (int k = 0; k < 3; ++k) {
        eng::GameObject* holder = holders[k];
        if (!holder) continue;
        eng::GameObject* cell = BoardCell(k);
        const eng::Vec3 hp = holder->position();  // making its tiles does not move it
        for (int i = 0; i < kStripLength[k]; ++i) {
            int t = DrawKind(Rand(), kindweights);
            auto& tile = scene().Create("reel" + std::to_string(k + 1) + "_" + std::to_string(i), holder);
            auto& sr = tile.Add<eng::SpriteRenderer>();
            // The remainder keeps the index in range if there are fewer sprites than kinds: with 8
            // sprites, kind 9 shows sprite 1, though its record still follows kind 9.
            sr.sprite = slotassigner.empty() ? nullptr : slotassigner[t % slotassigner.size()];
            sr.material = masker;
            auto& rec = tile.Add<SlotTracker>();
            rec.firstsymbol = KindSymbol(t);
            rec.bonussymbol = KindMark(t);
            // Tile i starts i units up. The first reel's tile 14 starts 14 above the row and the
            // holder sinks by 14, so the last tile ends exactly on the row; each strip is
            // therefore one longer than its stop depth.
            tile.SetPosition({hp.x + k, hp.y + i, 0});
            if (!cell) continue;
            auto* cellRec = cell->Get<SlotTracker>();
            auto* cellSr = cell->Get<eng::SpriteRenderer>();
            if (i == kStripLength[k] - 1) {
                cellRec->firstsymbol = rec.firstsymbol;
                cellRec->bonussymbol = rec.bonussymbol;
                cellSr->sprite = sr.sprite;
            }
            // Tile 0 stands over the hidden cell and takes its old symbol, so the picture does not
            // jump at the press. It works because i = 0 comes before the last tile overwrites the
            // cell.
            if (i == 0) {
                rec.firstsymbol = cellRec->firstsymbol;
                rec.bonussymbol = cellRec->bonussymbol;
                sr.sprite = cellSr->sprite;
            }
        }
    }
}

void Spinner::Update() {
    if (!buttonclicked) return;
    canselect = false;
    if (thebutton) thebutton->interactable = false;
    if (thebuttonimage) thebuttonimage->sprite = inactivespinimage;
    eng::Vec3 p = gameObject().position();
    mainreelx = p.x;
    mainreely = p.y;

    eng::GameObject* holders[3] = {reel1, reel2, reel3};
    bool* done[3] = {&donereel1, &donereel2, &donereel3};
    bool* sounded[3] = {&slotsetsound1, &slotsetsound2, &slotsetsound3};
    for (int k = 0; k < 3; ++k) {
        // A missing holder counts as stopped, so it cannot hold up the spin.
        if (!holders[k]) {
            *done[k] = true;
            continue;
        }
        eng::Vec3 hp = holders[k]->position();
        // The position is tested before the move, so a reel can overshoot by part of a step and
        // counts as done a frame later. At speed 22 the third reel needs 44 / 22 = 2 seconds.
        if (hp.y > mainreely - kStopDepth[k]) holders[k]->SetPosition({hp.x, hp.y - speed * DeltaTime(), hp.z});
        else *done[k] = true;
    }
    // For the first two reels this runs again every frame until the third is done, so each step
    // must bear repeating. The sounded flag keeps the stop sound to one per reel, and a sound held
    // back while slotset is playing gets another try next frame.
    auto stop = [&](int k) {
        if (slotset && !slotset->isPlaying() && !*sounded[k]) {
            *sounded[k] = true;
            slotset->PlayOneShot(slotsetsound);
        }
        if (holders[k]) {
            holders[k]->SetPosition({mainreelx, mainreely - kStopDepth[k], 0});
            RemoveChildren(scene(), holders[k]);
        }
        ShowCell(k, true);
    };
    for (int k = 0; k < 2; ++k)
        if (*done[k]) stop(k);
    if (!donereel3) return;
    // Reached once per spin, since buttonclicked is cleared below. The last cell is shown before
    // the match pass starts.
    stop(2);
    if (auto* g = gridgenerator ? gridgenerator->Get<GridGen>() : nullptr) StartRoutine(g->MatchCheck());
    if (spinsound) spinsound->Stop();
    buttonclicked = false;
    canselect = true;
}

void Spinner::Wiring(eng::WiringCheck& w) const {
    // Twelve sprites, one for each entry of kindweights.
    w.NeedsAll("slotassigner", slotassigner, 12);
    w.Needs({{"thebutton", thebutton},
             {"thebuttonimage", thebuttonimage},
             {"inactivespinimage", inactivespinimage},
             {"reel1", reel1},
             {"reel2", reel2},
             {"reel3", reel3},
             {"masker", masker}});
    w.Needs({{"spinsound", spinsound},
             {"slotset", slotset},
             {"spinningsound1", spinningsound1},
             {"spinningsound2", spinningsound2},
             {"spinningsound3", spinningsound3},
             {"slotsetsound", slotsetsound}});
    w.Carries<GridGen>("gridgenerator", gridgenerator);
    w.Carries<ScoreTracker>("coindestroyscore", coindestroyscore);
    w.Carries<FreeSpinBonus>("freespins", freespins);
}

}  // namespace game
