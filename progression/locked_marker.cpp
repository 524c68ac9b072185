/*
 * Answers a tap on a locked marker with a log line, a sound and a sideways shake, unless a level's
 * panel is open. Start stores the resting place that each shake is measured from.
 */
#include "locked_marker.h"

#include <cmath>

namespace game {

void LockedMarker::Start() {
    eng::InitTweens({.recycle = false, .safeMode = true, .logLevel = 1});
    home_ = gameObject().localPosition;
}

void LockedMarker::OnPressed() {
    if (scene().Find("leveldesc(Clone)")) return;
    ++answers_;
    Log(gameObject().name + " is locked");
    if (auto* o = scene().Find("Sounds"))
        if (auto* src = o->Get<eng::AudioSource>()) src->PlayOneShot(lockedsound);
    // A tap during a shake starts it again from the marker's own place.
    if (shake_) shake_->Kill();
    gameObject().localPosition = home_;
    eng::GameObject* self = &gameObject();
    const eng::Vec3 home = home_;
    const float distance = shakeDistance, swings = static_cast<float>(shakes);
    shake_ = eng::Custom(gameObject(), shakeSeconds, [self, home, distance, swings](float t) {
        // The swing narrows with 1 - t and so ends at home: with 4 swings, t = 1/16 gives 0.09 *
        // 15/16, about 0.084, and t = 1 gives 0.
        const float dx = std::sin(t * swings * 2 * 3.14159265f) * distance * (1 - t);
        self->localPosition = {home.x + dx, home.y, home.z};
    });
    shake_->SetEase(eng::Ease::Linear);
}

void LockedMarker::Wiring(eng::WiringCheck& w) const { w.Needs("lockedsound", lockedsound); }

}  // namespace game
