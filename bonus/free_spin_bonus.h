// The dice board: the bonus game of the dice mark. A roll moves the marker
// round the board and awards the free spins of the space it stops on.
#pragma once

#include "engine/engine.h"

namespace game {

class FreeSpinBonus : public eng::Behaviour<FreeSpinBonus> {
public:
    int boardmarkeron = 0;             // free spins won and not yet used
    bool readytoplaydicegame = false;  // the game is open
};

}  // namespace game
