// The dice board's marker: remembers the value of the last space whose
// trigger area its circle entered.
#pragma once

#include "engine/engine.h"

namespace game {

class BoardMarkerOn : public eng::Behaviour<BoardMarkerOn> {
public:
    int markeron = 0;

    void OnContactBegin(eng::Area& mine, eng::Area& other) override;
    std::vector<std::string> ContactTags() const override { return {"BoardValue"}; }  // the board spaces
};

}  // namespace game
