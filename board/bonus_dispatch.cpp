#include "board/grid_gen.h"

namespace game {

eng::Routine GridGen::BonusStage(MatchPass&) { co_return; }

}  // namespace game
