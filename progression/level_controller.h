// The level map's controller: at map start it shows what the progress record
// asks for (nothing yet, the unlock of level 2 with the medals of level 1, or
// the level-2 marker on later visits); and the pulsing highlight.
#pragma once

#include "engine/engine.h"

namespace game {

class LevelController : public eng::Behaviour<LevelController> {
public:
    eng::GameObject* playermarker = nullptr;
    eng::GameObject* bronzecoinpref = nullptr;  // templates of the medal coins beside a marker
    eng::GameObject* silvercoinpref = nullptr;
    eng::GameObject* goldcoinpref = nullptr;
    eng::GameObject* levelhighlight = nullptr;  // template carrying LevelHighlighter
    eng::GameObject* levelmarker = nullptr;     // template of a level marker (LevelSelect)
    const eng::AudioClip* coinsuccesssound = nullptr;
    eng::GameObject* lburst = nullptr;          // template of the unlock burst

    // Fixed places on the map.
    static constexpr eng::Vec3 kPlayerOnLevel1{-2.45f, -4.01f, -0.03f};
    static constexpr eng::Vec3 kPlayerOnLevel2{-0.89f, -3.32f, -0.03f};
    static constexpr eng::Vec3 kBronzeCoin{-2.63f, -4.74f, -0.04f};
    static constexpr eng::Vec3 kSilverCoin{-2.44f, -4.77f, -0.04f};
    static constexpr eng::Vec3 kGoldCoin{-2.25f, -4.74f, -0.04f};
    static constexpr eng::Vec3 kUnlockBurst{-0.9f, -3.86f, -0.05f};
    static constexpr eng::Vec3 kLevel2Marker{-0.89f, -3.86f, -0.03f};
    static constexpr eng::Vec3 kLevel2Highlight{-0.89f, -4.f, -0.01f};
    static constexpr eng::Vec3 kCoinScale{0.08f, 0.08f, 1.f};

    void Start() override;
    eng::Routine SetCoinsAndMove();
    eng::Routine SetCurrLevel();

private:
    eng::Routine PlaceCoin(eng::GameObject* coin, eng::Vec3 at, float seconds);
    void CoinSound();
    void PlaceLevel2Marker();

    bool playsoundonce = false;
};

// The pulse of a level highlight, from when its object starts.
class LevelHighlighter : public eng::Behaviour<LevelHighlighter> {
public:
    void Start() override;
};

}  // namespace game
