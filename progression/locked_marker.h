// A level marker that is not open yet: it wears a lock, and a tap answers
// with a short shake and a sound (not while a level's panel is open).
#pragma once

#include "engine/engine.h"

namespace game {

class LockedMarker : public eng::Behaviour<LockedMarker> {
public:
    const eng::AudioClip* lockedsound = nullptr;  // played on the source of "Sounds"
    float shakeSeconds = 0.45f;                   // not a whole number of frames per swing at 20, 30 or 60 a second
    float shakeDistance = 0.09f;                  // world units, at the start of the shake
    int shakes = 4;                               // swings left and right

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
    void OnPressed() override;
    int answers() const { return answers_; }

private:
    eng::Vec3 home_;
    eng::TweenRef shake_;
    int answers_ = 0;
};

}  // namespace game
