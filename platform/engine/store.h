// The progress store: a small typed key-value record that survives runs.
// A key holds an integer or a string. Reading an absent integer gives 0,
// an absent string gives "". Reads see every write at once; a durable store
// puts writes on disk in the order they were made, each call or each
// `WriteAll` as one transaction (all of it or none of it after a crash).
#pragma once

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

using StoreValue = std::variant<int, std::string>;

struct StoreWrite {
    std::string key;
    StoreValue value;
};

class Store {
public:
    virtual ~Store() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    // The key exists and holds a value of that type. A value of the other
    // type counts as absent for typed reads (GetInt gives 0, GetString "");
    // stores with a log say so once per key.
    virtual bool HasInt(const std::string& key) const = 0;
    virtual bool HasString(const std::string& key) const = 0;
    virtual int GetInt(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    // Writes all of `writes`, in order, as one transaction.
    virtual void WriteAll(const std::vector<StoreWrite>& writes) = 0;
    // The same, taking the writes over (a store that keeps them for later
    // need not copy them).
    virtual void Give(std::vector<StoreWrite>&& writes) { WriteAll(writes); }

    // Returns once every write made so far is as durable as this store
    // makes it (the program is about to end, or a test looks at the file).
    virtual void Flush() {}

    // Every key with its value as text, sorted by key (for --dump-store).
    virtual std::vector<std::pair<std::string, std::string>> Dump() const = 0;
};

// Gathers writes over a store and hands them on as one transaction. Reads
// see the gathered writes on top of the store's own values.
class StoreBatch final : public Store {
public:
    explicit StoreBatch(Store& base) : base_(base) {}

    bool HasKey(const std::string& key) const override;
    bool HasInt(const std::string& key) const override;
    bool HasString(const std::string& key) const override;
    int GetInt(const std::string& key) const override;
    std::string GetString(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override { writes_.push_back({key, value}); }
    void SetString(const std::string& key, const std::string& value) override { writes_.push_back({key, value}); }
    void WriteAll(const std::vector<StoreWrite>& writes) override {
        writes_.insert(writes_.end(), writes.begin(), writes.end());
    }
    void Give(std::vector<StoreWrite>&& writes) override {
        writes_.insert(writes_.end(), std::make_move_iterator(writes.begin()), std::make_move_iterator(writes.end()));
    }
    std::vector<std::pair<std::string, std::string>> Dump() const override;

    const std::vector<StoreWrite>& writes() const { return writes_; }
    // Hands the gathered writes over to the store in one `Give`.
    void Commit();

private:
    const StoreValue* Pending(const std::string& key) const;
    Store& base_;
    std::vector<StoreWrite> writes_;
};

// Kept in memory only: tests and the headless default.
std::unique_ptr<Store> MakeMemoryStore();

// Durable store in an SQLite file at `path` (created with its folder when
// missing). A file that cannot be used as a store as it is (damaged, cut
// off, a header this program cannot read or write, somebody else's) is moved
// aside to "<path>.corrupt-<n>" byte for byte, with one log line; the values
// that can still be read from it are carried over into the fresh file. A
// file another program holds locked, a full disk or a file nobody may change
// is left alone and progress is kept in memory for the run.
// `log` receives engine log lines (may be empty).
// Commits run on a writer thread of the store's own, in order (`background`),
// or in the call that writes (measurements of the difference). The writer
// thread looks for new writes by itself, every 16 ms, so that a write costs
// its caller no wake of another thread; Flush and closing the store wake it.
struct SqliteStoreOptions {
    bool background = true;
};
using StoreLog = void (*)(const std::string& line);
std::unique_ptr<Store> MakeSqliteStore(const std::string& path, StoreLog log, SqliteStoreOptions options = {});

// The values of the file at `path`, read without changing anything on disk
// (for --dump-store): no folder or file is made, nothing is moved. A file
// that cannot be read as a store sets *damaged, is said in the log and gives
// what can still be read from it; a missing file is an empty store.
std::unique_ptr<Store> ReadSqliteStore(const std::string& path, StoreLog log, bool* damaged);

}  // namespace eng
