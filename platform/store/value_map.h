// The in-memory key table shared by the memory store and the SQLite store.
// Private to platform/store.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "store.h"

namespace eng::store_detail {

using Value = StoreValue;

class ValueMap {
public:
    bool Has(const std::string& key) const { return values_.count(key) != 0; }

    // A value of the other type counts as absent for a typed read, and is
    // said once (per key) through the log set with SetLog.
    bool HasInt(const std::string& key) const { return Typed<int>(key) != nullptr; }
    bool HasString(const std::string& key) const { return Typed<std::string>(key) != nullptr; }
    int GetInt(const std::string& key) const {
        const int* v = Typed<int>(key);
        return v ? *v : 0;
    }
    std::string GetString(const std::string& key) const {
        const std::string* v = Typed<std::string>(key);
        return v ? *v : std::string();
    }

    void SetLog(StoreLog log) { log_ = log; }

    // Replaces whatever the key held, of either type.
    void Set(const std::string& key, Value value) {
        values_[key] = std::move(value);
        said_.erase(key);
    }

    // std::map orders std::string keys with char_traits<char>::compare,
    // which compares as unsigned bytes: the byte order --dump-store wants.
    std::vector<std::pair<std::string, std::string>> Dump() const {
        std::vector<std::pair<std::string, std::string>> out;
        out.reserve(values_.size());
        for (const auto& [key, value] : values_) {
            if (const int* v = std::get_if<int>(&value)) {
                out.emplace_back(key, std::to_string(*v));
            } else {
                out.emplace_back(key, std::get<std::string>(value));
            }
        }
        return out;
    }

    bool Empty() const { return values_.empty(); }
    const std::map<std::string, Value>& All() const { return values_; }

    // The stored value, or null when the key is absent.
    const Value* Find(const std::string& key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }

private:
    template <typename T>
    const T* Typed(const std::string& key) const {
        auto it = values_.find(key);
        if (it == values_.end()) return nullptr;
        const T* v = std::get_if<T>(&it->second);
        if (!v && log_ && said_.insert(key).second) {
            const int* i = std::get_if<int>(&it->second);
            std::string held =
                i ? "the integer " + std::to_string(*i) : "the text \"" + Cut(std::get<std::string>(it->second)) + "\"";
            log_("STORE: '" + Cut(key) + "' holds " + held + " where " +
                 (std::is_same_v<T, int> ? "an integer" : "a text") +
                 " belongs; it counts as absent until written again");
        }
        return v;
    }
    static std::string Cut(const std::string& s) { return s.size() > 40 ? s.substr(0, 40) + "..." : s; }

    std::map<std::string, Value> values_;
    StoreLog log_ = nullptr;
    mutable std::set<std::string> said_;
};

// A memory-only store that starts with `initial` (used when a progress file
// can be read but not written).
std::unique_ptr<Store> MakeMemoryStoreFrom(ValueMap initial);

}  // namespace eng::store_detail
