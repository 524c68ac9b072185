/*
 * Puts a copy of the matching medal template beside each level marker when the map starts, and
 * finds the player's place on the map. The medals come from the store keys that RecordMedal
 * writes.
 */
#include "medal_badges.h"

#include <string>

namespace game {

void MedalBadges::Start() {
    eng::Store& p = Prefs();
    for (size_t i = 0; i < spots.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        const std::string medal = p.GetString("Coins_Level_" + std::to_string(level));
        eng::GameObject* badge = medal == "Gold"     ? goldbadge
                                 : medal == "Silver" ? silverbadge
                                 : medal == "Bronze" ? bronzebadge
                                                     : nullptr;
        // No stored medal, or any other text, leaves the level without a badge.
        if (!badge) continue;
        const eng::Vec3 at{spots[i].x + kOffset.x, spots[i].y + kOffset.y, kDepth};
        scene().Instantiate(*badge, at, nullptr, "medalbadge" + std::to_string(level));
    }
}

eng::Vec3 PlayerSpot(eng::Scene& s) {
    for (const char* name : {"playermarker(Clone)", "playermarker"})
        if (auto* o = s.Find(name); o && !o->IsDestroyed()) return o->position();
    const int open = s.engine().store().GetInt("unlocked_level");
    // With 3 stored, markers 3, 2 and 1 are tried in turn, so a destroyed one gives way to the
    // next lower.
    for (int n = open; n >= 1; --n)
        if (auto* o = s.Find("levelmarker" + std::to_string(n)); o && !o->IsDestroyed()) return o->position();
    return {};
}

void MedalBadges::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"bronzebadge", bronzebadge}, {"silverbadge", silverbadge}, {"goldbadge", goldbadge}});
}

}  // namespace game
