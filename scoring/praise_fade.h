// Fades a praise text's picture out over the last part of its growth, so the
// word melts away instead of vanishing at its largest. It sits on the
// picture, a child of the object whose scale WinTextScaler grows.
#pragma once

#include "engine/engine.h"

namespace game {

class PraiseFade : public eng::Behaviour<PraiseFade> {
public:
    float fadefrom = 0.0075f;  // the parent's x scale at which the fade starts
    float fadeto = 0.009f;     // and where it is gone (WinTextScaler's limit)

    void LateUpdate() override;
};

}  // namespace game
