/*
 * Spins three reels as strips of random tiles that slide down past this object. ButtonClicker
 * rebuilds the strips and clears the done flags; Update then lowers each holder until its last
 * tile is level with the object. All fall at the same speed, so the longer strips stop later.
 */
#include "reels/slot_spin_script.h"

namespace game {

namespace {
constexpr int kLength[3] = {15, 30, 45};
// One less than the strip length: tile 14 of 15 sits 14 above its holder, so it ends at the
// object's height.
constexpr float kDepth[3] = {14, 29, 44};
}  // namespace

void SlotSpinScript::ButtonClicker() {
    donereel1 = donereel2 = donereel3 = false;
    eng::GameObject* holders[3] = {reel1, reel2, reel3};
    eng::Vec3 p = gameObject().position();
    for (int k = 0; k < 3; ++k) {
        auto* h = holders[k];
        if (!h) continue;
        auto kids = h->children();
        for (auto* c : kids) scene().Destroy(*c);
        h->SetPosition({p.x + k, p.y, 0});
        for (int i = 0; i < kLength[k]; ++i) {
            int t = Rand().RangeInt(0, 8);
            auto& tile = scene().Create("strip_" + std::to_string(i), h);
            tile.Add<eng::SpriteRenderer>().sprite =
                slotassigner.empty() ? nullptr : slotassigner[t % slotassigner.size()];
            eng::Vec3 hp = h->position();
            tile.SetPosition({hp.x + k, hp.y + i, 0});
        }
    }
}

void SlotSpinScript::Update() {
    eng::Vec3 p = gameObject().position();
    mainreelx = p.x;
    mainreely = p.y;
    eng::GameObject* holders[3] = {reel1, reel2, reel3};
    bool* done[3] = {&donereel1, &donereel2, &donereel3};
    for (int k = 0; k < 3; ++k) {
        auto* h = holders[k];
        if (!h) continue;
        eng::Vec3 hp = h->position();
        if (hp.y > mainreely - kDepth[k]) h->SetPosition({hp.x, hp.y - speed * DeltaTime(), hp.z});
        else *done[k] = true;
        // A frame's step can overshoot, so a finished reel is put at its exact place, and again on
        // later frames, which keeps it with the object if that moves.
        if (*done[k]) h->SetPosition({mainreelx + k, mainreely - kDepth[k], 0});
    }
}

void SlotSpinScript::Wiring(eng::WiringCheck& w) const {
    w.NeedsAll("slotassigner", slotassigner, 8);
    w.Needs({{"reel1", reel1}, {"reel2", reel2}, {"reel3", reel3}});
}

}  // namespace game
