// A space of the dice board: the free spins it gives when the marker stops
// on it. The space object is tagged "BoardValue" and carries a polygon
// trigger area under the board picture.
#pragma once

#include "engine/engine.h"

namespace game {

class BoardValue : public eng::Behaviour<BoardValue> {
public:
    int myboardvalue = 0;
};

}  // namespace game
