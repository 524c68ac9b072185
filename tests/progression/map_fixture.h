// Builds the real game, loads a scene with a given progress record and steps
// it frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "scenes/game.h"
#include "scenes/level/navigation.h"

namespace map_test {

constexpr float kStep = 1.f / 60;

// One progress record: unset optionals are keys that do not exist.
struct Record {
    std::optional<std::string> fromLevel;
    std::optional<int> unlocked;
    std::optional<std::string> anim2;
    std::optional<std::string> coins1;
    std::vector<std::pair<std::string, std::string>> more;  // other string keys
};

class MapFixture {
public:
    explicit MapFixture(eng::EngineOptions o = {}) : e(o) { game::Register(e); }

    void Write(const Record& r) {
        auto& p = e.store();
        if (r.fromLevel) p.SetString("From_Level", *r.fromLevel);
        if (r.unlocked) p.SetInt("unlocked_level", *r.unlocked);
        if (r.anim2) p.SetString("unlocked_level_anim_2", *r.anim2);
        if (r.coins1) p.SetString("Coins_Level_1", *r.coins1);
        for (auto& [k, v] : r.more) p.SetString(k, v);
    }
    void Load(const std::string& scene = "LevelMap") { e.LoadSceneNow(scene); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) e.Step(kStep);
    }
    void Seconds(double s) { Steps(static_cast<int>(std::lround(s * 60))); }

    eng::GameObject* Find(const std::string& name) { return e.scene().Find(name); }
    int Count(const std::string& name) {
        int n = 0;
        for (auto& o : e.scene().objects())
            if (!o->IsTemplate() && !o->IsDestroyed() && o->name == name && o->activeInHierarchy()) ++n;
        return n;
    }
    void Tap(const eng::GameObject& o) { e.TapWorld(o.position()); }

    eng::Engine e;
};

// A level's end screens built by hand around the real buttons, as scene
// "End": the camera, the success screen at `screenAt` and the failure banner,
// both inactive as the level start leaves them.
struct EndScreens {
    eng::GameObject* screen = nullptr;
    eng::GameObject* banner = nullptr;
};
inline void RegisterEndScene(MapFixture& f, EndScreens& out, eng::Vec3 screenAt, float fitWidth) {
    f.e.RegisterScene("End", [&out, screenAt, fitWidth](eng::Scene& s) {
        auto& cam = s.Create("Main Camera");
        cam.localPosition = {0, 0, -20};
        auto& c = cam.Add<eng::Camera>();
        c.orthographicSize = 8;
        c.fitWidth = fitWidth;
        out.screen = &s.Create("successscreen");
        out.screen->localPosition = screenAt;
        out.screen->SetActive(false);
        out.banner = &s.Create("levelfailedbanner");
        out.banner->localPosition = {0, -15, -6.56f};
        out.banner->SetActive(false);
        game::AddLevelNavigation(s, *out.screen, *out.banner);
    });
}

inline bool Near(eng::Vec3 a, eng::Vec3 b, float eps = 1e-3f) { return (a - b).Length() < eps; }

}  // namespace map_test
