// Buttons that lead to the level map: the title's wobbling play button, the
// success screen's next button, and the way back after a failed level.
#pragma once

#include "engine/engine.h"

namespace game {

class PlayButtonWiggle : public eng::Behaviour<PlayButtonWiggle> {
public:
    eng::AudioSource* buttonaudiosource = nullptr;
    const eng::AudioClip* buttonclicksound = nullptr;

    static constexpr eng::Color kPressedTint{0.33f, 0.33f, 0.33f, 1};

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
    void OnPressed() override;
    void RemapRefs(const eng::CloneMap& m) override { m.Fix(buttonaudiosource); }

private:
    eng::Routine WaitForSound();

    bool playsoundonce = false;
};

class SuccessNextBtn : public eng::Behaviour<SuccessNextBtn> {
public:
    const eng::AudioClip* btnsound = nullptr;  // played on this object's sound source

    void Wiring(eng::WiringCheck& w) const override;
    void OnPressed() override;

private:
    eng::Routine Next();
};

// The way back to the map from a failed level. Hidden (sprite and area off)
// until the failure banner first shows; from then on it stays on screen,
// since the failed board stays locked until another scene is loaded.
class BackToMapBtn : public eng::Behaviour<BackToMapBtn> {
public:
    eng::GameObject* levelfailedbanner = nullptr;
    const eng::AudioClip* btnsound = nullptr;  // played on this object's sound source
    float popscale = 1;                        // local scale it pops up to

    void Wiring(eng::WiringCheck& w) const override;
    void Awake() override;
    void Update() override;
    void OnPressed() override;
    bool shown() const { return shown_; }

private:
    eng::Routine Back();
    void SetShown(bool on);

    bool shown_ = false;
};

}  // namespace game
