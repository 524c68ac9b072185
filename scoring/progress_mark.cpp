/*
 * Start greys the mark, and Update compares the tracker's score with one threshold until it is
 * met, then stops for good.
 */
#include "scoring/progress_mark.h"

#include "scoring/score_tracker.h"

namespace game {

namespace {
constexpr float kPopSeconds = 0.15f;
}  // namespace

void ProgressMark::Start() {
    eng::InitTweens();
    if (auto* sr = gameObject().Get<eng::SpriteRenderer>()) {
        // Saved before the grey overwrites it, so Update can restore it.
        own_ = sr->color;
        sr->color = unreached;
    }
}

void ProgressMark::Update() {
    if (reached_ || !tracker) return;
    auto* t = tracker_.Of(tracker);
    if (!t) return;
    // Values other than 1 and 2 fall through to the third score.
    float score = threshold == 1 ? t->targetscore : threshold == 2 ? t->secondscore : t->thirdscore;
    if (static_cast<float>(t->won) < score) return;
    reached_ = true;
    if (auto* sr = gameObject().Get<eng::SpriteRenderer>()) sr->color = own_;
    eng::Vec3 rest = gameObject().localScale;
    // Two yoyo loops go out and back, ending at the rest scale after 0.3 seconds.
    eng::ScaleTo(gameObject(), eng::Vec3{rest.x * popscale, rest.y * popscale, rest.z}, kPopSeconds)
        ->SetLoops(2, eng::LoopType::Yoyo);
}

void ProgressMark::Wiring(eng::WiringCheck& w) const { w.Carries<ScoreTracker>("tracker", tracker); }

}  // namespace game
