#include "game.h"
#include "scenes.h"

namespace game {

void Register(eng::Engine& e) {
    e.RegisterScene(kFirstScene, BuildTitle);
    e.RegisterScene("LevelMap", BuildLevelMap);
    e.RegisterScene("casino_level_1", BuildLevel);
    RegisterTemplates(e);
}

}  // namespace game
