/*
 * Builds the board and supplies the helpers the other steps of a match pass use. Start fills the
 * grid with hidden random tiles and starts MatchCheck; Compressor and FillEmpty later move and add
 * tiles in the same grid, and FillEmpty leads back to MatchCheck. A tile's place is held in the
 * grid cell, in its SlotTracker and in its name, so code that moves a tile must update all three.
 * Wiring lists the scene objects these steps expect.
 */
#include "board/grid_gen.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "board/selector.h"
#include "board/slot_tracker.h"
#include "board/slot_value.h"
#include "bonus/credit_bonus.h"
#include "bonus/free_spin_bonus.h"
#include "bonus/prize_wheel_spinner.h"
#include "scoring/coin_drop_destroyer.h"
#include "scoring/score_text_pop.h"
#include "scoring/score_tracker.h"

namespace game {

std::string GridGen::GroupId(int line, int start) { return std::to_string(line) + ":" + std::to_string(start); }

std::string GridGen::CellText(std::string_view head, int a, char between, int b) {
    // Room for the longest head used (12) and two numbers of any size.
    char buf[64];
    // A head longer than 32 characters is cut. The other 32 bytes hold two numbers of at most 11
    // characters and the separator; "slot_", 3, '_', 4 gives "slot_3_4".
    size_t n = std::min(head.size(), sizeof buf - 32);
    std::memcpy(buf, head.data(), n);
    n = static_cast<size_t>(std::to_chars(buf + n, buf + n + 12, a).ptr - buf);
    buf[n++] = between;
    n = static_cast<size_t>(std::to_chars(buf + n, buf + n + 12, b).ptr - buf);
    return std::string(buf, n);
}

// Picture and press state change together, so the button never looks active while it refuses
// presses. Either object may be absent.
void GridGen::SetSpinButton(bool on) {
    if (thebuttonimage) thebuttonimage->sprite = on ? activespinimage : inactivespinimage;
    if (thebutton) thebutton->interactable = on;
}

// Works out the board's inverse matrix on each call. Loops use the other overload with one matrix,
// which holds only while the board does not move.
eng::GameObject& GridGen::MakeTile(int kind, int row, int col, eng::Vec3 pos, bool visible) {
    return MakeTile(kind, row, col, pos, visible, gameObject().WorldMatrix().Inverse());
}

// pos is in world coordinates. The cell is overwritten without a look, so the caller must pass an
// empty one, as FillEmpty does by skipping filled cells; otherwise the old tile stays in the scene
// without a cell.
eng::GameObject& GridGen::MakeTile(int kind, int row, int col, eng::Vec3 pos, bool visible,
                                   const eng::Affine& toBoard) {
    auto& tile = scene().Create(CellText("slot_", row, '_', col));
    // Matches the five Add calls below; change the two together.
    tile.ReserveComponents(5);
    auto& sr = tile.Add<eng::SpriteRenderer>();
    // Kinds beyond the list wrap round: with 12 sprites, kind 13 shows sprite 1. An empty list
    // gives a tile without a picture.
    sr.sprite = slots.empty() ? nullptr : slots[kind % slots.size()];
    sr.visible = visible;
    if (tilematerial.clipTo) sr.material = &tilematerial;
    tile.Add<Selector>();
    auto& rec = tile.Add<SlotTracker>();
    // Compressor rewrites the row when the tile falls; the column stays, since tiles only fall
    // straight down.
    rec.myindexyis = row;
    rec.myindexxis = col;
    rec.firstsymbol = KindSymbol(kind);
    rec.bonussymbol = KindMark(kind);
    tile.Add<SlotValue>();
    auto& area = tile.Add<eng::BoxArea>();
    area.isTrigger = true;
    area.size = {1, 1};
    tile.SetParent(&gameObject(), false);
    tile.localPosition = toBoard.Apply(pos);  // SetPosition(pos), with the board's matrix made once
    grid[row][col] = &tile;
    return tile;
}

void GridGen::Start() {
    if (auto* music = scene().Find("MLmusic")) scene().Destroy(*music);
    eng::InitTweens();
    SetSpinButton(false);

    eng::Vec3 p = gameObject().position();
    // Centre of the top left cell. Columns grow to the right and rows downwards, one unit each:
    // with a start of (-3, 3), row 2, column 1 lies at (-2, 1).
    gridstartx = p.x - HalfWidth();
    gridstarty = p.y + HalfHeight();
    bonusplay = false;
    sizexother = sizex;
    sizeyother = sizey;
    // Must come before the first MakeTile, which writes straight into its cell.
    grid.assign(sizey, std::vector<eng::GameObject*>(sizex, nullptr));
    // While this is false, Compressor and FillEmpty place tiles at once, without falls or drop
    // sounds, and new tiles stay hidden.
    startnomatches = false;

    const eng::Affine toBoard = gameObject().WorldMatrix().Inverse();
    for (int r = 0; r < sizey; ++r)
        for (int c = 0; c < sizex; ++c) {
            int kind = DrawKind(Rand(), kindweights);
            MakeTile(kind, r, c, {gridstartx + c, gridstarty - r, 1}, false, toBoard);
        }

    Log("Start matching initial board");
    StartRoutine(MatchCheck());

    // The objective panel and the banners wait where the scene placed them.
    if (successscreen) successscreen->SetPosition(successscreenpark);
    // Switched off only after it is parked, so when EndGame switches it on it slides in from
    // there.
    if (successscreen) successscreen->SetActive(false);
    if (levelcompletebanner) levelcompletebanner->SetActive(false);
    if (levelfailedbanner) levelfailedbanner->SetActive(false);

    for (auto* medal : {bronze, silver, gold}) {
        if (!medal) continue;
        // Larger than the 0.68 that EndGame shrinks a medal to as it appears, which makes it look
        // stamped on.
        medal->localScale = {1.25f, 1.25f, 1};
        if (auto* sr = medal->Get<eng::SpriteRenderer>()) sr->visible = false;
    }
}

// Leaves the answer in hasempties too. The break ends only the current row, so gaps in rows 0 and
// 3 are logged twice, and the result is still 1.
int GridGen::GridEmptyChecker() {
    hasempties = 0;
    Log("Checking for Empties in grid");
    for (int r = 0; r < sizey; ++r)
        for (int c = 0; c < sizex; ++c)
            if (!grid[r][c]) {
                Log("Empties found compress");
                hasempties = 1;
                break;
            }
    return hasempties;
}

void GridGen::Wiring(eng::WiringCheck& w) const {
    w.NeedsAll("slots", slots, 12);
    w.Needs({{"thebutton", thebutton},
             {"thebuttonimage", thebuttonimage},
             {"activespinimage", activespinimage},
             {"inactivespinimage", inactivespinimage},
             {"blast1", blast1},
             {"blast2", blast2},
             {"blast3", blast3}});
    w.Needs({{"matchburst", matchburst},
             {"matchburstclip1", matchburstclip1},
             {"matchburstclip2", matchburstclip2},
             {"matchburstclip3", matchburstclip3},
             {"matchburstclip4", matchburstclip4},
             {"matchburstclip5", matchburstclip5}});
    // FillEmpty plays largerdrop through largedrop when more than two tiles drop in a row,
    // otherwise dropdownsound through itemdrop; Compressor also uses itemdrop.
    w.Needs({{"itemdrop", itemdrop},
             {"largedrop", largedrop},
             {"dropdownsound", dropdownsound},
             {"largerdrop", largerdrop},
             {"compdropsound", compdropsound}});
    // The last six clips form pairs by bonus game: the first three announce a game's first round,
    // the other three its repeats.
    w.Needs({{"voiceover", voiceover},
             {"fantastic", fantastic},
             {"amazing", amazing},
             {"excellent", excellent},
             {"marvelous", marvelous},
             {"multiplierspin", multiplierspin},
             {"scorebonus", scorebonus},
             {"freespinbonus", freespinbonus},
             {"spinagain", spinagain},
             {"chooseagain", chooseagain},
             {"rollagain", rollagain}});
    w.Needs({{"wintextplacer", wintextplacer},
             {"fantastictext", fantastictext},
             {"amazingtext", amazingtext},
             {"excellenttext", excellenttext},
             {"marveloustext", marveloustext}});
    w.Needs({{"spinwheelbackground", spinwheelbackground},
             {"theactualspinwheel", theactualspinwheel},
             {"wheelselector", wheelselector}});
    w.Needs({{"objectivebox", objectivebox},
             {"levelcompletebanner", levelcompletebanner},
             {"levelfailedbanner", levelfailedbanner},
             {"successscreen", successscreen},
             {"bronze", bronze},
             {"silver", silver},
             {"gold", gold}});
    w.Needs({{"successaudio", successaudio},
             {"successcoinstamp", successcoinstamp},
             {"successmusic", successmusic},
             {"endveil", endveil}});
    // EndGame reads the score from this component; without it the board is locked and no result is
    // saved.
    w.Carries<ScoreTracker>("coindestroyer", coindestroyer);
    w.Carries<CoinDropDestroyer>("coindrop", coindrop);
    w.Carries<ScoreTextPop>("scorepoper", scorepoper);
    w.Carries<SpinFlags>("reels", reels);
    // Without its component, each of these three bonus games is logged and skipped.
    w.Carries<PrizeWheelSpinner>("spinwheel", spinwheel);
    w.Carries<CreditBonus>("treasurehunt", treasurehunt);
    w.Carries<FreeSpinBonus>("dicegame", dicegame);
}

}  // namespace game
