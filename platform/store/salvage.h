// Reading what can still be read from a progress file that cannot be used as
// it is (damaged pages, a damaged header, a cut-off end). Private to
// platform/store; native builds only.
#pragma once

#include <string>

#include "value_map.h"

struct sqlite3_stmt;

namespace eng::store_detail {

// Our files carry this application id ("RLM1") in their header.
inline constexpr int kApplicationId = 0x524C4D31;

struct Salvaged {
    ValueMap values;
    int count = 0;  // how many values were read
};

// Reads the file's bytes into memory, mends the header fields a reader needs
// (file format versions, schema format) and reads every row of the progress
// table that can be reached, from the front and from the back. A file that
// is not one of ours (no SQLite header, another application id) gives
// nothing. Never writes anything.
Salvaged SalvageValues(const std::string& path);

// A value as the table holds it: integers (and reals, saturated) as int,
// text and blobs as text; a null is no value (false).
bool ReadColumnValue(::sqlite3_stmt* s, int col, Value* out);

// An SQLite message on one line.
std::string OneLine(std::string text);
// The first problem of an integrity check's report, on one short line.
std::string FirstProblem(const std::string& report);

}  // namespace eng::store_detail
