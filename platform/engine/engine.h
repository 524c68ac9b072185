// The engine: one step function per frame, driven by a native loop, the
// browser or a test. Nothing in it blocks or uses threads.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "areas.h"
#include "assets.h"
#include "audio.h"
#include "components.h"
#include "input.h"
#include "object.h"
#include "routine.h"
#include "store.h"
#include "tween.h"
#include "wiring.h"

namespace eng {

// Uniform draws: integers with the upper bound excluded (a reversed range
// counts down from the first bound), floats with both bounds included.
class Random {
public:
    explicit Random(uint64_t seed) : gen_(seed) {}
    void Seed(uint64_t s) { gen_.seed(s); }
    int RangeInt(int from, int toExcluded);
    float RangeFloat(float from, float to);

private:
    std::mt19937_64 gen_;
};

// The game's log: lines as the game writes them. Engine lines carry a tag.
class Log {
public:
    void Write(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(const std::string& line) const;
    size_t Count(const std::string& line) const;
    void Clear() { lines_.clear(); }
    // Called with every line as it is written (the built-in player listens).
    std::vector<std::function<void(const std::string&)>> listeners;
    bool echo = false;     // print to standard output
    size_t keep = 200000;  // lines kept in memory

private:
    std::vector<std::string> lines_;
};

// The player's switches for sound effects and music. A kind that is off
// starts no voice, and switching it off silences its voices at once.
struct SoundSwitches {
    bool effects = true;
    bool music = true;
    bool operator==(const SoundSwitches&) const = default;
};

struct EngineOptions {
    uint64_t seed = 1;
    int width = 540, height = 960;
    float maxStep = 1.f / 20;  // longest frame step the game ever sees
};

class Engine {
public:
    explicit Engine(EngineOptions o = {});
    ~Engine();

    using SceneBuilder = std::function<void(Scene&)>;
    using TemplateBuilder = std::function<void(GameObject&)>;
    void RegisterScene(const std::string& name, SceneBuilder b);
    void RegisterTemplate(const std::string& name, TemplateBuilder b);
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    void LoadScene(const std::string& name);     // at the end of this frame
    void LoadSceneNow(const std::string& name);  // before the first frame (within one: at its end)
    const std::string& sceneName() const { return sceneName_; }
    long long sceneLoads() const { return loads_; }

    void Step(float dt);
    // Asks the front end to end the run after this frame.
    void RequestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    Scene& scene() { return *scene_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Store& store() { return *store_; }
    void SetStore(Store* s) { store_ = s; }
    Assets& assets() { return assets_; }
    Scheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    // Where sound sources play: the account of what plays (audio.h), in
    // front of the device that makes it heard.
    AudioDevice& audio() { return sounds_; }
    SoundRecorder& sounds() { return sounds_; }
    // The device that makes the sound heard; null (the default) plays nothing.
    void SetAudio(AudioDevice* a) { sounds_.SetOutput(a); }
    ContactSystem& contacts() { return contacts_; }
    const SoundSwitches& soundSwitches() const { return switches_; }
    void SetSoundSwitches(SoundSwitches s);
    bool Audible(const AudioClip& c) const { return c.music ? switches_.music : switches_.effects; }

    // A paused game keeps drawing and taking input, but no game time passes:
    // no Update (but of components that run while paused), tween, routine or
    // contact advances, and only buttons marked whilePaused take presses.
    // Loading a scene ends a pause.
    void SetPaused(bool p) { paused_ = p; }
    bool paused() const { return paused_; }

    double time() const { return time_; }
    // Seconds of steps taken, paused ones included (what a run's length is counted in).
    double runTime() const { return runTime_; }
    float deltaTime() const { return dt_; }
    long long frame() const { return frame_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void SetScreenSize(int w, int h) { width_ = w, height_ = h; }
    // The screen's safe area (pixels kept clear of a notch, rounded corners or
    // a home indicator): UI anchors of top-level rects are fractions of the
    // screen inside it.
    struct Insets {
        float top = 0, right = 0, bottom = 0, left = 0;
    };
    void SetSafeArea(Insets px) { safe_ = px; }
    Insets safeArea() const { return safe_; }
    float uiScale() const;  // reference pixels to screen pixels
    // Screen-space rectangle (centre, size in pixels) of a UI object.
    bool UiRectOf(const GameObject& o, Vec2& center, Vec2& size) const;

    // Called at the start of every frame, after input (autoplay, scripts).
    std::vector<std::function<void(Engine&)>> onFrame;
    // While this says no, a scene change (LoadScene) waits and the frames of
    // the scene shown go on: the web build holds one until the files the
    // next scenes need have arrived.
    std::function<bool()> sceneGate;
    // Called when a scene has been built, before its objects wake (settings
    // that a sound played on waking must already follow).
    std::vector<std::function<void(Engine&)>> onSceneBuilt;

    // Test helpers: a tap or a press at a world point, through the camera.
    Vec2 WorldToScreen(Vec3 world);
    // The button a press at this screen point goes to (UI buttons take the
    // pointer before the world), or null.
    GameObject* ButtonAt(Vec2 screen) const;
    void TapWorld(Vec3 world) { input_.Tap(WorldToScreen(world)); }

private:
    void StartPending();
    void DispatchPress();
    void StepPaused();
    void DoLoad();
    EngineOptions opt_;
    std::unique_ptr<Scene> scene_;
    Input input_;
    Random random_;
    Log log_;
    std::unique_ptr<Store> ownStore_;
    Store* store_ = nullptr;
    Assets assets_;
    Scheduler routines_;
    TweenManager tweens_;
    SoundRecorder sounds_;
    ContactSystem contacts_;
    SoundSwitches switches_;
    std::map<std::string, SceneBuilder> scenes_;
    std::map<std::string, TemplateBuilder> templates_;
    std::string sceneName_, pendingLoad_;
    long long loads_ = 0;
    double time_ = 0, runTime_ = 0;
    bool paused_ = false;
    float dt_ = 0;
    long long frame_ = 0;
    int width_, height_;
    Insets safe_;
    GameObject* pressedButton_ = nullptr;
    bool quit_ = false;
    bool stepping_ = false;
    // The components an Update or a LateUpdate pass calls, object by object in
    // the scene's order, as of the scene's components version `stepObjectsVersion_`.
    struct StepCall {
        GameObject* object;
        Component* component;
    };
    // One pass's calls, and which of them were on live objects (not a
    // template, not removed, active in the hierarchy) when the scene's live
    // changes stood at `liveAt` (for the calls as of `liveFor`).
    struct PassCalls {
        std::vector<StepCall> calls;
        std::vector<uint32_t> live;
        bool liveKnown = false;
        uint64_t liveAt = 0, liveFor = 0;
    };
    void RunPass(PassCalls& p, void (Component::*call)());
    PassCalls updateCalls_, lateUpdateCalls_;
    std::vector<Component*> startComps_;        // the Start pass's list of one object's components
    mutable std::vector<Button*> buttonsSeen_;  // ButtonAt's list
    uint64_t stepObjectsVersion_ = 0;
    friend class Scene;
};

}  // namespace eng
