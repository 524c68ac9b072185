// The progress store kept in memory only: for tests, headless runs and as the
// fallback when no progress file can be written. Portable (also for the web).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store.h"
#include "value_map.h"

namespace eng {

namespace {

class MemoryStore final : public Store {
public:
    explicit MemoryStore(store_detail::ValueMap initial) : values_(std::move(initial)) {}

    bool HasKey(const std::string& key) const override { return values_.Has(key); }
    bool HasInt(const std::string& key) const override { return values_.HasInt(key); }
    bool HasString(const std::string& key) const override { return values_.HasString(key); }
    int GetInt(const std::string& key) const override { return values_.GetInt(key); }
    std::string GetString(const std::string& key) const override { return values_.GetString(key); }
    void SetInt(const std::string& key, int value) override { values_.Set(key, value); }
    void SetString(const std::string& key, const std::string& value) override { values_.Set(key, value); }
    // Applied in the order given, so of two writes to one key the later is set last.
    void WriteAll(const std::vector<StoreWrite>& writes) override {
        for (const auto& w : writes) values_.Set(w.key, w.value);
    }
    std::vector<std::pair<std::string, std::string>> Dump() const override { return values_.Dump(); }

private:
    store_detail::ValueMap values_;
};

}  // namespace

// StoreBatch -----------------------------------------------------------------

const StoreValue* StoreBatch::Pending(const std::string& key) const {
    // Searched from the newest write back: with a=1 and then a=2 queued, a=2 is found first. The
    // pointer leads into writes_ and holds only until that vector changes.
    for (auto it = writes_.rbegin(); it != writes_.rend(); ++it)
        if (it->key == key) return &it->value;
    return nullptr;
}

bool StoreBatch::HasKey(const std::string& key) const { return Pending(key) || base_.HasKey(key); }

bool StoreBatch::HasInt(const std::string& key) const {
    // A pending write alone decides, by its type: a queued string makes this false even where
    // base_ holds an int under the key.
    if (const StoreValue* v = Pending(key)) return std::holds_alternative<int>(*v);
    return base_.HasInt(key);
}

bool StoreBatch::HasString(const std::string& key) const {
    if (const StoreValue* v = Pending(key)) return std::holds_alternative<std::string>(*v);
    return base_.HasString(key);
}

int StoreBatch::GetInt(const std::string& key) const {
    if (const StoreValue* v = Pending(key)) {
        const int* i = std::get_if<int>(v);
        // A pending value of the other type gives 0 without asking base_ and without conversion: a
        // queued string "7" reads as 0 here, not 7.
        return i ? *i : 0;
    }
    return base_.GetInt(key);
}

std::string StoreBatch::GetString(const std::string& key) const {
    if (const StoreValue* v = Pending(key)) {
        const std::string* s = std::get_if<std::string>(v);
        // Mirrors GetInt: a queued int reads as an empty string, and the older value in base_
        // stays hidden.
        return s ? *s : std::string();
    }
    return base_.GetString(key);
}

std::vector<std::pair<std::string, std::string>> StoreBatch::Dump() const {
    store_detail::ValueMap merged;
    for (auto& [k, v] : base_.Dump()) merged.Set(k, v);  // as text: Dump shows text anyway
    // Has to follow the copy of base_, in queue order, so that pending values are set over the
    // stored ones.
    for (const auto& w : writes_) merged.Set(w.key, w.value);
    return merged.Dump();
}

void StoreBatch::Commit() {
    // An empty batch never reaches base_, so committing twice in a row hands the writes over once.
    if (writes_.empty()) return;
    base_.Give(std::move(writes_));
    // A vector that was moved from has unspecified contents. Clearing it makes the batch surely
    // empty and ready for new writes.
    writes_.clear();
}

std::unique_ptr<Store> MakeMemoryStore() { return std::make_unique<MemoryStore>(store_detail::ValueMap{}); }

namespace store_detail {
// Lets the SQLite store go on in memory with the values it has already read from a file.
std::unique_ptr<Store> MakeMemoryStoreFrom(ValueMap initial) {
    return std::make_unique<MemoryStore>(std::move(initial));
}
}  // namespace store_detail

}  // namespace eng
