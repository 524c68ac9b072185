// The best medal of every completed level, beside its marker, on every
// visit of the map (read from "Coins_Level_" n when the map starts).
#pragma once

#include <vector>

#include "engine/engine.h"

namespace game {

class MedalBadges : public eng::Behaviour<MedalBadges> {
public:
    std::vector<eng::Vec2> spots;            // level n's marker stands at spots[n - 1]
    eng::GameObject* bronzebadge = nullptr;  // templates
    eng::GameObject* silverbadge = nullptr;
    eng::GameObject* goldbadge = nullptr;
    // Beside the marker's upper right, in front of it.
    static constexpr eng::Vec3 kOffset{0.38f, 0.34f, 0};
    static constexpr float kDepth = -0.05f;

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
};

// Where the camera goes back to: the player's marker, else the marker of
// the highest level open, else level 1's.
eng::Vec3 PlayerSpot(eng::Scene& s);

}  // namespace game
