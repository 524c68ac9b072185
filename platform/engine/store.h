// The progress store: a small typed key-value record that survives runs.
// A key holds an integer or a string. Reading an absent integer gives 0,
// an absent string gives "". Every write is durable when the call returns.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Store {
public:
    virtual ~Store() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual int GetInt(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    // Every key with its value as text, sorted by key (for --dump-store).
    virtual std::vector<std::pair<std::string, std::string>> Dump() const = 0;
};

// Kept in memory only: tests and the headless default.
std::unique_ptr<Store> MakeMemoryStore();

// Durable store in an SQLite file at `path` (created with its folder when
// missing). A file that is not a readable store is moved aside to
// "<path>.corrupt-<n>" with one log line, and an empty store is used.
// `log` receives engine log lines (may be empty).
using StoreLog = void (*)(const std::string& line);
std::unique_ptr<Store> MakeSqliteStore(const std::string& path, StoreLog log);

}  // namespace eng
