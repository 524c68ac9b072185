// What the level-end writer plays, shared with the test that kills it: round
// k completes level k with a score in the bronze, silver or gold tier in turn.
#pragma once

#include <string>

namespace level_end_writer {

struct Thresholds {
    float target, second, third;
};

// Tier of level k: 0 bronze, 1 silver, 2 gold.
inline int Tier(int k) { return (k - 1) % 3; }
inline const char* MedalOf(int k) {
    static const char* names[] = {"Bronze", "Silver", "Gold"};
    return names[Tier(k)];
}
inline int Score(int k, const Thresholds& t) {
    const float base[] = {t.target, t.second, t.third};
    return static_cast<int>(base[Tier(k)]) + k % 7;
}

}  // namespace level_end_writer
