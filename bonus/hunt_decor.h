// Decoration of the treasure hunt that follows the hunt's own state, so the
// game's rules stay in CreditBonus and CreditBonusBox:
// - HuntHint, on a text mesh: shows while the hunt waits for its pick.
// - OpenedChest, on a sprite child of a box: an opened, dimmed chest that
//   stands in for the box once the box has lost its cover and shows its value
//   (the boxes the player did not pick).
#pragma once

#include "engine/engine.h"
#include "shared/scene_shape.h"

namespace game {

class CreditBonus;

class HuntHint : public eng::Behaviour<HuntHint> {
public:
    eng::GameObject* thecreditbonuscontroller = nullptr;  // carries CreditBonus

    void Wiring(eng::WiringCheck& w) const override;
    void LateUpdate() override;
    void RemapRefs(const eng::CloneMap& m) override { m.Fix(thecreditbonuscontroller); }

private:
    Kept<eng::TextMesh> text_;
    Kept<CreditBonus> hunt_;
    Kept<eng::SpriteRenderer> back_;
};

class OpenedChest : public eng::Behaviour<OpenedChest> {
public:
    OpenedChest() = default;
    // A copy finds its own sprite, box, cover and label.
    OpenedChest(const OpenedChest& o) : eng::Behaviour<OpenedChest>(o) {}
    void LateUpdate() override;

private:
    // What LateUpdate reads, found again when the scene's make-up changes.
    SceneShape seen_;
    eng::SpriteRenderer* sprite_ = nullptr;
    const eng::SpriteRenderer* cover_ = nullptr;
    const eng::TextMesh* label_ = nullptr;
};

}  // namespace game
