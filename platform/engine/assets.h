// Named assets: sprites, sound clips, animation clips, fonts, materials.
// A missing asset gives a stand-in and one log line; it never crashes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "geometry.h"

namespace eng {

class GameObject;

struct Sprite {
    std::string name;
    Vec2 size{1, 1};  // world units, or reference pixels for UI sprites
    bool ui = false;
    bool missing = false;
};

struct AudioClip {
    std::string name;
    std::string path;
    float length = 0;  // seconds
    bool missing = false;
    bool music = false;  // a clip named "music_...": the music switch governs it, the effects switch the rest
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<const Sprite*> frames;  // shown evenly over the length
};

struct Font {
    std::string name;
    std::string path;
};

// A drawing material. A material with a clipTo object (such as "Masker", the
// reel strips' window) clips what it draws to a rectangle of clipSize centred
// on clipTo's world position.
struct Material {
    std::string name;
    GameObject* clipTo = nullptr;
    Vec2 clipSize{0, 0};
};

class Assets {
public:
    // `root` holds sprites/, sounds/, fonts/.
    void SetRoot(const std::string& root);
    const std::string& root() const { return root_; }
    void SetLog(void (*log)(const std::string&)) { log_ = log; }

    const Sprite* sprite(const std::string& name);
    const AudioClip* clip(const std::string& name);
    // A sound whose file comes later (the browser's download after the first
    // frame): named before its file is there, it has this length and is not
    // missing; it plays once the file is in.
    void ExpectSound(const std::string& name, float seconds) { expected_[name] = seconds; }
    // Whether a sprite's picture file has arrived, for what must not show a
    // stand-in while it is on its way (the browser's files after the first
    // frame): the platform answers for a path; without an answer every file is in.
    void SetArrivedCheck(std::function<bool(const std::string& path)> check) { arrived_ = std::move(check); }
    bool Arrived(const std::string& spriteName) const {
        return !arrived_ || arrived_(root_ + "/sprites/" + spriteName + ".png");
    }
    const Font* font(const std::string& name);
    // Frames "<prefix>_0" ... "<prefix>_<n-1>" played over `length` seconds.
    const AnimationClip* animation(const std::string& name, const std::string& framePrefix, int frames, float length,
                                   bool loop);

    const std::map<std::string, Sprite>& sprites() const { return sprites_; }
    const std::map<std::string, std::unique_ptr<AudioClip>>& clips() const { return clips_; }
    std::vector<std::string> missing() const { return missing_; }

private:
    void LoadManifest();
    void Missing(const std::string& what);
    std::string root_ = "assets";
    bool manifestLoaded_ = false;
    std::map<std::string, Sprite> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::map<std::string, std::unique_ptr<AnimationClip>> anims_;
    std::map<std::string, std::unique_ptr<Font>> fonts_;
    std::map<std::string, float> expected_;  // sounds whose files come later
    std::function<bool(const std::string&)> arrived_;
    std::vector<std::string> missing_;
    void (*log_)(const std::string&) = nullptr;
};

// Finds the assets folder: $REELMATCH_ASSETS, next to the program, its parent, or ./assets.
std::string FindAssetRoot(const char* argv0);

}  // namespace eng
