// One box of the treasure hunt: its sprite is the cover, its box trigger
// area takes the tap, its animator opens ("openit") and closes ("closeit")
// it, and a child text mesh is the value label.
#pragma once

#include "engine/engine.h"

namespace game {

class CreditBonusBox : public eng::Behaviour<CreditBonusBox> {
public:
    int thisboxvalue = 0;                                 // dealt by CreditBonus::SetBoxValues
    eng::GameObject* thecreditbonuscontroller = nullptr;  // carries CreditBonus

    void Wiring(eng::WiringCheck& w) const override;
    void Awake() override;
    void Start() override;
    void OnPressed() override;
    void RemapRefs(const eng::CloneMap& m) override { m.Fix(thecreditbonuscontroller); }

    eng::TextMesh* Label() const;
    eng::SpriteRenderer* Cover() const { return gameObject().Get<eng::SpriteRenderer>(); }
    eng::BoxArea* Tap() const { return gameObject().Get<eng::BoxArea>(); }
    eng::Animator* Anim() const { return gameObject().Get<eng::Animator>(); }

    // Puts the label back where the scene placed it over the box.
    void ResetLabelPlace() const;

private:
    eng::Vec3 labelhome_{};  // the label's local position as built
    bool haslabelhome_ = false;
};

}  // namespace game
