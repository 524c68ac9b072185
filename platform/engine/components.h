// The engine's own components: drawing, text, UI, sound, animation,
// particles and the camera. Headless they keep their state and timing; a
// renderer and a mixer draw and play them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets.h"
#include "object.h"

namespace eng {

class SpriteRenderer : public Behaviour<SpriteRenderer> {
public:
    const Sprite* sprite = nullptr;
    bool visible = true;
    Color color{};
    const Material* material = nullptr;
    Vec2 size{0, 0};       // world size; 0 means the sprite's own
    int sortingOrder = 0;  // breaks ties of equal depth before creation order
    Vec2 WorldSize() const { return size.x > 0 ? size : (sprite ? sprite->size : Vec2{1, 1}); }
};

enum class TextAlign { Left, Center, Right };

// Text in the world. `size` is the height of a line in world units.
class TextMesh : public Behaviour<TextMesh> {
public:
    std::string text;
    float size = 0.5f;
    Color color{};
    Color outline{0, 0, 0, 0};
    const Font* font = nullptr;
    TextAlign align = TextAlign::Center;
    bool visible = true;
    int sortingOrder = 0;
};

// Screen-space placement for UI objects. Units are reference pixels of a
// 1080 x 1920 screen, scaled to fit the real one; y grows upwards.
class UIRect : public Behaviour<UIRect> {
public:
    Vec2 anchor{0.5f, 0.5f};  // fraction of the screen (or of the parent rect)
    Vec2 position{0, 0};      // offset of the centre from the anchor
    Vec2 size{100, 100};
};

class UIImage : public Behaviour<UIImage> {
public:
    const Sprite* sprite = nullptr;  // may be overridden at run time
    Color color{};
    bool visible = true;
};
using ButtonImage = UIImage;

class TextLabel : public Behaviour<TextLabel> {
public:
    std::string text;
    float fontSize = 48;  // reference pixels
    Color color{};
    Color outline{0, 0, 0, 0};
    const Font* font = nullptr;
    TextAlign align = TextAlign::Center;
    bool visible = true;
};

// A UI button: clicked by a press and a release on its rect while interactable.
class Button : public Behaviour<Button> {
public:
    bool interactable = true;
    bool whilePaused = false;  // the only buttons that take presses while the game is paused
    std::function<void()> onClick;
};

// Plays clips on the engine's sound device. Everything it plays stops when
// its object is removed or its scene is replaced; an object kept across
// loads keeps playing. A removed object plays nothing more.
class AudioSource : public Behaviour<AudioSource> {
public:
    const AudioClip* clip = nullptr;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;
    // Plays `clip` when the object starts (its first frame): after the
    // components before it on the object have started.
    bool playOnStart = false;

    void Play();
    void PlayOneShot(const AudioClip* c);
    void Stop();
    bool isPlaying() const;

    // Silences or restores this source's voices after the engine's sound
    // switches changed; a looping clip switched back on starts again.
    void FollowSwitches();

    void Awake() override;
    void Start() override;
    void OnRemove() override { Stop(); }
    ~AudioSource() override;
    AudioSource() = default;
    AudioSource(const AudioSource& o)
        : Behaviour(o),
          clip(o.clip),
          loop(o.loop),
          volume(o.volume),
          playOnAwake(o.playOnAwake),
          playOnStart(o.playOnStart) {}

    // What played, for tests: every clip started on this source, in order.
    std::vector<const AudioClip*> history;

private:
    double mainEnd_ = -1;  // game time at which the main clip ends; -1 idle
    bool mainLooping_ = false;
    int mainVoice_ = 0;
    struct Shot {
        double end;
        int voice;  // 0: not sounding (switched off)
        const AudioClip* clip;
    };
    std::vector<Shot> shots_;
};

// Plays animation clips chosen by named boolean parameters: the first state
// whose parameter is true plays, else `idle`.
class Animator : public Behaviour<Animator> {
public:
    struct State {
        std::string param;
        const AnimationClip* clip;
    };
    // The states, in the order they are tried.
    void SetStates(std::vector<State> states);
    const std::vector<State>& states() const { return states_; }
    const AnimationClip* idle = nullptr;

    void SetBool(const std::string& p, bool v);
    bool GetBool(const std::string& p) const {
        const int k = IndexOf(p);
        return k >= 0 && params_[static_cast<size_t>(k)].value;
    }
    const AnimationClip* current() const { return current_; }
    void LateUpdate() override;

private:
    // An animator has a few parameters, read every frame: each state knows
    // where its parameter stands in the list, so a frame compares no names.
    struct Param {
        std::string name;
        bool value;
    };
    int IndexOf(const std::string& p) const {
        for (size_t k = 0; k < params_.size(); ++k)
            if (params_[k].name == p) return static_cast<int>(k);
        return -1;
    }
    // The object's first sprite renderer, once found: components only ever
    // join an object at the end of its list and leave with the object. A copy
    // looks again on its own object.
    struct RendererSeen {
        SpriteRenderer* renderer = nullptr;
        RendererSeen() = default;
        RendererSeen(const RendererSeen&) {}
        RendererSeen& operator=(const RendererSeen&) = delete;
    };
    std::vector<State> states_;
    std::vector<int> stateParam_;  // for each state, its parameter's place in params_ (-1: never set)
    std::vector<Param> params_;
    const AnimationClip* current_ = nullptr;
    double since_ = 0;
    RendererSeen seen_;
};

// A burst of particles, drawn by the renderer from its settings.
class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    float startLifetime = 1;
    int count = 16;
    float startSpeed = 2;
    float startSize = 0.2f;
    float gravity = 0;
    Color color{};
    const Sprite* sprite = nullptr;
    double startTime = 0;
    void Start() override;
};

class Camera : public Behaviour<Camera> {
public:
    float orthographicSize = 5;  // half the view height in world units
    float fitWidth = 0;          // widen the view so at least this much width shows
    Color background{0, 0, 0, 1};

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    float ViewHalfHeight() const;
    // Screen pixels (origin bottom left, y up; z = depth from the camera).
    Vec3 ScreenToWorld(Vec3 screen) const;
    Vec3 WorldToScreen(Vec3 world) const;
    Vec3 TransformDirection(Vec3 d) const { return d; }  // the camera never rotates
};

}  // namespace eng
