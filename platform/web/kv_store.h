// The progress store on a browser-style key-value backend (localStorage on
// the web). Each key of the game is one entry "reelmatch:<key>" whose value
// carries its type: "i:<decimal>" or "s:<text>". Every write goes straight to
// the backend, so nothing needs saving when the page goes away.
//
// A group of writes (`WriteAll`) is first written whole as the one entry
// "reelmatch-pending", then spread over its keys, then that entry removed:
// a page closed or killed in between finds the group in "reelmatch-pending"
// at the next start and finishes it, so the group is there entire or not.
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
#include <variant>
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
inline constexpr const char* kPendingKey = "reelmatch-pending";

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

// A group of entries as one text: "<length>:<key><length>:<value>" for each.
inline std::string EncodeGroup(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out;
    for (const auto& [key, raw] : entries) {
        out += std::to_string(key.size()) + ":" + key;
        out += std::to_string(raw.size()) + ":" + raw;
    }
    return out;
}

// Nothing when the text is not a whole group.
inline std::optional<std::vector<std::pair<std::string, std::string>>> DecodeGroup(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t at = 0;
    auto field = [&](std::string& into) {
        size_t colon = text.find(':', at);
        if (colon == std::string::npos || colon == at || colon - at > 9) return false;
        size_t n = 0;
        for (size_t i = at; i < colon; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            n = n * 10 + static_cast<size_t>(text[i] - '0');
        }
        if (n > text.size() - colon - 1) return false;
        into = text.substr(colon + 1, n);
        at = colon + 1 + n;
        return true;
    };
    while (at < text.size()) {
        std::string key, raw;
        if (!field(key) || !field(raw)) return std::nullopt;
        out.emplace_back(std::move(key), std::move(raw));
    }
    return out;
}

class KeyValueStore final : public Store {
public:
    using LogFn = void (*)(const std::string&);

    KeyValueStore(std::unique_ptr<KeyValueBackend> backend, LogFn log) : backend_(std::move(backend)), log_(log) {
        values_.SetLog(log_);
        if (!backend_ || !backend_->Available()) {
            backend_.reset();
            Say("STORE: the browser's storage cannot be used here; progress is kept for this visit only");
            return;
        }
        FinishPendingGroup();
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
    bool HasInt(const std::string& key) const override { return values_.HasInt(key); }
    bool HasString(const std::string& key) const override { return values_.HasString(key); }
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
    void WriteAll(const std::vector<StoreWrite>& writes) override {
        if (writes.size() == 1) {
            const auto& w = writes[0];
            if (const int* i = std::get_if<int>(&w.value)) SetInt(w.key, *i);
            else SetString(w.key, std::get<std::string>(w.value));
            return;
        }
        std::vector<std::pair<std::string, std::string>> entries;
        for (const auto& w : writes) {
            values_.Set(w.key, w.value);
            const int* i = std::get_if<int>(&w.value);
            entries.emplace_back(w.key, i ? EncodeInt(*i) : EncodeString(std::get<std::string>(w.value)));
        }
        if (!backend_ || entries.empty()) return;
        if (!backend_->Set(kPendingKey, EncodeGroup(entries))) {
            Refused(entries.front().first);
            return;
        }
        for (const auto& [key, raw] : entries) Write(key, raw);
        backend_->Remove(kPendingKey);
    }

    std::vector<std::pair<std::string, std::string>> Dump() const override { return values_.Dump(); }

    bool persistent() const { return backend_ != nullptr; }

private:
    void Say(const std::string& line) {
        if (log_) log_(line);
    }

    // A group that a closed page left half spread: spread the rest now.
    void FinishPendingGroup() {
        if (!backend_->Has(kPendingKey)) return;
        const auto pending = backend_->Entries(kPendingKey);
        for (const auto& [full, text] : pending) {
            if (full != kPendingKey) continue;
            if (auto group = DecodeGroup(text)) {
                for (const auto& [key, raw] : *group) backend_->Set(kEntryPrefix + key, raw);
            } else {
                Say("STORE: an unfinished group of writes cannot be read; it is dropped");
            }
        }
        backend_->Remove(kPendingKey);
    }

    void Refused(const std::string& key) {
        if (!refusedSaid_) {
            refusedSaid_ = true;
            Say("STORE: the browser refused to save '" + key +
                "' (storage full or blocked); progress of this visit may not be kept");
        }
    }

    void Write(const std::string& key, const std::string& raw) {
        if (backend_ && !backend_->Set(kEntryPrefix + key, raw)) Refused(key);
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
