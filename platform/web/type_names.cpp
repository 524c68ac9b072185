// The browser build's demangler: the runtime's own one is not linked (see
// type_names.h). Same contract as the C++ runtime's: a name it cannot read
// gives status -2 and null, and the caller falls back to the name as it is.
#include <cstdlib>
#include <cstring>

#include "type_names.h"

extern "C" char* __cxa_demangle(const char* mangled, char* buffer, size_t* length, int* status) {
    if (!mangled || (buffer && !length)) {
        if (status) *status = -3;
        return nullptr;
    }
    const std::string plain = eng::web::PlainTypeName(mangled);
    if (plain.empty()) {
        if (status) *status = -2;
        return nullptr;
    }
    if (!buffer || *length < plain.size() + 1) {
        char* grown = static_cast<char*>(std::realloc(buffer, plain.size() + 1));
        if (!grown) {
            if (status) *status = -1;
            return nullptr;
        }
        buffer = grown;
        if (length) *length = plain.size() + 1;
    }
    std::memcpy(buffer, plain.c_str(), plain.size() + 1);
    if (status) *status = 0;
    return buffer;
}
