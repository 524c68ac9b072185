// Starts the map's own music when no music object named "MLmusic" came
// along from an earlier scene.
#pragma once

#include "engine/engine.h"

namespace game {

class MusicCheck : public eng::Behaviour<MusicCheck> {
public:
    const eng::AudioClip* mainclip = nullptr;  // the music to start

    static constexpr float kVolume = 0.348f;

    void Wiring(eng::WiringCheck& w) const override;
    void Awake() override;
};

}  // namespace game
