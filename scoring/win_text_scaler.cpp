/*
 * The tween started once drives the scale towards 0.01, and the per-frame check ends the object
 * just short of that.
 */
#include "scoring/win_text_scaler.h"

namespace game {

void WinTextScaler::Start() {
    eng::InitTweens();
    texttween = eng::ScaleTo(gameObject(), eng::Vec3{0.01f, 0.01f, 0}, 2);
}

void WinTextScaler::Update() {
    const auto& s = gameObject().localScale;
    if (s.x > 0.009f && s.y > 0.009f) scene().Destroy(gameObject());
}

}  // namespace game
