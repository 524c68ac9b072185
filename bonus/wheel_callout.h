// The prize wheel's result call-out: when a spin ends, the text mesh on this
// object shows the multiplier landed on ("x5!") for a moment. Decoration only:
// it reads the wheel's state and changes nothing in it.
#pragma once

#include <string>

#include "engine/engine.h"
#include "shared/scene_shape.h"

namespace game {

class PrizeWheelSpinner;

class WheelCallout : public eng::Behaviour<WheelCallout> {
public:
    eng::GameObject* wheel = nullptr;  // carries PrizeWheelSpinner
    float showSeconds = 1;

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
    void LateUpdate() override;
    void RemapRefs(const eng::CloneMap& m) override { m.Fix(wheel); }

    // GCC 12 wrongly warns that joining a literal and a string may overlap (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    static std::string TextFor(int value) { return "x" + std::to_string(value) + "!"; }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

private:
    static constexpr float kPopFrom = 0.5f;
    static constexpr float kPopSeconds = 0.25f;
    bool wasspinning_ = false;
    double hideat_ = -1;
    Kept<eng::TextMesh> text_;
    Kept<PrizeWheelSpinner> wheel_;
};

}  // namespace game
