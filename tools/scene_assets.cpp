// Lists the asset files a scene needs for its first frames: the pictures of
// every object it builds (shown or not yet), what its first frames actually
// load, the fonts its text uses and the sounds it names, as paths under the
// assets folder, one a line. The web build packs these apart, so that the first frame waits
// for nothing else (tools/build_web.sh).
//
//   scene_assets [--assets DIR] [--frames N] [--sound-lengths] [--drawn] SCENE
// --sound-lengths: for each sound, "path seconds" (the page may let the
// sounds come later, and the game needs their lengths when they are named).
// --drawn: only what the first frames draw (pictures and fonts): the page
// lets the rest of the scene's files (a hidden panel's) come right after.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "gl/draw_list_builder.h"
#include "scenes/game.h"

int main(int argc, char** argv) {
    std::string scene, root = eng::FindAssetRoot(argv[0]);
    int frames = 30;
    bool lengths = false, drawn = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) root = argv[++i];
        else if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (a == "--sound-lengths") lengths = true;
        else if (a == "--drawn") drawn = true;
        else if (!a.empty() && a[0] != '-' && scene.empty()) scene = a;
        else {
            std::fprintf(stderr, "scene_assets: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (scene.empty()) {
        std::fprintf(stderr, "usage: scene_assets [--assets DIR] [--frames N] [--sound-lengths] [--drawn] SCENE\n");
        return 2;
    }
    eng::Engine e(eng::EngineOptions{.seed = 1});
    e.assets().SetRoot(root);
    game::Register(e);
    if (!e.HasScene(scene)) {
        std::fprintf(stderr, "scene_assets: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    e.LoadSceneNow(scene);
    gfx::NoTextures tex;
    gfx::DrawListBuilder b(tex);
    b.SetRoot(root);
    b.Init();
    std::set<std::string> files{"sprites/manifest.txt"};
    auto add = [&](const std::string& path) {
        if (path.rfind(root + "/", 0) == 0) files.insert(path.substr(root.size() + 1));
    };
    // Every picture and font an object of the scene names, shown or not.
    auto addSprites = [&] {
        auto sprite = [&](const eng::Sprite* s) {
            if (s && !s->missing) files.insert("sprites/" + s->name + ".png");
        };
        auto font = [&](const eng::Font* f) {
            if (f && !f->path.empty()) add(f->path);
        };
        for (auto& o : e.scene().objects())
            for (auto& c : o->components()) {
                if (auto* sr = dynamic_cast<eng::SpriteRenderer*>(c.get())) sprite(sr->sprite);
                else if (auto* im = dynamic_cast<eng::UIImage*>(c.get())) sprite(im->sprite);
                else if (auto* ps = dynamic_cast<eng::ParticleSystem*>(c.get())) sprite(ps->sprite);
                else if (auto* tm = dynamic_cast<eng::TextMesh*>(c.get())) font(tm->font);
                else if (auto* tl = dynamic_cast<eng::TextLabel*>(c.get())) font(tl->font);
                else if (auto* an = dynamic_cast<eng::Animator*>(c.get())) {
                    std::vector<const eng::AnimationClip*> clips{an->idle};
                    for (auto& st : an->states()) clips.push_back(st.clip);
                    for (auto* cl : clips)
                        if (cl)
                            for (auto* f : cl->frames) sprite(f);
                }
            }
    };
    if (!drawn) addSprites();
    const long long loads = e.sceneLoads();
    for (int f = 0; f < frames; ++f) {
        e.Step(1.f / 60);
        if (e.sceneLoads() != loads) break;  // it went on to another scene: not the first frames' business
        b.Build(e, e.width(), e.height());
        if (!drawn) addSprites();
    }
    for (auto& name : b.atlas().names())
        if (!name.empty() && name[0] != ' ') files.insert("sprites/" + name + ".png");
    for (auto& path : b.glyphs().fontPaths()) add(path);
    if (drawn) {
        for (auto& f : files) std::printf("%s\n", f.c_str());
        return 0;
    }
    // The sounds it named (their length is read when they are named).
    std::vector<std::string> sounds;
    for (auto& [name, clip] : e.assets().clips())
        if (!clip->missing) {
            add(clip->path);
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, " %.3f", static_cast<double>(clip->length));
            sounds.push_back(clip->path.substr(root.size() + 1) + seconds);
        }
    if (lengths) {
        for (auto& s : sounds) std::printf("%s\n", s.c_str());
        return 0;
    }
    for (auto& f : files) std::printf("%s\n", f.c_str());
    return 0;
}
