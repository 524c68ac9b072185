// Wiring checked at load. Each component states the references it needs
// (Component::Wiring); when a scene has been built, every reference that is
// unset or points at an object without what it must carry writes one line to
// the log, naming the object, the component and the field:
//   WIRING: Board: GridGen.reels is not set
//   WIRING: Board: GridGen.reels is "Sounds", which carries no SpinFlags
// A complete scene writes none. The components keep their own guards; this
// is the signal that a guard is covering for a scene wired wrong.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <typeinfo>
#include <vector>

#include "object.h"

namespace eng {

class WiringCheck {
public:
    WiringCheck(const GameObject& object, const Component& component, std::vector<std::string>& out);

    // A reference that must be set: an object, a component, a sprite, a clip.
    void Needs(const char* field, const void* ref) {
        if (!ref) Missing(field);
    }
    struct Ref {
        const char* field;
        const void* ref;
    };
    void Needs(std::initializer_list<Ref> refs) {
        for (const auto& r : refs) Needs(r.field, r.ref);
    }
    // A value that must be set, such as a function.
    void NeedsSet(const char* field, bool set) {
        if (!set) Missing(field);
    }
    // An object that must carry a T: a component, or the state a component
    // carries as a base.
    template <class T>
    void Carries(const char* field, const GameObject* ref) {
        if (!ref) Missing(field);
        else if (!ref->Get<T>()) Wrong(field, *ref, typeid(T));
    }
    // A list of at least `count` references, none of them unset.
    template <class T>
    void NeedsAll(const char* field, const std::vector<T*>& refs, size_t count = 1) {
        if (refs.size() < count) Short(field, refs.size(), count);
        for (size_t i = 0; i < refs.size(); ++i)
            if (!refs[i]) Missing(field, i);
    }
    // A list of objects, each carrying a T.
    template <class T>
    void EachCarries(const char* field, const std::vector<GameObject*>& refs, size_t count = 1) {
        if (refs.size() < count) Short(field, refs.size(), count);
        for (size_t i = 0; i < refs.size(); ++i) {
            if (!refs[i]) Missing(field, i);
            else if (!refs[i]->Get<T>()) Wrong(field, *refs[i], typeid(T), i);
        }
    }

private:
    static constexpr size_t kWhole = static_cast<size_t>(-1);
    void Missing(const char* field, size_t index = kWhole);
    void Wrong(const char* field, const GameObject& ref, const std::type_info& wanted, size_t index = kWhole);
    void Short(const char* field, size_t has, size_t needs);
    std::string Where(const char* field, size_t index) const;
    const GameObject& object_;
    const Component& component_;
    std::vector<std::string>& out_;
};

// The wiring lines of every component of `objects` from `first` on, in the
// order of the objects and of their components.
std::vector<std::string> CheckWiring(const std::vector<std::shared_ptr<GameObject>>& objects, size_t first = 0);
// The class name of a type without its namespaces ("Spinner" for game::Spinner).
std::string ShortTypeName(const std::type_info& t);
// The names of an object and its parents, root first: "Canvas/SpinButton".
std::string ObjectPath(const GameObject& o);

}  // namespace eng
