#include "autoplay_parts.h"

namespace game::autoplay {

bool PlayNavigation(eng::Engine&) { return false; }

}  // namespace game::autoplay
