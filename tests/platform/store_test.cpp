// The progress store: typed round trips in memory and on file, persistence
// across reopening, damaged and foreign files, unusable paths and a writer
// killed at random moments.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "../support/files_and_children.h"
#include "store.h"
#include "store_writer_values.h"

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;
using test_support::ReadFile;
using test_support::WriteFile;

// StoreLog is a plain function pointer, so the captured lines live here.
std::vector<std::string> g_log;
void CaptureLog(const std::string& line) { g_log.push_back(line); }

std::string RandomBytes(unsigned seed, size_t n) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Runs fixed SQL on a file directly (to build foreign or damaged files).
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// First column of the first row of a query on the file, opened directly;
// with `busy_ms`, a query that meets a commit under way waits up to that long
// for it to end.
std::string QueryText(const fs::path& file, const char* sql, int busy_ms = 0) {
    sqlite3* db = nullptr;
    std::string result = "(cannot open)";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        if (busy_ms > 0) sqlite3_busy_timeout(db, busy_ms);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            result = std::string("(error) ") + sqlite3_errmsg(db);
        } else if (sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            result = text ? reinterpret_cast<const char*>(text) : "(null)";
        } else {
            result = std::string("(no row) ") + sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

class StoreFileTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }

    std::unique_ptr<eng::Store> Open() { return eng::MakeSqliteStore(path_.string(), &CaptureLog); }

    // Opens the store, expecting a quiet open of a good file.
    std::unique_ptr<eng::Store> Reopen() {
        g_log.clear();
        auto store = Open();
        EXPECT_TRUE(g_log.empty()) << g_log.front();
        return store;
    }

    std::string Aside(int n) const { return path_.string() + ".corrupt-" + std::to_string(n); }

    test_support::TempFolder dir_{"store_test"};
    fs::path path_ = dir_.path() / "progress.db";
};

// Another program holds the file's write lock (a second copy of the game).
class LockedFile {
public:
    explicit LockedFile(const fs::path& p) {
        EXPECT_EQ(sqlite3_open(p.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~LockedFile() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

// --- Round trips -----------------------------------------------------------

struct Write {
    std::string key;
    std::variant<int, std::string> value;
};

struct Read {
    std::string key;
    bool has;
    int as_int;
    std::string as_string;
};

struct RoundTripCase {
    const char* name;
    std::vector<Write> writes;
    std::vector<Read> reads;
};

void Apply(eng::Store& store, const std::vector<Write>& writes) {
    for (const Write& w : writes) {
        if (const int* i = std::get_if<int>(&w.value)) {
            store.SetInt(w.key, *i);
        } else {
            store.SetString(w.key, std::get<std::string>(w.value));
        }
    }
}

void ExpectReads(const eng::Store& store, const std::vector<Read>& reads, const char* where) {
    SCOPED_TRACE(where);
    for (const Read& r : reads) {
        SCOPED_TRACE("key \"" + r.key + "\"");
        EXPECT_EQ(store.HasKey(r.key), r.has);
        EXPECT_EQ(store.GetInt(r.key), r.as_int);
        EXPECT_EQ(store.GetString(r.key), r.as_string);
    }
}

const std::string kNulKey("a\0b", 3);
const std::string kNulValue("x\0y", 3);
const std::string kLongValue = [] {
    std::string s;
    for (int i = 0; i < 100000; ++i) s.push_back(static_cast<char>('a' + i % 26));
    return s;
}();

const RoundTripCase kRoundTripCases[] = {
    {"Ints",
     {{"Levels_Complete", 3}, {"neg", -42}, {"max", INT_MAX}, {"min", INT_MIN}, {"zero", 0}},
     {{"Levels_Complete", true, 3, ""},
      {"neg", true, -42, ""},
      {"max", true, INT_MAX, ""},
      {"min", true, INT_MIN, ""},
      {"zero", true, 0, ""}}},
    {"Strings",
     {{"From_Level", "True"}, {"Coins_Level_1", "Gold"}},
     {{"From_Level", true, 0, "True"}, {"Coins_Level_1", true, 0, "Gold"}}},
    {"IntOverwritten", {{"unlocked_level", 2}, {"unlocked_level", 3}}, {{"unlocked_level", true, 3, ""}}},
    {"StringOverwritten", {{"From_Level", "True"}, {"From_Level", "False"}}, {{"From_Level", true, 0, "False"}}},
    {"IntReplacedByString", {{"k", 5}, {"k", "five"}}, {{"k", true, 0, "five"}}},
    {"StringReplacedByInt", {{"k", "five"}, {"k", 5}}, {{"k", true, 5, ""}}},
    {"AbsentKeys", {{"x", 1}}, {{"y", false, 0, ""}, {"", false, 0, ""}, {"X", false, 0, ""}, {"x ", false, 0, ""}}},
    {"EmptyStringValue", {{"e", ""}}, {{"e", true, 0, ""}}},
    {"EmptyKey", {{"", "nothing"}}, {{"", true, 0, "nothing"}}},
    {"NumberLikeStringsStayStrings",
     {{"a", "123"}, {"b", "1.5"}, {"c", " 7"}, {"d", "0x10"}},
     {{"a", true, 0, "123"}, {"b", true, 0, "1.5"}, {"c", true, 0, " 7"}, {"d", true, 0, "0x10"}}},
    {"KeysThatWouldBreakBuiltSql",
     {{"it's", 1},
      {"say \"hi\"", 2},
      {"a;b", 3},
      {"x'); DROP TABLE progress; --", 4},
      {"?1", 5},
      {"%_*", 6},
      {"v", "'); DELETE FROM progress; --"}},
     {{"it's", true, 1, ""},
      {"say \"hi\"", true, 2, ""},
      {"a;b", true, 3, ""},
      {"x'); DROP TABLE progress; --", true, 4, ""},
      {"x", false, 0, ""},
      {"?1", true, 5, ""},
      {"%_*", true, 6, ""},
      {"v", true, 0, "'); DELETE FROM progress; --"}}},
    {"Unicode",
     {{"ключ", "значение"}, {"🎰", "Gold ✓"}, {"e\u0301", 1}, {"\u00e9", 2}},
     {{"ключ", true, 0, "значение"}, {"🎰", true, 0, "Gold ✓"}, {"e\u0301", true, 1, ""}, {"\u00e9", true, 2, ""}}},
    {"KeysAreCaseSensitive",
     {{"gold", 1}, {"Gold", 2}, {"GOLD", "three"}},
     {{"gold", true, 1, ""}, {"Gold", true, 2, ""}, {"GOLD", true, 0, "three"}}},
    {"NulBytesInKeyAndValue", {{kNulKey, kNulValue}}, {{kNulKey, true, 0, kNulValue}, {"a", false, 0, ""}}},
    {"LongString", {{"long", kLongValue}}, {{"long", true, 0, kLongValue}}},
};

class StoreRoundTrip : public StoreFileTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(StoreRoundTrip, ReadsBackWhatWasWritten) {
    const RoundTripCase& c = GetParam();

    auto memory = eng::MakeMemoryStore();
    Apply(*memory, c.writes);
    ExpectReads(*memory, c.reads, "memory store");

    {
        auto file = Reopen();
        Apply(*file, c.writes);
        ExpectReads(*file, c.reads, "file store");
    }
    auto reopened = Reopen();
    ExpectReads(*reopened, c.reads, "file store after reopening");
    // The only lines: reads of the other type, said once per key and store.
    for (const std::string& line : g_log) EXPECT_NE(line.find("counts as absent"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreRoundTrip, ::testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Dump and persistence ----------------------------------------------------

TEST_F(StoreFileTest, DumpIsSortedByBytesWithIntsInDecimal) {
    const std::vector<Write> writes = {
        {"b", 2},   {"a", "x"}, {"B", -7}, {"\u00e9", "e-acute"}, {"a2", 10},
        {"_", "u"}, {"~", 0},   {"a", 1},  {"", "empty key"},
    };
    // Byte order: "" < "B" (0x42) < "_" (0x5f) < "a" < "a2" < "b" < "~" (0x7e)
    // < "\u00e9" (0xc3 0xa9); "a" appears once, with its last (int) value.
    const Entries expected = {{"", "empty key"}, {"B", "-7"}, {"_", "u"}, {"a", "1"},
                              {"a2", "10"},      {"b", "2"},  {"~", "0"}, {"\u00e9", "e-acute"}};

    auto memory = eng::MakeMemoryStore();
    Apply(*memory, writes);
    EXPECT_EQ(memory->Dump(), expected);
    {
        auto file = Reopen();
        Apply(*file, writes);
        EXPECT_EQ(file->Dump(), expected);
    }
    EXPECT_EQ(Reopen()->Dump(), expected);
}

TEST_F(StoreFileTest, ChangesSurviveEachReopening) {
    {
        auto s = Reopen();
        EXPECT_TRUE(s->Dump().empty());
        s->SetString("From_Level", "True");
        s->SetInt("unlocked_level", 2);
        s->SetString("Coins_Level_1", "Bronze");
    }
    {
        auto s = Reopen();
        s->SetString("From_Level", "False");
        s->SetString("Coins_Level_1", "Gold");
        s->SetInt("Score_Level_1", 1500);
    }
    {
        auto s = Reopen();
        s->SetInt("Coins_Level_1", 3);
    }
    EXPECT_EQ(
        Reopen()->Dump(),
        (Entries{{"Coins_Level_1", "3"}, {"From_Level", "False"}, {"Score_Level_1", "1500"}, {"unlocked_level", "2"}}));
    EXPECT_FALSE(fs::exists(Aside(1)));
}

TEST_F(StoreFileTest, EachWriteIsInTheFileOnceFlushedAndInTheOrderMade) {
    auto writer = Reopen();
    writer->SetInt("unlocked_level", 2);
    writer->SetString("From_Level", "True");
    writer->Flush();
    // A second store on the same file, opened while the first is still open,
    // sees both writes: nothing waits for the first one to close.
    EXPECT_EQ(Reopen()->Dump(), (Entries{{"From_Level", "True"}, {"unlocked_level", "2"}}));
    // Many writes of one key, single and grouped: the last one made is the one kept.
    for (int i = 0; i < 200; ++i) {
        if (i % 2) writer->SetInt("n", i);
        else writer->WriteAll({{"n", i}, {"From_Level", std::string(i % 4 ? "True" : "False")}});
    }
    writer->Flush();
    auto second = Reopen();
    EXPECT_EQ(second->GetInt("n"), 199);
    EXPECT_EQ(second->GetString("From_Level"), "True");
}

// The commit runs off the caller's thread: a write returns while another
// program holds the file, and reaches the file once it lets go.
TEST_F(StoreFileTest, AWriteDoesNotWaitForTheDisk) {
    auto store = Reopen();
    store->SetInt("unlocked_level", 2);
    store->Flush();
    {
        auto lock = std::make_unique<LockedFile>(path_);
        g_log.clear();
        store->WriteAll({{"unlocked_level", 3}, {"Coins_Level_1", std::string("Gold")}});
        EXPECT_EQ(store->GetInt("unlocked_level"), 3);  // memory has it at once
        lock.reset();  // a store that committed in the call would have given up by now, and said so
    }
    store->Flush();
    EXPECT_TRUE(g_log.empty()) << g_log.front();
    store.reset();
    EXPECT_EQ(Reopen()->Dump(), (Entries{{"Coins_Level_1", "Gold"}, {"unlocked_level", "3"}}));
}

// Nothing wakes the writer for a write: it finds the group on its own, with
// no Flush and no closing.
TEST_F(StoreFileTest, AWriteReachesTheFileWithNoFlush) {
    auto store = Reopen();
    store->SetInt("unlocked_level", 2);
    store->Flush();  // the writer has nothing left to do: it waits for the next group
    store->WriteAll({{"unlocked_level", 3}, {"Coins_Level_1", std::string("Gold")}});
    // The file is looked at again each time something in its folder changes
    // (a commit writes its journal and the file), for up to a minute; a look
    // that meets the commit under way waits for its end.
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, path_.parent_path().c_str(), IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_TO),
              0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string seen;
    while ((seen = QueryText(path_, "SELECT value FROM progress WHERE key = 'unlocked_level'", 60000)) != "3") {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd written{watch, POLLIN, 0};
        if (left.count() <= 0 || poll(&written, 1, static_cast<int>(left.count())) <= 0) break;
        char events[4096];
        if (read(watch, events, sizeof events) <= 0) break;
    }
    close(watch);
    EXPECT_EQ(seen, "3");
    EXPECT_EQ(QueryText(path_, "SELECT value FROM progress WHERE key = 'Coins_Level_1'"), "Gold");
    store.reset();
    EXPECT_TRUE(g_log.empty()) << g_log.front();
}

// Writes made while the writer waits for work, the last of them just before
// the store closes (the program ends), are all in the file afterwards, whole
// and in order; so are they after a Flush.
TEST_F(StoreFileTest, WritesJustBeforeClosingOrFlushingAreAllInTheFile) {
    for (const bool flush : {false, true}) {
        SCOPED_TRACE(flush ? "flushed" : "closed");
        for (int round = 1; round <= 20; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            auto store = Reopen();
            store->Flush();  // idle: the writer waits on its own clock
            store->SetInt("round", round);
            for (int i = 0; i < round % 4; ++i) store->WriteAll({{"n", i}, {"text", "group " + std::to_string(i)}});
            store->SetString("last", "round " + std::to_string(round));
            if (flush) {
                store->Flush();
                EXPECT_EQ(QueryText(path_, "SELECT value FROM progress WHERE key = 'last'"),
                          "round " + std::to_string(round));
            }
            store.reset();
            auto reopened = Reopen();
            EXPECT_EQ(reopened->GetInt("round"), round);
            EXPECT_EQ(reopened->GetString("last"), "round " + std::to_string(round));
            if (round % 4) {
                EXPECT_EQ(reopened->GetInt("n"), round % 4 - 1);
                EXPECT_EQ(reopened->GetString("text"), "group " + std::to_string(round % 4 - 1));
            }
        }
        fs::remove(path_);
    }
    EXPECT_TRUE(g_log.empty()) << g_log.front();
}

TEST_F(StoreFileTest, FileUsesTheRollbackJournalAndKeepsNoneAfterClosing) {
    {
        auto s = Reopen();
        s->SetInt("a", 1);
        s->SetString("b", "two");
        s->Flush();  // the writes commit on the store's own thread: wait until they have
        EXPECT_FALSE(fs::exists(path_.string() + "-wal"));
        EXPECT_FALSE(fs::exists(path_.string() + "-journal"));
    }
    const std::string bytes = ReadFile(path_);
    ASSERT_GE(bytes.size(), 100u);
    EXPECT_EQ(bytes.compare(0, 16, std::string("SQLite format 3\0", 16)), 0);
    // File format write/read versions: 1 = rollback journal, 2 = WAL.
    EXPECT_EQ(bytes[18], 1);
    EXPECT_EQ(bytes[19], 1);
    EXPECT_EQ(QueryText(path_, "PRAGMA integrity_check"), "ok");
}

TEST_F(StoreFileTest, MissingFoldersAreCreated) {
    path_ = dir_.path() / "a" / "b" / "c" / "progress.db";
    Reopen()->SetInt("unlocked_level", 4);
    EXPECT_TRUE(fs::is_regular_file(path_));
    EXPECT_EQ(Reopen()->GetInt("unlocked_level"), 4);
}

TEST_F(StoreFileTest, EmptyFileIsAnEmptyStore) {
    WriteFile(path_, "");
    Reopen()->SetString("From_Level", "True");
    EXPECT_EQ(Reopen()->GetString("From_Level"), "True");
    EXPECT_FALSE(fs::exists(Aside(1)));
}

// --- Files that are not a progress store -------------------------------------

// --- The store fault suite ---------------------------------------------------
//
// A good progress file with a record of many levels, damaged in one way per
// row. For each: what is read back from it (all of it, some, none), whether
// it is kept aside byte for byte, and whether a win after it is saved.

// The record every damaged file starts from: 200 levels' worth of keys and a
// value of several pages, so that the table spans many pages.
Entries MakeRecordFile(const fs::path& path) {
    static const auto made = [] {
        test_support::TempFolder dir("record");
        const fs::path file = dir.path() / "progress.db";
        {
            auto s = eng::MakeSqliteStore(file.string(), nullptr);
            std::vector<eng::StoreWrite> writes = {{"unlocked_level", 201},
                                                   {"From_Level", std::string("True")},
                                                   {"Levels_Complete", 200},
                                                   {"notes", std::string(20000, 'g')}};
            for (int n = 1; n <= 200; ++n) {
                writes.push_back({"Score_Level_" + std::to_string(n), 1000 + n});
                writes.push_back({"Coins_Level_" + std::to_string(n), std::string(n % 3 ? "Silver" : "Gold")});
            }
            // In groups, rewritten twice: rows spread and pages freed as a long life does.
            for (int pass = 0; pass < 2; ++pass)
                for (size_t i = 0; i < writes.size(); i += 40)
                    s->WriteAll({writes.begin() + static_cast<long>(i),
                                 writes.begin() + static_cast<long>(std::min(i + 40, writes.size()))});
        }
        return std::make_pair(ReadFile(file), eng::MakeSqliteStore(file.string(), nullptr)->Dump());
    }();
    WriteFile(path, made.first);
    return made.second;
}

void FlipByte(const fs::path& p, size_t at) {
    std::string bytes = ReadFile(p);
    ASSERT_LT(at, bytes.size());
    bytes[at] = static_cast<char>(bytes[at] ^ 0xff);
    WriteFile(p, bytes);
}

void SetByte(const fs::path& p, size_t at, char v) {
    std::string bytes = ReadFile(p);
    ASSERT_LT(at, bytes.size());
    bytes[at] = v;
    WriteFile(p, bytes);
}

void CutTo(const fs::path& p, long keep) {  // keep < 0: that many bytes from the end
    std::string bytes = ReadFile(p);
    const size_t n = keep < 0 ? bytes.size() - static_cast<size_t>(-keep) : static_cast<size_t>(keep);
    ASSERT_LT(n, bytes.size());
    WriteFile(p, bytes.substr(0, n));
}

enum class Salvage { All, Some, None };

struct FaultCase {
    const char* name;
    // Damages the good record file at `path` (or replaces it).
    std::function<void(const fs::path& path)> make;
    Salvage read;  // what the store reads back from it
    bool aside;    // kept aside byte for byte as "<path>.corrupt-1"
    bool saved;    // a win after it reaches the file
};

const FaultCase kFaultCases[] = {
    {"SchemaFormatByte47", [](const fs::path& p) { SetByte(p, 47, 5); }, Salvage::All, true, true},
    {"WriteVersionByte18", [](const fs::path& p) { SetByte(p, 18, 3); }, Salvage::All, true, true},
    {"ReadVersionByte19", [](const fs::path& p) { SetByte(p, 19, 3); }, Salvage::All, true, true},
    {"PageCountInTheHeader", [](const fs::path& p) { FlipByte(p, 28); }, Salvage::All, true, true},
    {"CutAtTheLastPageBoundary", [](const fs::path& p) { CutTo(p, -4096); }, Salvage::Some, true, true},
    {"CutAtHalfThePages", [](const fs::path& p) { CutTo(p, static_cast<long>(ReadFile(p).size() / 8192 * 4096)); },
     Salvage::Some, true, true},
    {"CutToOnePage", [](const fs::path& p) { CutTo(p, 4096); }, Salvage::None, true, true},
    {"CutInsideTheHeader", [](const fs::path& p) { CutTo(p, 60); }, Salvage::None, true, true},
    {"CutInsideTheLastPage", [](const fs::path& p) { CutTo(p, -4096 - 2000); }, Salvage::Some, true, true},
    {"FlippedFreeSpaceOfPageOne", [](const fs::path& p) { FlipByte(p, 105); }, Salvage::All, true, true},
    {"FlippedCellPointerOfPageTwo", [](const fs::path& p) { FlipByte(p, 4100); }, Salvage::All, true, true},
    {"FlippedTypeOfTheSchemaPage", [](const fs::path& p) { FlipByte(p, 100); }, Salvage::None, true, true},
    {"RandomBytes", [](const fs::path& p) { WriteFile(p, RandomBytes(1, 8192)); }, Salvage::None, true, true},
    {"TextFile", [](const fs::path& p) { WriteFile(p, "unlocked_level = 2\n"); }, Salvage::None, true, true},
    {"SqliteHeaderThenGarbage",
     [](const fs::path& p) { WriteFile(p, std::string("SQLite format 3\0", 16) + RandomBytes(2, 4080)); },
     Salvage::None, true, true},
    {"ForeignSqliteFile",
     [](const fs::path& p) {
         fs::remove(p);
         RunSql(p, "CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT);"
                   "INSERT INTO players (name) VALUES ('ann');");
     },
     Salvage::None, true, true},
    {"ProgressTableWithOtherColumns",
     [](const fs::path& p) {
         fs::remove(p);
         RunSql(p, "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, val, extra);"
                   "INSERT INTO progress VALUES ('unlocked_level', 2, 0);");
     },
     Salvage::None, true, true},
    {"ProgressTableWithTypedValues",
     [](const fs::path& p) {
         fs::remove(p);
         RunSql(p, "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                   "INSERT INTO progress VALUES ('unlocked_level', 2);");
     },
     Salvage::None, true, true},
    {"ProgressIsAView",
     [](const fs::path& p) {
         fs::remove(p);
         RunSql(p, "CREATE TABLE t (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                   "CREATE VIEW progress AS SELECT key, value FROM t;");
     },
     Salvage::None, true, true},
    {"OurLayoutWrittenByAnotherProgram",
     [](const fs::path& p) {
         fs::remove(p);
         RunSql(p, "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                   "INSERT INTO progress VALUES ('unlocked_level', 2);");
     },
     Salvage::None, true, true},
    {"SymlinkLoop",
     [](const fs::path& p) {
         fs::remove(p);
         fs::create_symlink(p.filename(), p);
     },
     Salvage::None, true, true},
    // Not the file's fault: left alone, progress held in memory for the run.
    {"Folder",
     [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
         WriteFile(p / "inside", "user data");
     },
     Salvage::None, false, false},
};

class StoreFault : public StoreFileTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(StoreFault, ReadsWhatItCanKeepsTheFileAsideAndSavesTheNextWin) {
    const FaultCase& c = GetParam();
    const Entries good = MakeRecordFile(path_);
    c.make(path_);
    ASSERT_FALSE(HasFatalFailure());
    const bool regular = fs::is_regular_file(fs::symlink_status(path_));
    const std::string original = regular ? ReadFile(path_) : std::string();

    g_log.clear();
    auto store = Open();
    ASSERT_EQ(g_log.size(), 1u);
    const std::string& line = g_log[0];
    EXPECT_EQ(line.rfind("STORE: ", 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_LT(line.size(), 400u) << line;

    // What was read back: never a value the record did not hold.
    const Entries read = store->Dump();
    for (const auto& [key, value] : read) {
        auto it = std::find_if(good.begin(), good.end(), [&k = key](const auto& e) { return e.first == k; });
        ASSERT_NE(it, good.end()) << key;
        EXPECT_TRUE(it->second == value) << key;
    }
    switch (c.read) {
        case Salvage::All: EXPECT_EQ(read.size(), good.size()); break;
        case Salvage::Some:
            EXPECT_GT(read.size(), 0u);
            EXPECT_LT(read.size(), good.size());
            break;
        case Salvage::None: EXPECT_TRUE(read.empty()) << read.size() << " values"; break;
    }
    if (c.aside) {
        EXPECT_NE(line.find("moved aside to " + Aside(1)), std::string::npos) << line;
        if (!read.empty()) {
            EXPECT_NE(line.find(std::to_string(read.size()) + " values"), std::string::npos) << line;
        }
        if (regular) {
            EXPECT_TRUE(ReadFile(Aside(1)) == original) << "not kept byte for byte";
        }
        EXPECT_TRUE(fs::is_regular_file(path_));
    } else {
        EXPECT_NE(line.find("memory"), std::string::npos) << line;
        EXPECT_FALSE(fs::exists(fs::symlink_status(Aside(1))));
    }
    std::printf("%s: %zu of %zu values read%s\n", c.name, read.size(), good.size(), c.aside ? ", kept aside" : "");

    // A later win.
    store->WriteAll({{"Score_Level_7", 99999}, {"Coins_Level_7", std::string("Gold")}});
    store.reset();
    if (!c.saved) return;
    auto reopened = Reopen();
    EXPECT_EQ(reopened->GetInt("Score_Level_7"), 99999);
    EXPECT_EQ(reopened->GetString("Coins_Level_7"), "Gold");
    std::map<std::string, std::string> expect(read.begin(), read.end());
    expect["Score_Level_7"] = "99999";
    expect["Coins_Level_7"] = "Gold";
    EXPECT_TRUE(reopened->Dump() == Entries(expect.begin(), expect.end()));
    EXPECT_FALSE(fs::exists(Aside(2)));
    EXPECT_EQ(QueryText(path_, "PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreFault, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --dump-store reads: nothing on disk changes, whatever it finds.
TEST_F(StoreFileTest, ReadingForADumpChangesNothingOnDisk) {
    // A file and folder that do not exist are not made.
    {
        bool damaged = true;
        const fs::path missing = dir_.path() / "no" / "such" / "progress.db";
        auto store = eng::ReadSqliteStore(missing.string(), &CaptureLog, &damaged);
        EXPECT_FALSE(damaged);
        EXPECT_TRUE(store->Dump().empty());
        EXPECT_FALSE(fs::exists(dir_.path() / "no"));
    }
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;  // null: a good file
        bool damaged;
        size_t values;  // how many of the record's values are read
    };
    const Case cases[] = {
        {"a good file", nullptr, false, 404},
        {"a damaged header byte", [](const fs::path& p) { SetByte(p, 47, 5); }, true, 404},
        {"a cut-off file", [](const fs::path& p) { CutTo(p, -4096); }, true, 317},
        {"a text file", [](const fs::path& p) { WriteFile(p, "unlocked_level = 2\n"); }, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entries good = MakeRecordFile(path_);
        if (c.damage) c.damage(path_);
        const std::string before = ReadFile(path_);
        const auto listing = [&] {
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
            std::sort(names.begin(), names.end());
            return names;
        };
        const auto filesBefore = listing();
        g_log.clear();
        bool damaged = false;
        auto store = eng::ReadSqliteStore(path_.string(), &CaptureLog, &damaged);
        EXPECT_EQ(damaged, c.damaged);
        EXPECT_EQ(store->Dump().size(), c.values);
        EXPECT_EQ(g_log.size(), c.damaged ? 1u : 0u);
        if (c.damaged && !g_log.empty()) {
            EXPECT_NE(g_log[0].find("left as it is"), std::string::npos) << g_log[0];
        }
        store.reset();
        EXPECT_TRUE(ReadFile(path_) == before) << "the file changed";
        EXPECT_EQ(listing(), filesBefore);
    }
}

// Two more rows of the suite, where the file is sound but may not be changed
// now: it is read, left alone, and progress is held in memory for the run.
class Immutable {  // chattr +i: even root may not change or rename the file
public:
    explicit Immutable(const fs::path& p) : path_(p) {
        ok_ = geteuid() == 0 && std::system(("chattr +i '" + p.string() + "' 2>/dev/null").c_str()) == 0;
    }
    ~Immutable() {
        if (ok_) std::system(("chattr -i '" + path_.string() + "'").c_str());
    }
    bool ok() const { return ok_; }

private:
    fs::path path_;
    bool ok_ = false;
};

TEST_F(StoreFileTest, FaultSuiteReadOnlyFileIsReadAndLeftAlone) {
    const Entries good = MakeRecordFile(path_);
    const std::string before = ReadFile(path_);
    {
        Immutable lock(path_);
        if (!lock.ok()) GTEST_SKIP() << "chattr +i needs root and a file system that has it";
        g_log.clear();
        auto store = Open();
        ASSERT_EQ(g_log.size(), 1u);
        EXPECT_NE(g_log[0].find("memory"), std::string::npos) << g_log[0];
        EXPECT_TRUE(store->Dump() == good);
        std::printf("ReadOnlyFile: %zu of %zu values read, left alone, the win held for the run only\n",
                    store->Dump().size(), good.size());
        store->WriteAll({{"Score_Level_7", 99999}});
        EXPECT_EQ(store->GetInt("Score_Level_7"), 99999);  // for this run
    }
    EXPECT_FALSE(fs::exists(Aside(1)));
    EXPECT_TRUE(ReadFile(path_) == before);
    EXPECT_TRUE(Reopen()->Dump() == good);  // once it may be written again, the record is whole
}

TEST_F(StoreFileTest, FaultSuiteFileLockedByAnotherWriterIsLeftAlone) {
    const Entries good = MakeRecordFile(path_);
    const std::string before = ReadFile(path_);
    {
        LockedFile lock(path_);
        g_log.clear();
        auto store = Open();
        ASSERT_EQ(g_log.size(), 1u);
        EXPECT_NE(g_log[0].find("memory"), std::string::npos) << g_log[0];
        EXPECT_EQ(g_log[0].find("moved aside"), std::string::npos) << g_log[0];
        std::printf("LockedFile: %zu of %zu values read, left alone, the win held for the run only\n",
                    store->Dump().size(), good.size());
        store->WriteAll({{"Score_Level_7", 99999}});
    }
    EXPECT_FALSE(fs::exists(Aside(1)));
    EXPECT_TRUE(ReadFile(path_) == before);
    auto later = Reopen();  // the next run, the lock gone: the record is whole and a win is saved
    EXPECT_TRUE(later->Dump() == good);
    later->WriteAll({{"Score_Level_7", 99999}});
    later.reset();
    EXPECT_EQ(Reopen()->GetInt("Score_Level_7"), 99999);
}

TEST_F(StoreFileTest, MovedAsideFileTakesTheFirstFreeNumber) {
    WriteFile(Aside(1), "earlier damaged store");
    WriteFile(Aside(3), "another one");
    const std::string garbage = RandomBytes(7, 3000);
    WriteFile(path_, garbage);

    g_log.clear();
    Open()->SetInt("a", 1);
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_NE(g_log[0].find(Aside(2)), std::string::npos) << g_log[0];
    EXPECT_EQ(ReadFile(Aside(1)), "earlier damaged store");
    EXPECT_EQ(ReadFile(Aside(2)), garbage);
    EXPECT_EQ(ReadFile(Aside(3)), "another one");
    EXPECT_EQ(Reopen()->GetInt("a"), 1);
}

// --- Paths that cannot hold a store: progress lives in memory ----------------

struct UnusableCase {
    const char* name;
    // Prepares the folder and returns the store path to use.
    std::function<fs::path(const fs::path& dir)> make;
};

const UnusableCase kUnusableCases[] = {
    {"ParentIsAFile",
     [](const fs::path& dir) {
         WriteFile(dir / "blocker", "user data");
         return dir / "blocker" / "progress.db";
     }},
    {"GrandparentIsAFile",
     [](const fs::path& dir) {
         WriteFile(dir / "blocker", "user data");
         return dir / "blocker" / "saves" / "progress.db";
     }},
    {"PathIsAFolder",
     [](const fs::path& dir) {
         fs::create_directory(dir / "progress.db");
         WriteFile(dir / "progress.db" / "inside", "user data");
         return dir / "progress.db";
     }},
};

class StoreUnusablePath : public StoreFileTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(StoreUnusablePath, FallsBackToMemoryAndTouchesNothing) {
    path_ = GetParam().make(dir_.path());
    g_log.clear();
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_NE(g_log[0].find("STORE: "), std::string::npos) << g_log[0];
    EXPECT_NE(g_log[0].find("memory"), std::string::npos) << g_log[0];

    store->SetInt("unlocked_level", 2);
    store->SetString("From_Level", "True");
    EXPECT_EQ(store->GetInt("unlocked_level"), 2);
    EXPECT_EQ(store->GetString("From_Level"), "True");
    EXPECT_EQ(g_log.size(), 1u);

    if (fs::exists(dir_.path() / "blocker")) {
        EXPECT_EQ(ReadFile(dir_.path() / "blocker"), "user data");
    }
    if (fs::is_directory(dir_.path() / "progress.db")) {
        EXPECT_EQ(ReadFile(dir_.path() / "progress.db" / "inside"), "user data");
    }
    EXPECT_FALSE(fs::exists(Aside(1)));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreUnusablePath, ::testing::ValuesIn(kUnusableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFileTest, NoPathFallsBackToMemory) {
    g_log.clear();
    auto store = eng::MakeSqliteStore("", &CaptureLog);
    ASSERT_EQ(g_log.size(), 1u);
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a"), 1);
}

TEST_F(StoreFileTest, LockedFileIsLeftAloneAndProgressStaysInMemory) {
    Reopen()->SetInt("unlocked_level", 3);
    const std::string before = ReadFile(path_);
    {
        LockedFile lock(path_);
        g_log.clear();
        auto store = Open();
        ASSERT_EQ(g_log.size(), 1u);
        EXPECT_NE(g_log[0].find("memory"), std::string::npos) << g_log[0];
        EXPECT_EQ(g_log[0].find("moved aside"), std::string::npos) << g_log[0];
        store->SetInt("unlocked_level", 4);
        EXPECT_EQ(store->GetInt("unlocked_level"), 4);
    }
    EXPECT_FALSE(fs::exists(Aside(1)));
    EXPECT_EQ(ReadFile(path_), before);
    EXPECT_EQ(Reopen()->GetInt("unlocked_level"), 3);
}

TEST_F(StoreFileTest, FailedSaveIsLoggedAndKeepsTheFileWhole) {
    auto store = Reopen();
    store->SetInt("unlocked_level", 2);
    store->Flush();
    {
        LockedFile lock(path_);
        g_log.clear();
        store->SetInt("unlocked_level", 3);
        store->Flush();  // the writer has given up on the locked file
        ASSERT_EQ(g_log.size(), 1u);
        EXPECT_NE(g_log[0].find("\"unlocked_level\""), std::string::npos) << g_log[0];
        EXPECT_EQ(store->GetInt("unlocked_level"), 3);  // holds for this run
    }
    EXPECT_EQ(Reopen()->GetInt("unlocked_level"), 2);

    g_log.clear();
    store->SetString("From_Level", "True");  // the lock is gone: saving works again
    store->Flush();
    EXPECT_TRUE(g_log.empty());
    store.reset();
    auto reopened = Reopen();
    EXPECT_EQ(reopened->GetString("From_Level"), "True");
    EXPECT_EQ(QueryText(path_, "PRAGMA integrity_check"), "ok");
}

// --- A writer killed at random moments ---------------------------------------

std::vector<std::string> WriterArgs(const fs::path& store, int rounds, bool group) {
    std::vector<std::string> args{store.string(), std::to_string(rounds)};
    if (group) args.push_back("group");
    return args;
}

pid_t SpawnWriter(const fs::path& store, const fs::path& err_file, int rounds, bool group = false) {
    return test_support::Spawn(STORE_WRITER_PATH, WriterArgs(store, rounds, group), err_file);
}

// Every key holds a value the writer wrote to it, and none is older than the
// last finished round: a committed write is never lost or half there. When
// each round is one group of writes, every key holds the finished round.
// Returns the finished round.
int CheckWriterState(const eng::Store& store, bool whole = false) {
    using namespace store_writer;
    const int round = store.GetInt(kRoundKey);
    EXPECT_GE(round, 0);
    for (int i = 0; i < kKeys; ++i) {
        SCOPED_TRACE("after round " + std::to_string(round) + ", key " + std::to_string(i));
        if (!store.HasKey(IntKey(i))) {
            EXPECT_EQ(round, 0) << "a finished round lost " << IntKey(i);
        } else {
            const int v = store.GetInt(IntKey(i));
            EXPECT_EQ(v % 100, i) << v;
            const int r = v / 100;
            EXPECT_TRUE(r == round || (!whole && r == round + 1)) << "int value from round " << r;
        }
        if (!store.HasKey(TextKey(i))) {
            EXPECT_EQ(round, 0) << "a finished round lost " << TextKey(i);
        } else {
            const std::string v = store.GetString(TextKey(i));
            int r = -1, k = -1;
            if (std::sscanf(v.c_str(), "r%dk%d:", &r, &k) != 2) {
                ADD_FAILURE() << "not a value the writer writes: " << v.substr(0, 40);
                continue;
            }
            EXPECT_EQ(k, i);
            EXPECT_TRUE(r == round || (!whole && r == round + 1)) << "text value from round " << r;
            EXPECT_TRUE(v == TextValue(r, i)) << "text value of round " << r << " is not whole";
        }
    }
    return round;
}

// Kills the writer 30 times at random moments, checking what each kill left;
// returns the last finished round. Each kill comes once the child has handed
// a random number of rounds to its store: the store's writer thread commits
// them behind it, so the kill lands anywhere in that thread's work, inside
// its commits too. A kill that found no new round finished (a slow or loaded
// machine, a sanitizer build) lets the next kills wait for more rounds, so
// that they land among the commits on any machine.
int KillWriterAtRandomMoments(const fs::path& path, const fs::path& err_file, bool group, unsigned seed,
                              const std::function<std::unique_ptr<eng::Store>()>& reopen) {
    std::mt19937 rng(seed);
    long most_rounds = 8;
    int last_round = 0;
    for (int attempt = 0; attempt < 30; ++attempt) {
        SCOPED_TRACE("kill " + std::to_string(attempt));
        const test_support::CountingChild child =
            test_support::SpawnCounting(STORE_WRITER_PATH, WriterArgs(path, 0, group), err_file);
        const pid_t pid = child.pid;
        EXPECT_GT(pid, 0) << "cannot start " << STORE_WRITER_PATH;
        if (pid <= 0) return last_round;
        test_support::WaitForCount(child.count, std::uniform_int_distribution<long>(1, most_rounds)(rng));
        kill(pid, SIGKILL);
        if (child.count) std::fclose(child.count);
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself: " << ReadFile(err_file);
        {
            auto store = reopen();
            EXPECT_FALSE(fs::exists(path.string() + ".corrupt-1")) << g_log.front();
            const int round = CheckWriterState(*store, group);
            EXPECT_GE(round, last_round) << "a finished round was lost";
            if (round == last_round) most_rounds = std::min(most_rounds * 2, 1L << 16);
            last_round = round;
        }
        EXPECT_EQ(QueryText(path, "PRAGMA integrity_check"), "ok");
        if (::testing::Test::HasFailure()) return last_round;
    }
    return last_round;
}

TEST_F(StoreFileTest, WriterKilledAtRandomMomentsLeavesOnlyWrittenValues) {
    const fs::path err_file = dir_.path() / "writer.err";
    const int last_round = KillWriterAtRandomMoments(path_, err_file, false, 20240611, [this] { return Reopen(); });
    if (HasFailure()) return;

    // One more round run to its end leaves every key at that round's value.
    const pid_t pid = SpawnWriter(path_, err_file, 1);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(err_file);
    auto store = Reopen();
    const int round = store->GetInt(store_writer::kRoundKey);
    EXPECT_EQ(round, last_round + 1);
    for (int i = 0; i < store_writer::kKeys; ++i) {
        EXPECT_EQ(store->GetInt(store_writer::IntKey(i)), store_writer::IntValue(round, i));
        EXPECT_TRUE(store->GetString(store_writer::TextKey(i)) == store_writer::TextValue(round, i));
    }
    EXPECT_TRUE(ReadFile(err_file).empty()) << ReadFile(err_file);
}

TEST_F(StoreFileTest, GroupWriterKilledAtRandomMomentsLeavesWholeRounds) {
    const fs::path err_file = dir_.path() / "writer.err";
    const int last_round = KillWriterAtRandomMoments(path_, err_file, true, 777, [this] { return Reopen(); });
    EXPECT_GT(last_round, 0) << "no round was ever finished";
    EXPECT_TRUE(ReadFile(err_file).empty()) << ReadFile(err_file);
}

}  // namespace
