/*
 * Keeps the tree of scene objects, their components and the scene's indexes over them. Components
 * enter through Attach or CopyTree, which give them an owner, a uid and a type number before
 * Register files them in the lists by type and of those waiting to start. Changes raise version
 * counters, so cached answers can be checked by comparing numbers. Removal has two steps:
 * MarkDestroyed flags objects and runs OnRemove at once, and FlushDestroyed later unlinks and
 * frees them, so raw pointers to a removed object hold until that flush.
 */
#include "object.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <typeindex>

#include "engine.h"

namespace eng {

// Gives two decimals for each axis, so (1, 2.5, 0) becomes "(1.00, 2.50, 0.00)". snprintf cuts
// text that does not fit the buffer and still ends it with a null, so huge values lose their tail.
std::string ToString(Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

// Looks first in a small table of this thread, which needs no lock, and goes to the shared map
// only on a miss. Numbers start at 1 because Component::As reads 0 as "no number" and falls back
// to dynamic_cast.
uint32_t detail::TypeNumber(const std::type_info& t) {
    // The types last met on this thread, by the address of their type_info.
    struct Seen {
        const std::type_info* type = nullptr;
        uint32_t number = 0;
    };
    constexpr size_t kSeen = 16;
    thread_local Seen seen[kSeen];
    thread_local size_t nextSlot = 0;
    for (const Seen& s : seen)
        if (s.type == &t) return s.number;
    // Slots are reused in a circle: the 17th type missed on a thread overwrites the first slot. A
    // type pushed out keeps its number, as the shared map still has it.
    Seen& slot = seen[nextSlot++ % kSeen];
    // Components may be made on a loading thread while the main thread runs.
    static std::mutex lock;
    // Keyed by type_index, not by address, since one type may have more than one type_info object
    // in a program.
    static std::unordered_map<std::type_index, uint32_t> numbers;
    std::lock_guard<std::mutex> hold(lock);
    // The size is read before the insertion, so the first type gets 1 and the second 2. For a
    // known type try_emplace leaves the stored number alone.
    auto [it, fresh] = numbers.try_emplace(std::type_index(t), static_cast<uint32_t>(numbers.size() + 1));
    slot = {&t, it->second};
    return it->second;
}

// Component -----------------------------------------------------------------

Scene& Component::scene() const { return object_->scene(); }
// Needs object_, which is set by Attach or CopyTree. The services below go through here, so a
// component's constructor cannot use them.
Engine& Component::engine() const { return object_->scene().engine(); }
// The component is passed as the routine's owner, which is what lets StopAllRoutines and
// FlushDestroyed end it by that same pointer.
RoutineHandle Component::StartRoutine(Routine r) { return engine().routines().Start(std::move(r), this); }
void Component::StopAllRoutines() { engine().routines().StopOwner(this); }
double Component::Time() const { return engine().time(); }
float Component::DeltaTime() const { return engine().deltaTime(); }
Random& Component::Rand() const { return engine().random(); }
void Component::Log(const std::string& line) const { engine().log().Write(line); }
Store& Component::Prefs() const { return engine().store(); }
Input& Component::GetInput() const { return engine().input(); }

// GameObject ----------------------------------------------------------------

namespace {
uint64_t g_nextUid = 1;
}

// The owner, uid and type number are set before anything outside sees the component, because
// Register files it by type number and reads its object. Awake comes last, when the component is
// in the list and registered, so it may look up its siblings or add more.
void GameObject::Attach(std::unique_ptr<Component> c, uint32_t typeNumber) {
    c->object_ = this;
    c->uid_ = g_nextUid++;
    Component* raw = c.get();
    raw->type_ = typeNumber;
    updaters_ += raw->Updates();
    // Remembers whether the object listened before this component, so that StartsListening is
    // called only when the count goes from zero to one, and only once the component is in the
    // list.
    const bool listened = listeners_ > 0;
    listeners_ += raw->ListensForContacts();
    if (raw->ListensForContacts()) scene_->engine().contacts().Hears(*raw);
    if (components_.capacity() == 0) components_.reserve(4);  // most objects carry a few
    components_.push_back(std::move(c));
    if (!template_ && !listened && listeners_ > 0) scene_->engine().contacts().StartsListening(*this);
    if (!template_) scene_->Register(*raw);
    // A template's components are never registered, so updatersVersion_ would miss this one
    // without a separate note.
    if (template_ && raw->Updates()) scene_->NoteUpdaters();
    if (!template_ && !scene_->building) raw->Awake();
}

GameObject* GameObject::Child(const std::string& childName) const {
    for (auto* ch : children_)
        if (ch->name == childName) return ch;
    return nullptr;
}

// A null parent makes this a root. With keepWorld the world position and z rotation are read
// before the link changes and written back after it; localScale is not adjusted, so the world
// scale may change. Without keepWorld the local values stay and now count from the new parent.
void GameObject::SetParent(GameObject* p, bool keepWorld) {
    Vec3 wpos{};
    float wrot = 0;
    if (keepWorld) wpos = position(), wrot = rotationZ();
    if (parent_) {
        auto& sib = parent_->children_;
        // The siblings keep their order. Setting the same parent again moves this object to the
        // end of the list.
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    // A new parent can change activeInHierarchy for the whole subtree, so the "none to start"
    // answer kept by AnyToStart must lapse.
    ++scene_->activations_;
    if (p) p->children_.push_back(this);
    if (keepWorld) {
        SetPosition(wpos);
        SetRotationZ(wrot);
    }
}

Affine GameObject::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Each ancestor is multiplied on the left, so a point goes through the object's own matrix
    // first and the root's last.
    for (const GameObject* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition;
    return parent_->WorldMatrix().Apply(localPosition);
}

void GameObject::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // Only the parent's matrix is undone, as localPosition is given in the parent's space. The
    // object's own rotation and scale play no part.
    localPosition = parent_->WorldMatrix().Inverse().Apply(world);
}

// Angles about z simply add up along the parents and are not wrapped: 200 under a parent at 200
// gives 400.
float GameObject::rotationZ() const {
    float r = localRotation;
    for (const GameObject* p = parent_; p; p = p->parent_) r += p->localRotation;
    return r;
}

void GameObject::SetRotationZ(float worldDegrees) {
    // With a parent at 30 under a grandparent at 20, asking for 90 stores 40.
    localRotation = worldDegrees - (parent_ ? parent_->rotationZ() : 0.f);
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale;
    for (const GameObject* p = parent_; p; p = p->parent_)
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

// Setting the same value leaves the counter alone, so cached answers stay good. Children's own
// flags are not touched; they follow through activeInHierarchy.
void GameObject::SetActive(bool a) {
    if (a == active_) return;
    active_ = a;
    ++scene_->activations_;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* p = this; p; p = p->parent_)
        if (!p->active_) return false;
    return true;
}

// Scene ---------------------------------------------------------------------

namespace {
uint64_t g_nextOrder = 1;
}

// Orders only grow and objects are appended, so objects_ stays sorted by order_, which
// BeginStartPass relies on. A child of a template becomes a template too. The scene owns the
// object, while the parent's list holds a plain pointer.
GameObject& Scene::NewObject(const std::string& name, GameObject* parent, bool isTemplate) {
    auto o = std::make_shared<GameObject>();
    o->name = name;
    o->scene_ = this;
    o->order_ = g_nextOrder++;
    o->template_ = isTemplate || (parent && parent->template_);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o.get());
    }
    GameObject& made = *o;
    objects_.push_back(std::move(o));
    return made;
}

GameObject& Scene::Create(const std::string& name, GameObject* parent) { return NewObject(name, parent, false); }

GameObject& Scene::CreateTemplate(const std::string& name, GameObject* parent) { return NewObject(name, parent, true); }

// Builds a template on first use and keeps it by name until ClearForLoad. An unknown name is
// logged and gives null, and as that is not remembered, each further try logs again.
GameObject* Scene::LoadTemplate(const std::string& name) {
    if (auto it = resourceTemplates_.find(name); it != resourceTemplates_.end()) return it->second;
    auto b = engine_.templates_.find(name);
    if (b == engine_.templates_.end()) {
        engine_.log().Write("ENGINE: no resource template named " + name);
        return nullptr;
    }
    GameObject& t = CreateTemplate(name);
    // The old value is put back rather than false, so a template loaded while a scene is being
    // built does not end that building early.
    bool was = building;
    building = true;
    b->second(t);
    building = was;
    resourceTemplates_[name] = &t;
    return &t;
}

// Copies the object, its components and then its children, noting each old and new pair in `map`.
// References still point into the source when it returns; Instantiate corrects them once the whole
// tree exists.
GameObject& Scene::CopyTree(const GameObject& src, GameObject* parent, CloneMap& map, std::vector<Component*>& made) {
    GameObject& o = NewObject(src.name, parent, false);
    // NewObject passes on the parent's template flag; a copy is a live object even under a
    // template.
    o.template_ = false;
    o.tag = src.tag;
    o.active_ = src.active_;
    o.localPosition = src.localPosition;
    o.localRotation = src.localRotation;
    o.localScale = src.localScale;
    map.objects_.push_back({&src, &o});
    for (auto& c : src.components_) {
        auto copy = c->Clone();
        copy->object_ = &o;
        copy->uid_ = g_nextUid++;
        copy->enabled = c->enabled;
        Component* copied = copy.get();
        // The number comes from the copy itself, because the copy constructor does not carry type_
        // and Behaviour's Clone makes exactly a T, whatever was derived from it.
        copied->type_ = detail::TypeNumber(typeid(*copied));
        Register(*copy);
        o.updaters_ += copy->Updates();
        o.listeners_ += copy->ListensForContacts();
        map.components_.push_back({c.get(), copy.get()});
        made.push_back(copy.get());
        o.components_.push_back(std::move(copy));
    }
    for (auto* ch : src.children_) CopyTree(*ch, &o, map, made);
    return o;
}

// The order matters: the tree is copied in full, the map sorted for its binary search, the
// references remapped, and only then does Awake run, so it sees references into the copy. `made`
// is a local list, so objects added by an Awake do not disturb the loop.
GameObject& Scene::Instantiate(const GameObject& source, Vec3 pos, GameObject* parent, const std::string& name) {
    CloneMap map;
    std::vector<Component*> made;
    GameObject& root = CopyTree(source, parent, map, made);
    root.name = name.empty() ? source.name + "(Clone)" : name;
    // Clears the local rotation only, so a copy under a turned parent still turns with it. `pos`
    // is a world position.
    root.localRotation = 0;
    root.SetPosition(pos);
    map.Sort();
    for (auto* c : made) c->RemapRefs(map);
    if (!building)
        for (auto* c : made) c->Awake();
    return root;
}

GameObject* Scene::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->template_ && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->template_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

namespace {
uint64_t g_componentChanges = 0;  // across scenes, so no two states share a version
// Heap order that puts the earliest made object on top.
bool LaterMade(const GameObject* a, const GameObject* b) { return a->order() > b->order(); }
}  // namespace

void Scene::NoteUpdaters() { updatersVersion_ = ++g_componentChanges; }

// Files a component under its type and, if not started, among those waiting. It notes its index in
// both lists so that Unregister can take it out without a search.
void Scene::Register(Component& c) {
    componentsVersion_ = ++g_componentChanges;
    if (c.Updates()) updatersVersion_ = componentsVersion_;
    // Type numbers are shared by all scenes, so the tables may have gaps: with 3 entries, type 5
    // grows them to 6 and leaves 3 and 4 empty.
    if (c.type_ >= byType_.size())
        byType_.resize(c.type_ + 1), typeChanges_.resize(c.type_ + 1), typesHeld_.resize(c.type_ + 1, false);
    auto& list = byType_[c.type_];
    typeChanges_[c.type_] = componentsVersion_;
    if (list.empty()) typesVersion_ = componentsVersion_;
    // Raised only the first time this scene holds the type, which is when ForEachListOf must ask
    // about types again. An emptied list keeps its mark.
    if (!typesHeld_[c.type_]) typesHeld_[c.type_] = true, typesMet_ = componentsVersion_;
    c.slot_ = static_cast<uint32_t>(list.size());
    list.push_back(&c);
    if (!c.started_) {
        c.waitSlot_ = static_cast<uint32_t>(unstarted_.size());
        unstarted_.push_back(&c);
        // An object the running Start pass has yet to reach is visited for it.
        GameObject* o = c.object_;
        // An object at or before the cursor has had its turn, so a component added to it now, even
        // by its own Start, waits for a later pass.
        if (inStartPass_ && o->order_ > startCursor_ && o->order_ <= startLimit_) {
            startLate_.push_back(o);
            std::push_heap(startLate_.begin(), startLate_.end(), LaterMade);
        }
    }
}

void Scene::Unregister(Component& c) {
    componentsVersion_ = ++g_componentChanges;
    if (c.Updates()) updatersVersion_ = componentsVersion_;
    auto& list = byType_[c.type_];
    if (c.slot_ < list.size() && list[c.slot_] == &c) {
        typeChanges_[c.type_] = componentsVersion_;
        // The last entry moves into the gap and its index is corrected, so removal takes constant
        // time but does not keep the list's order. If c is itself the last, it is just written
        // over itself.
        list[c.slot_] = list.back();
        list[c.slot_]->slot_ = c.slot_;
        list.pop_back();
        if (list.empty()) typesVersion_ = componentsVersion_;
    }
    // A component already dropped from the waiting list has kNoSlot, which fails the size test.
    if (c.waitSlot_ < unstarted_.size() && unstarted_[c.waitSlot_] == &c) {
        unstarted_[c.waitSlot_] = unstarted_.back();
        unstarted_[c.waitSlot_]->waitSlot_ = c.waitSlot_;
        unstarted_.pop_back();
        c.waitSlot_ = Component::kNoSlot;
    }
}

// Scans the waiting list, and remembers only a "none": after a true the next call scans again.
// While the counters stand still, flipping `enabled` is the one change they do not show, so the
// disabled components are kept and checked one by one.
bool Scene::AnyToStart() const {
    if (noneToStart_ && noneVersion_ == componentsVersion_ && noneActivations_ == activations_) {
        // No component joined or left and no object turned active or moved
        // since the last "none": only one enabled since can start now.
        for (const Component* c : waitingDisabled_)
            if (c->enabled && !c->started_ && !c->object_->destroyed_ && c->object_->activeInHierarchy()) return true;
        return false;
    }
    noneToStart_ = false;
    waitingDisabled_.clear();
    // Most of those waiting sit on children of a few inactive objects: each
    // parent's state is found once for its children in a row.
    const GameObject* parent = nullptr;
    bool parentActive = false;
    for (const Component* c : unstarted_) {
        const GameObject* o = c->object_;
        if (c->started_ || o->destroyed_) continue;
        if (!c->enabled) {
            waitingDisabled_.push_back(c);
            continue;
        }
        if (!o->active_) continue;
        if (!o->parent_) return true;
        if (o->parent_ != parent) parent = o->parent_, parentActive = parent->activeInHierarchy();
        if (parentActive) return true;
    }
    noneToStart_ = true;
    noneVersion_ = componentsVersion_;
    noneActivations_ = activations_;
    return false;
}

// Collects each object with a component waiting, once, in the order made. Inactive objects are
// included, as their state may change before their turn.
void Scene::BeginStartPass() {
    startList_.clear();
    startLate_.clear();
    for (const Component* c : unstarted_)
        if (!c->started_) startList_.push_back(c->object_);
    std::sort(startList_.begin(), startList_.end(),
              [](const GameObject* a, const GameObject* b) { return a->order_ < b->order_; });
    startList_.erase(std::unique(startList_.begin(), startList_.end()), startList_.end());
    startAt_ = 0;
    startCursor_ = 0;
    // Objects made during the pass wait for the next one.
    startLimit_ = objects_.empty() ? 0 : objects_.back()->order_;
    inStartPass_ = true;
}

// Merges the sorted list with the heap of late objects, lowest order first. With 3 and 7 listed,
// if 5 gains a component during 3's turn, the pass gives 3, 5, 7. If 7 gains one as well, it is in
// both; the list's entry is given and the heap's is skipped by the cursor.
GameObject* Scene::NextToStart() {
    for (;;) {
        GameObject* o = nullptr;
        const bool fromList = startAt_ < startList_.size();
        if (!startLate_.empty() && (!fromList || startLate_.front()->order_ < startList_[startAt_]->order_)) {
            std::pop_heap(startLate_.begin(), startLate_.end(), LaterMade);
            o = startLate_.back();
            startLate_.pop_back();
        } else if (fromList) {
            o = startList_[startAt_++];
        } else {
            return nullptr;
        }
        if (o->order_ <= startCursor_) continue;  // already given
        startCursor_ = o->order_;
        return o;
    }
}

// Closes the gaps in one pass, keeping the order, and rewrites each waitSlot_, which Unregister
// depends on.
void Scene::DropStarted() {
    size_t keep = 0;
    for (Component* c : unstarted_) {
        if (c->started_) {
            c->waitSlot_ = Component::kNoSlot;
            continue;
        }
        c->waitSlot_ = static_cast<uint32_t>(keep);
        unstarted_[keep++] = c;
    }
    unstarted_.resize(keep);
}

// Gives the place among its object's components, which AllComponents uses to order two of the same
// object. If it is not there, the count is returned.
size_t Scene::IndexOf(const Component& c) {
    auto& comps = c.object_->components_;
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &c) return i;
    return comps.size();
}

void Scene::MarkDestroyed(GameObject& o) {
    if (o.destroyed_) return;
    // Set before OnRemove runs, so a handler that destroys its own object again returns at once
    // and the object is queued only once.
    o.destroyed_ = true;
    ++removals_;
    pendingDestroy_.push_back(&o);
    // The components it has now (one that OnRemove adds does not hear it);
    // components are only ever added at the end of the list.
    const size_t n = o.components_.size();
    // Goes by index because a handler may add components, and growing the vector would invalidate
    // iterators.
    for (size_t i = 0; i < n; ++i) o.components_[i]->OnRemove();
    for (auto* ch : o.children_) MarkDestroyed(*ch);
}

void Scene::Destroy(GameObject& o) { MarkDestroyed(o); }

void Scene::DontDestroyOnLoad(GameObject& o) {
    GameObject* root = &o;
    while (root->parent_) root = root->parent_;
    // Only the root carries the flag, so naming a child keeps its whole tree. ClearForLoad looks
    // at the root at that time: a kept object later put under an ordinary parent goes with that
    // parent.
    root->persistent_ = true;
}

// Searches on each call and gives the camera of the earliest made active object, or null.
Camera* Scene::mainCamera() const { return FindComponent<Camera>(); }

TweenManager& Scene::tweens() const { return engine_.tweens(); }

void Scene::FlushDestroyed() {
    if (pendingDestroy_.empty()) return;
    // A list of objects kept by version (the engine's updating objects) may hold one of these, a
    // template's components among them, which never registered: freeing anything is a change.
    componentsVersion_ = ++g_componentChanges;
    // The lists are kept from frame to frame with their room; removals made
    // from here on wait for the next flush.
    std::vector<GameObject*>& pending = flushing_;
    // flushing_ was left empty by the last flush, so the swap leaves pendingDestroy_ empty.
    pending.swap(pendingDestroy_);
    for (auto* o : pending) {
        // A template's components never registered: freeing one that updates is a change too.
        if (o->template_ && o->updaters_ > 0) updatersVersion_ = componentsVersion_;
        for (auto& c : o->components_) {
            // Routines and contacts are dropped while the component still exists, before the
            // objects are freed below.
            engine_.routines().StopOwner(c.get());
            engine_.contacts().Forget(c->uid());
            if (!o->template_) Unregister(*c);
        }
    }
    // Each parent that stays loses its removed children in one pass.
    std::vector<GameObject*>& gone = pending;
    std::vector<GameObject*>& parents = flushParents_;
    // Sorted by address, only so that the binary search below can tell whether a child is leaving.
    std::sort(gone.begin(), gone.end());
    parents.clear();
    // A parent that is leaving too needs no tidying, as its list of children goes with it.
    for (auto* o : gone)
        if (o->parent_ && !o->parent_->destroyed_) parents.push_back(o->parent_);
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (auto* p : parents) {
        auto& sib = p->children_;
        sib.erase(std::remove_if(sib.begin(), sib.end(),
                                 [&](GameObject* c) { return std::binary_search(gone.begin(), gone.end(), c); }),
                  sib.end());
    }
    gone.clear();
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                   objects_.end());
}

// Removes the trees whose root is not persistent. Loaded templates are in objects_ too, so the
// names are cleared afterwards, or LoadTemplate would return pointers to freed objects.
void Scene::ClearForLoad() {
    for (auto& o : objects_) {
        const GameObject* root = o.get();
        while (root->parent_) root = root->parent_;
        if (!root->persistent_) MarkDestroyed(*o);
    }
    FlushDestroyed();
    resourceTemplates_.clear();
}

}  // namespace eng
