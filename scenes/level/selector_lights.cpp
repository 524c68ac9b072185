/*
 * Start hangs a lights object under the frame, and Update then drives both from the clock.
 */
#include "selector_lights.h"

#include <cmath>

#include "controls_values.h"
#include "shared/kit.h"

namespace game {

using namespace guide;

void SelectorLights::Start() {
    auto& o = kit::Object(scene(), "selector_lights", {0, 0, kLightsDepth}, &gameObject());
    o.Add<eng::SpriteRenderer>().sprite = lightsA;
    lights_ = &o;
    // Runs once lights_ is set, as Update returns early without it.
    Update();
}

void SelectorLights::Update() {
    auto* frame = gameObject().Get<eng::SpriteRenderer>();
    if (!frame || !lights_) return;
    const double t = Time();
    // Swings between 0 and 1; a full breath takes twice kGlowSeconds.
    const float breath = 0.5f + 0.5f * static_cast<float>(std::sin(t * 3.14159265 / kGlowSeconds));
    frame->color.a = kGlowAlphaLow + (1 - kGlowAlphaLow) * breath;
    if (auto* sr = lights_->Get<eng::SpriteRenderer>()) {
        sr->visible = frame->visible;
        // Whole kChaseSeconds steps: even ones show lightsA, odd ones lightsB.
        sr->sprite = static_cast<long long>(t / kChaseSeconds) % 2 == 0 ? lightsA : lightsB;
    }
}

void SelectorLights::Wiring(eng::WiringCheck& w) const { w.Needs({{"lightsA", lightsA}, {"lightsB", lightsB}}); }

}  // namespace game
