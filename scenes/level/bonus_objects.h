// The bonus games of the level scene: prize wheel, treasure hunt, dice board.
#pragma once

#include <vector>

#include "engine/engine.h"
#include "progression/level_data.h"

namespace game {

struct BonusObjects {
    eng::GameObject* spinwheel = nullptr;  // carries PrizeWheelSpinner
    eng::GameObject* spinwheelbackground = nullptr;
    eng::GameObject* theactualspinwheel = nullptr;
    eng::GameObject* wheelselector = nullptr;
    eng::GameObject* treasurehunt = nullptr;  // carries CreditBonus
    eng::GameObject* dicegame = nullptr;      // carries FreeSpinBonus
};

// Builds the three games in the level scene. `board` carries GridGen, `reels`
// carries Spinner; `camera` is the main camera object; `level` gives the
// wheel's multipliers, the chests' prizes and the dice board's spaces.
BonusObjects BuildBonusObjects(eng::Scene& s, eng::GameObject& board, eng::GameObject& reels, eng::GameObject& camera,
                               const LevelData& level = {});

// The wheel's layout: the outline of segment i (0 at the top, then
// clockwise) in the face's frame, and the segment under the pointer when the
// face stands at `faceRotation` degrees.
std::vector<eng::Vec2> WheelSegmentOutline(int i, float radius);
int WheelSegmentUnderPointer(float faceRotation);

}  // namespace game
