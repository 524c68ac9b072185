/*
 * Builds a self-running cascade scene and registers it by name. Build lays out camera, board,
 * reels and labels once, and hands Cascade pointers to the objects it moves or rewrites. From then
 * on Cascade.Update drives everything: it clears tiles, spawns bursts, drops tiles, scrolls the
 * strips and refreshes both texts. The two halves share their geometry as plain numbers (8 x 8
 * cells one unit apart, strips five tiles long), so a change on one side needs the same change on
 * the other.
 */
#include "bench_scene.h"

#include <cmath>
#include <string>
#include <vector>

namespace bench {

namespace {

// Twelve names; the literal 12 in the random pick and in both modulo patterns is this count and
// must change with it.
const char* kTiles[] = {"tile_seven_spin",   "tile_seven_treasure", "tile_seven_dice",   "tile_bar_spin",
                        "tile_bar_treasure", "tile_bar_dice",       "tile_bell_spin",    "tile_bell_treasure",
                        "tile_bell_dice",    "tile_gem_spin",       "tile_gem_treasure", "tile_gem_dice"};

// Clears a few tiles every half second and lets the columns fall again, so
// there is always movement, as in a long cascade.
class Cascade : public eng::Behaviour<Cascade> {
public:
    std::vector<eng::GameObject*> tiles;  // 64, row-major from the top
    std::vector<eng::GameObject*> reelTiles;
    eng::GameObject* burst = nullptr;  // template
    eng::TextMesh* score = nullptr;
    eng::TextLabel* credits = nullptr;
    std::vector<const eng::Sprite*> sprites;

    void Update() override {
        float dt = DeltaTime();
        timer_ += dt;
        if (timer_ > 0.5f) {
            // Resetting to 0 drops the excess over half a second, so a long frame causes one
            // clear, not several.
            timer_ = 0;
            // The indexing relies on exclusive upper bounds: row is then at most 5, and row + 2 =
            // 7 is still on the board.
            int col = Rand().RangeInt(0, 8), row = Rand().RangeInt(0, 6);
            for (int r = row; r < row + 3; ++r) {
                eng::GameObject* t = tiles[r * 8 + col];
                // A copy, taken before the tile is moved. The board sits at x 0, y 0, so the local
                // position also serves for the burst.
                eng::Vec3 p = t->localPosition;
                auto& b = scene().Instantiate(*burst, {p.x, p.y, 0.5f});
                b.Get<eng::ParticleSystem>()->startTime = Time();
                bursts_.push_back({&b, Time()});
                // Eight rows up keeps the three tiles' spacing: homes 1.5, 0.5 and -0.5 become
                // 9.5, 8.5 and 7.5. Each tile keeps its slot and returns to the same home, so the
                // rest of the column stays put.
                t->localPosition.y += 8;  // back in above the board
                t->Get<eng::SpriteRenderer>()->sprite = sprites[Rand().RangeInt(0, 12)];
                points_ += 30;
            }
        }
        for (int i = 0; i < 64; ++i) {  // fall to the home row
            eng::GameObject* t = tiles[i];
            const int row = i / 8;
            float home = 3.5f - static_cast<float>(row);
            // The max stops a tile exactly at home however long the frame was.
            if (t->localPosition.y > home) t->localPosition.y = std::max(home, t->localPosition.y - 9.f * dt);
        }
        for (auto* r : reelTiles) {  // reel strips scroll through their window
            r->localPosition.y -= 6.f * dt;
            // Adding the full strip length, rather than setting a fixed y, keeps the tiles one
            // unit apart: -2.6 becomes 2.4.
            if (r->localPosition.y < -2.5f) r->localPosition.y += 5.f;
        }
        // Bursts are queued in spawn order, so checking the front is enough. The 0.7 s outlasts
        // the particles' 0.6 s lifetime, and the entry is erased with its object so it is not
        // destroyed twice.
        while (!bursts_.empty() && Time() - bursts_.front().second > 0.7) {
            scene().Destroy(*bursts_.front().first);
            bursts_.erase(bursts_.begin());
        }
        if (score) score->text = std::to_string(points_);
        if (credits) credits->text = "CREDITS " + std::to_string(5000 - points_ / 10);
    }

private:
    float timer_ = 0;
    int points_ = 0;
    std::vector<std::pair<eng::GameObject*, double>> bursts_;
};

void Build(eng::Scene& s) {
    auto& assets = s.engine().assets();
    auto& camObj = s.Create("Main Camera");
    camObj.localPosition = {0, 0, -20};
    auto& cam = camObj.Add<eng::Camera>();
    cam.orthographicSize = 8;
    cam.fitWidth = 9.4f;
    cam.background = {0.08f, 0.02f, 0.1f, 1};

    auto sprite = [&](const char* name, eng::Vec3 at, eng::GameObject* parent = nullptr) -> eng::GameObject& {
        auto& o = s.Create(name, parent);
        o.localPosition = at;
        o.Add<eng::SpriteRenderer>().sprite = assets.sprite(name);
        return o;
    };
    sprite("level_background", {0, 0, 10});
    sprite("board_frame", {0, 0, 2});
    auto& board = s.Create("Board");
    board.localPosition = {0, 0, 1};
    // Must come before the tile and reel loops, which take their sprites from cascade.sprites.
    auto& cascade = s.Create("Cascade").Add<Cascade>();
    for (auto* n : kTiles) cascade.sprites.push_back(assets.sprite(n));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            auto& t = s.Create("slot_" + std::to_string(r) + "_" + std::to_string(c), &board);
            // The same home formula as in Update: row 0 is at y 3.5, row 7 at -3.5.
            t.localPosition = {c - 3.5f, 3.5f - r, 0};
            // Steps of 5 down and 7 across never repeat a sprite in adjacent cells; r = 1, c = 2
            // gives 19 % 12 = 7, tile_bell_treasure.
            t.Add<eng::SpriteRenderer>().sprite = cascade.sprites[(r * 5 + c * 7) % 12];
            cascade.tiles.push_back(&t);
        }
    sprite("coin_collector", {0, -5.2f, 0.5f});

    // Three reels over a strip, clipped to their cells.
    auto& window = sprite("reel_window", {0, 5.5f, 0.8f});
    // Static because the sprite renderers keep pointers to these after Build returns; each Build
    // points them at its own holders.
    static eng::Material masker[3];
    for (int k = 0; k < 3; ++k) {
        auto& holder = s.Create("Reel" + std::to_string(k));
        holder.localPosition = {k - 1.f, 5.5f, 0.6f};
        // Tied to the holder, which stays still while its child tiles scroll past.
        masker[k] = {"Masker", &holder, {1, 1}};
        for (int i = 0; i < 5; ++i) {
            auto& t = s.Create("reeltile", &holder);
            t.localPosition = {0, i - 2.f, 0};
            auto& sr = t.Add<eng::SpriteRenderer>();
            // Steps of 3 keep each reel to one family: reel 0 gets the spin names, reel 1
            // treasure, reel 2 dice.
            sr.sprite = cascade.sprites[(i * 3 + k) % 12];
            sr.material = &masker[k];
            cascade.reelTiles.push_back(&t);
        }
    }
    sprite("selector", {0, 5.5f, 0.4f});
    (void)window;

    // Update copies this template three times per clear. Clears are over 0.5 s apart and bursts go
    // after 0.7 s, so at most six are left after an update: 144 particles.
    auto& burst = s.CreateTemplate("burst");
    auto& ps = burst.Add<eng::ParticleSystem>();
    ps.count = 24;
    ps.startLifetime = 0.6f;
    ps.startSpeed = 3;
    ps.startSize = 0.25f;
    ps.gravity = 4;
    ps.color = {1, 0.85f, 0.3f, 1};
    ps.sprite = assets.sprite("spark");
    auto& flash = burst.Add<eng::SpriteRenderer>();
    flash.sprite = assets.sprite("burst_a_2");
    cascade.burst = &burst;

    auto& scoreObj = s.Create("ScoreText");
    scoreObj.localPosition = {0, -6.6f, 0};
    auto& score = scoreObj.Add<eng::TextMesh>();
    score.size = 0.8f;
    score.color = {1, 0.9f, 0.4f, 1};
    score.outline = {0.3f, 0.05f, 0, 1};
    cascade.score = &score;

    auto label = [&](const char* name, eng::Vec2 anchor, eng::Vec2 pos, const char* text) -> eng::TextLabel& {
        auto& o = s.Create(name);
        auto& r = o.Add<eng::UIRect>();
        r.anchor = anchor;
        r.position = pos;
        r.size = {300, 110};
        o.Add<eng::UIImage>().sprite = assets.sprite("label_panel");
        auto& l = o.Add<eng::TextLabel>();
        l.text = text;
        l.fontSize = 44;
        l.color = {1, 0.95f, 0.8f, 1};
        return l;
    };
    // Update overwrites this text each frame; the start value matches zero points. The bet label
    // below stays as written.
    cascade.credits = &label("Credits", {0, 1}, {170, -80}, "CREDITS 5000");
    label("Bet", {1, 1}, {-170, -80}, "BET 50");
    auto& spin = s.Create("SpinButton");
    auto& sr = spin.Add<eng::UIRect>();
    sr.anchor = {0.5f, 0};
    sr.position = {0, 210};
    sr.size = {330, 330};
    spin.Add<eng::UIImage>().sprite = assets.sprite("spin_button_active");
    spin.Add<eng::Button>();
}

}  // namespace

void RegisterBenchScene(eng::Engine& e) { e.RegisterScene(kCascadeScene, Build); }

}  // namespace bench
