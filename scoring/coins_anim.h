// Scales its object up once, to (0.08, 0.08, 1) over half a second.
#pragma once

#include "engine/engine.h"

namespace game {

class CoinsAnim : public eng::Behaviour<CoinsAnim> {
public:
    void Start() override;
};

}  // namespace game
