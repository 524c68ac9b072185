// A mark on the progress bar: drawn grey until the score reaches the
// threshold it stands for, then in its own colours with a short pop, so the
// player sees which marks are won.
#pragma once

#include "engine/engine.h"
#include "shared/scene_shape.h"

namespace game {

class ScoreTracker;

class ProgressMark : public eng::Behaviour<ProgressMark> {
public:
    eng::GameObject* tracker = nullptr;  // carries ScoreTracker
    int threshold = 1;                   // 1 the target, 2 the second score, 3 the third
    eng::Color unreached{0.5f, 0.5f, 0.5f, 1};
    float popscale = 1.35f;

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
    void Update() override;
    bool reached() const { return reached_; }

private:
    bool reached_ = false;
    eng::Color own_{};
    Kept<ScoreTracker> tracker_;
};

}  // namespace game
