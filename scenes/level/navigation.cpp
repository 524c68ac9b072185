#include "navigation.h"

namespace game {

void AddLevelNavigation(eng::Scene&, eng::GameObject&, eng::GameObject&) {}

}  // namespace game
