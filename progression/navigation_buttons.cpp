/*
 * Buttons that play a click and then load the level map. A press starts a routine that plays the
 * clip, waits for its length and only then changes the scene, so that the click is heard out. The
 * back button also watches the failure banner in Update, and stays hidden and ignores presses
 * until that banner is active.
 */
#include "navigation_buttons.h"

namespace game {

namespace {
// A missing clip counts as zero seconds, so the button still leads to the map.
float LengthOf(const eng::AudioClip* c) { return c ? c->length : 0.f; }

void PlayOn(eng::AudioSource* src, const eng::AudioClip* clip) {
    if (src) src->PlayOneShot(clip);
}
}  // namespace

// PlayButtonWiggle ----------------------------------------------------------------

void PlayButtonWiggle::Start() {
    eng::InitTweens({.recycle = false, .safeMode = true, .logLevel = 1});
    playsoundonce = true;
    // Width takes 0.7 s each way and height 1 s, so they run out of step and the button wobbles;
    // both are back at their start together after 14 s.
    eng::ScaleX(gameObject(), 1.1f, 0.7f)->SetLoops(-1, eng::LoopType::Yoyo);
    eng::ScaleY(gameObject(), 1.1f, 1.f)->SetLoops(-1, eng::LoopType::Yoyo);
}

void PlayButtonWiggle::OnPressed() {
    if (auto* sr = gameObject().Get<eng::SpriteRenderer>()) sr->color = kPressedTint;
    eng::ScaleTo(gameObject(), eng::Vec3{0.8f, 0.8f, 0.f}, 0.3f);
    StartRoutine(WaitForSound());
    Log("Changing");
}

eng::Routine PlayButtonWiggle::WaitForSound() {
    PlayOn(buttonaudiosource, buttonclicksound);
    co_await eng::Seconds(LengthOf(buttonclicksound));
    engine().LoadScene("LevelMap");
}

// SuccessNextBtn ------------------------------------------------------------------

void SuccessNextBtn::OnPressed() { StartRoutine(Next()); }

eng::Routine SuccessNextBtn::Next() {
    PlayOn(gameObject().Get<eng::AudioSource>(), btnsound);
    co_await eng::Seconds(LengthOf(btnsound));
    engine().LoadScene("LevelMap");
}

// BackToMapBtn --------------------------------------------------------------------

void BackToMapBtn::Awake() { SetShown(false); }

// Switches the parts rather than the object itself, which must stay active for Update to see the
// banner.
void BackToMapBtn::SetShown(bool on) {
    shown_ = on;
    if (auto* sr = gameObject().Get<eng::SpriteRenderer>()) sr->visible = on;
    for (auto& c : gameObject().components())
        if (auto* area = dynamic_cast<eng::Area*>(c.get())) area->enabled = on;
    for (auto* ch : gameObject().children())
        if (auto* t = ch->Get<eng::TextMesh>()) t->visible = on;
}

void BackToMapBtn::Update() {
    if (shown_ || !levelfailedbanner || !levelfailedbanner->activeSelf()) return;
    SetShown(true);
    // Starts at a fifth of popscale; OutBack then overshoots the full size a little before
    // settling.
    gameObject().localScale = {popscale * 0.2f, popscale * 0.2f, 1};
    eng::ScaleTo(gameObject(), eng::Vec3{popscale, popscale, 1}, 0.4f)->SetEase(eng::Ease::OutBack);
}

void BackToMapBtn::OnPressed() {
    if (shown_) StartRoutine(Back());
}

eng::Routine BackToMapBtn::Back() {
    PlayOn(gameObject().Get<eng::AudioSource>(), btnsound);
    co_await eng::Seconds(LengthOf(btnsound));
    engine().LoadScene("LevelMap");
}

void PlayButtonWiggle::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"buttonaudiosource", buttonaudiosource}, {"buttonclicksound", buttonclicksound}});
}

void SuccessNextBtn::Wiring(eng::WiringCheck& w) const { w.Needs("btnsound", btnsound); }

void BackToMapBtn::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"levelfailedbanner", levelfailedbanner}, {"btnsound", btnsound}});
}

}  // namespace game
