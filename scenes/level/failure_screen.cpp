#include "failure_screen.h"

#include <string>

#include "controls_values.h"
#include "scoring/score_tracker.h"

namespace game {

namespace {
using namespace controls;
constexpr eng::Color kGold{1.f, 0.84f, 0.3f, 1};
constexpr eng::Color kCream{1.f, 0.96f, 0.85f, 1};
constexpr eng::Color kDark{0.1f, 0.05f, 0.12f, 1};
constexpr float kPopSeconds = 0.4f;
}  // namespace

void RetryLevelBtn::Awake() { SetShown(false); }

void RetryLevelBtn::SetShown(bool on) {
    shown_ = on;
    if (auto* sr = gameObject().Get<eng::SpriteRenderer>()) sr->visible = on;
    if (auto* area = gameObject().Get<eng::BoxArea>()) area->enabled = on;
}

void RetryLevelBtn::Show() {
    if (shown_) return;
    SetShown(true);
    gameObject().localScale = {0.2f, 0.2f, 1};
    eng::ScaleTo(gameObject(), eng::Vec3{1, 1, 1}, kPopSeconds)->SetEase(eng::Ease::OutBack);
}

void RetryLevelBtn::OnPressed() {
    if (!shown_) return;
    SetShown(false);  // one tap
    StartRoutine(Again());
}

eng::Routine RetryLevelBtn::Again() {
    auto* src = gameObject().Get<eng::AudioSource>();
    if (src && btnsound) src->PlayOneShot(btnsound);
    co_await eng::Seconds(btnsound ? btnsound->length : 0.f);
    engine().LoadScene(engine().sceneName());
}

void FailureScreen::Update() {
    if (shown_ || !levelfailedbanner || !levelfailedbanner->activeSelf()) return;
    shown_ = true;
    auto* st = tracker ? tracker->Get<ScoreTracker>() : nullptr;
    if (score && st) {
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

    auto text = [&](const std::string& name, eng::Vec3 at, float size, eng::Color colour) -> eng::TextMesh& {
        auto& o = s.Create(name, &screen);
        o.localPosition = at;
        auto& t = o.Add<eng::TextMesh>();
        t.size = size;
        t.color = colour;
        t.outline = kDark;
        t.visible = false;
        return t;
    };
    fs.caption = &text("FailureCaption", kFailCaptionAt, kFailCaptionSize, kCream);
    fs.caption->text = "YOUR SCORE / TARGET";
    fs.score = &text("FailureScore", kFailScoreAt, kFailScoreSize, kGold);

    auto& retry = s.Create("RetryButton");
    retry.localPosition = kRetryButtonAt;
    retry.Add<eng::SpriteRenderer>().sprite = a.sprite("retry_button");
    retry.Add<eng::BoxArea>().size = kRetryButtonArea;
    retry.Add<eng::AudioSource>();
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
