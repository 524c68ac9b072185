// Keeps its object (the music) alive across scene loads.
#pragma once

#include "engine/engine.h"

namespace game {

class DontDestroyAudio : public eng::Behaviour<DontDestroyAudio> {
public:
    void Awake() override { scene().DontDestroyOnLoad(gameObject()); }
};

}  // namespace game
