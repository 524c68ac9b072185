// Builders of the game's scenes. Each scene keeps its tuning values in one
// place at the top of its file.
#pragma once

#include "engine/engine.h"
#include "progression/level_data.h"

namespace game {

void BuildTitle(eng::Scene& s);
void BuildLevelMap(eng::Scene& s);
// A level scene from its data ("casino_level_N" for level N).
void BuildLevel(eng::Scene& s, const LevelData& level);
// Resource templates looked up by name ("selector").
void RegisterTemplates(eng::Engine& e);

}  // namespace game
