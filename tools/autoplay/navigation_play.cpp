// The built-in player between levels: the title's play button, a level
// marker and its panel's play button on the map, the success screen's next
// button and, after a failure, the way back to the map.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "autoplay_parts.h"
#include "progression/level_select.h"
#include "progression/navigation_buttons.h"

namespace game::autoplay {

namespace {

// How long the map may take to show a pending unlock before the player taps
// anyway, and how long a result screen stays in view before "next".
constexpr double kUnlockWait = 6.0;
constexpr double kResultLook = 1.2;
constexpr float kAtRest = 0.01f;

// What the player remembers about the screen in front of it: when it came,
// and since when the result screen has stood still.
struct Memory {
    long long loads = -1, frame = 0;
    double sceneSince = 0, restSince = -1;
    eng::Vec3 restAt{};
};

Memory& Remember(eng::Engine& e) {
    static std::map<const eng::Engine*, Memory> all;
    Memory& m = all[&e];
    // A new scene, or another engine at the same address.
    if (m.loads != e.sceneLoads() || e.frame() < m.frame) m = {e.sceneLoads(), e.frame(), e.time(), -1, {}};
    m.frame = e.frame();
    return m;
}

bool Near(eng::Vec3 a, eng::Vec3 b) { return (a - b).Length() < kAtRest; }

// A person taps only what is in view.
bool InView(eng::Engine& e, const eng::GameObject& o) {
    eng::Vec2 p = e.WorldToScreen(o.position());
    return p.x >= 0 && p.y >= 0 && p.x <= e.width() && p.y <= e.height();
}

bool Playing(const eng::GameObject* o) {
    auto* src = o ? o->Get<eng::AudioSource>() : nullptr;
    return src && src->isPlaying();
}

bool Title(eng::Engine& e, const Sight& seen) {
    auto* play = seen.titlePlay;
    if (!play) return false;
    auto* sr = play->gameObject().Get<eng::SpriteRenderer>();
    if (sr && sr->color == PlayButtonWiggle::kPressedTint) return false;  // pressed already
    TapWorld(e, play->gameObject());
    return true;
}

bool Map(eng::Engine& e, const Sight& seen, Memory& m) {
    eng::Scene& s = e.scene();
    auto* play = seen.panelPlay;
    if (!play && !seen.map) return false;  // not the map
    const eng::GameObject* sounds = s.Find("Sounds");
    if (play) {
        // An open panel: press play once it has come to rest.
        eng::GameObject* panel = play->gameObject().parent();
        if (Playing(sounds) || (panel && !Near(panel->position(), game::PanelPlaceInView(s).open))) return false;
        if (!InView(e, play->gameObject())) return false;
        TapWorld(e, play->gameObject());
        return true;
    }
    if (!seen.map) return false;
    // The newest open level; a freshly unlocked one may still be walking on:
    // let it arrive, else play the newest marker the map shows.
    const int open = std::clamp(e.store().GetInt("unlocked_level"), 1, 12);
    eng::GameObject* marker = s.Find("levelmarker" + std::to_string(open));
    if (!marker && open >= 2 && e.time() - m.sceneSince < kUnlockWait) return false;
    for (int n = open - 1; !marker && n >= 1; --n) marker = s.Find("levelmarker" + std::to_string(n));
    if (!marker || Playing(sounds)) return false;
    auto* area = marker->Get<eng::BoxArea>();
    if (!area || !area->enabled) return false;  // a panel is on its way
    TapWorld(e, *marker);
    return true;
}

bool Result(eng::Engine& e, const Sight& seen, Memory& m) {
    if (auto* next = seen.next) {
        // Let the screen settle and its medals be stamped before moving on.
        eng::GameObject* screen = next->gameObject().parent();
        const eng::Vec3 at = screen ? screen->position() : next->gameObject().position();
        if (m.restSince < 0 || !Near(at, m.restAt) || !InView(e, next->gameObject())) m.restSince = e.time();
        m.restAt = at;
        if (e.time() - m.restSince < kResultLook || Playing(&next->gameObject())) return false;
        TapWorld(e, next->gameObject());
        m.restSince = e.time();
        return true;
    }
    for (auto* back : seen.backs) {
        eng::GameObject* o = &back->gameObject();
        if (!back->shown()) continue;
        if ((back->levelfailedbanner && back->levelfailedbanner->activeSelf()) || Playing(o) || !InView(e, *o))
            return false;
        TapWorld(e, *o);
        return true;
    }
    return false;
}

}  // namespace

bool PlayNavigation(eng::Engine& e, const Sight& seen) {
    Memory& m = Remember(e);
    return Title(e, seen) || Map(e, seen, m) || Result(e, seen, m);
}

}  // namespace game::autoplay
