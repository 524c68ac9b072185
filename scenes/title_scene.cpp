#include "scenes.h"

namespace game {

void BuildTitle(eng::Scene& s) {
    auto& cam = s.Create("Main Camera");
    cam.localPosition = {0, 0, -20};
    cam.Add<eng::Camera>().orthographicSize = 8;
}

}  // namespace game
