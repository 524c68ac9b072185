// The score tracker on the coin collector: credits, bet, score and the three
// thresholds. Coins that fall into it add their value in score bands and grow
// the progress bar; each frame it writes the labels.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "shared/scene_shape.h"

namespace game {

class FreeSpinBonus;
struct SpinFlags;

class ScoreTracker : public eng::Behaviour<ScoreTracker> {
public:
    // Set in the scene unless marked as state.
    int startingcredits = 100;
    int startingbet = 10;
    float targetscore = 1000;
    float secondscore = 2000;
    float thirdscore = 3000;
    int won = 0;          // state: the score
    int credtracker = 0;  // state: credits left
    int bettracker = 0;   // state: bet per spin
    eng::GameObject* progbar = nullptr;
    float targpercscale = 1, secondpercscale = 1, thirdpercscale = 1;
    float startxpos = 0, hundpercxpos = 0, secondachievementpos = 0, thirdachievementpos = 0;
    eng::TextLabel* dascore = nullptr;
    eng::TextLabel* credits = nullptr;
    eng::TextLabel* bet = nullptr;
    eng::TextLabel* targettext = nullptr;
    eng::AudioSource* coindroppersound = nullptr;
    const eng::AudioClip* coindropsound3 = nullptr;
    const eng::AudioClip* coindropsound4 = nullptr;
    const eng::AudioClip* coindropsound5 = nullptr;
    const eng::AudioClip* targetachieved = nullptr;
    bool targetachievedplayonce = false;    // state
    eng::GameObject* freespins = nullptr;   // carries FreeSpinBonus
    eng::GameObject* thespinner = nullptr;  // carries Spinner

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
    void Update() override;
    void OnContactBegin(eng::Area& mine, eng::Area& other) override;
    std::vector<std::string> ContactTags() const override { return {"Coin"}; }  // coins (or areas on their children)
    // Counts a coin's value and removes it (once: a removed coin counts no more).
    void Collect(eng::GameObject& coin);

    // Adds v to the score once, growing the bar band by band for the share of
    // v that falls in each band. withTargetSound: a coin (the treasure prize
    // adds without the target sound).
    void AddToScore(int v, bool withTargetSound);

    // A number as a label shows it: what was written last, for which value.
    struct Shown {
        std::string_view prefix;
        int value = 0;
        bool known = false;
        std::string text;
    };

private:
    Shown shownScore_, shownCredits_, shownBet_;
    Kept<SpinFlags> spinner_;
    Kept<FreeSpinBonus> dice_;
};

}  // namespace game
