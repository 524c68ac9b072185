// The built-in player, screen by screen. Each part looks at the scene and,
// when it has something to do, gives input the way a finger would (taps and
// swipes through eng::Input) and returns true.
#pragma once

#include <vector>

#include "engine/engine.h"

namespace game {
class BackToMapBtn;
class GridGen;
class LevelSelect;
class PlayButtonWiggle;
class PlayLevel;
class Spinner;
class SuccessNextBtn;
}  // namespace game

namespace game::autoplay {

// A person's pause between actions, in seconds.
inline constexpr double kPause = 0.45;

// What the parts look up in the scene each frame the player may act: found
// again only when the scene's make-up changes (SceneShape), since most of
// those frames change nothing of it.
struct Sight {
    GridGen* board = nullptr;  // the first active one, as FindComponent gives it
    Spinner* spinner = nullptr;
    PlayButtonWiggle* titlePlay = nullptr;
    game::PlayLevel* panelPlay = nullptr;
    LevelSelect* map = nullptr;
    SuccessNextBtn* next = nullptr;
    // In the scene's order, each the first of its object, on active objects.
    std::vector<BackToMapBtn*> backs;
};
const Sight& Look(eng::Engine& e);

// The level's way of choosing a strip, set when the player is installed.
bool RandomStrips(const eng::Engine& e);

// Each with what the player sees this frame (Look(e)), or looking itself.
bool PlayBonus(eng::Engine& e, const Sight& seen);       // wheel swipe, box tap, roll button
bool PlayLevel(eng::Engine& e, const Sight& seen);       // tile taps and the spin button
bool PlayNavigation(eng::Engine& e, const Sight& seen);  // title, map, panels, next and back buttons
inline bool PlayBonus(eng::Engine& e) { return PlayBonus(e, Look(e)); }
inline bool PlayLevel(eng::Engine& e) { return PlayLevel(e, Look(e)); }
inline bool PlayNavigation(eng::Engine& e) { return PlayNavigation(e, Look(e)); }

// Taps the centre of a UI object's rect, or a world object's position.
void TapUi(eng::Engine& e, const eng::GameObject& o);
void TapWorld(eng::Engine& e, const eng::GameObject& o);

}  // namespace game::autoplay
