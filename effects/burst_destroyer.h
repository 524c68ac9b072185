// Short-lived effects that remove their own object once they have played:
// after the length of an animation clip (BurstDestroyer, LevelBurstDestroyer)
// or after the start lifetime of the object's particle system
// (ParticleDestroyer).
#pragma once

#include "engine/engine.h"

namespace game {

class BurstDestroyer : public eng::Behaviour<BurstDestroyer> {
public:
    const eng::AnimationClip* anim = nullptr;  // its length is the lifetime
    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;

private:
    eng::Routine RemoveAfter(double seconds);
};

// The map's unlock burst.
class LevelBurstDestroyer : public eng::Behaviour<LevelBurstDestroyer> {
public:
    const eng::AnimationClip* anim = nullptr;
    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;

private:
    eng::Routine RemoveAfter(double seconds);
};

class ParticleDestroyer : public eng::Behaviour<ParticleDestroyer> {
public:
    void Start() override;

private:
    eng::Routine RemoveAfter(double seconds);
};

}  // namespace game
