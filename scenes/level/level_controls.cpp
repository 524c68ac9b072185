#include "level_controls.h"

#include <string>

#include "controls_values.h"
#include "progression/settings_panel.h"
#include "scoring/score_tracker.h"

namespace game {

namespace {

using namespace controls;

constexpr eng::Color kGold{1.f, 0.84f, 0.3f, 1};
constexpr eng::Color kCream{1.f, 0.96f, 0.85f, 1};
constexpr eng::Color kDark{0.1f, 0.05f, 0.12f, 1};

eng::GameObject& UiObject(eng::Scene& s, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                          eng::Vec2 pos, eng::Vec2 size, const std::string& sprite = {}) {
    auto& o = s.Create(name, parent);
    auto& r = o.Add<eng::UIRect>();
    r.anchor = anchor;
    r.position = pos;
    r.size = size;
    if (!sprite.empty()) o.Add<eng::UIImage>().sprite = s.engine().assets().sprite(sprite);
    return o;
}

eng::Button& UiButton(eng::Scene& s, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pos,
                      eng::Vec2 size, const std::string& sprite, std::function<void()> click, bool whilePaused) {
    auto& b = UiObject(s, name, parent, anchor, pos, size, sprite).Add<eng::Button>();
    b.onClick = std::move(click);
    b.whilePaused = whilePaused;
    return b;
}

eng::TextLabel& UiText(eng::Scene& s, const std::string& name, eng::GameObject* parent, eng::Vec2 pos, float fontSize,
                       eng::Color color, const std::string& text) {
    auto& l = UiObject(s, name, parent, {0.5f, 0.5f}, pos, {900, fontSize * 1.3f}).Add<eng::TextLabel>();
    l.fontSize = fontSize;
    l.color = color;
    l.outline = kDark;
    l.text = text;
    return l;
}

// A screen-wide veil and a root that the panel's parts hang from.
eng::GameObject& Overlay(eng::Scene& s, const std::string& name) {
    auto& root = UiObject(s, name, nullptr, {0.5f, 0.5f}, {0, 0}, kVeilSize);
    auto& veil = UiObject(s, name + "Veil", &root, {0.5f, 0.5f}, {0, 0}, kVeilSize, "ui_veil");
    veil.Get<eng::UIImage>()->color.a = kVeilAlpha;
    root.SetActive(false);
    return root;
}

std::string Whole(float v) { return std::to_string(static_cast<long long>(v)); }

}  // namespace

void LevelControls::Update() {
    auto& in = GetInput();
    if (!in.backThisFrame()) return;
    in.UseBack();
    if (settingsOpen()) CloseSettings();
    else if (menuOpen() || paytableOpen()) Close();
    else OpenMenu();
}

void LevelControls::Click() {
    if (clicks && click) clicks->PlayOneShot(click);
}

void LevelControls::OpenMenu() {
    if (!menu) return;
    if (paytable) paytable->SetActive(false);
    menu->SetActive(true);
    engine().SetPaused(true);
    Click();
}

void LevelControls::OpenPaytable() {
    if (!paytable) return;
    if (menu) menu->SetActive(false);
    paytable->SetActive(true);
    engine().SetPaused(true);
    Click();
}

void LevelControls::Close() {
    if (menu) menu->SetActive(false);
    if (paytable) paytable->SetActive(false);
    engine().SetPaused(false);
    Click();
}

namespace {
eng::GameObject* OpenSettingsOf(eng::Scene& s) {
    for (auto& o : s.objects())
        if (o->name == "SettingsPanel" && !o->IsDestroyed() && !o->IsTemplate()) return o.get();
    return nullptr;
}
}  // namespace

bool LevelControls::settingsOpen() const { return OpenSettingsOf(const_cast<LevelControls*>(this)->scene()); }

void LevelControls::OpenSettings() {
    if (menu) menu->SetActive(false);
    Click();
    auto keep = gameObject().weak();
    OpenSettingsPanel(scene(), [this, keep] {
        if (!keep.expired() && menu && engine().paused()) menu->SetActive(true);
    });
}

void LevelControls::CloseSettings() {
    if (auto* panel = OpenSettingsOf(scene())) scene().Destroy(*panel);
    if (menu) menu->SetActive(true);
    Click();
}

void LevelControls::Restart() {
    Click();
    engine().SetPaused(false);
    engine().LoadScene(engine().sceneName());
}

void LevelControls::ToMap() {
    Click();
    engine().SetPaused(false);
    engine().LoadScene("LevelMap");
}

void AddLevelControls(eng::Scene& s, const ScoreTracker& tracker) {
    auto& a = s.engine().assets();
    auto& holder = s.Create("LevelControls");
    auto& c = holder.Add<LevelControls>();
    c.clicks = &holder.Add<eng::AudioSource>();
    c.click = a.clip(kClickSound);
    LevelControls* ctl = &c;

    // The corner buttons hang from the HUD's top line, like the HUD.
    const float y = -kCornerButtonBelowHud;
    UiButton(
        s, "PauseButton", nullptr, {0, 0.96f}, {kCornerButtonInset, y}, kCornerButtonSize, "pause_button",
        [ctl] { ctl->OpenMenu(); }, false);
    UiButton(
        s, "InfoButton", nullptr, {1, 0.96f}, {-kCornerButtonInset, y}, kCornerButtonSize, "info_button",
        [ctl] { ctl->OpenPaytable(); }, false);

    // The pause menu.
    auto& menu = Overlay(s, "PauseMenu");
    auto& panel = UiObject(s, "PauseMenuPanel", &menu, {0.5f, 0.5f}, {0, 0}, kMenuPanelSize, "menu_panel");
    UiText(s, "PauseMenuTitle", &panel, {0, kMenuTitleY}, kMenuTitleSize, kGold, "PAUSED");
    struct Item {
        const char* name;
        const char* sprite;
        std::function<void()> click;
    };
    const Item items[] = {
        {"ResumeButton", "menu_resume", [ctl] { ctl->Close(); }},
        {"RestartButton", "menu_restart", [ctl] { ctl->Restart(); }},
        {"PauseMapButton", "menu_map", [ctl] { ctl->ToMap(); }},
        {"SettingsButton", "menu_settings", [ctl] { ctl->OpenSettings(); }},
    };
    float by = kMenuFirstButtonY;
    for (const auto& it : items) {
        UiButton(s, it.name, &panel, {0.5f, 0.5f}, {0, by}, kMenuButtonSize, it.sprite, it.click, true);
        by += kMenuButtonStep;
    }
    c.menu = &menu;

    // The paytable: its art, the level's medal scores, a close button.
    auto& table = Overlay(s, "Paytable");
    auto& tpanel = UiObject(s, "PaytablePanel", &table, {0.5f, 0.5f}, {0, 0}, kPaytableSize, "paytable_panel");
    const float medals[3] = {tracker.targetscore, tracker.secondscore, tracker.thirdscore};
    const char* names[3] = {"PaytableBronze", "PaytableSilver", "PaytableGold"};
    for (int i = 0; i < 3; ++i)
        UiText(s, names[i], &tpanel, {(i - 1) * kPaytableMedalSpacing, kPaytableMedalsY}, kPaytableMedalFontSize,
               kCream, Whole(medals[i]))
            .gameObject()
            .Get<eng::UIRect>()
            ->size = {kPaytableMedalSpacing, kPaytableMedalFontSize * 1.3f};
    UiButton(
        s, "PaytableCloseButton", &tpanel, {0.5f, 0.5f}, kPaytableCloseAt, kPaytableCloseSize, "close_button",
        [ctl] { ctl->Close(); }, true);
    c.paytable = &table;
}

void LevelControls::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"menu", menu}, {"paytable", paytable}, {"clicks", clicks}, {"click", click}});
}

}  // namespace game
