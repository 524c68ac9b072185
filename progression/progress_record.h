// The writes of the progress record when a level is completed. A failed
// level writes nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/store.h"

namespace game {

// "From_Level", "Level_<n>_Complete", "unlocked_level" (with its
// "unlocked_level_anim_<n+1>" flag when it rises), "Levels_Complete" and the
// best score "Score_Level_<n>".
void RecordLevelSuccess(eng::Store& store, int level, int won);

enum class Medal { Bronze, Silver, Gold };
const char* MedalName(Medal m);
// "Coins_Level_<n>": the medal, never lowered.
void RecordMedal(eng::Store& store, int level, Medal m);

// The medal tiers a final score reaches against the three thresholds, in
// the order the success screen stamps them (one tier when the thresholds
// rise, as they do in every level).
std::vector<Medal> MedalTiers(float won, float target, float second, float third);

// The whole record of a success, medals included, in one transaction: a
// quit, a kill or a tap that leaves the level early finds either the old
// record or all of the new one.
void RecordLevelResult(eng::Store& store, int level, int won, const std::vector<Medal>& medals);

}  // namespace game
