/*
 * Keeps a list of voices in the order they started, timed by the game clock, and passes each
 * request on to an output device if there is one. Callers hold the recorder's own numbers, which
 * stay the same when the device changes. Ended one-shots are dropped lazily, when a call needs an
 * exact list.
 */
#include "audio.h"

#include <algorithm>

namespace eng {

void SoundRecorder::Prune() const {
    double now = now_();
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return !v.loop && now >= v.end; }),
                  voices_.end());
}

void SoundRecorder::End(size_t i) {
    // Copied because the erase below destroys the entry, while its device voice and clip are still
    // needed.
    Voice v = voices_[i];
    voices_.erase(voices_.begin() + static_cast<long>(i));
    if (out_ && v.out) out_->Stop(v.out);
    if (v.loop) say_("AUDIO: loop stop " + v.clip->name);
}

int SoundRecorder::Play(const AudioClip& clip, float volume, bool loop) {
    Prune();
    if (voices_.size() >= static_cast<size_t>(kMaxVoices)) {
        // All busy: the oldest one-shot gives way; loops never do.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        // With 32 loops playing there is nothing to give way, so the new sound is refused with 0.
        if (oldest == voices_.end()) return 0;
        End(static_cast<size_t>(oldest - voices_.begin()));
    }
    Voice v;
    v.id = next_++;
    v.clip = &clip;
    v.volume = volume;
    v.loop = loop;
    v.start = now_();
    v.end = loop ? -1 : v.start + clip.length;
    // A device that returns 0 does not cancel the voice: it is still listed and timed.
    v.out = out_ ? out_->Play(clip, volume, loop) : 0;
    voices_.push_back(v);
    ++started_;
    if (loop) say_("AUDIO: loop start " + clip.name);
    return v.id;
}

// Numbers are not reused, so one that has ended or is 0 matches nothing.
void SoundRecorder::Stop(int id) {
    Prune();
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id == id) return End(i);
}

void SoundRecorder::SetVolume(int id, float volume) {
    for (auto& v : voices_)
        if (v.id == id) {
            v.volume = volume;
            if (out_ && v.out) out_->SetVolume(v.out, volume);
        }
}

void SoundRecorder::SetOutput(AudioDevice* out) {
    if (out == out_) return;
    Prune();
    for (auto& v : voices_) {
        if (!v.loop) continue;
        if (out_ && v.out) out_->Stop(v.out);
        v.out = out ? out->Play(*v.clip, v.volume, true) : 0;
    }
    // The old device's numbers mean nothing to the new one; zeroing them keeps a later Stop or
    // SetVolume from reaching a wrong voice there.
    for (auto& v : voices_)
        if (!v.loop) v.out = 0;  // left to end on the old device
    out_ = out;
}

std::vector<SoundRecorder::Voice> SoundRecorder::Playing() const {
    Prune();
    return voices_;
}

std::vector<const AudioClip*> SoundRecorder::PlayingLoops() const {
    Prune();
    std::vector<const AudioClip*> out;
    for (auto& v : voices_)
        if (v.loop) out.push_back(v.clip);
    return out;
}

}  // namespace eng
