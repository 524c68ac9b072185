#include "bonus_objects.h"

namespace game {

BonusObjects BuildBonusObjects(eng::Scene& s, eng::GameObject&, eng::GameObject&, eng::GameObject&) {
    BonusObjects b;
    b.spinwheel = &s.Create("SpinWheel");
    b.spinwheelbackground = &s.Create("SpinWheelBackground");
    b.theactualspinwheel = &s.Create("WheelFace");
    b.wheelselector = &s.Create("WheelPointer");
    b.treasurehunt = &s.Create("TreasureHunt");
    b.dicegame = &s.Create("DiceGame");
    return b;
}

}  // namespace game
