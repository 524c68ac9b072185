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
// OnRemove runs when its object is removed (Destroy, or the scene is
// replaced), at once, though the removal itself takes effect at the end of
// the frame: what must end with the object (its sounds) ends there.
// Awake runs when the component is added at run time, when its object is
// copied, or at the end of building a scene for the objects built in it.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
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
class WiringCheck;

// Maps the objects and components of a template to those of its copy, so
// that references inside a copied hierarchy point into the copy.
class CloneMap {
public:
    template <class T>
    void Fix(T*& p) const {
        if (!p) return;
        if constexpr (std::is_base_of_v<GameObject, T>) {
            if (auto* to = Find(objects_, p)) p = static_cast<T*>(to);
        } else {
            if (auto* to = Find(components_, p)) p = static_cast<T*>(to);
        }
    }

private:
    // A copied tree is small: sorted lists, searched by halves, made without
    // a hash table's nodes.
    template <class V>
    static V* Find(const std::vector<std::pair<const void*, V*>>& list, const void* key) {
        auto it = std::lower_bound(list.begin(), list.end(), key,
                                   [](const std::pair<const void*, V*>& e, const void* k) { return e.first < k; });
        return it != list.end() && it->first == key ? it->second : nullptr;
    }
    void Sort() {
        std::sort(objects_.begin(), objects_.end());
        std::sort(components_.begin(), components_.end());
    }
    std::vector<std::pair<const void*, GameObject*>> objects_;
    std::vector<std::pair<const void*, void*>> components_;
    friend class Scene;
};

namespace detail {
// Small numbers (1, 2, ...) for the component types met so far, so that a
// lookup by type reads a table instead of walking the class hierarchy.
uint32_t TypeNumber(const std::type_info& t);
inline constexpr uint32_t kTypeTable = 1024;
// For each T: whether the component type numbered k is a T (0 not known
// yet, 1 no, 2 yes).
template <class T>
inline std::atomic<uint8_t> isA[kTypeTable];
// For a T that is not a component: where the T part of a component of type k
// lies, from the component's start.
template <class T>
inline std::atomic<std::ptrdiff_t> offsetOf[kTypeTable];
}  // namespace detail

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
    virtual void OnRemove() {}

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void RemapRefs(const CloneMap&) {}
    // Whether OnContactBegin does anything here: contacts between objects
    // none of whose components listen are only tracked, not swept.
    virtual bool ListensForContacts() const { return true; }
    // The tags of the objects whose contacts OnContactBegin acts on: the
    // other area's object, or that object's parent, carries one of them.
    // Empty: it may act on any contact. The contact system keeps only the
    // areas that some listener of the engine may act on in play, so a
    // component that names tags still tests the tag itself.
    virtual std::vector<std::string> ContactTags() const { return {}; }
    // Whether Update or LateUpdate does anything here: objects without such
    // components are passed over in those steps.
    virtual bool Updates() const { return true; }
    // Each of the two on its own: a pass calls only the components that have it.
    virtual bool HasUpdate() const { return true; }
    virtual bool HasLateUpdate() const { return true; }
    // States the references it needs (wiring.h): checked when a scene has
    // been built, so that a scene wired wrong says so in the log.
    virtual void Wiring(WiringCheck&) const {}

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

    // This component as a T, or null: what dynamic_cast<T*> gives, from a
    // table after the first time for each type of component.
    template <class T>
    T* As() {
        if constexpr (!std::is_base_of_v<Component, T>) {
            // A T that is not a component (an interface some components
            // have): the T part lies at the same offset in every component
            // of one type.
            if (type_ == 0 || type_ >= detail::kTypeTable) return dynamic_cast<T*>(this);
            auto& known = detail::isA<T>[type_];
            uint8_t v = known.load(std::memory_order_acquire);
            char* self = reinterpret_cast<char*>(this);
            if (v == 0) {
                T* t = dynamic_cast<T*>(this);
                if (t) detail::offsetOf<T>[type_].store(reinterpret_cast<char*>(t) - self, std::memory_order_relaxed);
                known.store(t ? 2 : 1, std::memory_order_release);
                return t;
            }
            return v == 2 ? reinterpret_cast<T*>(self + detail::offsetOf<T>[type_].load(std::memory_order_relaxed))
                          : nullptr;
        } else {
            if (type_ == 0 || type_ >= detail::kTypeTable) return dynamic_cast<T*>(this);
            auto& known = detail::isA<T>[type_];
            uint8_t v = known.load(std::memory_order_relaxed);
            if (v == 0) {
                v = dynamic_cast<T*>(this) ? 2 : 1;
                known.store(v, std::memory_order_relaxed);
            }
            return v == 2 ? static_cast<T*>(this) : nullptr;
        }
    }

private:
    GameObject* object_ = nullptr;
    bool started_ = false;
    uint64_t uid_ = 0;
    uint32_t type_ = 0;            // detail::TypeNumber of its class
    uint32_t slot_ = 0;            // its place in the scene's list of its type
    uint32_t waitSlot_ = kNoSlot;  // its place in the scene's list of components not started yet
    uint32_t routines_ = 0;        // routines it owns that have not ended (the scheduler counts)
    static constexpr uint32_t kNoSlot = 0xffffffffu;
    friend class GameObject;
    friend class Scheduler;
    friend class Scene;
    friend class Engine;
};

// Base for every concrete component: gives it a copy operation, and tells
// whether T handles contacts and updates (declares its own OnContactBegin,
// Update or LateUpdate). A class derived from a T would need to give these
// again.
template <class T>
class Behaviour : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
    bool ListensForContacts() const override {
        return !std::is_same_v<decltype(&T::OnContactBegin), void (Component::*)(Area&, Area&)>;
    }
    bool Updates() const override { return HasUpdate() || HasLateUpdate(); }
    bool HasUpdate() const override { return !std::is_same_v<decltype(&T::Update), void (Component::*)()>; }
    bool HasLateUpdate() const override { return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; }
};

class GameObject : public std::enable_shared_from_this<GameObject> {
    // What the passes of every frame read of each object (its place, its
    // parent, its flags, its tag) comes first, close together in memory.
public:
    Vec3 localPosition{};
    float localRotation = 0;  // degrees about z
    Vec3 localScale{1, 1, 1};

private:
    GameObject* parent_ = nullptr;
    bool active_ = true, destroyed_ = false, template_ = false, persistent_ = false;
    uint32_t listeners_ = 0;  // components that handle contacts

public:
    std::string tag;
    std::string name;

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
    void SetActive(bool a);
    bool activeInHierarchy() const;
    bool IsDestroyed() const { return destroyed_; }
    bool IsTemplate() const { return template_; }
    bool persistent() const { return persistent_; }

    template <class T, class... A>
    T& Add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        // A T made here is a T and nothing more derived: its number is T's.
        static const uint32_t number = detail::TypeNumber(typeid(T));
        Attach(std::move(c), number);
        return ref;
    }
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = c->As<T>()) return t;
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
            if (auto* t = c->As<T>()) out.push_back(t);
        for (auto* ch : children_) ch->GetAllInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Room for n components, for an object that is about to get that many.
    void ReserveComponents(size_t n) { components_.reserve(n); }

    Scene& scene() const { return *scene_; }
    std::weak_ptr<GameObject> weak() { return weak_from_this(); }
    uint64_t order() const { return order_; }
    // Whether a component of this object handles contacts.
    bool listensForContacts() const { return listeners_ > 0; }

private:
    void Attach(std::unique_ptr<Component> c, uint32_t typeNumber);
    Scene* scene_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t order_ = 0;
    uint32_t updaters_ = 0;  // components whose Update or LateUpdate does something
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
    // The first active object (in the order they were made) that has a T: its first T.
    template <class T>
    T* FindComponent() const {
        const GameObject* best = nullptr;
        ForEachListOf<T>([&](const std::vector<Component*>& list) {
            for (Component* c : list) {
                const GameObject* o = c->object_;
                if ((!best || o->order_ < best->order_) && o->activeInHierarchy()) best = o;
            }
        });
        return best ? best->Get<T>() : nullptr;
    }
    // Every T of the scene's objects (active or not, templates excepted), in
    // the order of their objects and, within one, of their components.
    template <class T>
    void AllComponents(std::vector<T*>& out) const {
        out.clear();
        ForEachListOf<T>([&](const std::vector<Component*>& list) {
            for (Component* c : list) out.push_back(c->As<T>());
        });
        std::sort(out.begin(), out.end(), [](const T* a, const T* b) {
            uint64_t oa = a->object_->order_, ob = b->object_->order_;
            return oa < ob || (oa == ob && IndexOf(*a) < IndexOf(*b));
        });
    }

    void Destroy(GameObject& o);  // takes effect at the end of the frame
    void DontDestroyOnLoad(GameObject& o);

    Camera* mainCamera() const;
    Engine& engine() const { return engine_; }
    TweenManager& tweens() const;
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

    // Changes whenever a component joins or leaves the scene.
    uint64_t componentsVersion() const { return componentsVersion_; }
    // Changes whenever a component whose Update or LateUpdate does something
    // joins or leaves the scene's objects (templates' included).
    uint64_t updatersVersion() const { return updatersVersion_; }
    // Changes whenever a T joins or leaves the scene; other components move
    // it only as the first of their type joins or the last leaves.
    template <class T>
    uint64_t VersionOf() const {
        uint64_t v = typesVersion_;
        ForEachListOf<T>([&](const std::vector<Component*>& list) {
            if (!list.empty()) v = std::max(v, typeChanges_[list.front()->type_]);
        });
        return v;
    }
    // Changes whenever an object's own active flag or its parent changes.
    uint64_t activationsVersion() const { return activations_; }
    // Changes whenever an object may turn live or not live (its own active
    // flag, its parent, its removal; see Engine::Step).
    uint64_t liveChanges() const { return activations_ + removals_; }
    // Engine use: whether a component waits for its Start and could have it
    // now (enabled, on an active object); forgetting those that had it.
    bool AnyToStart() const;
    void DropStarted();
    // Engine use: the Start pass. NextToStart gives, in the scene's order, each
    // object made before BeginStartPass that has a component waiting when its
    // turn comes (one that gains a component during the pass, before its turn,
    // included), then nullptr.
    void BeginStartPass();
    GameObject* NextToStart();
    void EndStartPass() { inStartPass_ = false; }

    // Engine use: end of frame removals, scene replacement.
    void FlushDestroyed();
    void ClearForLoad();
    bool building = false;

private:
    // Calls f with the list of each component type that is a T, skipping
    // lists that are empty now. Whether a type is a T never changes: each type
    // is asked once, the first time it is met with a component in its list
    // (types are looked over again only when the scene meets a type it never
    // held, not whenever a list empties or fills).
    template <class T, class F>
    void ForEachListOf(F&& f) const {
        struct Lists {
            uint64_t version = 0;
            std::vector<uint32_t> types;  // the types that are a T, ascending
            std::vector<bool> asked;      // by type number
        };
        thread_local Lists known;
        if (known.version != typesMet_) {
            if (known.asked.size() < byType_.size()) known.asked.resize(byType_.size(), false);
            for (uint32_t k = 0; k < byType_.size(); ++k)
                if (!known.asked[k] && !byType_[k].empty()) {
                    known.asked[k] = true;
                    if (byType_[k].front()->As<T>())
                        known.types.insert(std::upper_bound(known.types.begin(), known.types.end(), k), k);
                }
            known.version = typesMet_;
        }
        for (uint32_t k : known.types)
            if (k < byType_.size() && !byType_[k].empty()) f(byType_[k]);
    }
    static size_t IndexOf(const Component& c);
    void Register(Component& c);
    void Unregister(Component& c);
    GameObject& NewObject(const std::string& name, GameObject* parent, bool isTemplate);
    GameObject& CopyTree(const GameObject& src, GameObject* parent, CloneMap& map, std::vector<Component*>& made);
    void MarkDestroyed(GameObject& o);
    Engine& engine_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<GameObject*> flushing_, flushParents_;  // FlushDestroyed's lists
    std::unordered_map<std::string, GameObject*> resourceTemplates_;
    // The components of the scene's objects (not of templates) by type number.
    std::vector<std::vector<Component*>> byType_;
    std::vector<uint64_t> typeChanges_;  // by type number: the componentsVersion_ of its list's last change
    std::vector<Component*> unstarted_;
    uint64_t componentsVersion_ = 0;
    uint64_t updatersVersion_ = 0;
    void NoteUpdaters();
    // Counts the changes of an object's own active flag or of its parent.
    uint64_t activations_ = 0;
    uint64_t removals_ = 0;  // counts the objects marked removed
    // The last answer of AnyToStart was "none", as of these two counts; the
    // components that waited disabled then.
    mutable bool noneToStart_ = false;
    mutable uint64_t noneVersion_ = 0, noneActivations_ = 0;
    mutable std::vector<const Component*> waitingDisabled_;
    // The Start pass: the objects with a component waiting at its beginning
    // (sorted, from startAt_ on) and those that gained one since (a heap by
    // order); the pass has reached startCursor_ and goes up to startLimit_.
    std::vector<GameObject*> startList_, startLate_;
    size_t startAt_ = 0;
    uint64_t startCursor_ = 0, startLimit_ = 0;
    bool inStartPass_ = false;
    uint64_t typesVersion_ = 0;  // changes whenever a list of byType_ turns empty or not empty
    // Changes whenever a type's list holds a component for the first time.
    uint64_t typesMet_ = 0;
    std::vector<bool> typesHeld_;  // by type number: its list has held a component
    friend class GameObject;
};

}  // namespace eng
