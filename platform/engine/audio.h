// What plays sound, and the account of it that every run keeps.
//
// The game's sound sources talk to one SoundRecorder (Engine::audio()). It
// hands each sound to the device that makes it heard (none headless; OpenAL
// on the desktop; OpenAL over Web Audio in the browser, through the
// deferred device) and keeps, by game time, the same account of what plays
// that those devices keep: a one-shot plays for its clip's length, a loop
// until it is stopped, at most kMaxVoices at once, the oldest one-shot
// giving way when all are busy. Tests read the account; the log gets
// "AUDIO: loop start <clip>" and "AUDIO: loop stop <clip>" whenever a
// looping clip starts or stops.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets.h"

namespace eng {

// A device that makes sounds heard. Voice numbers are > 0; 0 means nothing
// plays. The base class is silent.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int Play(const AudioClip&, float volume, bool loop) {
        (void)volume, (void)loop;
        return 0;
    }
    virtual void Stop(int voice) { (void)voice; }
    virtual void SetVolume(int voice, float volume) { (void)voice, (void)volume; }
};

// Voices a device plays at once (OpenAL's sources, also on the web).
inline constexpr int kMaxVoices = 32;

class SoundRecorder final : public AudioDevice {
public:
    struct Voice {
        int id = 0;
        const AudioClip* clip = nullptr;
        float volume = 1;
        bool loop = false;
        double start = 0;
        double end = -1;  // game time its one-shot ends; -1 for a loop
        int out = 0;      // the output device's voice
    };

    // `now` gives the game time; `say` writes a log line.
    SoundRecorder(std::function<double()> now, std::function<void(const std::string&)> say)
        : now_(std::move(now)), say_(std::move(say)) {}

    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;

    // Where the sounds go from now on (null: nowhere). The loops that play
    // stop on the old output and go on on the new one; one-shots stay where
    // they started.
    void SetOutput(AudioDevice* out);
    AudioDevice* output() const { return out_; }

    // What plays at this moment, oldest first.
    std::vector<Voice> Playing() const;
    // The clips of the loops that play, oldest first.
    std::vector<const AudioClip*> PlayingLoops() const;
    long long started() const { return started_; }

private:
    void Prune() const;  // forgets one-shots that have ended
    void End(size_t index);
    std::function<double()> now_;
    std::function<void(const std::string&)> say_;
    AudioDevice* out_ = nullptr;
    mutable std::vector<Voice> voices_;
    int next_ = 1;
    long long started_ = 0;
};

}  // namespace eng
