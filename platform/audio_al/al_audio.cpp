/*
 * Plays clips through OpenAL behind the engine's AudioDevice interface. Play turns a clip into a
 * buffer, decoded on first use and kept by path, ties it to a voice (one OpenAL source) and
 * returns the voice's id, by which Stop and SetVolume find it again. Pause holds the voices that
 * were playing and later starts just those. When no device or context can be had, device_ stays
 * null and playing does nothing. The free functions at the end reach the class by dynamic_cast, so
 * another kind of device, or null, is passed over.
 */
#include "al_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#if !defined(__EMSCRIPTEN__)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace {

using PauseFn = void (*)(ALCdevice*);

// Opens the default output. On Linux the sound libraries print their own
// complaints when there is no device; the game says it in one line instead.
ALCdevice* OpenQuietly() {
#if defined(__EMSCRIPTEN__)
    return alcOpenDevice(nullptr);
#else
    // A level the user has set in the environment is kept.
    if (!std::getenv("ALSOFT_LOGLEVEL")) setenv("ALSOFT_LOGLEVEL", "0", 0);
    // Text still buffered for stderr must go out before descriptor 2 points at /dev/null, or it
    // would be lost there.
    std::fflush(stderr);
    int saved = dup(2);
    int null = open("/dev/null", O_WRONLY);
    // Redirects only when the old descriptor was saved; otherwise stderr could not be brought back
    // afterwards.
    if (saved >= 0 && null >= 0) dup2(null, 2);
    ALCdevice* d = alcOpenDevice(nullptr);
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
    if (null >= 0) close(null);
    return d;
#endif
}

class OpenAlAudio : public eng::AudioDevice {
public:
    // On `device` (the default output when null), with these context
    // attributes.
    OpenAlAudio(std::string root, void (*log)(const std::string&), ALCdevice* device = nullptr,
                const ALCint* attributes = nullptr)
        : root_(std::move(root)), log_(log) {
        // A null `device` means the default output. Either way the object owns the device from
        // here on and closes it, in the destructor or right below when no context can be made.
        device_ = device ? device : OpenQuietly();
        if (device_) {
            context_ = alcCreateContext(device_, attributes);
            if (!context_ || !alcMakeContextCurrent(context_)) {
                if (context_) alcDestroyContext(context_);
                context_ = nullptr;
                alcCloseDevice(device_);
                device_ = nullptr;
            }
        }
        if (!device_) {
            Say("AUDIO: no sound device; the game runs silent");
            return;
        }
        // The extension is optional: without it both pointers stay null, and each use checks them
        // first.
        if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
            pauseDevice_ = reinterpret_cast<PauseFn>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
            resumeDevice_ = reinterpret_cast<PauseFn>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
        }
    }

    ~OpenAlAudio() override {
        if (!device_) return;
        // Sources go before buffers, since OpenAL refuses to delete a buffer that is still
        // attached to a source. The context is then released as current before it is destroyed,
        // and the device closes last.
        for (auto& v : voices_) alSourceStop(v.source);
        for (auto& v : voices_) alDeleteSources(1, &v.source);
        for (auto& [path, b] : buffers_)
            if (b) alDeleteBuffers(1, &b);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool live() const { return device_ != nullptr; }
    ALCdevice* device() const { return device_; }

    // Returns the new voice's id, or 0 when nothing will sound: no device, a clip without a
    // buffer, or every voice taken by a loop.
    int Play(const eng::AudioClip& clip, float volume, bool loop) override {
        if (!device_) return 0;
        ALuint buf = BufferFor(clip);
        if (!buf) return 0;
        Voice* v = FreeVoice();
        if (!v) return 0;
        // The voice may be one taken from a sound still playing or paused, and OpenAL rejects a
        // new buffer on such a source until it is stopped.
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buf));
        alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(v->source, AL_GAIN, Gain(volume));
        v->loop = loop;
        v->id = ++nextId_;
        v->started = ++clock_;
        v->pausedByUs = false;
        if (paused_) {
            // Hidden window: queue it paused so it starts on resume.
            alSourcePlay(v->source);
            alSourcePause(v->source);
            v->pausedByUs = true;
        } else {
            alSourcePlay(v->source);
        }
        return v->id;
    }

    void Stop(int id) override {
        if (Voice* v = Find(id)) {
            alSourceStop(v->source);
            // Detaching the buffer and zeroing the id frees the voice: a second Stop with the same
            // id finds nothing.
            alSourcei(v->source, AL_BUFFER, 0);
            v->id = 0;
            v->pausedByUs = false;
        }
    }

    void SetVolume(int id, float volume) override {
        if (Voice* v = Find(id)) alSourcef(v->source, AL_GAIN, Gain(volume));
    }

    void Pause(bool p) {
        // A repeated call with the same state changes nothing, so the pausedByUs marks from the
        // first pause survive.
        if (!device_ || p == paused_) return;
        paused_ = p;
        for (auto& v : voices_) {
            if (p) {
                ALint st = 0;
                alGetSourcei(v.source, AL_SOURCE_STATE, &st);
                // Only voices that are really playing get the mark; one that had already ended is
                // not started again on resume.
                if (st == AL_PLAYING) {
                    alSourcePause(v.source);
                    v.pausedByUs = true;
                }
            } else if (v.pausedByUs) {
                alSourcePlay(v.source);
                v.pausedByUs = false;
            }
        }
        // Also stop the mixer so a hidden game costs no CPU.
        if (p && pauseDevice_) pauseDevice_(device_);
        // The voices are set playing before the mixer runs again, so they go on together.
        if (!p && resumeDevice_) resumeDevice_(device_);
    }

    void ResumeAfterGesture() {
        // A gesture while the game is paused must not wake the device; Pause(false) will do that.
        if (device_ && resumeDevice_ && !paused_) resumeDevice_(device_);
    }

private:
    struct Voice {
        ALuint source = 0;
        int id = 0;
        bool loop = false, pausedByUs = false;
        long long started = 0;
    };

    // OpenAL rejects a negative gain, so it becomes 0. Values above 1 pass through unchanged.
    static float Gain(float v) { return v < 0 ? 0.f : v; }

    void Say(const std::string& line) {
        if (log_) log_(line);
    }

    // Ids grow with each Play, so the id of a sound whose voice has since been reused finds
    // nothing and cannot touch the newer sound. A voice that merely ended keeps its id until then.
    Voice* Find(int id) {
        if (id <= 0) return nullptr;
        for (auto& v : voices_)
            if (v.id == id) return &v;
        return nullptr;
    }

    // Looks for a voice in three steps: one that has finished, then a new source while there are
    // fewer than kMaxVoices, then the oldest one-shot. Null when all are loops.
    Voice* FreeVoice() {
        for (auto& v : voices_) {
            if (v.pausedByUs) continue;
            ALint st = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &st);
            if (st != AL_PLAYING && st != AL_PAUSED) return &v;
        }
        if (voices_.size() < kMaxVoices) {
            Voice v;
            // Clears any earlier error, so the check below speaks for alGenSources alone. When it
            // fails, the search goes on to the one-shots.
            alGetError();
            alGenSources(1, &v.source);
            if (alGetError() == AL_NO_ERROR) {
                // Placed relative to the listener at distance zero, so a mono clip is neither
                // panned nor weakened by distance.
                alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
                alSource3f(v.source, AL_POSITION, 0, 0, 0);
                voices_.push_back(v);
                return &voices_.back();
            }
        }
        // All busy: the oldest one-shot gives way.
        Voice* oldest = nullptr;
        // With a loop started at 5 and one-shots at 7 and 9, the one started at 7 is given up.
        for (auto& v : voices_)
            if (!v.loop && (!oldest || v.started < oldest->started)) oldest = &v;
        return oldest;
    }

    ALuint BufferFor(const eng::AudioClip& clip) {
        // A stored 0 counts as found too: a clip that failed is not decoded or reported again.
        auto it = buffers_.find(clip.path);
        if (it != buffers_.end()) return it->second;
        ALuint buf = 0;
        if (!clip.missing) {
            int channels = 0, rate = 0;
            short* pcm = nullptr;
            int frames = stb_vorbis_decode_filename(clip.path.c_str(), &channels, &rate, &pcm);
            if (frames > 0 && pcm && (channels == 1 || channels == 2)) {
                alGetError();
                alGenBuffers(1, &buf);
                // The size is in bytes: 1000 stereo frames take 1000 * 2 * 2 = 4000.
                alBufferData(buf, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm,
                             frames * channels * static_cast<int>(sizeof(short)), rate);
                if (alGetError() != AL_NO_ERROR) {
                    alDeleteBuffers(1, &buf);
                    buf = 0;
                }
            }
            // alBufferData has copied the samples, so the decoder's memory can go; it is also
            // freed when the clip was refused, and freeing null does nothing.
            std::free(pcm);
            if (!buf) Say("AUDIO: cannot decode " + clip.path + "; it plays silent");
        }
        buffers_[clip.path] = buf;
        return buf;
    }

    static constexpr size_t kMaxVoices = 32;
    std::string root_;
    void (*log_)(const std::string&);
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    PauseFn pauseDevice_ = nullptr, resumeDevice_ = nullptr;
    std::vector<Voice> voices_;  // reserved up front: pointers stay valid
    std::map<std::string, ALuint> buffers_;
    // Raised before use, so the first id is 1 and 0 stays free to mean no sound.
    int nextId_ = 0;
    // Counts Plays rather than time; it gives voices their age for FreeVoice.
    long long clock_ = 0;
    bool paused_ = false;

public:
    // Must run before the first Play: FreeVoice never goes beyond kMaxVoices, so the list then
    // never moves in memory.
    void Reserve() { voices_.reserve(kMaxVoices); }
};

}  // namespace

std::unique_ptr<eng::AudioDevice> MakeOpenAlAudio(const std::string& assetRoot, void (*log)(const std::string&)) {
    auto a = std::make_unique<OpenAlAudio>(assetRoot, log);
    a->Reserve();
    return a;
}

#if !defined(__EMSCRIPTEN__)
std::unique_ptr<eng::AudioDevice> MakeOpenAlLoopbackAudio(const std::string& assetRoot, void (*log)(const std::string&),
                                                          int rate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* d = open ? open(nullptr) : nullptr;
    // Stops here because a null device would make the constructor open the real output instead.
    if (!d) return nullptr;
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, rate, 0};
    auto a = std::make_unique<OpenAlAudio>(assetRoot, log, d, attributes);
    // The constructor has already closed `d` if its context could not be made.
    if (!a->live()) return nullptr;
    a->Reserve();
    return a;
}

void RenderAudio(eng::AudioDevice* device, short* out, int frames) {
    auto* a = dynamic_cast<OpenAlAudio*>(device);
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!a || !a->live() || !render) {
        // Without a working device the caller still gets defined samples, silence: two per frame,
        // so 480 frames clear 960 shorts.
        std::fill(out, out + 2 * static_cast<ptrdiff_t>(frames), short{0});
        return;
    }
    render(a->device(), out, frames);
}
#endif

void PauseAllAudio(eng::AudioDevice* device, bool paused) {
    if (auto* a = dynamic_cast<OpenAlAudio*>(device)) a->Pause(paused);
}

void ResumeAudioAfterGesture(eng::AudioDevice* device) {
    if (auto* a = dynamic_cast<OpenAlAudio*>(device)) a->ResumeAfterGesture();
}

bool AudioIsLive(eng::AudioDevice* device) {
    auto* a = dynamic_cast<OpenAlAudio*>(device);
    return a && a->live();
}
