// The music of a long run: from the title, the built-in player goes through
// the map into the level, back to the map and so on for 400 s of game time.
// At every frame exactly one music loop plays, the one of the scene shown:
// the title's music on the title and the map (kept across the load, or
// started again by the map's music check), the level's music in the level
// until it is won, then the success music.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "scenes/game.h"

namespace {

bool IsMusic(const std::string& clip) { return clip.rfind("music_", 0) == 0; }

TEST(MusicRun, OneMusicLoopAtATimeAndTheOneOfTheSceneShown) {
    eng::Engine e(eng::EngineOptions{.seed = 5});
    e.assets().SetRoot(eng::FindAssetRoot(""));  // the clips' real lengths
    game::Register(e);
    game::InstallAutoplay(e);

    bool won = false;
    std::set<std::string> loops;  // music loops playing, as the log tells it
    std::vector<std::string> faults;
    e.log().listeners.push_back([&](const std::string& line) {
        if (line == "Level Completed") won = true;
        const std::string start = "AUDIO: loop start ", stop = "AUDIO: loop stop ";
        if (line.rfind(start, 0) == 0 && IsMusic(line.substr(start.size()))) {
            if (!loops.empty())
                faults.push_back("at " + std::to_string(e.time()) + " s " + line + " while " + *loops.begin() +
                                 " plays");
            loops.insert(line.substr(start.size()));
        } else if (line.rfind(stop, 0) == 0) {
            loops.erase(line.substr(stop.size()));
        }
    });

    e.LoadSceneNow(game::kFirstScene);
    std::map<std::string, int> framesIn;
    int levels = 0, checked = 0;
    long long loads = e.sceneLoads();
    while (e.time() < 400) {
        e.Step(1.f / 60);
        if (e.sceneLoads() != loads) {
            // Built at the end of this frame; it starts (and the level
            // takes over from the map's music) in the next one.
            loads = e.sceneLoads();
            won = false;
            if (e.sceneName().rfind("casino_level_", 0) == 0) ++levels;
            continue;
        }
        const std::string& scene = e.sceneName();
        const bool inLevel = scene.rfind("casino_level_", 0) == 0;
        std::string want = !inLevel ? "music_title" : won ? "music_success" : "music_level";
        std::vector<std::string> music;
        for (auto* c : e.sounds().PlayingLoops())
            if (IsMusic(c->name)) music.push_back(c->name);
        ASSERT_EQ(music.size(), 1u) << "at " << e.time() << " s in " << scene << (music.empty() ? "" : ": " + music[0])
                                    << (music.size() > 1 ? " and " + music[1] : "");
        ASSERT_EQ(music[0], want) << "at " << e.time() << " s in " << scene;
        ++framesIn[scene];
        ++checked;
    }
    EXPECT_TRUE(faults.empty()) << faults.front();
    // The run went round: title, map and at least two levels.
    EXPECT_GT(framesIn["Title"], 0);
    EXPECT_GT(framesIn["LevelMap"], 0);
    EXPECT_GE(levels, 2);
    EXPECT_GT(checked, 60 * 390);
}

}  // namespace
