#include "settings_panel.h"

#include <functional>
#include <memory>
#include <string>

#include "shared/kit.h"

namespace game {

namespace {

// Tuning values of the panel, in reference pixels of a 1080 x 1920 screen.
namespace settings {
constexpr eng::Color cream{1.f, 0.96f, 0.86f, 1};
constexpr eng::Color gold{1.f, 0.84f, 0.35f, 1};
constexpr eng::Color dark{0.2f, 0.05f, 0, 1};
constexpr kit::UiPlace veil{.size = {6000, 6000}};  // covers any screen shape
constexpr eng::Vec2 panelSize{900, 820};
constexpr kit::UiPlace panel{.position = {0, 40}, .size = panelSize};
constexpr kit::UiPlace title{.position = {0, 345}, .size = {panelSize.x, 120}};
constexpr kit::LabelStyle titleStyle{.fontSize = 84, .color = gold, .outline = dark};
constexpr float rowLabelX = -45;
constexpr eng::Vec2 rowLabelSize{440, 110};
constexpr kit::LabelStyle rowLabelStyle{.fontSize = 56, .color = cream, .outline = dark};
constexpr float toggleX = 250;
constexpr eng::Vec2 toggleSize{240, 120};
constexpr float effectsRowY = 130;
constexpr float musicRowY = -80;
constexpr kit::UiPlace close{.position = {395, 300}, .size = {130, 130}};
constexpr kit::UiPlace done{.position = {0, -285}, .size = {420, 150}};
constexpr eng::Vec2 gearSize{150, 150};
constexpr const char* clickSound = "button_click";
constexpr const char* panelSprites[] = {"dice_backdrop", "settings_panel",    "toggle_on",
                                        "toggle_off",    "desc_close_button", "settings_done_button"};
}  // namespace settings

bool On(const eng::Store& store, const char* key) { return store.GetString(key) != "False"; }

// The panel's pictures are all there (the web build brings them right after
// the title's first frame).
bool PanelArtArrived(eng::Engine& e) {
    for (const char* sprite : settings::panelSprites)
        if (!e.assets().Arrived(sprite)) return false;
    return true;
}

// A tap on the gear before the panel's pictures have arrived opens it once
// they are in: the real panel, a moment later, rather than stand-ins.
eng::Routine OpenOnceArtArrived(eng::Engine& e, std::function<void()> open, std::shared_ptr<bool> waiting) {
    while (!PanelArtArrived(e)) co_await eng::NextFrame();
    *waiting = false;
    open();
}

// One switch: its picture says ON or OFF; a tap flips the stored setting.
void AddToggle(eng::Scene& s, eng::GameObject& panel, const char* name, const char* caption, float y, bool music,
               eng::AudioSource& click) {
    kit::UiLabel(s, std::string(name) + "Caption",
                 {.position = {settings::rowLabelX, y}, .size = settings::rowLabelSize}, settings::rowLabelStyle,
                 caption, &panel)
        .align = eng::TextAlign::Left;
    auto& t = kit::UiObject(s, name, {.position = {settings::toggleX, y}, .size = settings::toggleSize}, {}, &panel);
    auto& img = kit::UiImage(t, "toggle_on");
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
    auto& root = kit::UiObject(s, "SettingsPanel", settings::veil, "dice_backdrop");
    // Its buttons take presses over a paused level too (the pause menu opens it).
    root.Add<eng::Button>().whilePaused = true;
    auto& click = kit::Sound(root);

    auto& panel = kit::UiObject(s, "SettingsFrame", settings::panel, "settings_panel", &root);
    kit::UiLabel(s, "SettingsTitle", settings::title, settings::titleStyle, "SETTINGS", &panel);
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
    kit::UiButton(s, "SettingsCloseButton", settings::close, "desc_close_button", close, &panel).whilePaused = true;
    kit::UiButton(s, "SettingsDoneButton", settings::done, "settings_done_button", close, &panel).whilePaused = true;
    s.engine().log().Write("Settings opened");
    return root;
}

eng::GameObject& AddSettingsButton(eng::Scene& s, eng::Vec2 anchor, eng::Vec2 position,
                                   const std::function<void()>& onOpen, const std::function<void()>& onClose) {
    // The panel's pictures, named by the scene that offers it: what a scene
    // names comes with its first files (the web build loads the rest later,
    // and a picture asked for before it has arrived would stay a stand-in).
    auto& art = kit::Template(s, "SettingsArt");
    for (const char* sprite : settings::panelSprites) kit::UiImage(art, sprite);
    auto* scene = &s;
    auto open = [scene, onOpen, onClose] {
        if (onOpen) onOpen();
        OpenSettingsPanel(*scene, onClose);
    };
    auto& gear = kit::UiButton(s, "SettingsButton", {anchor, position, settings::gearSize}, "settings_button", {});
    auto waiting = std::make_shared<bool>(false);  // one held tap opens it once
    gear.onClick = [&gear, open, waiting] {
        if (*waiting) return;
        if (PanelArtArrived(gear.engine())) {
            open();
            return;
        }
        *waiting = true;
        gear.StartRoutine(OpenOnceArtArrived(gear.engine(), open, waiting));
    };
    return gear.gameObject();
}

}  // namespace game
