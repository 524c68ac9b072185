/*
 * Runs the level's pause layer: a pause menu, a paytable, and a settings panel that takes the
 * menu's place. AddLevelControls builds two corner buttons and two hidden overlays, whose buttons
 * call back into one LevelControls. Its methods keep the overlays, the engine's pause state and
 * the click sound in step. Whether settings are open is not stored but found by searching the
 * scene for the panel.
 */
#include "level_controls.h"

#include <string>
#include <utility>

#include "controls_values.h"
#include "progression/settings_panel.h"
#include "scoring/score_tracker.h"
#include "shared/kit.h"

namespace game {

namespace {

using namespace controls;

using level::kCream;
using level::kDark;
using level::kGold;

constexpr eng::Vec2 kCentre{0.5f, 0.5f};

// A text of the menu or the paytable, one line high, at `pos` on its panel.
eng::TextLabel& PanelText(eng::Scene& s, const std::string& name, eng::GameObject& panel, eng::Vec2 pos, float fontSize,
                          eng::Color color, const std::string& text) {
    return kit::UiLabel(s, name, {kCentre, pos, {kTextWidth, fontSize * kTextLineHeight}}, {fontSize, color, kDark},
                        text, &panel);
}

// A button that takes presses while the game is paused, on a panel.
void PanelButton(eng::Scene& s, const std::string& name, eng::GameObject& panel, const kit::UiPlace& place,
                 const std::string& sprite, std::function<void()> click) {
    // The corner buttons are made without this flag; a button on an overlay needs it, or the
    // paused game could not be resumed by a press.
    kit::UiButton(s, name, place, sprite, std::move(click), &panel).whilePaused = true;
}

// A screen-wide veil and a root that the panel's parts hang from.
eng::GameObject& Overlay(eng::Scene& s, const std::string& name) {
    // The veil is made before any other child of the root, so the panel added later is drawn over
    // it.
    auto& root = kit::UiObject(s, name, {kCentre, {}, kVeilSize});
    kit::UiObject(s, name + "Veil", {kCentre, {}, kVeilSize}, "ui_veil", &root).Get<eng::UIImage>()->color.a =
        kVeilAlpha;
    root.SetActive(false);
    return root;
}

// Through a whole number, because std::to_string would write 1500.0f as 1500.000000.
std::string Whole(float v) { return std::to_string(static_cast<long long>(v)); }

}  // namespace

// Back undoes one layer at a time. Settings must be tested first: OpenSettings hides the menu, so
// menuOpen() is false by then, and the last branch would bring the menu up with the settings still
// there.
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
    // With no menu there would be nothing to resume from, so the game is not paused either.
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

// Serves the resume button, the paytable's close button and the back key, so it hides both
// overlays without asking which one is open.
void LevelControls::Close() {
    if (menu) menu->SetActive(false);
    if (paytable) paytable->SetActive(false);
    engine().SetPaused(false);
    Click();
}

namespace {
// Finds the panel by its object name, which must stay the same as the one it is created with.
// Objects already destroyed but still listed, and templates, do not count as an open panel.
eng::GameObject* OpenSettingsOf(eng::Scene& s) {
    for (auto& o : s.objects())
        if (o->name == "SettingsPanel" && !o->IsDestroyed() && !o->IsTemplate()) return o.get();
    return nullptr;
}
}  // namespace

// The cast gives the search the non-const Scene it takes; nothing is changed by it.
bool LevelControls::settingsOpen() const { return OpenSettingsOf(const_cast<LevelControls*>(this)->scene()); }

void LevelControls::OpenSettings() {
    if (menu) menu->SetActive(false);
    Click();
    // The callback may run after this object is gone, so the weak pointer has to be tested before
    // any member is touched. The paused() test keeps the menu hidden if the game has resumed in
    // the meantime.
    auto keep = gameObject().weak();
    OpenSettingsPanel(scene(), [this, keep] {
        if (!keep.expired() && menu && engine().paused()) menu->SetActive(true);
    });
}

// Goes back to the menu, not to the game: the pause stays on.
void LevelControls::CloseSettings() {
    if (auto* panel = OpenSettingsOf(scene())) scene().Destroy(*panel);
    if (menu) menu->SetActive(true);
    Click();
}

void LevelControls::Restart() {
    Click();
    // The pause is held by the engine, not the scene, so it is lifted before the load; otherwise
    // the reloaded level would start paused.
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
    // The button callbacks keep this raw pointer, so the component must live as long as the
    // buttons do.
    LevelControls* ctl = &c;

    // The corner buttons hang from the HUD's top line, like the HUD.
    const float y = -kCornerButtonBelowHud;
    kit::UiButton(s, "PauseButton", {{0, level::kLabelAnchorY}, {kCornerButtonInset, y}, kCornerButtonSize},
                  "pause_button", [ctl] { ctl->OpenMenu(); });
    kit::UiButton(s, "InfoButton", {{1, level::kLabelAnchorY}, {-kCornerButtonInset, y}, kCornerButtonSize},
                  "info_button", [ctl] { ctl->OpenPaytable(); });

    // The pause menu.
    auto& menu = Overlay(s, "PauseMenu");
    auto& panel = kit::UiObject(s, "PauseMenuPanel", {kCentre, {}, kMenuPanelSize}, "menu_panel", &menu);
    PanelText(s, "PauseMenuTitle", panel, {0, kMenuTitleY}, kMenuTitleSize, kGold, "PAUSED");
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
    // Buttons follow the order of the array: the third one stands at kMenuFirstButtonY plus two
    // steps.
    float by = kMenuFirstButtonY;
    for (const auto& it : items) {
        PanelButton(s, it.name, panel, {kCentre, {0, by}, kMenuButtonSize}, it.sprite, it.click);
        by += kMenuButtonStep;
    }
    c.menu = &menu;

    // The paytable: its art, the level's medal scores, a close button.
    auto& table = Overlay(s, "Paytable");
    auto& tpanel = kit::UiObject(s, "PaytablePanel", {kCentre, {}, kPaytableSize}, "paytable_panel", &table);
    // Same order as the names below: targetscore is bronze, secondscore silver, thirdscore gold.
    const float medals[3] = {tracker.targetscore, tracker.secondscore, tracker.thirdscore};
    const char* names[3] = {"PaytableBronze", "PaytableSilver", "PaytableGold"};
    // Columns stand at -1, 0 and 1 times the spacing, centred on the panel. The label's usual
    // width is then replaced by one spacing, so that neighbouring boxes meet without overlapping.
    for (int i = 0; i < 3; ++i)
        PanelText(s, names[i], tpanel, {(i - 1) * kPaytableMedalSpacing, kPaytableMedalsY}, kPaytableMedalFontSize,
                  kCream, Whole(medals[i]))
            .gameObject()
            .Get<eng::UIRect>()
            ->size = {kPaytableMedalSpacing, kPaytableMedalFontSize * kTextLineHeight};
    PanelButton(s, "PaytableCloseButton", tpanel, {kCentre, kPaytableCloseAt, kPaytableCloseSize}, "close_button",
                [ctl] { ctl->Close(); });
    c.paytable = &table;
}

void LevelControls::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"menu", menu}, {"paytable", paytable}, {"clicks", clicks}, {"click", click}});
}

}  // namespace game
