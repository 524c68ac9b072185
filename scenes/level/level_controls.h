// The level's controls: the pause button (and the back key: Escape, or the
// phone's back gesture) opens the pause menu, the info button the paytable.
// While either is open the game is paused: nothing in the level moves and
// only their own buttons take a press.
#pragma once

#include <functional>

#include "engine/engine.h"

namespace game {

class ScoreTracker;

class LevelControls : public eng::Behaviour<LevelControls> {
public:
    LevelControls() { runsWhilePaused = true; }

    eng::GameObject* menu = nullptr;      // the pause menu's root (UI), inactive while closed
    eng::GameObject* paytable = nullptr;  // the paytable's root (UI), inactive while closed
    eng::AudioSource* clicks = nullptr;
    const eng::AudioClip* click = nullptr;
    // The settings panel, opened from the pause menu in its place; the menu
    // comes back when it closes (its own buttons, or the back key).
    void Wiring(eng::WiringCheck& w) const override;
    void OpenSettings();
    void CloseSettings();
    bool settingsOpen() const;

    void Update() override;  // the back key

    void OpenMenu();
    void OpenPaytable();
    void Close();  // whichever is open; the game goes on
    void Restart();
    void ToMap();
    bool menuOpen() const { return menu && menu->activeSelf(); }
    bool paytableOpen() const { return paytable && paytable->activeSelf(); }

private:
    void Click();
};

// Builds the pause and info buttons, the pause menu and the paytable (its
// medal scores from `tracker`'s thresholds), last in the scene so that they
// draw over everything else.
void AddLevelControls(eng::Scene& s, const ScoreTracker& tracker);

}  // namespace game
