#include "game.h"
#include "progression/settings_panel.h"
#include "scenes.h"

namespace game {

void Register(eng::Engine& e) {
    e.RegisterScene(kFirstScene, BuildTitle);
    e.RegisterScene("LevelMap", BuildLevelMap);
    e.RegisterScene("casino_level_1", BuildLevel);
    RegisterTemplates(e);
    // The player's sound settings hold in every scene, from its first sound.
    e.onSceneBuilt.push_back(ApplySoundSettings);
}

}  // namespace game
