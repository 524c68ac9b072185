// Builders of the game's scenes. Each scene keeps its tuning values in one
// place at the top of its file.
#pragma once

#include "engine/engine.h"

namespace game {

void BuildTitle(eng::Scene& s);
void BuildLevelMap(eng::Scene& s);
void BuildLevel(eng::Scene& s);
// Resource templates looked up by name ("selector").
void RegisterTemplates(eng::Engine& e);

}  // namespace game
