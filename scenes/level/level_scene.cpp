#include "../scenes.h"

namespace game {

void BuildLevel(eng::Scene& s) {
    auto& cam = s.Create("Main Camera");
    cam.localPosition = {0, 0, -20};
    cam.Add<eng::Camera>().orthographicSize = 8;
}

void RegisterTemplates(eng::Engine&) {}

}  // namespace game
