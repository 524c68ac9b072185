// The make-up of a scene as a lookup by component sees it: which components
// it holds, and which objects are turned on under which parents. While it is
// unchanged, every FindComponent, Get or GetInChildren gives what it gave
// before, so a per-frame caller may keep the pointers it found and look
// again only when a component joined or left the scene (a removal counts at
// the end of its frame, when the object goes) or an object was turned on or
// off or given another parent. Names are not part of it: a lookup by name
// cannot be kept this way.
#pragma once

#include <cstdint>

#include "engine/engine.h"

namespace game {

class SceneShape {
public:
    // Whether `s` has kept the shape seen last; if not, it is the shape seen
    // now, and the caller looks again. False the first time.
    bool Holds(const eng::Scene& s) {
        const uint64_t c = s.componentsVersion(), a = s.activationsVersion();
        if (c == components_ && a == activations_) return true;
        components_ = c, activations_ = a;
        return false;
    }

private:
    // The components' version is unique across scenes (and engines), so a
    // shape seen in one scene never holds in another.
    uint64_t components_ = ~uint64_t{0}, activations_ = ~uint64_t{0};
};

// The T of an object (o->Get<T>()), looked up again only when the object
// asked about is another one or the scene's make-up has changed.
template <class T>
class Kept {
public:
    T* Of(const eng::GameObject* o) {
        if (!o) return nullptr;
        const bool held = shape_.Holds(o->scene());
        if (!held || o != object_) {
            object_ = o;
            found_ = o->Get<T>();
        }
        return found_;
    }

private:
    SceneShape shape_;
    const eng::GameObject* object_ = nullptr;
    T* found_ = nullptr;
};

}  // namespace game
