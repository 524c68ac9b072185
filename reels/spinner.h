// The reel controller on the reel set "Reels": a press of the spin button
// charges the bet (or spends a free spin), builds three reel strips above the
// chosen strip, writes their last tiles into the board at once and scrolls
// them down; each cell shows its new tile as its reel stops, and the third
// stop starts the board's match pass.
#pragma once

#include <array>
#include <vector>

#include "engine/engine.h"
#include "shared/board_state.h"

namespace game {

// The turn flags (pressedmatchcount, canselect, freespin) stand in
// shared/board_state.h, where the board and the bonus games find them.
class Spinner : public eng::Behaviour<Spinner>, public SpinFlags {
public:
    // Set in the scene unless marked as state.
    std::vector<const eng::Sprite*> slotassigner;                         // tile sprites by kind
    std::array<int, 12> kindweights{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // how often each kind lands
    int speed = 22;                                                       // world units per second
    eng::Button* thebutton = nullptr;
    eng::UIImage* thebuttonimage = nullptr;
    const eng::Sprite* inactivespinimage = nullptr;
    eng::GameObject* reel1 = nullptr;
    eng::GameObject* reel2 = nullptr;
    eng::GameObject* reel3 = nullptr;
    bool donereel1 = false, donereel2 = false, donereel3 = false;  // state
    float mainreelx = 0, mainreely = 0;                            // state
    bool buttonclicked = false;                                    // state: a spin is running
    eng::GameObject* gridgenerator = nullptr;                      // carries GridGen
    eng::GameObject* coindestroyscore = nullptr;                   // carries ScoreTracker
    eng::AudioSource* spinsound = nullptr;
    eng::AudioSource* slotset = nullptr;
    const eng::AudioClip* spinningsound1 = nullptr;
    const eng::AudioClip* spinningsound2 = nullptr;
    const eng::AudioClip* spinningsound3 = nullptr;
    const eng::AudioClip* slotsetsound = nullptr;
    bool slotsetsound1 = false, slotsetsound2 = false, slotsetsound3 = false;  // state
    eng::GameObject* freespins = nullptr;                                      // carries FreeSpinBonus
    // The strips' drawing material "Masker": clips them to the three cells
    // around the reel set (the scene sets clipTo and clipSize).
    eng::Material maskermaterial{"Masker", nullptr, {3, 1}};
    const eng::Material* masker = nullptr;  // what the strips use; maskermaterial unless set

    void Wiring(eng::WiringCheck& w) const override;
    void Awake() override;

    void Start() override;
    void Update() override;
    void ButtonClicker();

    static constexpr int kStripLength[3] = {15, 30, 45};
    static constexpr float kStopDepth[3] = {14, 29, 44};
};

}  // namespace game
