// Sound that starts with the first tap: a phone keeps Web Audio locked until
// then anyway, and opening it and decoding the music would otherwise hold up
// the first frame. Until the real device is
// attached, looped sounds (the music) are remembered with their volume and
// start on it when it comes; one-shots are dropped (no one could have heard
// them). Voice numbers handed out stay valid across the switch.
// Header-only and free of browser code, so native tests can drive it.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "engine/engine.h"

namespace eng::web {

class DeferredAudio final : public AudioDevice {
public:
    int Play(const AudioClip& clip, float volume, bool loop) override {
        int id = next_++;
        if (real_) {
            int v = real_->Play(clip, volume, loop);
            if (v) Remember(id, v, loop);
        } else if (loop) {
            waiting_[id] = {&clip, volume};
        }
        return id;
    }
    void Stop(int voice) override {
        if (!real_) {
            waiting_.erase(voice);
            return;
        }
        if (auto it = voices_.find(voice); it != voices_.end()) {
            real_->Stop(it->second.real);
            voices_.erase(it);
        }
    }
    void SetVolume(int voice, float volume) override {
        if (!real_) {
            if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.volume = volume;
            return;
        }
        if (auto it = voices_.find(voice); it != voices_.end()) real_->SetVolume(it->second.real, volume);
    }

    // Starts the remembered loops on `real`, which plays everything from now on.
    void Attach(std::unique_ptr<AudioDevice> real) {
        if (real_ || !real) return;
        real_ = std::move(real);
        for (auto& [id, w] : waiting_)
            if (int v = real_->Play(*w.clip, w.volume, true)) Remember(id, v, true);
        waiting_.clear();
    }
    AudioDevice* real() const { return real_.get(); }
    bool attached() const { return real_ != nullptr; }

private:
    struct Waiting {
        const AudioClip* clip;
        float volume;
    };
    struct Voice {
        int real;
        bool loop;
    };
    // One-shots are seldom stopped by hand: forget the oldest ones so the
    // table stays small (a forgotten one-shot has long ended).
    void Remember(int id, int real, bool loop) {
        voices_[id] = {real, loop};
        if (!loop) {
            shots_.push_back(id);
            if (shots_.size() > kShotsKept) {
                voices_.erase(shots_.front());
                shots_.pop_front();
            }
        }
    }
    static constexpr size_t kShotsKept = 256;
    std::unique_ptr<AudioDevice> real_;
    std::map<int, Waiting> waiting_;
    std::map<int, Voice> voices_;
    std::deque<int> shots_;
    int next_ = 1;
};

}  // namespace eng::web
