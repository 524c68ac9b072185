// The treasure hunt: up to five closed boxes, each hiding a distinct prize of
// 100 to 500. The player picks one; it opens and its value rises above it,
// the others show what they held. The bonus dispatch waits for the pick,
// clears the hunt and credits `clickedonesvalue` to the score.
#pragma once

#include <vector>

#include "engine/engine.h"

namespace game {

class CreditBonus : public eng::Behaviour<CreditBonus> {
public:
    // Set in the scene.
    std::vector<eng::GameObject*> theboxes;  // each carries CreditBonusBox
    int numberboxes = 5;                     // the first `numberboxes` boxes take part
    eng::GameObject* huntbackground = nullptr;

    // State.
    bool onewasclicked = false;  // a box has been picked; further taps are refused
    eng::GameObject* whichonewasclicked = nullptr;
    bool wearereadytoplayagain = false;  // the pick happened; read and cleared by the dispatch
    int clickedonesvalue = 0;            // the prize of the last pick

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
    void Update() override;
    void RemapRefs(const eng::CloneMap& m) override;

    // Deals the values and shows the hunt.
    eng::Routine SetBoxValues();
    // Hides the hunt and closes the boxes.
    eng::Routine ClearTreasureHunt();

    // Called by a box when it is picked: the next frame step reveals the rest.
    void NoteClicked() { revealpending_ = true; }

    // The prize pool, in dealing order (set in the scene).
    std::vector<int> pool{100, 200, 300, 400, 500};

    // Boxes that take part: `numberboxes`, but never more than the scene has.
    int BoxesInPlay() const;
    // Boxes that receive a value: also never more than the pool holds.
    int BoxesDealt() const;

private:
    void SetBackground(bool shown);
    std::vector<int> boxvalues;  // the pool while dealing; empty otherwise
    bool revealpending_ = false;
};

}  // namespace game
