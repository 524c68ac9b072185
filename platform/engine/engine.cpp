#include "engine.h"

#include <algorithm>
#include <cstdio>

namespace eng {

// Random ----------------------------------------------------------------------

int Random::RangeInt(int from, int to) {
    if (from == to) return from;
    if (from < to) return std::uniform_int_distribution<int>(from, to - 1)(gen_);
    return std::uniform_int_distribution<int>(to + 1, from)(gen_);
}

float Random::RangeFloat(float from, float to) {
    if (to < from) std::swap(from, to);
    // Both bounds included: draw on a fine integer lattice.
    constexpr int steps = 1 << 24;
    int k = std::uniform_int_distribution<int>(0, steps)(gen_);
    return from + (to - from) * (static_cast<float>(k) / steps);
}

// Log -------------------------------------------------------------------------

void Log::Write(const std::string& line) {
    if (echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (lines_.size() >= keep) lines_.erase(lines_.begin(), lines_.begin() + keep / 2);
    lines_.push_back(line);
    for (auto& l : listeners) l(line);
}

bool Log::Contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

size_t Log::Count(const std::string& line) const { return std::count(lines_.begin(), lines_.end(), line); }

// Engine ------------------------------------------------------------------------

Engine::Engine(EngineOptions o)
    : opt_(o),
      scene_(std::make_unique<Scene>(*this)),
      random_(o.seed),
      sounds_([this] { return time_; }, [this](const std::string& line) { log_.Write(line); }),
      width_(o.width),
      height_(o.height) {
    ownStore_ = MakeMemoryStore();
    store_ = ownStore_.get();
}

Engine::~Engine() {
    routines_.StopAll();
    tweens_.KillAll();
    scene_.reset();
}

void Engine::RegisterScene(const std::string& name, SceneBuilder b) { scenes_[name] = std::move(b); }
void Engine::RegisterTemplate(const std::string& name, TemplateBuilder b) { templates_[name] = std::move(b); }

void Engine::LoadScene(const std::string& name) { pendingLoad_ = name; }

void Engine::LoadSceneNow(const std::string& name) {
    pendingLoad_ = name;
    // Within a frame the objects being stepped stay until its end.
    if (!stepping_) DoLoad();
}

void Engine::DoLoad() {
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        log_.Write("ENGINE: no scene named " + name);
        return;
    }
    scene_->ClearForLoad();
    paused_ = false;
    sceneName_ = name;
    ++loads_;
    size_t firstNew = scene_->objects().size();
    scene_->building = true;
    it->second(*scene_);
    scene_->building = false;
    for (auto& f : onSceneBuilt) f(*this);
    // Awake for everything the scene built, in the order it was made.
    auto objs = scene_->objects();
    for (size_t i = firstNew; i < objs.size(); ++i) {
        if (objs[i]->IsTemplate()) continue;
        std::vector<Component*> comps;
        for (auto& c : objs[i]->components()) comps.push_back(c.get());
        for (auto* c : comps) c->Awake();
    }
    for (const auto& line : CheckWiring(scene_->objects(), firstNew)) log_.Write(line);
}

void Engine::SetSoundSwitches(SoundSwitches s) {
    if (s == switches_) return;
    switches_ = s;
    std::vector<AudioSource*> sources;
    for (auto& o : scene_->objects())
        if (!o->IsTemplate()) o->GetAllInChildren(sources);
    for (auto* src : sources) src->FollowSwitches();
}

float Engine::uiScale() const { return std::min(width_ / 1080.f, height_ / 1920.f); }

bool Engine::UiRectOf(const GameObject& o, Vec2& center, Vec2& size) const {
    auto* r = o.Get<UIRect>();
    if (!r) return false;
    float s = uiScale();
    Vec2 ps{std::max(0.f, width_ - safe_.left - safe_.right), std::max(0.f, height_ - safe_.top - safe_.bottom)};
    Vec2 pc{safe_.left + ps.x * 0.5f, safe_.bottom + ps.y * 0.5f};
    Vec3 ls = o.localScale;
    if (o.parent() && UiRectOf(*o.parent(), pc, ps)) {
        Vec3 pls = o.parent()->lossyScale();
        ls = {ls.x * pls.x, ls.y * pls.y, ls.z};
    }
    center = {pc.x + (r->anchor.x - 0.5f) * ps.x + r->position.x * s,
              pc.y + (r->anchor.y - 0.5f) * ps.y + r->position.y * s};
    size = {r->size.x * s * ls.x, r->size.y * s * ls.y};
    return true;
}

Vec2 Engine::WorldToScreen(Vec3 world) {
    if (auto* cam = scene_->mainCamera()) return cam->WorldToScreen(world).xy();
    return {width_ * 0.5f, height_ * 0.5f};
}

void Engine::StartPending() {
    // Most frames start nothing: then the scene is not walked at all.
    if (!scene_->AnyToStart()) return;
    // The objects with a component waiting, in the scene's order; objects are
    // only freed at the end of the frame.
    std::vector<Component*>& comps = startComps_;
    scene_->BeginStartPass();
    while (GameObject* o = scene_->NextToStart()) {
        if (o->IsTemplate() || o->IsDestroyed()) continue;
        // An object none of whose components waits starts nothing (only a
        // Start of its own could make one wait).
        bool any = false;
        for (auto& c : o->components()) any = any || (!c->started_ && c->enabled);
        if (!any || !o->activeInHierarchy()) continue;
        comps.clear();
        for (auto& c : o->components()) comps.push_back(c.get());
        for (auto* c : comps)
            if (!c->started_ && c->enabled) {
                c->started_ = true;
                c->Start();
            }
    }
    scene_->EndStartPass();
    scene_->DropStarted();
}

GameObject* Engine::ButtonAt(Vec2 p) const {
    // The scene's buttons by their objects' order (templates have none
    // listed); an object's first button speaks for it, and of those under
    // the point the last one wins.
    std::vector<Button*>& buttons = buttonsSeen_;
    scene_->AllComponents(buttons);
    GameObject* hit = nullptr;
    const GameObject* at = nullptr;
    for (Button* btn : buttons) {
        GameObject* o = &btn->gameObject();
        if (o == at) continue;
        at = o;
        // Only a button that can be clicked takes the pointer; a disabled
        // one lets the press through to the world behind it.
        if (o->IsDestroyed() || !o->activeInHierarchy() || !btn->enabled || !btn->interactable ||
            (paused_ && !btn->whilePaused))
            continue;
        Vec2 c, s;
        if (!UiRectOf(*o, c, s)) continue;
        if (std::fabs(p.x - c.x) <= s.x * 0.5f && std::fabs(p.y - c.y) <= s.y * 0.5f) hit = o;
    }
    return hit;
}

void Engine::DispatchPress() {
    // UI buttons take the pointer first.
    auto buttonAt = [&](Vec2 p) { return ButtonAt(p); };
    if (input_.pressedThisFrame()) {
        Vec2 p = input_.pointer();
        if (GameObject* b = buttonAt(p)) {
            pressedButton_ = b;
        } else if (paused_) {
            // The world behind a pause menu takes no press.
        } else if (auto* cam = scene_->mainCamera()) {
            Vec3 w = cam->ScreenToWorld({p.x, p.y, 0});
            if (Area* a = PickArea(*scene_, w.xy())) {
                std::vector<Component*> comps;
                for (auto& c : a->gameObject().components()) comps.push_back(c.get());
                for (auto* c : comps)
                    if (c->enabled) c->OnPressed();
            }
        }
    }
    if (input_.releasedThisFrame() && pressedButton_) {
        GameObject* b = buttonAt(input_.pointer());
        GameObject* was = pressedButton_;
        pressedButton_ = nullptr;
        if (b == was && !was->IsDestroyed()) {
            auto* btn = was->Get<Button>();
            if (btn && btn->interactable && btn->onClick) btn->onClick();
        }
    }
}

void Engine::StepPaused() {
    dt_ = 0;
    input_.BeginFrame(time_);
    for (auto& f : onFrame) f(*this);
    DispatchPress();
    auto objs = scene_->objects();
    for (auto& o : objs) {
        if (o->IsTemplate() || o->IsDestroyed() || !o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (c->enabled && c->started_ && c->runsWhilePaused) c->Update();
        }
    }
    scene_->FlushDestroyed();
    if (!pendingLoad_.empty()) DoLoad();
}

void Engine::RunPass(PassCalls& p, void (Component::*call)()) {
    // Whether an object's components are called is settled when the pass
    // reaches it. While no object has turned live or not live since the calls
    // on live objects were last listed, the pass goes through that list; from
    // a change on (made by a call), it looks at each object again.
    const Scene& scene = *scene_;
    const uint64_t stamp = scene.liveChanges();
    size_t from = 0;
    const GameObject* at = nullptr;
    bool live = false;
    if (p.liveKnown && p.liveAt == stamp && p.liveFor == stepObjectsVersion_) {
        size_t j = 0;
        for (; j < p.live.size(); ++j) {
            const StepCall& k = p.calls[p.live[j]];
            if (k.component->enabled && k.component->started_) (k.component->*call)();
            if (scene.liveChanges() != stamp) break;
        }
        if (j == p.live.size()) return;
        from = p.live[j] + 1;
        at = p.calls[p.live[j]].object;
        live = true;
    }
    p.live.clear();
    p.liveKnown = from == 0;
    for (size_t i = from; i < p.calls.size(); ++i) {
        const StepCall& k = p.calls[i];
        if (k.object != at) at = k.object, live = !at->IsTemplate() && !at->IsDestroyed() && at->activeInHierarchy();
        if (!live) continue;
        if (p.liveKnown) p.live.push_back(static_cast<uint32_t>(i));
        if (k.component->enabled && k.component->started_) (k.component->*call)();
    }
    // A list taken while objects changed holds a mixture.
    p.liveKnown = p.liveKnown && scene.liveChanges() == stamp;
    p.liveAt = stamp;
    p.liveFor = stepObjectsVersion_;
}

void Engine::Step(float dt) {
    stepping_ = true;
    dt = std::clamp(dt, 0.f, opt_.maxStep);
    runTime_ += dt;
    if (paused_) {
        StepPaused();
        return;
    }
    dt_ = dt;
    time_ += dt;
    ++frame_;
    routines_.SetClock(frame_, time_);
    input_.BeginFrame(time_);
    for (auto& f : onFrame) f(*this);

    StartPending();
    DispatchPress();

    // Objects are only freed at the end of the frame: plain pointers do.
    // The list changes only when components that update join or leave.
    // Components that join during a pass have not started: they wait for the
    // next frame, so the lists taken before it hold every call it makes.
    auto snapshot = [&] {
        if (stepObjectsVersion_ == scene_->updatersVersion()) return;
        stepObjectsVersion_ = scene_->updatersVersion();
        updateCalls_.calls.clear();
        lateUpdateCalls_.calls.clear();
        for (auto& o : scene_->objects()) {
            if (o->updaters_ == 0) continue;
            for (auto& c : o->components()) {
                if (c->HasUpdate()) updateCalls_.calls.push_back({o.get(), c.get()});
                if (c->HasLateUpdate()) lateUpdateCalls_.calls.push_back({o.get(), c.get()});
            }
        }
    };
    snapshot();
    RunPass(updateCalls_, &Component::Update);

    tweens_.Step(dt);
    routines_.Tick(frame_, time_);

    snapshot();
    RunPass(lateUpdateCalls_, &Component::LateUpdate);

    contacts_.Step(*scene_);

    scene_->FlushDestroyed();
    stepping_ = false;
    if (!pendingLoad_.empty() && (!sceneGate || sceneGate())) DoLoad();
}

}  // namespace eng
