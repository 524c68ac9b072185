// Scene objects and behaviour components.
//
// The engine calls each component, in this fixed order within a frame:
//   1. Start        once, before the first frame step of an active object
//   2. OnPressed    a press on an enabled trigger area of its object
//   3. Update       every frame while its object is active and it is enabled
//   (tweens advance, then waiting routines resume)
//   4. LateUpdate   after all frame steps
//   5. OnContactBegin  another trigger area started to overlap one of its object's
//   (end of frame: removals and scene loads take effect)
// Awake runs when the component is added at run time, when its object is
// copied, or at the end of building a scene for the objects built in it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry.h"
#include "routine.h"

namespace eng {

class Engine;
class Scene;
class GameObject;
class Area;
class Store;
class Input;
class Random;
class Camera;
class TweenManager;

// Maps the objects and components of a template to those of its copy, so
// that references inside a copied hierarchy point into the copy.
class CloneMap {
public:
    template <class T>
    void Fix(T*& p) const {
        if (!p) return;
        if constexpr (std::is_base_of_v<GameObject, T>) {
            auto it = objects.find(p);
            if (it != objects.end()) p = static_cast<T*>(it->second);
        } else {
            auto it = components.find(p);
            if (it != components.end()) p = static_cast<T*>(it->second);
        }
    }
    std::unordered_map<const void*, GameObject*> objects;
    std::unordered_map<const void*, void*> components;
};

class Component {
public:
    Component() = default;
    // Copies carry the fields, never the run-time state of the engine.
    Component(const Component& o) : enabled(o.enabled), runsWhilePaused(o.runsWhilePaused) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    bool enabled = true;
    // Its Update still runs while the game is paused (a pause menu's own
    // keys); everything else stops.
    bool runsWhilePaused = false;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnPressed() {}
    virtual void OnContactBegin(Area& mine, Area& other) { (void)mine, (void)other; }

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void RemapRefs(const CloneMap&) {}

    GameObject& gameObject() const { return *object_; }
    Scene& scene() const;
    Engine& engine() const;

    RoutineHandle StartRoutine(Routine r);
    void StopAllRoutines();

    // Services of the engine, for brevity in game code.
    double Time() const;
    float DeltaTime() const;
    Random& Rand() const;
    void Log(const std::string& line) const;
    Store& Prefs() const;
    Input& GetInput() const;

    bool started() const { return started_; }
    uint64_t uid() const { return uid_; }

private:
    GameObject* object_ = nullptr;
    bool started_ = false;
    uint64_t uid_ = 0;
    friend class GameObject;
    friend class Scene;
    friend class Engine;
};

// Base for every concrete component: gives it a copy operation.
template <class T>
class Behaviour : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    std::string name;
    std::string tag;
    Vec3 localPosition{};
    float localRotation = 0;  // degrees about z
    Vec3 localScale{1, 1, 1};

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* Child(const std::string& childName) const;  // direct child by name
    void SetParent(GameObject* p, bool keepWorld = true);

    Affine LocalMatrix() const { return Affine::Make(localPosition, localRotation, localScale); }
    Affine WorldMatrix() const;
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotationZ() const;
    void SetRotationZ(float worldDegrees);
    Vec3 lossyScale() const;

    bool activeSelf() const { return active_; }
    void SetActive(bool a) { active_ = a; }
    bool activeInHierarchy() const;
    bool IsDestroyed() const { return destroyed_; }
    bool IsTemplate() const { return template_; }
    bool persistent() const { return persistent_; }

    template <class T, class... A>
    T& Add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // This object first, then its children depth first.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const {
        if (!includeInactive && !active_) return nullptr;
        if (auto* t = Get<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->GetInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetAllInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !active_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : children_) ch->GetAllInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Scene& scene() const { return *scene_; }
    std::weak_ptr<GameObject> weak() { return weak_from_this(); }
    uint64_t order() const { return order_; }

private:
    void Attach(std::unique_ptr<Component> c);
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true, destroyed_ = false, template_ = false, persistent_ = false;
    uint64_t order_ = 0;
    friend class Scene;
    friend class Engine;
};

// The objects of the loaded scene (plus those kept alive across loads) and
// the templates it copies from.
class Scene {
public:
    explicit Scene(Engine& e) : engine_(e) {}
    Scene(const Scene&) = delete;

    GameObject& Create(const std::string& name, GameObject* parent = nullptr);
    // A template: copied from, never updated, drawn, found or touched.
    GameObject& CreateTemplate(const std::string& name, GameObject* parent = nullptr);
    // A resource template looked up by name (built on first use).
    GameObject* LoadTemplate(const std::string& name);

    // Copies `source` with its children and components. The copy is named
    // after the source followed by "(Clone)" unless `name` is given, placed
    // at `pos` without rotation.
    GameObject& Instantiate(const GameObject& source, Vec3 pos, GameObject* parent = nullptr,
                            const std::string& name = {});

    // Active objects only; objects removed this frame are still found.
    GameObject* Find(const std::string& name) const;
    std::vector<GameObject*> FindWithTag(const std::string& tag) const;
    template <class T>
    T* FindComponent() const {
        for (auto& o : objects_)
            if (!o->template_ && o->activeInHierarchy())
                if (auto* t = o->Get<T>()) return t;
        return nullptr;
    }

    void Destroy(GameObject& o);  // takes effect at the end of the frame
    void DontDestroyOnLoad(GameObject& o);

    Camera* mainCamera() const;
    Engine& engine() const { return engine_; }
    TweenManager& tweens() const;
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

    // Engine use: end of frame removals, scene replacement.
    void FlushDestroyed();
    void ClearForLoad();
    bool building = false;

private:
    GameObject& NewObject(const std::string& name, GameObject* parent, bool isTemplate);
    GameObject& CopyTree(const GameObject& src, GameObject* parent, CloneMap& map,
                         std::vector<Component*>& made);
    void MarkDestroyed(GameObject& o);
    Engine& engine_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<GameObject*> pendingDestroy_;
    std::unordered_map<std::string, GameObject*> resourceTemplates_;
    friend class GameObject;
};

}  // namespace eng
