// The durable progress store: one SQLite file holding a single table.
//
// All values are loaded into memory when the store opens; reads are served
// from memory. Every write, or group of writes, is its own committed
// transaction (rollback journal, synchronous=FULL), made in order by the
// store's writer thread, so a crash or a power loss leaves either the old or
// the new values and never a broken file, and no frame waits on the disk:
// nor on waking the writer, which looks for new groups by itself.
//
// Native builds only: the web build brings its own store.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "salvage.h"
#include "store.h"
#include "value_map.h"

namespace eng {

namespace {

namespace fs = std::filesystem;
using store_detail::Value;
using store_detail::ValueMap;

using store_detail::kApplicationId;  // marks the file as ours; a database without it is somebody else's
// Same number, for the statement that stamps a new file.
constexpr char kStampApplicationId[] = "PRAGMA application_id = 1380732209";
static_assert(kApplicationId == 1380732209);

constexpr int kBusyTimeoutMs = 1000;

// How often the writer thread looks for groups nobody woke it for. Waking a
// sleeping thread is a system call that costs the caller more than a whole
// frame of the game on some machines, so a write only queues its group; the
// writer finds it within this time (Flush and closing wake it at once). A
// wake-up that finds nothing costs the writer some tens of microseconds.
constexpr std::chrono::milliseconds kLookForWrites{16};

constexpr char kCreateTable[] = "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr char kUpsert[] = "INSERT OR REPLACE INTO progress (key, value) VALUES (?1, ?2)";

void Log(StoreLog log, const std::string& line) {
    if (log) log(line);
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// The file is damaged or is not an SQLite database at all (as opposed to
// being locked, unreadable or on a full disk, which says nothing about its
// contents).
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty()) text = sqlite3_errstr(rc);
    return store_detail::OneLine(text);
}

// Failures that come from the moment or the machine (another program holds
// the file, the disk is full or failing, memory ran out), not from what the
// file holds: the file is left as it is.
bool IsPassing(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT: return true;
        default: return false;
    }
}

std::string ColumnText(sqlite3_stmt* s, int col) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(s, col));
    const int n = sqlite3_column_bytes(s, col);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

// What opening an existing or new file came to.
struct OpenResult {
    enum class Kind {
        kOk,         // `db` is ready and `values` holds the file's contents
        kNotAStore,  // the file is something else or damaged: move it aside
        kUnusable,   // cannot read or write it; `values` holds what was read
    };
    Kind kind = Kind::kUnusable;
    int rc = SQLITE_OK;  // what SQLite said, when it said no
    std::string reason;
    DbPtr db;
    ValueMap values;
};

OpenResult Fail(OpenResult::Kind kind, std::string reason, ValueMap values = {}) {
    OpenResult r;
    r.kind = kind;
    r.reason = std::move(reason);
    r.values = std::move(values);
    return r;
}

// The result of a failed statement: damage means "not a store", anything
// else (busy, I/O, permissions) means "cannot use it now".
OpenResult FailFrom(sqlite3* db, int rc, const std::string& what) {
    OpenResult r = IsDamage(rc) ? Fail(OpenResult::Kind::kNotAStore, ErrorText(db, rc))
                                : Fail(OpenResult::Kind::kUnusable, what + ": " + ErrorText(db, rc));
    r.rc = rc;
    return r;
}

// Runs a statement without parameters and collects the first column of each
// row as text. Returns the SQLite result code (SQLITE_OK on success).
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (rows && sqlite3_column_count(stmt.get()) > 0) rows->push_back(ColumnText(stmt.get(), 0));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) { return Query(db, sql, nullptr); }

// Checks that the table has exactly our two columns.
// Returns SQLITE_OK and sets *ok, or an error code.
int CheckColumns(sqlite3* db, bool* ok) {
    sqlite3_stmt* raw = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('progress') ORDER BY cid", -1,
                           &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return rc;
    struct Column {
        const char* name;
        const char* type;
        int notnull;
        int pk;
    };
    static constexpr Column kExpected[] = {{"key", "TEXT", 1, 1}, {"value", "", 1, 0}};
    size_t n = 0;
    *ok = true;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (n >= std::size(kExpected)) {
            *ok = false;
            ++n;
            continue;
        }
        const Column& want = kExpected[n++];
        const std::string name = ColumnText(stmt.get(), 0);
        const std::string type = ColumnText(stmt.get(), 1);
        if (sqlite3_stricmp(name.c_str(), want.name) != 0 || sqlite3_stricmp(type.c_str(), want.type) != 0 ||
            sqlite3_column_int(stmt.get(), 2) != want.notnull || sqlite3_column_int(stmt.get(), 3) != want.pk) {
            *ok = false;
        }
    }
    if (rc != SQLITE_DONE) return rc;
    if (n != std::size(kExpected)) *ok = false;
    return SQLITE_OK;
}

int LoadValues(sqlite3* db, ValueMap* values) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM progress", -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        Value v;
        if (store_detail::ReadColumnValue(stmt.get(), 1, &v)) values->Set(ColumnText(stmt.get(), 0), std::move(v));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

OpenResult TryOpen(const std::string& path) {
    using Kind = OpenResult::Kind;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return FailFrom(db.get(), rc, "cannot open it");
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // Readable at all, and undamaged? (This also rolls back a transaction
    // that a crash left unfinished.)
    std::vector<std::string> rows;
    rc = Query(db.get(), "PRAGMA integrity_check", &rows);
    if (rc != SQLITE_OK) return FailFrom(db.get(), rc, "cannot read it");
    if (rows.size() != 1 || rows[0] != "ok") {
        return Fail(Kind::kNotAStore, "damaged: " + (rows.empty() ? std::string("integrity check failed")
                                                                  : store_detail::FirstProblem(rows[0])));
    }

    // Our layout, or a new empty database?
    rows.clear();
    rc = Query(db.get(), "SELECT type FROM sqlite_master WHERE name = 'progress'", &rows);
    if (rc != SQLITE_OK) return FailFrom(db.get(), rc, "cannot read it");
    std::vector<std::string> app_id;
    rc = Query(db.get(), "PRAGMA application_id", &app_id);
    if (rc != SQLITE_OK) return FailFrom(db.get(), rc, "cannot read it");
    std::vector<std::string> objects;
    rc = Query(db.get(), "SELECT name FROM sqlite_master", &objects);
    if (rc != SQLITE_OK) return FailFrom(db.get(), rc, "cannot read it");
    const bool ours = !app_id.empty() && app_id[0] == std::to_string(kApplicationId);
    const bool fresh = objects.empty() && !app_id.empty() && app_id[0] == "0";

    ValueMap values;
    if (!fresh) {
        if (rows.empty()) return Fail(Kind::kNotAStore, "it has no progress table");
        if (rows[0] != "table") return Fail(Kind::kNotAStore, "its progress entry is not a table");
        bool columns_ok = false;
        rc = CheckColumns(db.get(), &columns_ok);
        if (rc != SQLITE_OK) return FailFrom(db.get(), rc, "cannot read it");
        if (!columns_ok) return Fail(Kind::kNotAStore, "its progress table has other columns");
        if (!ours) return Fail(Kind::kNotAStore, "it was written by another program");
        rc = LoadValues(db.get(), &values);
        if (rc != SQLITE_OK) return FailFrom(db.get(), rc, "cannot read it");
    }

    // Every later write is its own durable transaction.
    rows.clear();
    rc = Query(db.get(), "PRAGMA journal_mode = DELETE", &rows);
    if (rc != SQLITE_OK || rows.empty() || sqlite3_stricmp(rows[0].c_str(), "delete") != 0) {
        return Fail(Kind::kUnusable, "cannot switch to the rollback journal: " + ErrorText(db.get(), rc),
                    std::move(values));
    }
    rc = Exec(db.get(), "PRAGMA synchronous = FULL");
    if (rc != SQLITE_OK) {
        return Fail(Kind::kUnusable, "cannot set synchronous writes: " + ErrorText(db.get(), rc), std::move(values));
    }

    // Set up a new file, and in any case prove now that the file and its
    // folder can be written, rather than at the first save.
    rc = Exec(db.get(), "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && fresh) rc = Exec(db.get(), kCreateTable);
    if (rc == SQLITE_OK && fresh) rc = Exec(db.get(), kStampApplicationId);
    if (rc == SQLITE_OK) rc = Exec(db.get(), "PRAGMA user_version = 1");
    if (rc == SQLITE_OK) rc = Exec(db.get(), "COMMIT");
    if (rc != SQLITE_OK) {
        std::string reason = "cannot write it: " + ErrorText(db.get(), rc);
        if (!sqlite3_get_autocommit(db.get())) Exec(db.get(), "ROLLBACK");
        OpenResult r = Fail(Kind::kUnusable, std::move(reason), std::move(values));
        r.rc = rc;
        return r;
    }

    OpenResult ok;
    ok.kind = Kind::kOk;
    ok.db = std::move(db);
    ok.values = std::move(values);
    return ok;
}

// Renames a file that is not ours to "<path>.corrupt-<n>" (first free n),
// together with any journal beside it. Returns the new name, or "" and
// sets *error.
std::string MoveAside(const std::string& path, std::string* error) {
    std::string dest;
    for (int n = 1;; ++n) {
        if (n > 100000) {
            *error = "no free name";
            return {};
        }
        dest = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        const bool taken =
            fs::exists(fs::symlink_status(dest, ec)) || fs::exists(fs::symlink_status(dest + "-journal", ec));
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(path, dest, ec);
    if (ec) {
        *error = ec.message();
        return {};
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string side = path + suffix;
        std::error_code side_ec;
        if (fs::exists(fs::symlink_status(side, side_ec))) fs::rename(side, dest + suffix, side_ec);
    }
    return dest;
}

// Reads come from memory. Writes change memory at once and are committed,
// group by group in the order they were made, by a writer thread of the
// store's own (or by the caller with `background` off), so that no frame
// waits on the disk. A write does not wake the writer: it finds the queued
// group within kLookForWrites. Flush and the destructor wake it and wait
// until everything queued is committed.
class SqliteStore final : public Store {
public:
    SqliteStore(std::string path, StoreLog log, DbPtr db, StmtPtr upsert, ValueMap values, bool background)
        : path_(std::move(path)),
          log_(log),
          db_(std::move(db)),
          upsert_(std::move(upsert)),
          values_(std::move(values)) {
        values_.SetLog(log_);
        if (background) writer_ = std::thread([this] { WriteInOrder(); });
    }

    ~SqliteStore() override {
        Flush();
        if (writer_.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                stop_ = true;
            }
            wake_.notify_all();
            writer_.join();
        }
        SayFailures();
        upsert_.reset();
        db_.reset();
    }

    bool HasKey(const std::string& key) const override { return values_.Has(key); }
    bool HasInt(const std::string& key) const override { return values_.HasInt(key); }
    bool HasString(const std::string& key) const override { return values_.HasString(key); }
    int GetInt(const std::string& key) const override { return values_.GetInt(key); }
    std::string GetString(const std::string& key) const override { return values_.GetString(key); }

    void SetInt(const std::string& key, int value) override { Give({{key, value}}); }
    void SetString(const std::string& key, const std::string& value) override { Give({{key, value}}); }

    void WriteAll(const std::vector<StoreWrite>& writes) override { Give(std::vector<StoreWrite>(writes)); }

    // The game's thread only changes memory and queues the group as it is
    // (no wake: the writer comes for it); the writer makes the statements
    // and commits.
    void Give(std::vector<StoreWrite>&& writes) override {
        if (writes.empty()) return;
        for (const auto& w : writes) values_.Set(w.key, w.value);
        SayFailures();
        if (!writer_.joinable()) {
            Commit(writes);
            SayFailures();
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(writes));
    }

    void Flush() override {
        if (writer_.joinable()) {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!queue_.empty()) wake_.notify_one();  // rather than when it next looks
            idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
        }
        SayFailures();
    }

    std::vector<std::pair<std::string, std::string>> Dump() const override { return values_.Dump(); }

private:
    void WriteInOrder() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            while (!stop_ && queue_.empty()) wake_.wait_for(lock, kLookForWrites);
            if (queue_.empty()) return;  // stopping, and everything is written
            std::vector<StoreWrite> group = std::move(queue_.front());
            queue_.pop_front();
            writing_ = true;
            lock.unlock();
            Commit(group);
            lock.lock();
            writing_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }

    // The log belongs to the game's thread: failures of the writer are said
    // there, at the next write or flush.
    void SayFailures() {
        std::vector<std::string> lines;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            lines.swap(failures_);
        }
        for (const auto& line : lines) Log(log_, line);
    }

    int Upsert(const StoreWrite& w) {
        sqlite3_stmt* s = upsert_.get();
        int rc = sqlite3_bind_text64(s, 1, w.key.data(), w.key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (rc == SQLITE_OK) {
            if (const int* i = std::get_if<int>(&w.value)) {
                rc = sqlite3_bind_int(s, 2, *i);
            } else {
                const std::string& text = std::get<std::string>(w.value);
                rc = sqlite3_bind_text64(s, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(s);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc;
    }

    // One transaction for the whole group: one journal, one set of syncs.
    void Commit(const std::vector<StoreWrite>& writes) {
        sqlite3* db = db_.get();
        int rc = writes.size() > 1 ? Exec(db, "BEGIN IMMEDIATE") : SQLITE_OK;
        for (size_t i = 0; rc == SQLITE_OK && i < writes.size(); ++i) rc = Upsert(writes[i]);
        if (rc == SQLITE_OK && !sqlite3_get_autocommit(db)) rc = Exec(db, "COMMIT");
        if (rc == SQLITE_OK) return;
        const std::string error = ErrorText(db, rc);
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
        std::string keys;
        for (size_t i = 0; i < writes.size(); ++i) keys += (i ? ", \"" : "\"") + writes[i].key + "\"";
        std::lock_guard<std::mutex> lock(mutex_);
        failures_.push_back("STORE: could not save " + keys + " to " + path_ + " (" + error +
                            "); the new value holds for this run only");
    }

    std::string path_;
    StoreLog log_;
    DbPtr db_;  // used by the writer only, once it runs
    StmtPtr upsert_;
    ValueMap values_;  // the game's thread only

    std::thread writer_;
    std::mutex mutex_;  // guards what follows
    std::condition_variable wake_, idle_;
    std::deque<std::vector<StoreWrite>> queue_;
    std::vector<std::string> failures_;
    bool writing_ = false;
    bool stop_ = false;
};

std::unique_ptr<Store> InMemoryOnly(const std::string& path, StoreLog log, const std::string& reason, ValueMap values) {
    Log(log, "STORE: cannot save progress to " + path + " (" + reason +
                 "); keeping progress in memory only, it will not be saved this run");
    values.SetLog(log);
    return store_detail::MakeMemoryStoreFrom(std::move(values));
}

// The file at `path` could be rewritten by this program (a regular file it
// can open for writing, in a folder it can write), or is a link that leads
// nowhere but round in a loop: so when SQLite cannot use it, what it holds is
// at fault, not the machine, and it is kept aside and replaced.
bool Replaceable(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        return stat(path.c_str(), &target) != 0 && errno == ELOOP;
    }
    if (!S_ISREG(st.st_mode)) return false;
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    const fs::path parent = fs::path(path).parent_path();
    return access(parent.empty() ? "." : parent.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::unique_ptr<Store> MakeSqliteStore(const std::string& path, StoreLog log, SqliteStoreOptions options) {
    using Kind = OpenResult::Kind;
    if (path.empty()) return InMemoryOnly("(no path)", log, "no file name given", {});

    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            return InMemoryOnly(path, log, "cannot create folder " + parent.string() + ": " + ec.message(), {});
        }
    }

    OpenResult opened = TryOpen(path);
    if (opened.kind == Kind::kUnusable && !IsPassing(opened.rc) && Replaceable(path)) {
        opened.kind = Kind::kNotAStore;  // e.g. a header this SQLite cannot read or write
    }
    store_detail::Salvaged salvaged;
    if (opened.kind == Kind::kNotAStore) {
        opened.db.reset();  // let go of the file before reading and renaming it
        salvaged = store_detail::SalvageValues(path);
        std::string error;
        const std::string dest = MoveAside(path, &error);
        if (dest.empty()) {
            return InMemoryOnly(path, log,
                                "it is not a progress store (" + opened.reason +
                                    ") and could not be moved aside: " + error,
                                std::move(salvaged.values));
        }
        Log(log, "STORE: " + path + " is not a progress store (" + opened.reason + "); moved aside to " + dest +
                     (salvaged.count ? "; " + std::to_string(salvaged.count) + " values read from it are kept"
                                     : std::string("; starting with no progress")));
        opened = TryOpen(path);
        if (opened.kind == Kind::kNotAStore) opened.kind = Kind::kUnusable;
        if (opened.kind != Kind::kOk) return InMemoryOnly(path, log, opened.reason, std::move(salvaged.values));
    }
    if (opened.kind != Kind::kOk) {
        return InMemoryOnly(path, log, opened.reason, std::move(opened.values));
    }

    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(opened.db.get(), kUpsert, -1, &raw, nullptr);
    StmtPtr upsert(raw);
    if (rc != SQLITE_OK) {
        return InMemoryOnly(path, log, "cannot prepare writes: " + ErrorText(opened.db.get(), rc),
                            std::move(opened.values));
    }
    auto store = std::make_unique<SqliteStore>(path, log, std::move(opened.db), std::move(upsert),
                                               std::move(opened.values), options.background);
    if (salvaged.count) {
        std::vector<StoreWrite> writes;
        for (auto& [key, value] : salvaged.values.All()) writes.push_back({key, value});
        store->WriteAll(writes);  // the fresh file holds them before anything else happens
    }
    return store;
}

std::unique_ptr<Store> ReadSqliteStore(const std::string& path, StoreLog log, bool* damaged) {
    *damaged = false;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return store_detail::MakeMemoryStoreFrom({});
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    DbPtr db(raw);
    ValueMap values;
    std::string problem;
    std::vector<std::string> rows;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        rc = Query(db.get(), "PRAGMA integrity_check", &rows);
    }
    if (rc != SQLITE_OK) {
        problem = ErrorText(db.get(), rc);
    } else if (rows.size() != 1 || rows[0] != "ok") {
        problem =
            "damaged: " + (rows.empty() ? std::string("integrity check failed") : store_detail::FirstProblem(rows[0]));
    } else {
        std::vector<std::string> app_id;
        rc = Query(db.get(), "PRAGMA application_id", &app_id);
        std::vector<std::string> objects;
        if (rc == SQLITE_OK) rc = Query(db.get(), "SELECT name FROM sqlite_master", &objects);
        if (rc != SQLITE_OK) {
            problem = ErrorText(db.get(), rc);
        } else if (!objects.empty()) {
            if (app_id.empty() || app_id[0] != std::to_string(kApplicationId)) {
                problem = "it was written by another program";
            } else if ((rc = LoadValues(db.get(), &values)) != SQLITE_OK) {
                problem = ErrorText(db.get(), rc);
            }
        }
    }
    values.SetLog(log);
    if (problem.empty()) return store_detail::MakeMemoryStoreFrom(std::move(values));
    db.reset();
    *damaged = true;
    store_detail::Salvaged salvaged = store_detail::SalvageValues(path);
    Log(log, "STORE: " + path + " cannot be read as a progress store (" + problem + "); left as it is; " +
                 std::to_string(salvaged.count) + " values could be read from it");
    return store_detail::MakeMemoryStoreFrom(std::move(salvaged.values));
}

}  // namespace eng
