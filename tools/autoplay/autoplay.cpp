#include "scenes/game.h"

namespace game {

void InstallAutoplay(eng::Engine&) {}

}  // namespace game
