// Readable names of the game's own class types, from their typeid names,
// for the messages of the wiring checks. The runtime's full demangler is a
// fifth of the browser build's code for those few messages; this one reads
// what our types are: classes at namespace level, in named or anonymous
// namespaces ("N4game7SpinnerE" -> "game::Spinner", "St9exception" ->
// "std::exception"). Anything else (templates, local classes, builtin types)
// gives "", and the caller shows the name as it is.
#pragma once

#include <cstddef>
#include <string>

namespace eng::web {

inline std::string PlainTypeName(const char* mangled) {
    if (!mangled) return {};
    const char* p = mangled;
    std::string out;
    bool nested = false;
    if (*p == 'N') {
        nested = true;
        ++p;
    }
    if (p[0] == 'S' && p[1] == 't') {
        out = "std";
        p += 2;
    }
    // Each part: its length in decimal, then its letters.
    while (*p >= '1' && *p <= '9') {
        size_t length = 0;
        while (*p >= '0' && *p <= '9') {
            length = length * 10 + static_cast<size_t>(*p - '0');
            if (length > 4096) return {};
            ++p;
        }
        std::string part;
        for (size_t i = 0; i < length; ++i, ++p) {
            const char c = *p;
            if (!(c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return {};
            part += c;
        }
        if (part.rfind("_GLOBAL__N", 0) == 0) part = "(anonymous namespace)";
        if (!out.empty()) out += "::";
        out += part;
        if (!nested) break;
    }
    if (nested) {
        if (*p != 'E') return {};
        ++p;
    }
    if (*p != '\0' || out.empty() || out == "std") return {};
    return out;
}

}  // namespace eng::web
