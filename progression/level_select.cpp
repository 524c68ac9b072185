/*
 * Runs the panel that opens from a marker on the level map and the two buttons that act on it. A
 * tap on a marker turns its object name into a level number, and OpenPanel fills a copy of the
 * panel, slides it into view and locks the other markers and the camera. CloseLevelDesc slides the
 * panel out and releases both locks, while PlayLevel loads the scene of the level that OpenPanel
 * gave it. Each press starts a coroutine, so sounds and movements follow one another without
 * blocking the frame.
 */
#include "level_select.h"

#include <algorithm>
#include <sstream>

#include "camera_mover.h"
#include "level_data.h"

namespace game {

namespace {

// While a panel is open the map's view stands still under it.
void HoldCamera(eng::Scene& s, bool held) {
    if (auto* m = s.FindComponent<CameraMover>()) m->SetHeld(held);
}

eng::AudioSource* SoundsSource(eng::Scene& s) {
    auto* o = s.Find("Sounds");
    return o ? o->Get<eng::AudioSource>() : nullptr;
}

// A list that already has entries is left as it is. The references are weak because a marker can
// be destroyed while the list still names it; EnableAreas skips those.
void Gather(eng::Scene& s, SelectorList& list) {
    if (!list.empty()) return;
    for (auto* o : s.FindWithTag("LevelSelector")) list.push_back(o->weak());
}

void EnableAreas(const SelectorList& list, bool on) {
    for (auto& w : list)
        if (auto o = w.lock(); o && !o->IsDestroyed())
            if (auto* area = o->Get<eng::BoxArea>()) area->enabled = on;
}

// A panel without the child, or a child without text, is passed over, so a panel design may leave
// out a line.
void SetChildText(eng::GameObject& panel, const char* child, const std::string& text) {
    if (auto* c = panel.Child(child))
        if (auto* t = c->Get<eng::TextMesh>()) t->text = text;
}

void Show(eng::Scene& s, const char* name) {
    if (auto* o = s.Find(name))
        if (auto* sr = o->Get<eng::SpriteRenderer>()) sr->visible = true;
}

std::string Number(float v) {
    std::ostringstream t;
    // The default of 6 digits would print 1000000, the highest score a level file may set, as
    // 1e+06; 7 digits print it in full.
    t.precision(7);
    t << v;
    return t.str();
}

// The level number of a marker named "levelmarker" + n, or 0.
int MarkerLevel(const std::string& name) {
    constexpr std::string_view prefix = "levelmarker";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    int n = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        // The test of n comes before the next digit is added, so a long run of digits cannot
        // overflow. "levelmarker12" gives 12, while "levelmarker13", "levelmarker1x" and a bare
        // "levelmarker" give 0.
        if (name[i] < '0' || name[i] > '9' || n > kLevelCount) return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n >= 1 && n <= kLevelCount ? n : 0;
}

// A missing clip counts as 0 seconds, so the waits built on it shrink instead of failing.
float LengthOf(const eng::AudioClip* c) { return c ? c->length : 0.f; }

void PlayOnce(eng::AudioSource* src, const eng::AudioClip* clip) {
    if (src) src->PlayOneShot(clip);
}

}  // namespace

PanelPlace PanelPlaceInView(eng::Scene& s) {
    // Without a main camera both places are the same fixed point, at scale 1.
    PanelPlace p{LevelSelect::kPanelAbove, LevelSelect::kPanelAbove, 1};
    eng::Camera* cam = s.mainCamera();
    if (!cam) return p;
    const float half = cam->ViewHalfHeight();
    // The smaller of the width and height ratios is taken, so the panel fits on narrow and wide
    // screens alike.
    p.scale =
        std::min(2 * half * cam->aspect() / LevelSelect::kPanelViewWidth, 2 * half / LevelSelect::kPanelViewHeight);
    const eng::Vec3 c = cam->gameObject().position();
    p.open = {c.x, c.y, LevelSelect::kPanelDepth};
    // Half the view plus the scaled half height and margin puts the panel's lower edge just past
    // the top of the view, at any zoom.
    p.above = {c.x, c.y + half + (LevelSelect::kPanelHalfHeight + LevelSelect::kPanelMargin) * p.scale,
               LevelSelect::kPanelDepth};
    return p;
}

// LevelSelect -------------------------------------------------------------------

void LevelSelect::Start() {
    eng::InitTweens({.recycle = false, .safeMode = true, .logLevel = 1});
    // The template itself is parked and switched off; what the player sees is a copy made by
    // OpenPanel.
    if (leveldesc) {
        leveldesc->SetPosition(kPanelAbove);
        leveldesc->SetActive(false);
    }
    sounds = SoundsSource(scene());
    Gather(scene(), selectors);
}

void LevelSelect::OnPressed() { StartRoutine(MarkerTap()); }

eng::Routine LevelSelect::MarkerTap() {
    const std::string& name = gameObject().name;
    // A name without a valid number, or a level whose data did not load, opens nothing.
    Log(name);
    // Level 2's panel shows no medal, whatever is stored.
    if (const int n = MarkerLevel(name); n && Levels().Find(n)) co_await StartRoutine(OpenPanel(n, n != 2));
    co_await eng::NextFrame();
}

eng::Routine LevelSelect::OpenPanel(int n, bool medals) {
    if (!leveldesc) co_return;
    const LevelData* level = Levels().Find(n);
    // Both locks are set before the first wait; otherwise a second tap during the sound could open
    // another panel. The places are measured after the hold, since a camera still gliding would
    // leave them behind.
    EnableAreas(selectors, false);
    HoldCamera(scene(), true);
    const PanelPlace place = PanelPlaceInView(scene());
    auto& panel = scene().Instantiate(*leveldesc, place.above);
    panel.localScale = {place.scale, place.scale, 1};
    // The panel can be destroyed during the wait below. The weak reference is checked before the
    // panel is touched again, as the plain reference could not tell.
    auto keep = panel.weak();
    SetChildText(panel, "LevelText", "Level " + std::to_string(n));
    SetChildText(panel, "TargetScoreText", level ? Number(level->targetscore) : "");
    if (auto* play = panel.GetInChildren<PlayLevel>(true)) play->level = n;
    // The best score of a completed level; nothing before the first completion.
    const std::string scoreKey = "Score_Level_" + std::to_string(n);
    SetChildText(panel, "BestScoreText",
                 Prefs().HasInt(scoreKey) ? "BEST " + std::to_string(Prefs().GetInt(scoreKey)) : "");
    PlayOnce(sounds, selectsound);
    // Lets the select sound finish, with a tenth of a second to spare, before the panel moves with
    // its own sound.
    co_await eng::Seconds(LengthOf(selectsound) + 0.1);
    if (keep.expired()) co_return;
    panel.SetActive(true);
    eng::Store& p = Prefs();
    const std::string medalKey = "Coins_Level_" + std::to_string(n);
    // Medals add up: "Silver" shows bronze and silver, "Gold" all three. Without a stored medal
    // none is shown.
    if (medals && p.HasString(medalKey)) {
        const std::string medal = p.GetString(medalKey);
        if (medal == "Bronze") {
            Show(scene(), "leveldescbronze");
        } else if (medal == "Silver") {
            Show(scene(), "leveldescbronze");
            Show(scene(), "leveldescsilver");
        } else if (medal == "Gold") {
            Show(scene(), "leveldescbronze");
            Show(scene(), "leveldescsilver");
            Show(scene(), "leveldescgold");
        }
    }
    auto move = eng::Move(panel, place.open, 0.5f);
    move->SetEase(eng::Ease::OutBack);
    PlayOnce(sounds, swooshsound);
    co_await move;
}

// CloseLevelDesc ----------------------------------------------------------------

void CloseLevelDesc::Start() {
    eng::InitTweens({.recycle = false, .safeMode = true, .logLevel = 1});
    sounds = SoundsSource(scene());
    Gather(scene(), selectors);
}

void CloseLevelDesc::OnPressed() { StartRoutine(Close()); }

eng::Routine CloseLevelDesc::Close() {
    closesoundonce = false;
    swooshsoundonce = false;
    PlayOnce(sounds, selectsound);
    co_await eng::Seconds(LengthOf(selectsound) + 0.1);
    // Checked after the wait, in which the panel may have gone.
    if (leveldesc && !leveldesc->IsDestroyed()) {
        // The place is measured afresh, as the view may have changed shape since the panel opened.
        // InBack draws back a little before it leaves, the mirror of the OutBack used on opening.
        auto move = eng::Move(*leveldesc, PanelPlaceInView(scene()).above, 0.5f);
        move->SetEase(eng::Ease::InBack);
        PlayOnce(sounds, swooshsound);
        co_await move;
        leveldesc->SetActive(false);
        scene().Destroy(*leveldesc);
    }
    // Runs even when there was no panel to slide out: this undoes the locks set by OpenPanel, and
    // skipping it would leave the map deaf to touches.
    EnableAreas(selectors, true);
    HoldCamera(scene(), false);
    co_await eng::NextFrame();
}

// PlayLevel ---------------------------------------------------------------------

void PlayLevel::Start() { sounds = SoundsSource(scene()); }

void PlayLevel::OnPressed() { StartRoutine(Play()); }

eng::Routine PlayLevel::Play() {
    PlayOnce(sounds, selection);
    // The scene changes only after the clip's full length, so the sound is heard to its end.
    co_await eng::Seconds(LengthOf(selection));
    engine().LoadScene(LevelSceneName(level));
}

void LevelSelect::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"leveldesc", leveldesc}, {"selectsound", selectsound}, {"swooshsound", swooshsound}});
}

void CloseLevelDesc::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"leveldesc", leveldesc}, {"selectsound", selectsound}, {"swooshsound", swooshsound}});
}

void PlayLevel::Wiring(eng::WiringCheck& w) const { w.Needs("selection", selection); }

}  // namespace game
