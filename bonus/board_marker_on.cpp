/*
 * Overwrites markeron on contact with a space, so FreeSpinBonus::RollIt, reading it after the
 * walk, awards the last one entered.
 */
#include "bonus/board_marker_on.h"

#include "bonus/board_value.h"

namespace game {

void BoardMarkerOn::OnContactBegin(eng::Area&, eng::Area& other) {
    auto& o = other.gameObject();
    if (o.tag != "BoardValue") return;
    if (auto* v = o.Get<BoardValue>()) markeron = v->myboardvalue;
}

}  // namespace game
