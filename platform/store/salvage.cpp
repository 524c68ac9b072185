/*
 * Loads a progress database into a byte string, patches header fields there and has SQLite open
 * the patched copy as an in-memory database. Three passes then gather rows into one Salvaged:
 * forwards through the table, backwards by rowid, and singly through the key index. An error ends
 * or skips part of a pass without a report, and what was found before it is kept. A file that
 * fails a check before the passes gives an empty result.
 */
#include "salvage.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace eng::store_detail {

namespace {

constexpr size_t kHeaderSize = 100;
constexpr size_t kMaxSalvageBytes = 256u << 20;  // a progress file is a few pages

// Needs at + 3 to lie inside the string. The casts to unsigned char keep bytes from 0x80 up from
// being sign-extended into the higher bits. Bytes 52 4C 4D 31 give 0x524C4D31.
uint32_t BigEndian32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// Rows in one direction until the first that cannot be read.
void ScanRows(sqlite3* db, const char* sql, Salvaged* out) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return;
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    // An error ends the loop just as the end of the table does; the rows read so far stay in out.
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(stmt.get(), 0));
        std::string key = k ? std::string(k, static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 0))) : std::string();
        Value v;
        if (!ReadColumnValue(stmt.get(), 1, &v)) continue;
        // Counts distinct keys: a row met again in the second pass is set again but not counted
        // again.
        if (!out->values.Has(key)) ++out->count;
        out->values.Set(key, std::move(v));
    }
}

// Rows reached through the key index, one by one: a damaged table page then
// loses only its own rows.
void LookUpThroughTheIndex(sqlite3* db, Salvaged* out) {
    std::vector<sqlite3_int64> rowids;
    // The rowids come from the index alone, so damaged table pages do not stop this walk. Going
    // both ways gets at entries on either side of a damaged index page. A sound index lists each
    // rowid twice: 1, 2, 3, then 3, 2, 1.
    for (const char* sql : {"SELECT rowid FROM progress INDEXED BY sqlite_autoindex_progress_1 ORDER BY key",
                            "SELECT rowid FROM progress INDEXED BY sqlite_autoindex_progress_1 ORDER BY key DESC"}) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) == SQLITE_OK)
            while (sqlite3_step(raw) == SQLITE_ROW) rowids.push_back(sqlite3_column_int64(raw, 0));
        sqlite3_finalize(raw);
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM progress WHERE rowid = ?1", -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return;
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    for (sqlite3_int64 id : rowids) {
        sqlite3_bind_int64(stmt.get(), 1, id);
        if (sqlite3_step(stmt.get()) == SQLITE_ROW) {
            const auto* k = static_cast<const char*>(sqlite3_column_blob(stmt.get(), 0));
            std::string key =
                k ? std::string(k, static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 0))) : std::string();
            Value v;
            // Drops the repeated rowids and, unlike ScanRows, leaves a value that is already there
            // as it is.
            if (!out->values.Has(key) && ReadColumnValue(stmt.get(), 1, &v)) {
                ++out->count;
                out->values.Set(key, std::move(v));
            }
        }
        // SQLite takes a new binding only after a reset. It is done after a failed step too, so
        // one bad row does not block the next.
        sqlite3_reset(stmt.get());
    }
}

}  // namespace

bool ReadColumnValue(sqlite3_stmt* s, int col, Value* out) {
    switch (sqlite3_column_type(s, col)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            // A real loses its fraction here, 2.9 becoming 2. The result is then clamped to the
            // int range: 3000000000 is stored as 2147483647.
            const sqlite3_int64 v = sqlite3_column_int64(s, col);
            *out = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
            return true;
        }
        case SQLITE_NULL: return false;
        default: {
            // The length comes from SQLite, so zero bytes inside a text survive. An empty blob has
            // a null pointer and still counts as a value, the empty string.
            const auto* p = static_cast<const char*>(sqlite3_column_blob(s, col));
            *out = p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
            return true;
        }
    }
}

// Line breaks and tabs turn into spaces, and spaces at the end are cut: "a\nb\n" becomes "a b".
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string FirstProblem(const std::string& report) {
    constexpr size_t kMax = 100;
    size_t at = 0;
    std::string line;
    // With <= an empty report still gets one round and gives an empty line. After the last line,
    // at becomes size + 1 and the loop ends.
    while (at <= report.size()) {
        size_t end = report.find('\n', at);
        if (end == std::string::npos) end = report.size();
        line = OneLine(report.substr(at, end - at));
        // Passes over blank lines and headings that start with "***", to stop at the first line
        // that tells of a problem.
        if (!line.empty() && line.rfind("***", 0) != 0) break;
        at = end + 1;
    }
    if (line.size() > kMax) line = line.substr(0, kMax) + "...";
    return line;
}

Salvaged SalvageValues(const std::string& path) {
    Salvaged out;
    std::ifstream in(path, std::ios::binary);
    if (!in) return out;
    std::string bytes;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // The size check comes first because the header offsets read and patched below all lie within
    // these 100 bytes.
    if (bytes.size() < kHeaderSize || bytes.size() > kMaxSalvageBytes) return out;
    if (bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) return out;
    if (BigEndian32(bytes, 68) != static_cast<uint32_t>(kApplicationId)) return out;

    // The fields that only say how to read the rest: a rollback-journal file
    // (versions 1), and a schema format that this SQLite reads.
    bytes[18] = 1;
    bytes[19] = 1;
    const uint32_t schema = BigEndian32(bytes, 44);
    if (schema < 1 || schema > 4) {
        bytes[44] = bytes[45] = bytes[46] = 0;
        bytes[47] = 4;
    }
    // A file cut off short: pad its last page and make the header's page
    // count the pages there are (SQLite refuses a count past the end).
    const uint32_t pageField =
        static_cast<uint32_t>(static_cast<unsigned char>(bytes[16])) << 8 | static_cast<unsigned char>(bytes[17]);
    // The field has 16 bits and cannot hold 65536, so the file format writes that page size as 1.
    const size_t pageSize = pageField == 1 ? 65536 : pageField;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return out;
    // With pages of 4096 bytes, a file of 10000 bytes grows to 12288, which is 3 pages.
    if (bytes.size() % pageSize) bytes.resize((bytes.size() / pageSize + 1) * pageSize, '\0');
    const uint32_t pages = static_cast<uint32_t>(bytes.size() / pageSize);
    if (BigEndian32(bytes, 28) != pages) {
        // Written big-endian, highest byte first: 3 pages become 0, 0, 0, 3.
        for (int i = 0; i < 4; ++i) bytes[28 + i] = static_cast<char>(pages >> (24 - 8 * i));
    }

    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return out;
    }
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    // Has to come from SQLite's own allocator: with FREEONCLOSE the database owns the buffer and
    // frees it, even when deserialize fails, so it is not freed here.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!copy) return out;
    std::copy(bytes.begin(), bytes.end(), copy);
    if (sqlite3_deserialize(db.get(), "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                            static_cast<sqlite3_int64>(bytes.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        return out;
    }
    ScanRows(db.get(), "SELECT key, value FROM progress", &out);
    // If of rows 1 to 9 only row 5 is unreadable, the first pass gets 1 to 4 and this one 9 down
    // to 6.
    ScanRows(db.get(), "SELECT key, value FROM progress ORDER BY rowid DESC", &out);
    LookUpThroughTheIndex(db.get(), &out);
    return out;
}

}  // namespace eng::store_detail
