// The level map's controller: at map start it shows what the progress record
// asks for (nothing yet, the unlock of the next level with the medals of the
// one just completed, or the open levels' markers on later visits); and the
// pulsing highlight.
#pragma once

#include <vector>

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
    eng::GameObject* lburst = nullptr;  // template of the unlock burst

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
    // Every level's marker spot (x, y), level 1 first; set in the scene.
    // Level 2 uses the fixed places above; a level N from 3 on has its
    // player marker, burst, highlight and the coins of level N - 1 placed
    // around the spots as level 2's are around theirs.
    std::vector<eng::Vec2> levelspots;

    void Wiring(eng::WiringCheck& w) const override;
    eng::Vec3 PlayerOn(int n) const;
    eng::Vec3 MarkerAt(int n) const;
    eng::Vec3 HighlightOn(int n) const;
    eng::Vec3 BurstAt(int n) const;
    // The medal coins beside level n (0 bronze, 1 silver, 2 gold).
    eng::Vec3 CoinBeside(int n, int medal) const;

    void Start() override;
    eng::Routine SetCoinsAndMove();
    eng::Routine SetCurrLevel();

private:
    eng::Routine PlaceCoin(eng::GameObject* coin, eng::Vec3 at, float seconds);
    void CoinSound();
    void PlaceLevel2Marker();
    // Level n's marker (n of 3 and more), unless the scene already has it.
    void PlaceMarker(int n);
    // The unlock of level m (3 and more): the markers before it, the coins
    // of level m - 1, the walk, the burst, the new marker and its highlight.
    eng::Routine UnlockLevel(int m);
    eng::Routine PlaceCoins(int level, const std::string& medal);
    int OpenLevels() const;  // the highest level whose marker the map shows

    bool playsoundonce = false;
};

// The pulse of a level highlight, from when its object starts.
class LevelHighlighter : public eng::Behaviour<LevelHighlighter> {
public:
    void Start() override;
};

}  // namespace game
