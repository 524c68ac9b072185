/*
 * Builds scene objects in small steps: create an object or add a component to it, fill in its
 * fields, and return a reference so the caller can adjust it further. The larger builders rest on
 * the smaller ones, labels and buttons on UiObject, tap targets and frame pictures on Sprite. No
 * state is kept between calls; pictures, clips and animations are looked up by name through the
 * object's own scene and its engine.
 */
#include "kit.h"

#include <utility>

namespace game::kit {

namespace {
eng::Assets& AssetsOf(eng::GameObject& o) { return o.scene().engine().assets(); }
}  // namespace

eng::GameObject& Object(eng::Scene& s, const std::string& name, eng::Vec3 at, eng::GameObject* parent) {
    auto& o = s.Create(name, parent);
    o.localPosition = at;
    return o;
}

eng::GameObject& Template(eng::Scene& s, const std::string& name, eng::Vec3 at, eng::GameObject* parent) {
    auto& o = s.CreateTemplate(name, parent);
    o.localPosition = at;
    return o;
}

eng::SpriteRenderer& Sprite(eng::GameObject& o, const std::string& sprite) {
    auto& sr = o.Add<eng::SpriteRenderer>();
    sr.sprite = AssetsOf(o).sprite(sprite);
    return sr;
}

eng::SpriteRenderer& HiddenSprite(eng::GameObject& o, const std::string& sprite) {
    auto& sr = Sprite(o, sprite);
    sr.visible = false;
    return sr;
}

eng::TextMesh& Text(eng::GameObject& o, const TextStyle& style, const std::string& text) {
    auto& t = o.Add<eng::TextMesh>();
    t.text = text;
    t.size = style.size;
    t.color = style.color;
    t.outline = style.outline;
    t.visible = style.visible;
    return t;
}

eng::AudioSource& Sound(eng::GameObject& o, const std::string& clip, float volume) {
    auto& a = o.Add<eng::AudioSource>();
    // Without a name no lookup is made and the source keeps its default clip.
    if (!clip.empty()) a.clip = AssetsOf(o).clip(clip);
    a.volume = volume;
    return a;
}

void TapTarget(eng::GameObject& o, const std::string& sprite, eng::Vec2 area) {
    Sprite(o, sprite);
    // The caller sizes the tap area, so it need not match the picture.
    o.Add<eng::BoxArea>().size = area;
}

const eng::AnimationClip* Frames(eng::GameObject& o, const std::string& clip, const std::string& frames, int count,
                                 float seconds, bool loop) {
    // Adds the renderer itself, so callers need no Sprite call first; frames "coin" shows
    // "coin_0".
    Sprite(o, frames + "_0");
    const eng::AnimationClip* c = AssetsOf(o).animation(clip, frames, count, seconds, loop);
    // The animator and the caller share this one clip pointer.
    o.Add<eng::Animator>().idle = c;
    return c;
}

eng::Camera& MainCamera(eng::Scene& s, const CameraSetup& setup) {
    auto& camera = Object(s, "Main Camera", setup.position).Add<eng::Camera>();
    camera.orthographicSize = setup.orthographicSize;
    camera.fitWidth = setup.fitWidth;
    return camera;
}

eng::UIImage& UiImage(eng::GameObject& o, const std::string& sprite) {
    auto& im = o.Add<eng::UIImage>();
    im.sprite = AssetsOf(o).sprite(sprite);
    return im;
}

eng::GameObject& UiObject(eng::Scene& s, const std::string& name, const UiPlace& place, const std::string& sprite,
                          eng::GameObject* parent) {
    auto& o = s.Create(name, parent);
    auto& r = o.Add<eng::UIRect>();
    r.anchor = place.anchor;
    r.position = place.position;
    r.size = place.size;
    // An empty name leaves a bare rect with no UIImage, which UiLabel relies on by passing `{}`.
    if (!sprite.empty()) UiImage(o, sprite);
    return o;
}

eng::TextLabel& UiLabel(eng::Scene& s, const std::string& name, const UiPlace& place, const LabelStyle& style,
                        const std::string& text, eng::GameObject* parent) {
    auto& l = UiObject(s, name, place, {}, parent).Add<eng::TextLabel>();
    l.text = text;
    l.fontSize = style.fontSize;
    l.color = style.color;
    l.outline = style.outline;
    return l;
}

eng::Button& UiButton(eng::Scene& s, const std::string& name, const UiPlace& place, const std::string& sprite,
                      std::function<void()> onClick, eng::GameObject* parent) {
    auto& b = UiObject(s, name, place, sprite, parent).Add<eng::Button>();
    // Moved, as the by-value parameter is not used again; anything the callback captures by
    // reference must outlive its last call.
    b.onClick = std::move(onClick);
    return b;
}

}  // namespace game::kit
