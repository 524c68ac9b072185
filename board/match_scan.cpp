// The scan of a match pass: runs of equal symbols in rows (up to 7 tiles) and
// columns (up to 5), their points, and their bonus groups.
#include <algorithm>

#include "board/grid_gen.h"
#include "board/slot_tracker.h"
#include "board/slot_value.h"

namespace game {

namespace {

// Points added when a run grows to `len` tiles: to each earlier tile, to the new one.
struct Growth {
    int earlier, added;
};
constexpr Growth kGrowth[] = {{0, 0}, {0, 0}, {0, 0}, {0, 20}, {10, 30}, {18, 48}, {32, 80}, {60, 140}};

// One line of the board (a row or a column): n tiles, `stride` apart in the
// board's table of tiles.
struct Line {
    const TileParts* first;
    size_t stride;
    int n;
    const TileParts& at(int k) const { return first[static_cast<size_t>(k) * stride]; }
    eng::GameObject* cell(int k) const { return at(k).tile; }
    SlotTracker* rec(int k) const { return at(k).rec; }
    SlotValue* val(int k) const { return at(k).val; }
};

// The scan of one line: `group` is the tile field for this direction's ids,
// `idOf(start)` the group id of a run starting there, `maxLen` the longest run followed.
template <class IdOf>
void ScanLine(const Line& line, int maxLen, std::string SlotTracker::*group, IdOf idOf,
              std::vector<eng::GameObject*>& found, bool& matchgrouper) {
    const int n = line.n;
    // A tile is in one line of each direction only, so of the tiles found
    // so far only those of this line can be one of its cells.
    const auto ofLine = static_cast<std::ptrdiff_t>(found.size());
    for (int i = 0; i + 2 < n; ++i) {
        matchgrouper = false;
        if (std::find(found.begin() + ofLine, found.end(), line.cell(i)) != found.end()) continue;
        auto sym = [&](int k) -> const std::string& { return line.rec(i + k)->firstsymbol; };
        auto mark = [&](int k) -> const std::string& { return line.rec(i + k)->bonussymbol; };
        if (!(sym(1) == sym(0) && sym(2) == sym(0))) continue;
        std::string id = idOf(i);
        for (int k = 0; k < 3; ++k) {
            found.push_back(line.cell(i + k));
            line.val(i + k)->myscoreisvalue += kGrowth[3].added;
        }
        if (mark(0) == mark(1) && mark(1) == mark(2)) {
            for (int k = 0; k < 3; ++k) line.rec(i + k)->*group = id;
            matchgrouper = true;
        }
        for (int len = 4; len <= maxLen; ++len) {
            int next = len - 1;  // offset of the tile that would lengthen the run
            if (i + next >= n || sym(next) != sym(0)) break;
            found.push_back(line.cell(i + next));
            for (int k = 0; k < next; ++k) line.val(i + k)->myscoreisvalue += kGrowth[len].earlier;
            line.val(i + next)->myscoreisvalue += kGrowth[len].added;
            if (mark(next) == mark(next - 1) && mark(next - 1) == mark(next - 2) && !matchgrouper) {
                for (int k = 0; k <= next; ++k) line.rec(i + k)->*group = id;
                matchgrouper = true;
            }
            if (matchgrouper && line.rec(i + next)->*group == "none") line.rec(i + next)->*group = id;
        }
    }
}

}  // namespace

void GridGen::ScanMatches(MatchPass& pass) {
    pass.hormatch.clear();
    pass.vermatch.clear();
    // Each tile's record and value are looked up once (a tile's components
    // never change); its number of making tells a new tile from one freed at
    // the same address.
    const size_t width = static_cast<size_t>(sizex);
    if (parts_.size() != static_cast<size_t>(sizey) * width) parts_.assign(static_cast<size_t>(sizey) * width, {});
    if (parts_.empty()) return;
    for (int r = 0; r < sizey; ++r)
        for (int c = 0; c < sizex; ++c) {
            TileParts& p = parts_[static_cast<size_t>(r) * width + static_cast<size_t>(c)];
            eng::GameObject* tile = grid[r][c];
            if (p.tile != tile || p.made != tile->order())
                p = {tile, tile->order(), tile->Get<SlotTracker>(), tile->Get<SlotValue>()};
        }
    for (int r = 0; r < sizey; ++r)
        ScanLine(
            Line{parts_.data() + static_cast<size_t>(r) * width, 1, sizex}, 7, &SlotTracker::horbonusgroup,
            [r](int start) { return GroupId(r, start); }, pass.hormatch, matchgrouper);
    for (int c = 0; c < sizex; ++c)
        ScanLine(
            Line{parts_.data() + c, width, sizey}, 5, &SlotTracker::verbonusgroup,
            [c](int start) { return GroupId(c, start); }, pass.vermatch, matchgrouper);
}

void GridGen::ResetGroups(MatchPass& pass) {
    pass.counthorbonusmatch.clear();
    pass.countverbonusmatch.clear();
}

SlotTracker* GridGen::RecordOf(int r, int c, const eng::GameObject& tile) const {
    const size_t width = static_cast<size_t>(sizex);
    if (parts_.size() == static_cast<size_t>(sizey) * width) {
        const TileParts& p = parts_[static_cast<size_t>(r) * width + static_cast<size_t>(c)];
        if (p.tile == &tile && p.made == tile.order()) return p.rec;
    }
    return tile.Get<SlotTracker>();
}

void GridGen::ListBonusGroups(MatchPass& pass) {
    ResetGroups(pass);
    auto list = [&](std::string SlotTracker::*group, std::vector<std::string>& ids) {
        for (int r = 0; r < sizey; ++r)
            for (int c = 0; c < sizex; ++c) {
                if (!grid[r][c]) continue;
                const std::string& id = RecordOf(r, c, *grid[r][c])->*group;
                if (id != "none" && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
            }
    };
    list(&SlotTracker::horbonusgroup, pass.counthorbonusmatch);
    list(&SlotTracker::verbonusgroup, pass.countverbonusmatch);
}

void GridGen::GroupKind(MatchPass& pass, const std::string& id, bool horizontal) {
    pass.bonusplaywithhor.clear();
    bonustypecounterspin = bonustypecountertreasure = bonustypecounterdice = 0;
    auto group = horizontal ? &SlotTracker::horbonusgroup : &SlotTracker::verbonusgroup;
    for (int r = 0; r < sizey; ++r)
        for (int c = 0; c < sizex; ++c) {
            if (!grid[r][c]) continue;
            auto* rec = RecordOf(r, c, *grid[r][c]);
            if (!rec || rec->*group != id) continue;
            if (rec->bonussymbol == "spin") ++bonustypecounterspin;
            if (rec->bonussymbol == "treasure") ++bonustypecountertreasure;
            if (rec->bonussymbol == "dice") ++bonustypecounterdice;
            if (bonustypecounterspin > 2) bonustype = "spin";
            if (bonustypecountertreasure > 2) bonustype = "treasure";
            if (bonustypecounterdice > 2) bonustype = "dice";
            pass.bonusplaywithhor.push_back(grid[r][c]);
        }
}

}  // namespace game
