/*
 * Gives the sound, animation and camera components their behaviour from the engine's clock, screen
 * size and audio recorder. A sound source keeps its own end times beside the recorder's voice
 * numbers, so a clip silenced by a switch still takes its full time. An animator picks a clip from
 * its parameters late in the frame and writes the matching frame into the sprite renderer. The
 * camera converts between pixels and world units with one shared scale.
 */
#include "components.h"

#include <algorithm>

#include "engine.h"

namespace eng {

// AudioSource -----------------------------------------------------------------

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Start() {
    if (playOnStart) Play();
}

// Removal has stopped its sounds already (OnRemove); what is left at
// shutdown ends with the device.
AudioSource::~AudioSource() = default;

void AudioSource::Play() {
    if (!clip || gameObject().IsDestroyed()) return;
    auto& e = engine();
    // The main clip replaces itself, while one-shots overlap it. The number may belong to a clip
    // that has ended, which the recorder ignores.
    if (mainVoice_) e.audio().Stop(mainVoice_);
    mainVoice_ = e.Audible(*clip) ? e.audio().Play(*clip, volume, loop) : 0;
    mainLooping_ = loop;
    // Set even when the clip is not audible, and for loops too, where a value of 0 or more just
    // marks the source as busy.
    mainEnd_ = e.time() + clip->length;
    history.push_back(clip);
}

void AudioSource::PlayOneShot(const AudioClip* c) {
    if (!c || gameObject().IsDestroyed()) return;
    auto& e = engine();
    int v = e.Audible(*c) ? e.audio().Play(*c, volume, false) : 0;
    double now = e.time();
    // Shots that have played out are forgotten.
    std::erase_if(shots_, [&](const Shot& s) { return s.end <= now; });
    shots_.push_back({now + c->length, v, c});
    history.push_back(c);
}

void AudioSource::Stop() {
    auto& e = engine();
    if (mainVoice_) e.audio().Stop(mainVoice_);
    for (auto& s : shots_)
        if (s.voice) e.audio().Stop(s.voice);
    mainVoice_ = 0;
    mainEnd_ = -1;
    mainLooping_ = false;
    shots_.clear();
}

// Goes by time, not by voices: a 2-second clip started at 10 counts as playing until 12 even when
// switched off.
bool AudioSource::isPlaying() const {
    double now = engine().time();
    if (mainEnd_ >= 0 && (mainLooping_ || now < mainEnd_)) return true;
    return std::any_of(shots_.begin(), shots_.end(), [&](auto& s) { return now < s.end; });
}

void AudioSource::FollowSwitches() {
    auto& e = engine();
    if (clip && mainEnd_ >= 0) {
        if (!e.Audible(*clip) && mainVoice_) {
            e.audio().Stop(mainVoice_);
            mainVoice_ = 0;
        } else if (e.Audible(*clip) && !mainVoice_ && mainLooping_) {
            // Only a loop comes back, as a new voice. A main clip played once stays silent, but
            // its end time stands.
            mainVoice_ = e.audio().Play(*clip, volume, true);
        }
    }
    // A one-shot switched off stays silent for the rest of its length.
    for (auto& s : shots_)
        if (s.voice && !e.Audible(*s.clip)) {
            e.audio().Stop(s.voice);
            s.voice = 0;
        }
}

// Animator --------------------------------------------------------------------

void Animator::SetStates(std::vector<State> states) {
    states_ = std::move(states);
    stateParam_.clear();
    // A parameter not set yet gives -1 here, and SetBool fills the place in later, so states and
    // parameters may come in either order.
    for (const State& st : states_) stateParam_.push_back(IndexOf(st.param));
}

void Animator::SetBool(const std::string& p, bool v) {
    int k = IndexOf(p);
    if (k < 0) {
        k = static_cast<int>(params_.size());
        // Parameters are only ever appended, so the places the states remember stay right.
        params_.push_back({p, v});
        for (size_t i = 0; i < states_.size(); ++i)
            if (stateParam_[i] < 0 && states_[i].param == p) stateParam_[i] = k;
    }
    params_[static_cast<size_t>(k)].value = v;
}

void Animator::LateUpdate() {
    const AnimationClip* want = idle;
    for (size_t i = 0; i < states_.size(); ++i)
        if (const int k = stateParam_[i]; k >= 0 && params_[static_cast<size_t>(k)].value) {
            want = states_[i].clip;
            break;
        }
    double now = Time();
    // The clock restarts only when the clip changes; two states that share a clip pass from one to
    // the other without a jump.
    if (want != current_) {
        current_ = want;
        since_ = now;
    }
    if (!current_ || current_->frames.empty()) return;
    SpriteRenderer*& sr = seen_.renderer;
    if (!sr) sr = gameObject().Get<SpriteRenderer>();
    if (!sr) return;
    double t = now - since_;
    // The floor keeps a clip of zero length from dividing by zero.
    double len = std::max(current_->length, 1e-3f);
    if (current_->loop) t = std::fmod(t, len);
    size_t n = current_->frames.size();
    // With 4 frames over 1 second, t = 0.6 gives frame 2. A clip that does not loop runs past its
    // end, and the minimum holds it on the last frame.
    size_t i = std::min(n - 1, static_cast<size_t>(t / len * n));
    sr->sprite = current_->frames[i];
}

// ParticleSystem ----------------------------------------------------------------

void ParticleSystem::Start() { startTime = Time(); }

// Camera --------------------------------------------------------------------------

int Camera::pixelWidth() const { return engine().width(); }
int Camera::pixelHeight() const { return engine().height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / std::max(1, pixelHeight()); }

float Camera::ViewHalfHeight() const {
    float hh = orthographicSize;
    // A narrow screen shows more height to fit the width: at aspect 0.5 a fitWidth of 6 needs a
    // half height of 6, which beats an orthographicSize of 5.
    if (fitWidth > 0) hh = std::max(hh, fitWidth / (2.f * aspect()));
    return hh;
}

Vec3 Camera::ScreenToWorld(Vec3 s) const {
    Vec3 c = gameObject().position();
    // World units per pixel: a half height of 5 on 1000 pixels gives 0.01, so a point 100 pixels
    // right of the centre lies 1 unit right of the camera. Depth does not change the scale.
    float unit = 2.f * ViewHalfHeight() / std::max(1, pixelHeight());
    return {c.x + (s.x - pixelWidth() * 0.5f) * unit, c.y + (s.y - pixelHeight() * 0.5f) * unit, c.z + s.z};
}

// The inverse of ScreenToWorld; both must use the same unit and centre for a point to come back
// where it was.
Vec3 Camera::WorldToScreen(Vec3 w) const {
    Vec3 c = gameObject().position();
    float unit = 2.f * ViewHalfHeight() / std::max(1, pixelHeight());
    return {(w.x - c.x) / unit + pixelWidth() * 0.5f, (w.y - c.y) / unit + pixelHeight() * 0.5f, w.z - c.z};
}

}  // namespace eng
