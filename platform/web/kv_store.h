// The progress store on a browser-style key-value backend (localStorage on
// the web). Each key of the game is one entry "reelmatch:<key>" whose value
// carries its type: "i:<decimal>" or "s:<text>". Every write goes straight to
// the backend, so nothing needs saving when the page goes away.
//
// An entry that cannot be read (no known type, a number that is not one) is
// moved aside to "reelmatch-unreadable:<key>" (then "...-2:", "...-3:" when
// taken), with one log line, and the key starts empty. A backend that cannot
// be used at all leaves a store that lives in memory only, said once in the
// log; a refused write (storage full) is said once too and keeps the value
// for this session.
//
// Header-only and free of any browser code, so the native tests can drive it
// with a fake backend.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/store.h"
#include "store/value_map.h"

namespace eng::web {

// What the store needs from the browser.
class KeyValueBackend {
public:
    virtual ~KeyValueBackend() = default;
    virtual bool Available() = 0;
    // Every entry whose key starts with `prefix`.
    virtual std::vector<std::pair<std::string, std::string>> Entries(const std::string& prefix) = 0;
    virtual bool Has(const std::string& key) = 0;
    virtual bool Set(const std::string& key, const std::string& value) = 0;  // false: refused
    virtual void Remove(const std::string& key) = 0;
};

inline constexpr const char* kEntryPrefix = "reelmatch:";
inline constexpr const char* kAsidePrefix = "reelmatch-unreadable";

inline std::string EncodeInt(int v) { return "i:" + std::to_string(v); }
inline std::string EncodeString(const std::string& s) { return "s:" + s; }

// The stored text back as a value; nothing when it is not one of ours.
inline std::optional<store_detail::Value> Decode(const std::string& raw) {
    if (raw.size() >= 2 && raw[0] == 's' && raw[1] == ':') return store_detail::Value(raw.substr(2));
    if (raw.size() >= 3 && raw[0] == 'i' && raw[1] == ':') {
        const char* p = raw.c_str() + 2;
        if (*p != '-' && (*p < '0' || *p > '9')) return std::nullopt;
        char* end = nullptr;
        errno = 0;
        long long n = std::strtoll(p, &end, 10);
        if (errno || *end || n < INT_MIN || n > INT_MAX) return std::nullopt;
        return store_detail::Value(static_cast<int>(n));
    }
    return std::nullopt;
}

class KeyValueStore final : public Store {
public:
    using LogFn = void (*)(const std::string&);

    KeyValueStore(std::unique_ptr<KeyValueBackend> backend, LogFn log) : backend_(std::move(backend)), log_(log) {
        if (!backend_ || !backend_->Available()) {
            backend_.reset();
            Say("STORE: the browser's storage cannot be used here; progress is kept for this visit only");
            return;
        }
        const std::string prefix = kEntryPrefix;
        for (auto& [full, raw] : backend_->Entries(prefix)) {
            std::string key = full.substr(prefix.size());
            if (auto v = Decode(raw)) {
                values_.Set(key, std::move(*v));
            } else {
                SetAside(full, key, raw);
            }
        }
    }

    bool HasKey(const std::string& key) const override { return values_.Has(key); }
    int GetInt(const std::string& key) const override { return values_.GetInt(key); }
    std::string GetString(const std::string& key) const override { return values_.GetString(key); }
    void SetInt(const std::string& key, int value) override {
        values_.Set(key, value);
        Write(key, EncodeInt(value));
    }
    void SetString(const std::string& key, const std::string& value) override {
        values_.Set(key, value);
        Write(key, EncodeString(value));
    }
    std::vector<std::pair<std::string, std::string>> Dump() const override { return values_.Dump(); }

    bool persistent() const { return backend_ != nullptr; }

private:
    void Say(const std::string& line) {
        if (log_) log_(line);
    }

    void Write(const std::string& key, const std::string& raw) {
        if (!backend_) return;
        if (!backend_->Set(kEntryPrefix + key, raw) && !refusedSaid_) {
            refusedSaid_ = true;
            Say("STORE: the browser refused to save '" + key +
                "' (storage full or blocked); progress of this visit may not be kept");
        }
    }

    void SetAside(const std::string& full, const std::string& key, const std::string& raw) {
        std::string aside;
        for (int n = 1;; ++n) {
            aside = kAsidePrefix;
            if (n > 1) {
                aside += '-';
                aside += std::to_string(n);
            }
            aside += ":";
            aside += key;
            if (!backend_->Has(aside)) break;
        }
        std::string shown = raw.size() > 40 ? raw.substr(0, 40) + "..." : raw;
        if (backend_->Set(aside, raw)) {
            backend_->Remove(full);
            Say("STORE: the stored value of '" + key + "' cannot be read (\"" + shown + "\"); moved aside to '" +
                aside + "'; the key starts empty");
        } else {
            Say("STORE: the stored value of '" + key + "' cannot be read (\"" + shown +
                "\") and could not be moved aside; it is left as it is and the key starts empty");
        }
    }

    std::unique_ptr<KeyValueBackend> backend_;
    LogFn log_;
    store_detail::ValueMap values_;
    bool refusedSaid_ = false;
};

}  // namespace eng::web
