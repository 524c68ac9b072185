#include "bonus/wheel_callout.h"

#include "bonus/prize_wheel_spinner.h"

namespace game {

void WheelCallout::Start() {
    eng::InitTweens({.recycle = false, .safeMode = true, .logLevel = 1});
    if (auto* t = gameObject().Get<eng::TextMesh>()) t->visible = false;
}

void WheelCallout::LateUpdate() {
    auto* text = text_.Of(&gameObject());
    auto* w = wheel_.Of(wheel);
    if (!text || !w) return;
    if (w->spinning) {
        text->visible = false;  // a new spin: any call-out still up goes
        hideat_ = -1;
    } else if (wasspinning_ && w->donespin) {
        text->text = TextFor(w->valuelandedon);
        text->visible = true;
        hideat_ = Time() + showSeconds;
        // It pops in, so the eye goes to it as the wheel closes.
        gameObject().localScale = {kPopFrom, kPopFrom, 1};
        eng::ScaleTo(gameObject(), 1.f, kPopSeconds)->SetEase(eng::Ease::OutBack);
    }
    wasspinning_ = w->spinning;
    if (hideat_ >= 0 && Time() >= hideat_) {
        text->visible = false;
        hideat_ = -1;
    }
}

void WheelCallout::Wiring(eng::WiringCheck& w) const { w.Carries<PrizeWheelSpinner>("wheel", wheel); }

}  // namespace game
