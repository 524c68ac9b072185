// The values the store writer puts into its store, shared with the test that
// checks what a killed writer left behind. Round r writes every key with its
// round-r value, then "round" = r.
#pragma once

#include <string>

namespace store_writer {

constexpr int kKeys = 6;
constexpr const char* kRoundKey = "round";

// GCC 12 wrongly warns that joining a literal and a string may overlap (its
// bug 105329), in the three functions below.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
inline std::string IntKey(int i) { return "n" + std::to_string(i); }
inline std::string TextKey(int i) { return "s" + std::to_string(i); }

inline int IntValue(int round, int i) { return round * 100 + i; }

// "r<round>k<i>:" followed by a run of letters whose length changes from
// round to round, up to a few pages, so that writes move data around the file.
inline std::string TextValue(int round, int i) {
    std::string v = "r" + std::to_string(round) + "k" + std::to_string(i) + ":";
    v.append(static_cast<size_t>((round * 997 + i * 1499) % 60000), static_cast<char>('a' + i));
    return v;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace store_writer
