#include "autoplay_parts.h"

namespace game::autoplay {

bool PlayLevel(eng::Engine&) { return false; }

}  // namespace game::autoplay
