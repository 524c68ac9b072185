/*
 * Gives each of three effect components a Start that launches a routine: it waits out a lifetime
 * in seconds, then destroys the object the component sits on. Two take the lifetime from an
 * animation clip's length, the third from the particle system on its own object.
 */
#include "burst_destroyer.h"

namespace game {

namespace {
// A missing clip or particle system counts as an effect of no length.
double LengthOf(const eng::AnimationClip* a) { return a ? a->length : 0.0; }
}  // namespace

void BurstDestroyer::Start() { StartRoutine(RemoveAfter(LengthOf(anim))); }

eng::Routine BurstDestroyer::RemoveAfter(double seconds) {
    co_await eng::Seconds(seconds);
    // The component goes with its object, so nothing that uses either may follow.
    scene().Destroy(gameObject());
}

void LevelBurstDestroyer::Start() { StartRoutine(RemoveAfter(LengthOf(anim))); }

eng::Routine LevelBurstDestroyer::RemoveAfter(double seconds) {
    co_await eng::Seconds(seconds);
    scene().Destroy(gameObject());
}

void ParticleDestroyer::Start() {
    auto* ps = gameObject().Get<eng::ParticleSystem>();
    StartRoutine(RemoveAfter(ps ? ps->startLifetime : 0.0));
}

eng::Routine ParticleDestroyer::RemoveAfter(double seconds) {
    co_await eng::Seconds(seconds);
    scene().Destroy(gameObject());
}

void BurstDestroyer::Wiring(eng::WiringCheck& w) const { w.Needs("anim", anim); }

void LevelBurstDestroyer::Wiring(eng::WiringCheck& w) const { w.Needs("anim", anim); }

}  // namespace game
