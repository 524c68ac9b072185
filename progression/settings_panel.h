// The player's settings: sound effects on or off and music on or off. Both
// are kept in the store as "True" / "False" (a key that is absent reads as
// on) and applied to the engine's sound switches at once, so that what is
// playing falls silent or comes back the moment a switch is tapped.
//
// The settings panel opens on top of any scene (title, map, a level's pause
// menu): a dimmed screen, the two switches and a close button, all in screen
// space, with no tween or wait, so it works while a level is paused.
#pragma once

#include <functional>

#include "engine/engine.h"

namespace game {

inline constexpr const char* kSoundEffectsKey = "Settings_Sound_Effects";
inline constexpr const char* kMusicKey = "Settings_Music";

eng::SoundSwitches StoredSoundSwitches(const eng::Store& store);
// The store's settings onto the engine's switches (at every scene load).
void ApplySoundSettings(eng::Engine& e);
// Writes one switch to the store and applies it at once.
void SetSoundSwitch(eng::Engine& e, bool music, bool on);

// Opens the settings panel over the current scene and returns its root,
// "SettingsPanel" (one at a time: a second call returns the open one).
// `onClose` runs once when the player closes it.
eng::GameObject& OpenSettingsPanel(eng::Scene& s, std::function<void()> onClose = {});

// A gear button ("SettingsButton") at a screen corner that opens the panel;
// `onOpen` runs as it opens, `onClose` as it closes. Anchor and position are
// those of a UIRect (reference pixels from the anchor).
eng::GameObject& AddSettingsButton(eng::Scene& s, eng::Vec2 anchor, eng::Vec2 position,
                                   const std::function<void()>& onOpen = {}, const std::function<void()>& onClose = {});

}  // namespace game
