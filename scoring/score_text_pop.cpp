/*
 * Awake writes the number once, a tween lifts it and Update destroys it.
 */
#include "scoring/score_text_pop.h"

namespace game {

void ScoreTextPop::Awake() {
    thetextpop = gameObject().Get<eng::TextMesh>();
    if (thetextpop) thetextpop->text = std::to_string(scoretodisp);
}

void ScoreTextPop::Start() {
    eng::InitTweens();
    eng::Vec3 p = gameObject().position();
    startypos = p.y;
    enddespos = p.y + 1;
    // Aims half a unit past enddespos so the strict comparison in Update is met.
    eng::Move(gameObject(), {p.x, p.y + 1.5f, 0}, 2);
}

void ScoreTextPop::Update() {
    if (gameObject().position().y > enddespos) scene().Destroy(gameObject());
}

}  // namespace game
