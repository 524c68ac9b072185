// The tap handler of every tile: a tap chooses the horizontal strip of three
// cells around the tile (shifted inwards at the board's edges), places the
// selection frame over it and moves the reel set there.
#pragma once

#include "engine/engine.h"

namespace game {

class Selector : public eng::Behaviour<Selector> {
public:
    // The chosen strip, left to right.
    static int selectedxindex1, selectedyindex1;
    static int selectedxindex2, selectedyindex2;
    static int selectedxindex3, selectedyindex3;

    eng::GameObject* thespinner = nullptr;  // "Reels", looked up at start

    void Start() override;
    void OnPressed() override;
    // What a tap does once accepted (also used when the opening chooses the first strip).
    void Choose();
};

}  // namespace game
