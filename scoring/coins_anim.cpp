/*
 * One tween started in Start does all the work.
 */
#include "scoring/coins_anim.h"

namespace game {

void CoinsAnim::Start() {
    eng::InitTweens();
    eng::ScaleTo(gameObject(), eng::Vec3{0.08f, 0.08f, 1}, 0.5f);
}

}  // namespace game
