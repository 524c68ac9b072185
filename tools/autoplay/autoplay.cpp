#include <map>
#include <set>

#include "autoplay_parts.h"
#include "board/grid_gen.h"
#include "progression/level_select.h"
#include "progression/navigation_buttons.h"
#include "reels/spinner.h"
#include "scenes/game.h"
#include "shared/scene_shape.h"

namespace game {

namespace autoplay {

void TapUi(eng::Engine& e, const eng::GameObject& o) {
    eng::Vec2 c, s;
    if (e.UiRectOf(o, c, s)) e.input().Tap(c);
}

void TapWorld(eng::Engine& e, const eng::GameObject& o) { e.TapWorld(o.position()); }

const Sight& Look(eng::Engine& e) {
    thread_local Sight sight;
    thread_local SceneShape shape;
    eng::Scene& s = e.scene();
    if (shape.Holds(s)) return sight;
    sight.board = s.FindComponent<GridGen>();
    sight.spinner = s.FindComponent<Spinner>();
    sight.titlePlay = s.FindComponent<PlayButtonWiggle>();
    sight.panelPlay = s.FindComponent<game::PlayLevel>();
    sight.map = s.FindComponent<LevelSelect>();
    sight.next = s.FindComponent<SuccessNextBtn>();
    s.AllComponents(sight.backs);
    std::erase_if(sight.backs, [](BackToMapBtn* back) {
        const eng::GameObject& o = back->gameObject();
        return o.Get<BackToMapBtn>() != back || !o.activeInHierarchy();
    });
    return sight;
}

namespace {
std::map<const eng::Engine*, AutoPlayer>& Players() {
    static std::map<const eng::Engine*, AutoPlayer> players;
    return players;
}
}  // namespace

bool RandomStrips(const eng::Engine& e) {
    auto it = Players().find(&e);
    return it != Players().end() && it->second == AutoPlayer::Random;
}

}  // namespace autoplay

namespace {

// How long a level's end is shown before a run that started in the level
// quits: the success sequence with its medals takes under five seconds.
constexpr double kShowEndFor = 6.0;

// The engines the player plays on; an engine leaves the set with the
// player's state, which its own callbacks keep alive.
std::multiset<const eng::Engine*>& Played() {
    static std::multiset<const eng::Engine*> engines;
    return engines;
}

struct PlayerState {
    explicit PlayerState(const eng::Engine& e) : engine(&e) { Played().insert(engine); }
    ~PlayerState() { Played().erase(Played().find(engine)); }
    PlayerState(const PlayerState&) = delete;
    PlayerState& operator=(const PlayerState&) = delete;
    const eng::Engine* engine;
    double next = 0;
    std::string firstScene;
    double quitAt = -1;
};

}  // namespace

bool BuiltInPlayer(const eng::Engine& e) { return Played().count(&e) > 0; }

void InstallAutoplay(eng::Engine& engine, AutoPlayer player) {
    autoplay::Players()[&engine] = player;
    auto st = std::make_shared<PlayerState>(engine);
    // A run that starts in the level plays that one level: when it ends, the
    // player stays on the result and the run ends a moment later, so the
    // progress record holds that level's result.
    engine.log().listeners.push_back([st, &engine](const std::string& line) {
        if (st->quitAt < 0 && st->firstScene.rfind("casino_level_", 0) == 0 &&
            (line == "Level Completed" || line == "Level Failed"))
            st->quitAt = engine.time() + kShowEndFor;
    });
    engine.onFrame.push_back([st](eng::Engine& e) {
        if (st->firstScene.empty()) st->firstScene = e.sceneName();
        if (st->quitAt >= 0) {
            if (e.time() >= st->quitAt) e.RequestQuit();
            return;
        }
        if (e.time() < st->next || !e.input().Idle()) return;
        // Bonus games first: while one is open the board waits for it.
        const autoplay::Sight& seen = autoplay::Look(e);
        if (autoplay::PlayBonus(e, seen) || autoplay::PlayLevel(e, seen) || autoplay::PlayNavigation(e, seen))
            st->next = e.time() + autoplay::kPause;
    });
}

}  // namespace game
