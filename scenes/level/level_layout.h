// The level's two layouts, chosen from the screen's shape every frame (a
// phone turns; a desktop window is resized): portrait as the scene builds
// it, and landscape with the board filling the height and the HUD and SPIN
// beside it. Also the free-spin count, shown over the bet panel as large as
// the credits while free spins last.
#pragma once

#include <vector>

#include "engine/engine.h"
#include "shared/scene_shape.h"

namespace game {

class FreeSpinBonus;
class LevelGuide;
class Spinner;

class LevelLayout : public eng::Behaviour<LevelLayout> {
public:
    LevelLayout() { runsWhilePaused = true; }
    eng::Camera* camera = nullptr;
    LevelGuide* guide = nullptr;

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
    void Update() override;
    bool landscape() const { return landscape_; }

private:
    struct Placed {
        eng::GameObject* object;
        struct {
            eng::Vec2 anchor, position, size;
        } rect;          // as built (portrait)
        float fontSize;  // of its TextLabel, if any
    };
    void Remember(const char* name);
    void Portrait();
    void Landscape();
    Placed* Find(const std::string& name);

    std::vector<Placed> placed_;
    eng::Vec3 cameraAt_{};
    float cameraSize_ = 0, cameraFit_ = 0;
    bool landscape_ = false, laidOut_ = false;
    int width_ = 0, height_ = 0;
    eng::Engine::Insets insets_;
};

// While free spins last, the bet panel shows their count at the credits'
// size under the caption "FREE SPINS" (the score tracker's own small
// "Free Spins N" in the bet label is hidden meanwhile).
class FreeSpinPanel : public eng::Behaviour<FreeSpinPanel> {
public:
    Spinner* spinner = nullptr;
    eng::GameObject* dice = nullptr;    // carries FreeSpinBonus (boardmarkeron: spins left)
    eng::TextLabel* bet = nullptr;      // the bet label
    eng::TextLabel* caption = nullptr;  // the bet panel's caption
    eng::TextLabel* count = nullptr;    // the big count
    void Wiring(eng::WiringCheck& w) const override;
    void LateUpdate() override;

private:
    bool on_ = false;
    Kept<FreeSpinBonus> dice_;
};

// Builds both on the level (after its HUD, spin button and guide).
void AddLevelLayout(eng::Scene& s);

}  // namespace game
