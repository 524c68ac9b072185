// The board controller: owns the grid (sizex by sizey, 7 to 9 each) of slot-symbol tiles and every
// routine that changes it. Level start fills a hidden random board and runs
// MatchCheck, which settles it silently, shows it and slides it into place;
// from then on every spin of the reels starts a turn of match passes,
// gravity (Compressor) and refill (FillEmpty), nested until a pass finds no
// run. EndGame closes the level when the credits are spent.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "shared/board_state.h"

namespace game {

// The state of one MatchCheck pass: the runs it found and the bonus group
// being handled.
struct MatchPass {
    std::vector<eng::GameObject*> hormatch, vermatch;                 // tiles of the runs, no tile twice per list
    std::vector<std::string> counthorbonusmatch, countverbonusmatch;  // distinct bonus group ids
    int bonuscount = 0;                                               // index of the group being handled
    std::vector<eng::GameObject*> bonusplaywithhor;                   // tiles of that group
};

class SlotTracker;
class SlotValue;

// A tile with its record and value, as the match scan reads them.
struct TileParts {
    eng::GameObject* tile = nullptr;
    uint64_t made = 0;  // the tile's order(): unique to it
    SlotTracker* rec = nullptr;
    SlotValue* val = nullptr;
};

// The class-wide grid (BoardGrid) and the bonus hand-off (bonusplay,
// bonustype) stand in shared/board_state.h.
class GridGen : public eng::Behaviour<GridGen>, public BoardGrid, public BonusHandOff {
public:
    // Set in the scene unless marked as state.
    int levelnumber = 1;
    std::vector<const eng::Sprite*> slots;  // the twelve tile pictures, by kind
    float gridstartx = 0;                   // state: x of column 0
    float gridstarty = 0;                   // state: y of row 0
    int sizex = 8;
    int sizey = 8;
    // How often each of the twelve kinds comes on a new tile (relative weights).
    std::array<int, 12> kindweights{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    eng::Button* thebutton = nullptr;
    eng::UIImage* thebuttonimage = nullptr;
    const eng::Sprite* activespinimage = nullptr;
    const eng::Sprite* inactivespinimage = nullptr;
    bool startnomatches = false;        // state: the initial board is settled and in place
    int ismatches = 0;                  // state
    int compressed = 0;                 // state
    int isfilled = 0;                   // state
    int hasempties = 0;                 // state
    eng::GameObject* blast1 = nullptr;  // burst templates
    eng::GameObject* blast2 = nullptr;
    eng::GameObject* blast3 = nullptr;
    eng::GameObject* coindestroyer = nullptr;  // the coin collector, carries ScoreTracker
    eng::GameObject* coindrop = nullptr;       // coin template
    eng::GameObject* scorepoper = nullptr;     // score text template
    eng::AudioSource* matchburst = nullptr;
    const eng::AudioClip* matchburstclip1 = nullptr;
    const eng::AudioClip* matchburstclip2 = nullptr;
    const eng::AudioClip* matchburstclip3 = nullptr;
    const eng::AudioClip* matchburstclip4 = nullptr;
    const eng::AudioClip* matchburstclip5 = nullptr;
    eng::AudioSource* itemdrop = nullptr;
    eng::AudioSource* largedrop = nullptr;
    const eng::AudioClip* dropdownsound = nullptr;
    const eng::AudioClip* largerdrop = nullptr;
    const eng::AudioClip* compdropsound = nullptr;
    bool playonce = false;             // state
    eng::GameObject* reels = nullptr;  // carries Spinner
    int matchcascade = 0;              // state
    int destroyedcount = 0;            // state
    bool playonevoice = false;         // state
    eng::AudioSource* voiceover = nullptr;
    const eng::AudioClip* fantastic = nullptr;
    const eng::AudioClip* amazing = nullptr;
    const eng::AudioClip* excellent = nullptr;
    const eng::AudioClip* marvelous = nullptr;
    const eng::AudioClip* multiplierspin = nullptr;
    const eng::AudioClip* scorebonus = nullptr;
    const eng::AudioClip* freespinbonus = nullptr;
    const eng::AudioClip* spinagain = nullptr;
    const eng::AudioClip* chooseagain = nullptr;
    const eng::AudioClip* rollagain = nullptr;
    eng::GameObject* wintextplacer = nullptr;
    eng::GameObject* fantastictext = nullptr;  // praise text templates
    eng::GameObject* amazingtext = nullptr;
    eng::GameObject* excellenttext = nullptr;
    eng::GameObject* marveloustext = nullptr;
    bool matchgrouper = false;             // state
    eng::GameObject* spinwheel = nullptr;  // carries PrizeWheelSpinner
    eng::GameObject* spinwheelbackground = nullptr;
    eng::GameObject* theactualspinwheel = nullptr;
    eng::GameObject* wheelselector = nullptr;
    eng::GameObject* treasurehunt = nullptr;  // carries CreditBonus
    eng::GameObject* dicegame = nullptr;      // carries FreeSpinBonus
    int bonustypecounterspin = 0;             // state
    int bonustypecountertreasure = 0;
    int bonustypecounterdice = 0;
    int bonuscountrepeatspin = 0;  // state: bonuses of each kind played in this pass
    int bonuscountrepeattreasure = 0;
    int bonuscountrepeatdice = 0;
    eng::GameObject* objectivebox = nullptr;
    eng::GameObject* levelcompletebanner = nullptr;
    eng::GameObject* levelfailedbanner = nullptr;
    eng::GameObject* successscreen = nullptr;
    eng::Vec3 successscreenpark{13, 0, -7};  // where it waits, out of view, until the level is won
    eng::GameObject* bronze = nullptr;
    eng::GameObject* silver = nullptr;
    eng::GameObject* gold = nullptr;
    eng::AudioSource* successaudio = nullptr;
    const eng::AudioClip* successcoinstamp = nullptr;
    eng::AudioSource* successmusic = nullptr;
    // The tiles' drawing material, set in the scene: a window over the board
    // (clipTo the board, clipSize its cells), so a tile dropping in from
    // above the board shows only once it is inside the frame. Without a
    // clipTo the tiles draw unclipped.
    eng::Material tilematerial{"BoardMask", nullptr, {0, 0}};
    // A veil over the board, behind the banners and the success screen (a
    // hidden sprite set in the scene): it fades in when the level ends.
    eng::GameObject* endveil = nullptr;

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;

    // Waiting routines.
    eng::Routine MatchCheck();
    eng::Routine Compressor();
    eng::Routine FillEmpty();
    eng::Routine StartBox();
    eng::Routine EndGame();
    int GridEmptyChecker();

    // The scan of one pass: fills hormatch and vermatch, adds the run points
    // to the tiles and writes their bonus group ids.
    void ScanMatches(MatchPass& pass);
    // Lists the distinct bonus group ids of the board, horizontal then vertical.
    void ListBonusGroups(MatchPass& pass);
    // The tiles, mark counters and kind (bonustype) of one group.
    void GroupKind(MatchPass& pass, const std::string& id, bool horizontal);
    // The bonus games of a pass's groups, one after another (board/bonus_dispatch.cpp).
    eng::Routine BonusStage(MatchPass& pass);

    // A new tile of `kind` for cell (row, col), child of the board, stored in the grid.
    eng::GameObject& MakeTile(int kind, int row, int col, eng::Vec3 pos, bool visible);
    // The same with the board's world matrix already inverted (`toBoard`), for
    // a row of tiles made while the board keeps still.
    eng::GameObject& MakeTile(int kind, int row, int col, eng::Vec3 pos, bool visible, const eng::Affine& toBoard);
    // The id of a bonus group: row and start column (horizontal) or column
    // and start row (vertical), with a separator so no two groups share one.
    static std::string GroupId(int line, int start);
    // `head`, then a, `between` and b in decimals ("slot_3_4", "get grid at 3:4").
    static std::string CellText(std::string_view head, int a, char between, int b);

    // Column 0 stands this far left of the board object, row 0 this far
    // above it: the board is centred on its object whatever its size.
    float HalfWidth() const { return (sizex - 1) * 0.5f; }
    float HalfHeight() const { return (sizey - 1) * 0.5f; }

    void SetSpinButton(bool enabled);
    // The look of a locked board once the level has ended: the spin button
    // and the selection frame go, the veil fades in over the board.
    void ClearTableAtLevelEnd();

private:
    void ResetGroups(MatchPass& pass);
    std::vector<TileParts> parts_;  // the match scan's tiles by cell, row by row
    // The record of `tile`, the tile of cell (r, c): from parts_ while it holds that tile.
    SlotTracker* RecordOf(int r, int c, const eng::GameObject& tile) const;
};

}  // namespace game
