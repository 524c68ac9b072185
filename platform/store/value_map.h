// The in-memory key table shared by the memory store and the SQLite store.
// Private to platform/store.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "store.h"

namespace eng::store_detail {

using Value = StoreValue;

class ValueMap {
public:
    bool Has(const std::string& key) const { return values_.count(key) != 0; }

    int GetInt(const std::string& key) const {
        auto it = values_.find(key);
        if (it == values_.end()) return 0;
        const int* v = std::get_if<int>(&it->second);
        return v ? *v : 0;
    }

    std::string GetString(const std::string& key) const {
        auto it = values_.find(key);
        if (it == values_.end()) return {};
        const std::string* v = std::get_if<std::string>(&it->second);
        return v ? *v : std::string();
    }

    // Replaces whatever the key held, of either type.
    void Set(const std::string& key, Value value) { values_[key] = std::move(value); }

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

    // The stored value, or null when the key is absent.
    const Value* Find(const std::string& key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Value> values_;
};

// A memory-only store that starts with `initial` (used when a progress file
// can be read but not written).
std::unique_ptr<Store> MakeMemoryStoreFrom(ValueMap initial);

}  // namespace eng::store_detail
