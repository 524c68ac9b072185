// The bonus games of the level scene: prize wheel, treasure hunt, dice board.
#pragma once

#include "engine/engine.h"

namespace game {

struct BonusObjects {
    eng::GameObject* spinwheel = nullptr;            // carries PrizeWheelSpinner
    eng::GameObject* spinwheelbackground = nullptr;
    eng::GameObject* theactualspinwheel = nullptr;
    eng::GameObject* wheelselector = nullptr;
    eng::GameObject* treasurehunt = nullptr;         // carries CreditBonus
    eng::GameObject* dicegame = nullptr;             // carries FreeSpinBonus
};

// Builds the three games in the level scene. `board` carries GridGen, `reels`
// carries Spinner; `camera` is the main camera object.
BonusObjects BuildBonusObjects(eng::Scene& s, eng::GameObject& board, eng::GameObject& reels, eng::GameObject& camera);

}  // namespace game
