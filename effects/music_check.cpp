/*
 * On Awake, sets up a looping audio source and plays it, unless the scene finds an "MLmusic"
 * object.
 */
#include "music_check.h"

namespace game {

void MusicCheck::Awake() {
    if (scene().Find("MLmusic")) return;
    auto& src = gameObject().Add<eng::AudioSource>();
    src.loop = true;
    src.volume = kVolume;
    src.clip = mainclip;
    src.Play();
}

void MusicCheck::Wiring(eng::WiringCheck& w) const { w.Needs("mainclip", mainclip); }

}  // namespace game
