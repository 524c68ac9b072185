// The dice board: the bonus game of the dice mark. The player presses the
// roll button once; two dice fly round the screen edges and land, their
// faces and total are shown, and the marker steps that many spaces round the
// ring of nine. The landed space's value is added to `boardmarkeron`, the
// free spins that the following presses of the spin button use up.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"

namespace game {

class FreeSpinBonus : public eng::Behaviour<FreeSpinBonus> {
public:
    // Set in the scene.
    eng::GameObject* semiback = nullptr;         // veil shown with the game until the total shows
    eng::GameObject* backgrnd = nullptr;         // background of the game
    eng::GameObject* diceboard = nullptr;        // the board picture; its children are the spaces
    eng::GameObject* dice1 = nullptr;            // flying die 1: sprite + animator
    eng::GameObject* dice2 = nullptr;            // flying die 2
    eng::GameObject* rollbtn = nullptr;          // sprite, circle area, FreeSpinButton
    const eng::Sprite* rollact = nullptr;        // the roll button's ready look
    eng::GameObject* diceboardmrkr = nullptr;    // sprite, circle area, BoardMarkerOn
    eng::Camera* thecamera = nullptr;            // converts the flight points
    std::vector<const eng::Sprite*> largedice;   // entry k shows face k + 1
    eng::GameObject* rolledd1 = nullptr;         // large face of die 1
    eng::GameObject* rolledd2 = nullptr;         // large face of die 2
    eng::GameObject* rolledtotaltext = nullptr;  // text mesh with the total
    eng::AudioSource* markermoveaudio = nullptr;
    const eng::AudioClip* movecompletesound = nullptr;  // after each step of the marker
    const eng::AudioClip* dicerollsound = nullptr;      // when the roll starts
    eng::GameObject* spinscoretracker = nullptr;        // carries Spinner

    // State.
    bool rolled = false;               // the roll button was pressed; the next frame starts the roll
    int boardmarkeron = 0;             // free spins won and not yet used
    bool readytoplaydicegame = false;  // a dice game is under way

    // The nine spaces in the order the marker visits them; after 9 comes 1.
    static constexpr int kSpaces = 9;
    static const eng::Vec3 kSpacePoints[kSpaces];
    static constexpr float kStepSeconds = 0.5f;
    static constexpr float kCameraDepth = 8.2f;  // depth of the flight points from the camera

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
    void Update() override;
    void RemapRefs(const eng::CloneMap& m) override;

    eng::Routine EnableDiceGame();
    eng::Routine DisableDiceGame();
    eng::Routine RollIt();

    eng::Vec3 currentSpace() const { return currentposition; }
    // The six flight points for a screen of w x h pixels, in the order
    // left-lower, left-upper, top-left, top-right, right-upper, right-lower.
    std::vector<eng::Vec3> FlightPoints(int w, int h) const;
    int lastTotal() const { return rolledtotal; }

private:
    void ShowBoard(bool shown);
    void SetSpaceAreas(bool on);

    eng::Vec3& Position(int i);  // position1 .. position9 by index 0..8

    eng::Vec3 currentposition{};
    eng::Vec3 die1Rest_{}, die2Rest_{};  // where the scene placed the dice
    eng::Vec3 position1{}, position2{}, position3{}, position4{}, position5{}, position6{}, position7{}, position8{},
        position9{};
    int randd1 = 0, randd2 = 0, rolledtotal = 0;
    std::shared_ptr<eng::Sequence> rolldicesequenced2;
};

}  // namespace game
