// The built-in player keeps what it remembers per engine: an engine made
// where an earlier one stood (a balancing run plays many levels in one
// process) gets a player that starts afresh, and plays its seed as a fresh
// process would.
#include <optional>

#include "level/level_fixture.h"

namespace level_test {
namespace {

std::vector<std::string> PlayToTheEnd(Level& L) {
    EXPECT_TRUE(L.Until([&] { return L.Logged("Level Completed") || L.Logged("Level Failed"); }, 300));
    return L.e.log().lines();
}

TEST(PlayerRestart, AnEngineInThePlaceOfAnotherPlaysItsSeedAsAFreshOne) {
    std::optional<Level> L;
    L.emplace(5, /*autoplay=*/true);
    // Stopped when the player has chosen a strip (a new selection frame)
    // after its first turn and not yet spun it.
    auto frame = [&]() -> uint64_t {
        auto* f = L->e.scene().Find("selector(Clone)");
        return f ? f->order() : 0;
    };
    ASSERT_TRUE(L->Until([&] { return L->e.log().Count("No matches found return control") >= 2; }, 60));
    const uint64_t before = frame();
    ASSERT_TRUE(L->Until([&] { return frame() > before && L->spinner->canselect; }, 60));
    const void* first = &L->e;
    L.reset();
    L.emplace(5, /*autoplay=*/true);
    ASSERT_EQ(static_cast<const void*>(&L->e), first);
    std::vector<std::string> again = PlayToTheEnd(*L);
    L.reset();
    Level fresh(5, /*autoplay=*/true);
    EXPECT_EQ(again, PlayToTheEnd(fresh));
}

}  // namespace
}  // namespace level_test
