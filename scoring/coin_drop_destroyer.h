// A falling coin: hops once towards the centre line, landing at y = 0, then
// sinks ten units through the coin collector, which counts `myvalue` and
// removes it. A coin the collector missed is counted at the end of its fall.
#pragma once

#include "engine/engine.h"

namespace game {

class CoinDropDestroyer : public eng::Behaviour<CoinDropDestroyer> {
public:
    int myvalue = 0;
    void Start() override;
    // Where a coin at x lands after a hop of `distance` towards x = 0.
    static eng::Vec3 HopTarget(float x, float distance);
};

}  // namespace game
