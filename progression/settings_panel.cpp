#include "settings_panel.h"

#include <memory>
#include <string>

namespace game {

namespace {

// Tuning values of the panel, in reference pixels of a 1080 x 1920 screen.
namespace settings {
constexpr eng::Vec2 veilSize{6000, 6000};  // covers any screen shape
constexpr eng::Vec2 panelSize{900, 820};
constexpr eng::Vec2 panelPosition{0, 40};
constexpr eng::Vec2 titlePosition{0, 345};
constexpr float titleFontSize = 84;
constexpr float rowLabelX = -45;
constexpr eng::Vec2 rowLabelSize{440, 110};
constexpr float rowLabelFontSize = 56;
constexpr float toggleX = 250;
constexpr eng::Vec2 toggleSize{240, 120};
constexpr float effectsRowY = 130;
constexpr float musicRowY = -80;
constexpr eng::Vec2 closePosition{395, 300};
constexpr eng::Vec2 closeSize{130, 130};
constexpr eng::Vec2 donePosition{0, -285};
constexpr eng::Vec2 doneSize{420, 150};
constexpr eng::Vec2 gearSize{150, 150};
constexpr eng::Color cream{1.f, 0.96f, 0.86f, 1};
constexpr eng::Color gold{1.f, 0.84f, 0.35f, 1};
constexpr eng::Color dark{0.2f, 0.05f, 0, 1};
constexpr const char* clickSound = "button_click";
constexpr const char* panelSprites[] = {"dice_backdrop", "settings_panel",    "toggle_on",
                                        "toggle_off",    "desc_close_button", "settings_done_button"};
}  // namespace settings

bool On(const eng::Store& store, const char* key) { return store.GetString(key) != "False"; }

eng::GameObject& UiObject(eng::Scene& s, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                          eng::Vec2 size, eng::Vec2 anchor = {0.5f, 0.5f}) {
    auto& o = s.Create(name, parent);
    auto& r = o.Add<eng::UIRect>();
    r.anchor = anchor;
    r.position = pos;
    r.size = size;
    return o;
}

eng::UIImage& Image(eng::GameObject& o, const char* sprite) {
    auto& im = o.Add<eng::UIImage>();
    im.sprite = o.scene().engine().assets().sprite(sprite);
    return im;
}

eng::TextLabel& Label(eng::Scene& s, const std::string& name, eng::GameObject& parent, eng::Vec2 pos, eng::Vec2 size,
                      float fontSize, eng::Color color, const std::string& text) {
    auto& l = UiObject(s, name, &parent, pos, size).Add<eng::TextLabel>();
    l.text = text;
    l.fontSize = fontSize;
    l.color = color;
    l.outline = settings::dark;
    return l;
}

// One switch: its picture says ON or OFF; a tap flips the stored setting.
void AddToggle(eng::Scene& s, eng::GameObject& panel, const char* name, const char* caption, float y, bool music,
               eng::AudioSource& click) {
    Label(s, std::string(name) + "Caption", panel, {settings::rowLabelX, y}, settings::rowLabelSize,
          settings::rowLabelFontSize, settings::cream, caption)
        .align = eng::TextAlign::Left;
    auto& t = UiObject(s, name, &panel, {settings::toggleX, y}, settings::toggleSize);
    auto& img = Image(t, "toggle_on");
    auto& btn = t.Add<eng::Button>();
    btn.whilePaused = true;  // also over a paused level
    eng::Engine& e = s.engine();
    const eng::Sprite* on = e.assets().sprite("toggle_on");
    const eng::Sprite* off = e.assets().sprite("toggle_off");
    auto show = [&e, &img, on, off, music] {
        const eng::SoundSwitches sw = e.soundSwitches();
        img.sprite = (music ? sw.music : sw.effects) ? on : off;
    };
    show();
    const eng::AudioClip* clip = e.assets().clip(settings::clickSound);
    btn.onClick = [&e, show, music, &click, clip] {
        const eng::SoundSwitches sw = e.soundSwitches();
        SetSoundSwitch(e, music, !(music ? sw.music : sw.effects));
        show();
        click.PlayOneShot(clip);
    };
}

}  // namespace

eng::SoundSwitches StoredSoundSwitches(const eng::Store& store) {
    return {.effects = On(store, kSoundEffectsKey), .music = On(store, kMusicKey)};
}

void ApplySoundSettings(eng::Engine& e) { e.SetSoundSwitches(StoredSoundSwitches(e.store())); }

void SetSoundSwitch(eng::Engine& e, bool music, bool on) {
    e.store().SetString(music ? kMusicKey : kSoundEffectsKey, on ? "True" : "False");
    ApplySoundSettings(e);
}

eng::GameObject& OpenSettingsPanel(eng::Scene& s, std::function<void()> onClose) {
    for (auto& o : s.objects())
        if (o->name == "SettingsPanel" && !o->IsDestroyed() && !o->IsTemplate()) return *o;
    // The veil takes every press, so nothing behind the panel reacts.
    auto& root = UiObject(s, "SettingsPanel", nullptr, {0, 0}, settings::veilSize);
    Image(root, "dice_backdrop");
    // Its buttons take presses over a paused level too (the pause menu opens it).
    root.Add<eng::Button>().whilePaused = true;
    auto& click = root.Add<eng::AudioSource>();

    auto& panel = UiObject(s, "SettingsFrame", &root, settings::panelPosition, settings::panelSize);
    Image(panel, "settings_panel");
    Label(s, "SettingsTitle", panel, settings::titlePosition, {settings::panelSize.x, 120}, settings::titleFontSize,
          settings::gold, "SETTINGS");
    AddToggle(s, panel, "SoundEffectsToggle", "SOUND EFFECTS", settings::effectsRowY, false, click);
    AddToggle(s, panel, "MusicToggle", "MUSIC", settings::musicRowY, true, click);

    auto closeOnce = std::make_shared<std::function<void()>>(std::move(onClose));
    auto* rootPtr = &root;
    auto close = [rootPtr, closeOnce] {
        if (rootPtr->IsDestroyed()) return;
        rootPtr->scene().Destroy(*rootPtr);
        if (*closeOnce) {
            auto f = std::move(*closeOnce);
            *closeOnce = nullptr;
            f();
        }
    };
    auto& x = UiObject(s, "SettingsCloseButton", &panel, settings::closePosition, settings::closeSize);
    Image(x, "desc_close_button");
    auto& xb = x.Add<eng::Button>();
    xb.onClick = close;
    xb.whilePaused = true;
    auto& done = UiObject(s, "SettingsDoneButton", &panel, settings::donePosition, settings::doneSize);
    Image(done, "settings_done_button");
    auto& db = done.Add<eng::Button>();
    db.onClick = close;
    db.whilePaused = true;
    s.engine().log().Write("Settings opened");
    return root;
}

eng::GameObject& AddSettingsButton(eng::Scene& s, eng::Vec2 anchor, eng::Vec2 position,
                                   const std::function<void()>& onOpen, const std::function<void()>& onClose) {
    // The panel's pictures, named by the scene that offers it: what a scene
    // names comes with its first files (the web build loads the rest later,
    // and a picture asked for before it has arrived would stay a stand-in).
    auto& art = s.CreateTemplate("SettingsArt");
    for (const char* sprite : settings::panelSprites)
        art.Add<eng::UIImage>().sprite = s.engine().assets().sprite(sprite);
    auto& b = UiObject(s, "SettingsButton", nullptr, position, settings::gearSize, anchor);
    Image(b, "settings_button");
    auto* scene = &s;
    b.Add<eng::Button>().onClick = [scene, onOpen, onClose] {
        if (onOpen) onOpen();
        OpenSettingsPanel(*scene, onClose);
    };
    return b;
}

}  // namespace game
