// The tile record: where a tile is and what it shows.
#pragma once

#include <string>

#include "engine/engine.h"

namespace game {

class SlotTracker : public eng::Behaviour<SlotTracker> {
public:
    int myindexxis = 0;       // column
    int myindexyis = 0;       // row
    std::string firstsymbol;  // "seven", "bar", "bell" or "gem"
    std::string bonussymbol;  // "spin", "treasure" or "dice"
    std::string horbonusgroup = "none";
    std::string verbonusgroup = "none";
};

}  // namespace game
