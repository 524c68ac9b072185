// The writes of the progress record when a level is completed: the result
// keys at once, the medal when it is stamped. A failed level writes nothing.
#pragma once

#include <string>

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

}  // namespace game
