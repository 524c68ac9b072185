// The scan for runs and bonus groups on hand-made boards.
#include <algorithm>
#include <map>

#include "board/hand_board.h"

namespace board_test {
namespace {

using Cell = std::pair<int, int>;

// One bonus group the scan should find. The kind is the mark that fills it, while tiles covers the
// whole run, including tiles that carry another mark.
struct Group {
    bool horizontal;
    std::string id;
    std::string kind;
    std::vector<Cell> tiles;  // in grid order
};

// One board with everything the scan should leave on it. The board size comes last and has
// defaults, so that a case on the usual 8 by 8 board can leave it out.
struct ScanCase {
    const char* name;
    std::vector<Place> places;
    std::vector<Cell> hor, ver;  // the lists, in the order found
    // Only the listed cells are compared, so an empty map means that the case does not check
    // points.
    std::map<Cell, int> values;  // the points of these tiles
    std::vector<Group> groups;   // horizontal first, as listed
    // Columns come before rows: the large case ends in 15, 12 because its run from column 12
    // reaches column 14 and its other run lies in row 11.
    int sizex = 8, sizey = 8;
};

// Turns tiles into (row, column) pairs, read from each tile's own record. The order is kept, so
// comparing the result also checks the order in which the scan found the tiles. Every tile needs a
// SlotTracker, as the pointer is used without a test.
std::vector<Cell> Cells(const std::vector<eng::GameObject*>& tiles) {
    std::vector<Cell> out;
    for (auto* t : tiles) {
        auto* r = t->Get<game::SlotTracker>();
        out.push_back({r->myindexyis, r->myindexxis});
    }
    return out;
}

// Row(2, 1, 3) gives (2,1), (2,2), (2,3).
std::vector<Cell> Row(int r, int from, int n) {
    std::vector<Cell> v;
    v.reserve(n);
    for (int k = 0; k < n; ++k) v.push_back({r, from + k});
    return v;
}
// The column is the first argument, yet the cells stay row first: Col(6, 2, 3) gives (2,6), (3,6),
// (4,6).
std::vector<Cell> Col(int c, int from, int n) {
    std::vector<Cell> v;
    v.reserve(n);
    for (int k = 0; k < n; ++k) v.push_back({from + k, c});
    return v;
}
std::map<Cell, int> All(const std::vector<Cell>& cells, int v) {
    std::map<Cell, int> m;
    for (auto& c : cells) m[c] = v;
    return m;
}
// The id is built from the line and the start within it. For a vertical group the column therefore
// goes first, as in H(6, 2) for column 6 from row 2.
std::string H(int row, int start) { return game::GridGen::GroupId(row, start); }

// In the expected values, each tile of a run of 3, 4, 5, 6 or 7 is worth 20, 30, 48, 80 or 140,
// and a tile in two runs gets the sum, 20 + 20 = 40. A horizontal run ends at seven tiles and a
// vertical one at five. A group needs one mark at least three times in the run; with three of
// each, the cases expect the later mark.
const std::vector<ScanCase>& Cases() {
    static const std::vector<ScanCase> cases = {
        {"seven seven seven bar: one run of three",
         {{2, 1, false, "Ss St Sd Bs"}},
         Row(2, 1, 3),
         {},
         All(Row(2, 1, 3), 20),
         {}},
        {"run of four", {{2, 0, false, "Ss St Sd Ss"}}, Row(2, 0, 4), {}, All(Row(2, 0, 4), 30), {}},
        {"run of five", {{2, 0, false, "Ss St Sd Ss St"}}, Row(2, 0, 5), {}, All(Row(2, 0, 5), 48), {}},
        {"run of six", {{2, 0, false, "Ss St Sd Ss St Sd"}}, Row(2, 0, 6), {}, All(Row(2, 0, 6), 80), {}},
        {"run of seven", {{2, 0, false, "Ss St Sd Ss St Sd Ss"}}, Row(2, 0, 7), {}, All(Row(2, 0, 7), 140), {}},
        {"an eighth equal tile stays after a run of seven",
         {{2, 0, false, "Ss St Sd Ss St Sd Ss St"}},
         Row(2, 0, 7),
         {},
         {{{2, 0}, 140}, {{2, 6}, 140}, {{2, 7}, 0}},
         {}},
        {"a column of six: rows 0 to 4, the sixth tile left",
         {{0, 3, true, "Ss St Sd Ss St Sd"}},
         {},
         Col(3, 0, 5),
         {{{0, 3}, 48}, {{4, 3}, 48}, {{5, 3}, 0}},
         {}},
        {"a column of eight: five, then a new run of three",
         {{0, 3, true, "Ss St Sd Ss St Sd Ss St"}},
         {},
         Col(3, 0, 8),
         {{{0, 3}, 48}, {{4, 3}, 48}, {{5, 3}, 20}, {{7, 3}, 20}},
         {}},
        {"two runs of three crossing: the crossing tile in both, 40 points",
         {{3, 2, false, "Ss St Sd"}, {2, 3, true, "Sd"}, {4, 3, true, "St"}},
         Row(3, 2, 3),
         Col(3, 2, 3),
         {{{3, 3}, 40}, {{3, 2}, 20}, {{2, 3}, 20}, {{4, 3}, 20}},
         {}},
        {"marks spin spin spin dice: a spin group of four",
         {{5, 1, false, "Ss Ss Ss Sd"}},
         Row(5, 1, 4),
         {},
         All(Row(5, 1, 4), 30),
         {{true, H(5, 1), "spin", Row(5, 1, 4)}}},
        {"marks dice spin spin spin: all four in the spin group",
         {{5, 1, false, "Sd Ss Ss Ss"}},
         Row(5, 1, 4),
         {},
         All(Row(5, 1, 4), 30),
         {{true, H(5, 1), "spin", Row(5, 1, 4)}}},
        {"marks spin spin dice dice: no group",
         {{5, 1, false, "Ss Ss Sd Sd"}},
         Row(5, 1, 4),
         {},
         All(Row(5, 1, 4), 30),
         {}},
        {"spin spin treasure treasure treasure: a treasure group of five",
         {{6, 0, false, "Ss Ss St St St"}},
         Row(6, 0, 5),
         {},
         All(Row(6, 0, 5), 48),
         {{true, H(6, 0), "treasure", Row(6, 0, 5)}}},
        {"spin spin spin dice dice dice: a dice group of six",
         {{6, 1, false, "Ss Ss Ss Sd Sd Sd"}},
         Row(6, 1, 6),
         {},
         All(Row(6, 1, 6), 80),
         {{true, H(6, 1), "dice", Row(6, 1, 6)}}},
        {"two runs in one row: two groups, by start column",
         {{1, 0, false, "St St St Bs Sd Sd Sd"}},
         [] {
             // Both runs belong in the one horizontal list, left to right. Column 3 is missing
             // because its tile has a different symbol and separates them.
             auto v = Row(1, 0, 3);
             auto w = Row(1, 4, 3);
             v.insert(v.end(), w.begin(), w.end());
             return v;
         }(),
         {},
         {},
         {{true, H(1, 0), "treasure", Row(1, 0, 3)}, {true, H(1, 4), "dice", Row(1, 4, 3)}}},
        {"a vertical group",
         {{2, 6, true, "Sd Sd Sd"}},
         {},
         Col(6, 2, 3),
         All(Col(6, 2, 3), 20),
         {{false, H(6, 2), "dice", Col(6, 2, 3)}}},
        {"board wider and taller than ten: row 1 from column 12 and row 11 from column 2 stay apart",
         {{1, 12, false, "Ss Ss Ss"}, {11, 2, false, "St St St"}},
         [] {
             // The numbers are chosen to clash: row 1 with column 12 and row 11 with column 2
             // would both read 112 if an id merely joined the digits.
             auto v = Row(1, 12, 3);
             auto w = Row(11, 2, 3);
             v.insert(v.end(), w.begin(), w.end());
             return v;
         }(),
         {},
         {},
         {{true, H(1, 12), "spin", Row(1, 12, 3)}, {true, H(11, 2), "treasure", Row(11, 2, 3)}},
         15,
         12},
        {"no run on the filler", {}, {}, {}, {}, {}},
    };
    return cases;
}

TEST(MatchScan, HandMadeBoards) {
    for (const auto& tc : Cases()) {
        SCOPED_TRACE(tc.name);
        HandBoard b(tc.sizex, tc.sizey);
        b.Put(tc.places);
        // Each case gets a new pass, so no list carries over from the case before.
        game::MatchPass pass;
        b.g->ScanMatches(pass);
        EXPECT_EQ(Cells(pass.hormatch), tc.hor);
        EXPECT_EQ(Cells(pass.vermatch), tc.ver);
        // Values are checked before the groups are listed, so they show what the scan alone gave
        // the tiles.
        for (auto& [cell, v] : tc.values)
            EXPECT_EQ(b.Value(cell.first, cell.second), v) << cell.first << "," << cell.second;

        b.g->ListBonusGroups(pass);
        std::vector<std::string> hor, ver;
        // Splitting by direction keeps the order within each, which the two comparisons below
        // depend on.
        for (auto& gr : tc.groups) (gr.horizontal ? hor : ver).push_back(gr.id);
        EXPECT_EQ(pass.counthorbonusmatch, hor);
        EXPECT_EQ(pass.countverbonusmatch, ver);
        for (auto& gr : tc.groups) {
            // GroupKind answers through the board's bonustype and the pass's bonusplaywithhor,
            // which holds the tiles of vertical groups too. In a case with two groups, the second
            // expects only its own three tiles, so the list has to be refilled on each call and
            // not extended.
            b.g->GroupKind(pass, gr.id, gr.horizontal);
            EXPECT_EQ(b.g->bonustype, gr.kind) << gr.id;
            EXPECT_EQ(Cells(pass.bonusplaywithhor), gr.tiles) << gr.id;
        }
    }
}

TEST(MatchScan, BonusGroupsAreListedFromTheTilesOnTheBoardNow) {
    // The scan keeps each cell's tile and record; tiles put in after it are
    // read as they are (fresh tiles belong to no group).
    HandBoard b;
    b.Put({0, 2, false, "Ss Ss Ss"});
    game::MatchPass pass;
    b.g->ScanMatches(pass);
    b.g->ListBonusGroups(pass);
    // Without this the empty lists at the end would prove nothing, since the scan might have found
    // no group at all.
    ASSERT_EQ(pass.counthorbonusmatch.size(), 1u);
    // The same three tiles go in again, but no scan follows, so the new ones have not been given a
    // group id.
    b.Put({0, 2, false, "Ss Ss Ss"});
    // The pass is the one that already listed a group, so this call must also drop the old entry.
    b.g->ListBonusGroups(pass);
    EXPECT_TRUE(pass.counthorbonusmatch.empty());
    EXPECT_TRUE(pass.countverbonusmatch.empty());
}

TEST(MatchScan, KindTable) {
    const char* symbols[] = {"seven", "bar", "bell", "gem"};
    const char* marks[] = {"spin", "treasure", "dice"};
    HandBoard b(3, 3);
    // The twelve kinds count through the marks fastest: k = 7 gives symbol 7 / 3 = 2, bell, and
    // mark 7 % 3 = 1, treasure.
    for (int k = 0; k < 12; ++k) {
        auto& t = b.Make(1, 1, k);
        auto* rec = t.Get<game::SlotTracker>();
        EXPECT_EQ(rec->firstsymbol, symbols[k / 3]) << k;
        EXPECT_EQ(rec->bonussymbol, marks[k % 3]) << k;
        // A new tile starts with "none" in both directions and no points; groups and values come
        // only from a later scan.
        EXPECT_EQ(rec->horbonusgroup, "none");
        EXPECT_EQ(rec->verbonusgroup, "none");
        EXPECT_EQ(t.Get<game::SlotValue>()->myscoreisvalue, 0);
    }
}

}  // namespace
}  // namespace board_test
