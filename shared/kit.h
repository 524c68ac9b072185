// The small builders every scene is made of: an object at its place, a
// picture, a text in the world, a UI rect with its picture, label or button,
// a sound source, a picture that takes taps, a picture that plays frames, the
// main camera. Each takes what a scene's values name (a place, a style) and
// returns what it made, so that a scene builder reads as the list of its
// objects. Pictures and sounds come from the scene's assets by name.
#pragma once

#include <functional>
#include <string>

#include "engine/engine.h"

namespace game::kit {

// An object at `at`, local to `parent` if there is one.
eng::GameObject& Object(eng::Scene& s, const std::string& name, eng::Vec3 at = {}, eng::GameObject* parent = nullptr);
// The same as a template: copied from, never shown, found or updated itself.
eng::GameObject& Template(eng::Scene& s, const std::string& name, eng::Vec3 at = {}, eng::GameObject* parent = nullptr);

// A picture on `o`.
eng::SpriteRenderer& Sprite(eng::GameObject& o, const std::string& sprite);
// A picture that shows only once a component shows it.
eng::SpriteRenderer& HiddenSprite(eng::GameObject& o, const std::string& sprite);

// A text in the world: its line height (world units), colours and whether it
// shows from the start.
struct TextStyle {
    float size = 0.5f;
    eng::Color color{};
    eng::Color outline{0, 0, 0, 0};
    bool visible = true;
};
eng::TextMesh& Text(eng::GameObject& o, const TextStyle& style, const std::string& text = {});

// A sound source on `o`, with its clip if one is named.
eng::AudioSource& Sound(eng::GameObject& o, const std::string& clip = {}, float volume = 1);

// A picture that takes taps: the picture and a box area of `area`.
void TapTarget(eng::GameObject& o, const std::string& sprite, eng::Vec2 area);

// A picture that plays the frames "<frames>_0".."<frames>_<count - 1>" in
// `seconds` (once, or over and over): it shows the first frame, and the clip
// is the animator's idle one. Returns the clip.
const eng::AnimationClip* Frames(eng::GameObject& o, const std::string& clip, const std::string& frames, int count,
                                 float seconds, bool loop = false);

// The camera object "Main Camera".
struct CameraSetup {
    eng::Vec3 position;
    float orthographicSize;
    float fitWidth;
};
eng::Camera& MainCamera(eng::Scene& s, const CameraSetup& setup);

// UI objects: where a rect stands (reference pixels of a 1080 x 1920 screen,
// from an anchor on the screen or on the parent's rect).
struct UiPlace {
    eng::Vec2 anchor{0.5f, 0.5f};
    eng::Vec2 position{0, 0};
    eng::Vec2 size{100, 100};
};
// A picture on a UI rect `o`.
eng::UIImage& UiImage(eng::GameObject& o, const std::string& sprite);
// A UI rect, with its picture if one is named.
eng::GameObject& UiObject(eng::Scene& s, const std::string& name, const UiPlace& place, const std::string& sprite = {},
                          eng::GameObject* parent = nullptr);

// A UI text: its font size (reference pixels) and colours.
struct LabelStyle {
    float fontSize = 48;
    eng::Color color{};
    eng::Color outline{0, 0, 0, 0};
};
eng::TextLabel& UiLabel(eng::Scene& s, const std::string& name, const UiPlace& place, const LabelStyle& style,
                        const std::string& text = {}, eng::GameObject* parent = nullptr);

// A UI button with its picture.
eng::Button& UiButton(eng::Scene& s, const std::string& name, const UiPlace& place, const std::string& sprite,
                      std::function<void()> onClick, eng::GameObject* parent = nullptr);

}  // namespace game::kit
