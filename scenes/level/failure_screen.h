// What a failed level leaves on screen once its banner has shown: the score
// against the target ("930 / 1000") and two ways on, MAP (the way back to the
// map, BackToMapBtn) and RETRY, which plays the level again in one tap.
#pragma once

#include "engine/engine.h"

namespace game {

class RetryLevelBtn : public eng::Behaviour<RetryLevelBtn> {
public:
    const eng::AudioClip* btnsound = nullptr;  // played on this object's sound source
    bool shown() const { return shown_; }
    void Wiring(eng::WiringCheck& w) const override;
    void Show();
    void Awake() override;
    void OnPressed() override;

private:
    eng::Routine Again();
    void SetShown(bool on);
    bool shown_ = false;
};

// Watches the failure banner; the first time it shows, writes the score and
// shows the score text and the retry button.
class FailureScreen : public eng::Behaviour<FailureScreen> {
public:
    eng::GameObject* levelfailedbanner = nullptr;
    eng::GameObject* tracker = nullptr;  // carries ScoreTracker
    eng::TextMesh* score = nullptr;
    eng::TextMesh* caption = nullptr;
    RetryLevelBtn* retry = nullptr;
    void Wiring(eng::WiringCheck& w) const override;
    void Update() override;

private:
    bool shown_ = false;
};

// Builds both on `failedbanner`'s level; `tracker` carries the ScoreTracker.
void AddFailureScreen(eng::Scene& s, eng::GameObject& failedbanner, eng::GameObject& tracker);

}  // namespace game
