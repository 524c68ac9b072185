#include "monkey.h"

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace game {

namespace {

// The monkey's own fingers; finger 0 is the mouse and the built-in player's.
constexpr int kFirstFinger = 1, kFingers = 5;
constexpr double kRestMin = 0.2, kRestMax = 2.5;  // seconds between gestures (steps taken, paused ones too)
// Key presses, in percent of the gestures: the back key (Escape) and the
// full-screen key (F11). The back key opens the level's pause menu; while a
// menu holds the game the monkey mostly presses back again, and always once
// the menu has been open kMostInMenu seconds, so that the game goes on.
constexpr int kBackPercent = 4, kFullscreenPercent = 2;
constexpr double kBackInMenu = 0.85, kMostInMenu = 8;

// One finger's path: where it is at each of its frames, then up or cancelled.
struct Stroke {
    int finger = 0;
    int startFrame = 0;
    std::vector<eng::Vec2> path;  // one point per frame from the press
    bool cancel = false;
};

struct Monkey {
    explicit Monkey(uint64_t seed) : rng(seed) {}

    std::mt19937_64 rng;
    std::vector<Stroke> strokes;
    long long frame = 0;
    double restUntil = 0;
    double menuSince = -1;  // when the game was paused by a menu, or -1

    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }

    eng::Vec2 Point(const eng::Engine& e) {
        return {static_cast<float>(Uniform(0, e.width())), static_cast<float>(Uniform(0, e.height()))};
    }

    int FreeFinger() const {
        for (int f = kFirstFinger; f < kFirstFinger + kFingers; ++f)
            if (std::none_of(strokes.begin(), strokes.end(), [f](const Stroke& s) { return s.finger == f; })) return f;
        return -1;
    }

    void Add(int startIn, eng::Vec2 from, eng::Vec2 to, int frames, bool cancel = false) {
        const int f = FreeFinger();
        if (f < 0) return;
        Stroke s;
        s.finger = f;
        s.startFrame = static_cast<int>(frame) + startIn;
        frames = std::max(frames, 1);
        for (int i = 0; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            s.path.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        s.cancel = cancel;
        strokes.push_back(std::move(s));
    }

    void StartGesture(eng::Engine& e) {
        eng::Input& in = e.input();
        if (menuSince >= 0 && (e.runTime() - menuSince > kMostInMenu || Uniform(0, 1) < kBackInMenu)) {
            in.Back();
            return;
        }
        const int key = Int(0, 99);
        if (key < kBackPercent) {
            in.Back();
            return;
        }
        if (key < kBackPercent + kFullscreenPercent) {
            in.ToggleFullscreen();
            return;
        }
        const eng::Vec2 p = Point(e);
        switch (Int(0, 8)) {
            case 0:  // tap
            case 1: Add(0, p, p, 1); break;
            case 2:  // a burst of taps at nearly one place
                for (int i = 0, n = Int(2, 6); i < n; ++i) {
                    eng::Vec2 q{p.x + static_cast<float>(Uniform(-20, 20)), p.y + static_cast<float>(Uniform(-20, 20))};
                    Add(i * Int(2, 5), q, q, 1);
                }
                break;
            case 3: Add(0, p, p, Int(40, 90)); break;         // long press
            case 4: Add(0, p, Point(e), Int(15, 60)); break;  // drag
            case 5: Add(0, p, Point(e), Int(2, 6)); break;    // swipe
            case 6: {                                         // pinch
                const eng::Vec2 c = p;
                const float a = static_cast<float>(Uniform(20, 200)), b = static_cast<float>(Uniform(20, 200));
                const int n = Int(10, 40);
                Add(0, {c.x - a, c.y}, {c.x - b, c.y}, n);
                Add(0, {c.x + a, c.y}, {c.x + b, c.y}, n);
                break;
            }
            case 7: Add(0, p, Point(e), Int(5, 30), true); break;  // a touch the system cancels
            case 8:                                                // several fingers at once
                for (int i = 0, n = Int(2, kFingers); i < n; ++i) Add(Int(0, 6), Point(e), Point(e), Int(1, 40));
                break;
        }
    }

    void Frame(eng::Engine& e) {
        eng::Input& in = e.input();
        for (auto it = strokes.begin(); it != strokes.end();) {
            const long long i = frame - it->startFrame;
            if (i < 0) {
                ++it;
                continue;
            }
            const size_t at = static_cast<size_t>(i);
            if (at == 0) in.Down(it->finger, it->path[0]);
            else if (at < it->path.size()) in.Move(it->finger, it->path[at]);
            if (at + 1 >= it->path.size()) {
                if (it->cancel) in.Cancel(it->finger);
                else in.Up(it->finger, it->path.back());
                it = strokes.erase(it);
            } else {
                ++it;
            }
        }
        if (!e.paused()) menuSince = -1;
        else if (menuSince < 0) menuSince = e.runTime();
        if (strokes.empty() && e.runTime() >= restUntil) {
            StartGesture(e);
            restUntil = e.runTime() + Uniform(kRestMin, kRestMax);
        }
        ++frame;
    }
};

}  // namespace

void InstallMonkey(eng::Engine& engine, uint64_t seed) {
    auto m = std::make_shared<Monkey>(seed);
    engine.onFrame.push_back([m](eng::Engine& e) { m->Frame(e); });
}

}  // namespace game
