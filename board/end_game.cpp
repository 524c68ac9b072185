// The level end: failure banner, or success banner, success screen and medal
// coins stamped one after another. The whole progress record of a success,
// medal included, is saved at once when the level is completed; the stamps
// show what is already saved, so a tap on Next, a quit or a kill during the
// show loses nothing.
#include "board/grid_gen.h"
#include "progression/progress_record.h"
#include "scoring/score_tracker.h"

namespace game {

namespace {
constexpr float kEndVeilFadeSeconds = 0.4f;
}  // namespace

eng::Routine GridGen::EndGame() {
    auto* tracker = coindestroyer ? coindestroyer->Get<ScoreTracker>() : nullptr;
    auto* spinner = reels ? reels->Get<SpinFlags>() : nullptr;
    auto lock = [&] {
        if (spinner) spinner->canselect = false;
        SetSpinButton(false);
        ClearTableAtLevelEnd();
    };
    // Without the score tracker (a scene wired wrong, named by the wiring
    // check at load) there is no score to judge: the board is locked and no
    // result is written.
    if (!tracker) {
        lock();
        co_return;
    }
    float score = static_cast<float>(tracker->won);

    if (score < tracker->targetscore) {
        Log("Level Failed");
        lock();
        if (levelfailedbanner) {
            levelfailedbanner->SetActive(true);
            co_await eng::Move(*levelfailedbanner, {0, 0, -6.56f}, 0.5f);
            co_await eng::Seconds(2);
            co_await eng::Move(*levelfailedbanner, {0, 15, -6.56f}, 0.5f);
            levelfailedbanner->SetActive(false);
        }
    }

    if (score >= tracker->targetscore) {
        Log("Level Completed");
        RecordLevelResult(Prefs(), levelnumber, tracker->won,
                          MedalTiers(score, tracker->targetscore, tracker->secondscore, tracker->thirdscore));
        if (auto* own = gameObject().Get<eng::AudioSource>()) own->Stop();
        lock();
        if (levelcompletebanner) levelcompletebanner->SetActive(true);
        if (successscreen) successscreen->SetActive(true);
        if (successmusic) successmusic->Play();
        if (successscreen)
            if (auto* tm = successscreen->GetInChildren<eng::TextMesh>(true)) tm->text = std::to_string(tracker->won);
        if (levelcompletebanner) co_await eng::Move(*levelcompletebanner, {0, 0, -6.56f}, 0.5f);
        co_await eng::Seconds(1.5);
        if (levelcompletebanner) co_await eng::Move(*levelcompletebanner, {0, -15, -6.56f}, 0.5f);
        if (successscreen) {
            auto in = eng::Move(*successscreen, {0, 0, -7}, 0.5f);
            in->SetEase(eng::Ease::OutBack);
            co_await in;
        }

        auto stamp = [&] {
            if (successaudio) successaudio->PlayOneShot(successcoinstamp);
        };
        auto pop = [&](eng::GameObject* medal, float secs) -> eng::TweenRef {
            if (!medal) return nullptr;
            if (auto* sr = medal->Get<eng::SpriteRenderer>()) sr->visible = true;
            return eng::ScaleTo(*medal, eng::Vec3{0.68f, 0.68f, 1}, secs);
        };
        if (tracker->targetscore <= score && score < tracker->secondscore) {
            co_await pop(bronze, 0.3f);
            stamp();
        }
        if (tracker->secondscore <= score && score < tracker->thirdscore) {
            co_await pop(bronze, 0.2f);
            stamp();
            co_await pop(silver, 0.2f);
            stamp();
        }
        if (tracker->thirdscore <= score) {
            co_await pop(bronze, 0.2f);
            stamp();
            co_await pop(silver, 0.2f);
            stamp();
            co_await pop(gold, 0.2f);
            stamp();
        }
        if (levelcompletebanner) levelcompletebanner->SetActive(false);
    }
    co_await eng::NextFrame();
}

void GridGen::ClearTableAtLevelEnd() {
    if (thebuttonimage) thebuttonimage->visible = false;
    if (auto* sel = scene().Find("selector(Clone)"))
        if (auto* sr = sel->Get<eng::SpriteRenderer>()) sr->visible = false;
    if (!endveil) return;
    auto* veil = endveil->Get<eng::SpriteRenderer>();
    if (!veil || veil->visible) return;
    float alpha = veil->color.a;
    veil->color.a = 0;
    veil->visible = true;
    eng::Custom(*endveil, kEndVeilFadeSeconds, [veil, alpha](float t) { veil->color.a = alpha * t; });
}

}  // namespace game
