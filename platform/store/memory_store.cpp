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
    int GetInt(const std::string& key) const override { return values_.GetInt(key); }
    std::string GetString(const std::string& key) const override { return values_.GetString(key); }
    void SetInt(const std::string& key, int value) override { values_.Set(key, value); }
    void SetString(const std::string& key, const std::string& value) override {
        values_.Set(key, value);
    }
    std::vector<std::pair<std::string, std::string>> Dump() const override {
        return values_.Dump();
    }

private:
    store_detail::ValueMap values_;
};

}  // namespace

std::unique_ptr<Store> MakeMemoryStore() {
    return std::make_unique<MemoryStore>(store_detail::ValueMap{});
}

namespace store_detail {
std::unique_ptr<Store> MakeMemoryStoreFrom(ValueMap initial) {
    return std::make_unique<MemoryStore>(std::move(initial));
}
}  // namespace store_detail

}  // namespace eng
