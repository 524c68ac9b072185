// The dice board's marker: remembers the value of the last space whose
// trigger area its circle entered.
#pragma once

#include "engine/engine.h"

namespace game {

class BoardMarkerOn : public eng::Behaviour<BoardMarkerOn> {
public:
    int markeron = 0;

    void OnContactBegin(eng::Area& mine, eng::Area& other) override;
};

}  // namespace game
