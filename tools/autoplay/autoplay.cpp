#include "autoplay_parts.h"
#include "scenes/game.h"

namespace game {

namespace autoplay {

void TapUi(eng::Engine& e, const eng::GameObject& o) {
    eng::Vec2 c, s;
    if (e.UiRectOf(o, c, s)) e.input().Tap(c);
}

void TapWorld(eng::Engine& e, const eng::GameObject& o) { e.TapWorld(o.position()); }

}  // namespace autoplay

void InstallAutoplay(eng::Engine& engine) {
    auto next = std::make_shared<double>(0.0);
    engine.onFrame.push_back([next](eng::Engine& e) {
        if (e.time() < *next || !e.input().Idle()) return;
        // Bonus games first: while one is open the board waits for it.
        if (autoplay::PlayBonus(e) || autoplay::PlayLevel(e) || autoplay::PlayNavigation(e))
            *next = e.time() + autoplay::kPause;
    });
}

}  // namespace game
