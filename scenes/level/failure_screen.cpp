/*
 * Once the failure banner is up, writes the score against the target and offers a retry that loads
 * the current scene again. FailureScreen::Update polls the banner and, on the first frame it finds
 * it active, fills in the texts and calls RetryLevelBtn::Show. AddFailureScreen builds the parts
 * and links them. The button's own shown_ decides whether a press counts.
 */
#include "failure_screen.h"

#include <string>

#include "controls_values.h"
#include "scoring/score_tracker.h"
#include "shared/kit.h"

namespace game {

namespace {
using namespace controls;
}  // namespace

// Hidden with its tap area off, so it takes no press until Show.
void RetryLevelBtn::Awake() { SetShown(false); }

void RetryLevelBtn::SetShown(bool on) {
    shown_ = on;
    if (auto* sr = gameObject().Get<eng::SpriteRenderer>()) sr->visible = on;
    if (auto* area = gameObject().Get<eng::BoxArea>()) area->enabled = on;
}

void RetryLevelBtn::Show() {
    // A second call would start the pop again from its small size.
    if (shown_) return;
    SetShown(true);
    gameObject().localScale = {kRetryPopFrom, kRetryPopFrom, 1};
    eng::ScaleTo(gameObject(), eng::Vec3{1, 1, 1}, kRetryPopSeconds)->SetEase(eng::Ease::OutBack);
}

void RetryLevelBtn::OnPressed() {
    if (!shown_) return;
    SetShown(false);  // one tap
    StartRoutine(Again());
}

eng::Routine RetryLevelBtn::Again() {
    auto* src = gameObject().Get<eng::AudioSource>();
    if (src && btnsound) src->PlayOneShot(btnsound);
    // The load waits for the click's full length; without a clip the wait is zero seconds.
    co_await eng::Seconds(btnsound ? btnsound->length : 0.f);
    engine().LoadScene(engine().sceneName());
}

void FailureScreen::Update() {
    if (shown_ || !levelfailedbanner || !levelfailedbanner->activeSelf()) return;
    shown_ = true;
    auto* st = tracker ? tracker->Get<ScoreTracker>() : nullptr;
    // Without a tracker the score stays unwritten, but the caption and the retry button still come
    // up.
    if (score && st) {
        // The cast drops the decimals std::to_string gives a float: 1000 instead of 1000.000000.
        score->text = std::to_string(st->won) + " / " + std::to_string(static_cast<long long>(st->targetscore));
        score->visible = true;
    }
    if (caption) caption->visible = true;
    if (retry) retry->Show();
}

void AddFailureScreen(eng::Scene& s, eng::GameObject& failedbanner, eng::GameObject& tracker) {
    auto& a = s.engine().assets();
    auto& screen = s.Create("FailureScreen");
    auto& fs = screen.Add<FailureScreen>();
    fs.levelfailedbanner = &failedbanner;
    fs.tracker = &tracker;

    fs.caption =
        &kit::Text(kit::Object(s, "FailureCaption", kFailCaptionAt, &screen), kFailCaption, "YOUR SCORE / TARGET");
    fs.score = &kit::Text(kit::Object(s, "FailureScore", kFailScoreAt, &screen), kFailScore);

    auto& retry = kit::Object(s, "RetryButton", kRetryButtonAt);
    kit::TapTarget(retry, "retry_button", kRetryButtonArea);
    kit::Sound(retry);
    auto& rb = retry.Add<RetryLevelBtn>();
    rb.btnsound = a.clip(kClickSound);
    fs.retry = &rb;
}

void RetryLevelBtn::Wiring(eng::WiringCheck& w) const { w.Needs("btnsound", btnsound); }

void FailureScreen::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"levelfailedbanner", levelfailedbanner}, {"score", score}, {"caption", caption}, {"retry", retry}});
    w.Carries<ScoreTracker>("tracker", tracker);
}

}  // namespace game
