// A level's tuning as a designer writes it: one TOML file per level
// (levels/level_01.toml ...), read when the game starts. A key a file leaves
// out takes level 1's value; a file with an unknown key, a wrong type or a
// value out of range is refused with one message naming the file, the key and
// the reason, and the game goes on without that level.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace game {

inline constexpr int kLevelCount = 12;
inline constexpr int kMinBoard = 7, kMaxBoard = 9;
inline constexpr int kWheelSegments = 8, kChests = 5, kDiceSpaces = 9;

struct LevelData {
    int number = 1;
    std::string name = "First Spins";  // the level's character, shown nowhere but docs and logs
    // ScoreTracker.
    float targetscore = 1000;
    float secondscore = 1800;
    float thirdscore = 3500;
    int startingcredits = 100;
    int startingbet = 25;
    // GridGen: the board's columns and rows.
    int sizex = 8;
    int sizey = 8;
    // How often each symbol (seven, bar, bell, gem) and each bonus mark
    // (spin, treasure, dice) comes on a new tile; a kind's weight is the
    // product of its symbol's and its mark's.
    std::array<int, 4> symbols{1, 1, 1, 1};
    std::array<int, 3> marks{1, 1, 1};
    // The bonus games: wheel multipliers (segment 0 at the top, then
    // clockwise), the treasure chests' prizes, the dice board's free spins.
    std::array<int, kWheelSegments> wheel{2, 3, 2, 5, 2, 3, 2, 10};
    std::array<int, kChests> chests{100, 200, 300, 400, 500};
    std::array<int, kDiceSpaces> dice{1, 2, 1, 3, 2, 5, 1, 2, 3};
    // Look and sound.
    std::string music = "music_level";
    std::string background = "level_background";
    eng::Color backgroundtint{1, 1, 1, 1};

    // The weight of each of the twelve tile kinds (symbol * 3 + mark).
    std::array<int, 12> KindWeights() const;
};

// Parses one level file. `base` gives the values of keys the text leaves
// out. On refusal returns nothing and sets `error` to
// "<file>: <key>: <reason>".
std::optional<LevelData> ParseLevel(std::string_view text, const std::string& file, const LevelData& base,
                                    std::string& error);

// The levels that loaded, by number, and one message per refused file.
struct LevelCatalog {
    std::map<int, LevelData> levels;
    std::vector<std::string> refusals;
    bool loaded = false;  // set by LoadLevels and SetLevels
    const LevelData* Find(int n) const;
};

// Reads levels/level_01.toml .. level_NN.toml from `dir`. A missing file is
// refused like a bad one.
LevelCatalog LoadLevels(const std::string& dir, int count = kLevelCount);

// The levels folder beside an asset root ("<root>/../levels"), unless
// REELMATCH_LEVELS names another.
std::string LevelFolder(const std::string& assetRoot);

// The catalogue the scenes and the map read; set once by the game's start.
const LevelCatalog& Levels();
void SetLevels(LevelCatalog catalog);

// "casino_level_N".
std::string LevelSceneName(int n);

}  // namespace game
