// A floating score number: shows `scoretodisp`, rises and removes itself
// once it is one unit above where it started.
#pragma once

#include "engine/engine.h"

namespace game {

class ScoreTextPop : public eng::Behaviour<ScoreTextPop> {
public:
    int scoretodisp = 0;
    eng::TextMesh* thetextpop = nullptr;
    float startypos = 0;
    float enddespos = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game
