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

    // Where a panel waits above the screen, and where it rests when open.
    static constexpr eng::Vec3 kPanelAbove{0, 8, -0.03f};
    static constexpr eng::Vec3 kPanelOpen{0, 0, -0.03f};

    void Start() override;
    void OnPressed() override;

private:
    eng::Routine MarkerTap();
    // The panel of level n, with the medal won there unless `medals` is off.
    eng::Routine OpenPanel(int n, bool medals);

    SelectorList selectors;
};

class CloseLevelDesc : public eng::Behaviour<CloseLevelDesc> {
public:
    eng::GameObject* leveldesc = nullptr;  // the panel this button belongs to
    eng::AudioSource* sounds = nullptr;
    const eng::AudioClip* selectsound = nullptr;
    const eng::AudioClip* swooshsound = nullptr;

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

    void Start() override;
    void OnPressed() override;

private:
    eng::Routine Play();
};

}  // namespace game
