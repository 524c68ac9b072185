// Level selection on the map: a tap on a level marker opens a copy of the
// description panel (level name, target score, medals of level 1); the
// panel's close button sends it away, its play button starts the level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace game {

// The tappable level markers (tag "LevelSelector"), gathered once at start.
using SelectorList = std::vector<std::weak_ptr<eng::GameObject>>;

class LevelSelect : public eng::Behaviour<LevelSelect> {
public:
    eng::GameObject* leveldesc = nullptr;  // the description panel template
    eng::AudioSource* sounds = nullptr;    // replaced at start by that of "Sounds"
    const eng::AudioClip* selectsound = nullptr;
    const eng::AudioClip* swooshsound = nullptr;

    // Where the template waits, above the scene's first view.
    static constexpr eng::Vec3 kPanelAbove{0, 8, -0.03f};
    // A panel opens in the middle of the view wherever the camera stands,
    // scaled so that it shows whole at any zoom: at scale 1 in a view this
    // wide and this high, smaller in a smaller one, larger in a larger one.
    // It drops in from just above the view's top edge and leaves that way.
    // Nearer the camera than anything on the map (markers, their numbers,
    // locks, coins, badges, bursts), so that the panel and its veil cover
    // them wherever it opens.
    static constexpr float kPanelDepth = -0.1f;
    static constexpr float kPanelViewWidth = 7.8f;
    static constexpr float kPanelViewHeight = 14.f;
    static constexpr float kPanelHalfHeight = 3.25f;
    static constexpr float kPanelMargin = 0.5f;

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
    void OnPressed() override;

private:
    eng::Routine MarkerTap();
    // The panel of level n, with the medal won there unless `medals` is off.
    eng::Routine OpenPanel(int n, bool medals);

    SelectorList selectors;
};

// The panel's place for the view the main camera shows now.
struct PanelPlace {
    eng::Vec3 open, above;
    float scale = 1;
};
PanelPlace PanelPlaceInView(eng::Scene& s);

class CloseLevelDesc : public eng::Behaviour<CloseLevelDesc> {
public:
    eng::GameObject* leveldesc = nullptr;  // the panel this button belongs to
    eng::AudioSource* sounds = nullptr;
    const eng::AudioClip* selectsound = nullptr;
    const eng::AudioClip* swooshsound = nullptr;

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
    void OnPressed() override;
    void RemapRefs(const eng::CloneMap& m) override { m.Fix(leveldesc), m.Fix(sounds); }

private:
    eng::Routine Close();

    bool closesoundonce = false, swooshsoundonce = false;
    SelectorList selectors;
};

class PlayLevel : public eng::Behaviour<PlayLevel> {
public:
    eng::AudioSource* sounds = nullptr;
    const eng::AudioClip* selection = nullptr;
    int level = 1;  // the level the button starts, set as its panel opens

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
    void OnPressed() override;

private:
    eng::Routine Play();
};

}  // namespace game
