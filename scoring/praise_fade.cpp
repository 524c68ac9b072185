/*
 * Derives the picture's opacity from its parent's x scale every frame.
 */
#include "scoring/praise_fade.h"

#include <algorithm>

namespace game {

void PraiseFade::LateUpdate() {
    auto* root = gameObject().parent();
    auto* sr = gameObject().Get<eng::SpriteRenderer>();
    if (!root || !sr || fadeto <= fadefrom) return;
    // With the defaults, scale 0.00825 gives 0.5, half faded.
    float k = (root->localScale.x - fadefrom) / (fadeto - fadefrom);
    sr->color.a = 1 - std::clamp(k, 0.f, 1.f);
}

}  // namespace game
