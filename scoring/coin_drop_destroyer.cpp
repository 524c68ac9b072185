#include "scoring/coin_drop_destroyer.h"

#include "scoring/score_tracker.h"

namespace game {

eng::Vec3 CoinDropDestroyer::HopTarget(float x, float distance) {
    if (x > 0) return {x - distance, 0, 0};
    if (x < 0) return {x + distance, 0, 0};
    return {0, 0, 0};
}

void CoinDropDestroyer::Start() {
    eng::InitTweens();
    float hop = Rand().RangeFloat(1, 2);
    float height = Rand().RangeFloat(1, 3);
    float hopTime = Rand().RangeFloat(0.3f, 0.5f);
    float sinkTime = Rand().RangeFloat(4, 5);
    auto seq = eng::MakeSequence(gameObject());
    seq->Join(eng::Jump(gameObject(), HopTarget(gameObject().position().x, hop), height, 1, hopTime));
    seq->Append(eng::MoveBy(gameObject(), {0, -10, 0}, sinkTime));
    // A coin that fell past the collector (a board wider than the tray)
    // still counts when its fall ends; the level end waits for every coin.
    // (The sequence also ends when its coin is gone: then nothing is left to count.)
    seq->OnComplete([coin = gameObject().weak()] {
        auto o = coin.lock();
        if (!o || o->IsDestroyed()) return;
        if (auto* tracker = o->scene().FindComponent<ScoreTracker>()) tracker->Collect(*o);
    });
}

}  // namespace game
