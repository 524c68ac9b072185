#include <cstdio>

#include "game.h"
#include "scenes.h"

namespace game {

void Register(eng::Engine& e) {
    // The level files are read once, when the game first starts; a refused
    // file is reported here and its level is left out (its marker stays locked).
    if (!Levels().loaded) {
        SetLevels(LoadLevels(LevelFolder(e.assets().root())));
        for (const auto& why : Levels().refusals) std::fprintf(stderr, "LEVELS: %s\n", why.c_str());
    }
    e.RegisterScene(kFirstScene, BuildTitle);
    e.RegisterScene("LevelMap", BuildLevelMap);
    for (const auto& entry : Levels().levels) {
        LevelData level = entry.second;
        e.RegisterScene(LevelSceneName(entry.first), [level](eng::Scene& s) { BuildLevel(s, level); });
    }
    RegisterTemplates(e);
}

}  // namespace game
