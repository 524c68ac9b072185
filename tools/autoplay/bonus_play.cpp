#include "autoplay_parts.h"

namespace game::autoplay {

bool PlayBonus(eng::Engine&) { return false; }

}  // namespace game::autoplay
