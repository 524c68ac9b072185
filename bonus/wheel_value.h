// A segment of the prize wheel: the multiplier it gives when it comes to rest
// under the pointer. The segment object is tagged "WheelValue" and carries a
// polygon trigger area that turns with the wheel face.
#pragma once

#include "engine/engine.h"

namespace game {

class WheelValue : public eng::Behaviour<WheelValue> {
public:
    int wheelvalue = 0;
};

}  // namespace game
