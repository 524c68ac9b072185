// The tap handler of every tile: a tap chooses the horizontal strip of three
// cells around the tile (shifted inwards at the board's edges), places the
// selection frame over it and moves the reel set there.
#pragma once

#include "engine/engine.h"
#include "shared/board_state.h"

namespace game {

// The chosen strip (selectedxindex1 .. selectedyindex3, class-wide) stands
// in shared/board_state.h.
class Selector : public eng::Behaviour<Selector>, public ChosenStrip {
public:
    eng::GameObject* thespinner = nullptr;  // "Reels", looked up at start

    void Start() override;
    void OnPressed() override;
    // What a tap does once accepted (also used when the opening chooses the first strip).
    void Choose();
};

}  // namespace game
