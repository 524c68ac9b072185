// The browser's localStorage as the backend of the progress store.
#include "web_store.h"

#include <emscripten.h>

#include <cstdlib>

#include "kv_store.h"

// clang-format off
EM_JS(int, rm_ls_available, (), {
    try {
        var probe = "reelmatch-probe";
        // Some browsers expose localStorage yet throw on writing, or even on reading the property,
        // so only a real write and removal counts as available.
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// Collects the keys starting with the prefix; returns how many.
EM_JS(int, rm_ls_collect, (const char* prefix), {
    var p = UTF8ToString(prefix);
    var found = [];
    try {
        var ls = window.localStorage;
        for (var i = 0; i < ls.length; i++) {
            var k = ls.key(i);
            // Key and value are copied together, so later changes to the storage cannot shift the
            // indexes handed out. An empty prefix matches every key.
            if (k !== null && k.indexOf(p) === 0) found.push([k, ls.getItem(k)]);
        }
    } catch (e) {}
    Module.rmCollected = found;
    return found.length;
});

// Reads the latest rm_ls_collect result, so that call must come first and i stay below its count.
// Part 0 is the key, part 1 the value. The string is allocated on the C heap and the caller frees
// it.
EM_JS(char*, rm_ls_collected, (int i, int part), {
    var s = Module.rmCollected[i][part];
    return allocateUTF8(s === null ? "" : s);
});

EM_JS(int, rm_ls_has, (const char* key), {
    try {
        // getItem gives null only for an absent key; a stored empty string still counts as
        // present.
        return window.localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, rm_ls_set, (const char* key, const char* value), {
    try {
        // setItem throws when the quota is full; the 0 below passes that on as a failed Set.
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, rm_ls_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {}
});

EM_JS(void, rm_ls_ask_persist, (), {
    try {
        if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
    } catch (e) {}
});
// clang-format on

namespace eng::web {

namespace {

// Takes ownership of a string from rm_ls_collected: copies it, then frees it. Null becomes an
// empty string.
std::string Take(char* s) {
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

class LocalStorage final : public KeyValueBackend {
public:
    bool Available() override { return rm_ls_available() != 0; }
    std::vector<std::pair<std::string, std::string>> Entries(const std::string& prefix) override {
        std::vector<std::pair<std::string, std::string>> out;
        int n = rm_ls_collect(prefix.c_str());
        for (int i = 0; i < n; ++i) out.emplace_back(Take(rm_ls_collected(i, 0)), Take(rm_ls_collected(i, 1)));
        return out;
    }
    bool Has(const std::string& key) override { return rm_ls_has(key.c_str()) != 0; }
    bool Set(const std::string& key, const std::string& value) override {
        return rm_ls_set(key.c_str(), value.c_str()) != 0;
    }
    void Remove(const std::string& key) override { rm_ls_remove(key.c_str()); }
};

}  // namespace

std::unique_ptr<Store> MakeLocalStorageStore(void (*log)(const std::string&)) {
    // The store owns its backend.
    auto store = std::make_unique<KeyValueStore>(std::make_unique<LocalStorage>(), log);
    // Ask the browser not to evict the progress under storage pressure.
    if (store->persistent()) rm_ls_ask_persist();
    return store;
}

}  // namespace eng::web
