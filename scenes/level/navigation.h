// The level's ways out: the success screen's next button and the way back to
// the map after a failed level.
#pragma once

#include "engine/engine.h"

namespace game {

// `successscreen` is the success screen object, `failedbanner` the failure
// banner; the buttons go where the player can reach them.
void AddLevelNavigation(eng::Scene& s, eng::GameObject& successscreen, eng::GameObject& failedbanner);

}  // namespace game
