/*
 * Turns the needs that components state into readable lines. CheckWiring makes one WiringCheck per
 * component and passes it to Component::Wiring, whose failed checks end in Missing, Wrong or
 * Short. Each of these starts its line with Where and appends it to the vector CheckWiring
 * returns, so a component whose checks all pass adds nothing.
 */
#include "wiring.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace eng {

std::string ShortTypeName(const std::type_info& t) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; if it fails, the
    // raw name is used.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : t.name();
    // "game::Spinner" -> "Spinner"; a template's arguments keep theirs.
    size_t cut = name.find('<');
    // Searching back from the '<' skips colons inside template arguments: "a::Box<b::C>" gives
    // "Box<b::C>".
    size_t colons = name.rfind("::", cut == std::string::npos ? std::string::npos : cut);
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string ObjectPath(const GameObject& o) {
    std::vector<const GameObject*> chain;
    for (const GameObject* p = &o; p; p = p->parent()) chain.push_back(p);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name;
    }
    return path;
}

WiringCheck::WiringCheck(const GameObject& object, const Component& component, std::vector<std::string>& out)
    : object_(object), component_(component), out_(out) {}

// The strings are built by appending: GCC 12 wrongly warns on a literal
// joined to a string here (its bug 105329).
std::string WiringCheck::Where(const char* field, size_t index) const {
    std::string w = "WIRING: ";
    w += ObjectPath(object_);
    w += ": ";
    // typeid on a reference to a polymorphic object names the derived class, not Component.
    w += ShortTypeName(typeid(component_));
    w += '.';
    w += field;
    // kWhole, the largest size_t, stands for the field itself; any other index is printed, as in
    // "reels[2]".
    if (index != kWhole) {
        w += '[';
        w += std::to_string(index);
        w += ']';
    }
    return w;
}

void WiringCheck::Missing(const char* field, size_t index) {
    std::string line = Where(field, index);
    line += " is not set";
    out_.push_back(std::move(line));
}

void WiringCheck::Wrong(const char* field, const GameObject& ref, const std::type_info& wanted, size_t index) {
    std::string line = Where(field, index);
    line += " is \"";
    line += ObjectPath(ref);
    line += "\", which carries no ";
    line += ShortTypeName(wanted);
    out_.push_back(std::move(line));
}

void WiringCheck::Short(const char* field, size_t has, size_t needs) {
    std::string line = Where(field, kWhole);
    line += " has ";
    line += std::to_string(has);
    line += " entries, needs ";
    line += std::to_string(needs);
    out_.push_back(std::move(line));
}

std::vector<std::string> CheckWiring(const std::vector<std::shared_ptr<GameObject>>& objects, size_t first) {
    std::vector<std::string> lines;
    for (size_t i = first; i < objects.size(); ++i)
        for (const auto& c : objects[i]->components()) {
            // The check holds references to the object, the component and the lines, so it must
            // not be kept after Wiring returns.
            WiringCheck w(*objects[i], *c, lines);
            c->Wiring(w);
        }
    return lines;
}

}  // namespace eng
