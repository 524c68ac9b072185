/*
 * Helps a new player through three behaviours on one object, each polling the same GridGen and
 * Spinner every frame. LevelGuide teaches the tile and spin steps and the bonus games, and
 * remembers in the preferences what has been done. IdleHint pulses a frame over a suggested strip
 * after a stretch without input, and TurnFeedback dims the strip after a spin that cleared
 * nothing. CanAct and HintStrip are shared by the guide and the hint, so both wait for the same
 * conditions and choose a strip the same way. AddLevelHelp builds the visuals and links
 * everything.
 */
#include "level_help.h"

#include <cmath>

#include "board/grid_gen.h"
#include "board/strip_odds.h"
#include "controls_values.h"
#include "reels/spinner.h"
#include "scenes/game.h"
#include "shared/kit.h"

namespace game {

namespace {

using namespace guide;

// TurnFeedback compares whole log lines with this text, so it must match the logged message letter
// for letter or the cue stays silent.
constexpr const char* kNoMatches = "No matches found return control";

// True while a press can have an effect: the board waits for the player, the spin button is live,
// no bonus game is on and no spin has been pressed.
bool CanAct(const GridGen& g, const Spinner& sp) {
    return g.startnomatches && sp.canselect && g.thebutton && g.thebutton->interactable && !g.bonusplay &&
           !sp.buttonclicked;
}

void SetVisible(eng::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

// Takes the middle entry of the candidates: index 2 of five, and also index 2 of four. An empty
// list gives (-1, -1) like a board that is not full, so callers must test the row before indexing
// the grid.
std::pair<int, int> HintStrip() {
    if (!BoardFull()) return {-1, -1};
    auto best = BestStrips();
    if (best.empty()) return {-1, -1};
    return best[best.size() / 2];
}

// LevelGuide ------------------------------------------------------------------

void LevelGuide::Start() {
    // Runs on level 1 alone, and not when the built-in player is at work. With both steps done it
    // stays on as long as one of the three bonus lines is still to be shown.
    on_ = board && spinner && board->levelnumber == 1 && !BuiltInPlayer(engine());
    if (on_ && Done(kTileKey) && Done(kSpinKey))
        on_ = !(Done(std::string(kBonusKeyPrefix) + "spin") && Done(std::string(kBonusKeyPrefix) + "treasure") &&
                Done(std::string(kBonusKeyPrefix) + "dice"));
    Hide();
}

bool LevelGuide::Done(const std::string& key) const { return Prefs().GetString(key) == "True"; }

void LevelGuide::MarkDone(const std::string& key) {
    // Writes to the store just the first time a step is done.
    if (!Done(key)) Prefs().SetString(key, "True");
}

void LevelGuide::Hide() {
    step_.clear();
    SetVisible(hand, false);
    SetVisible(line, false);
}

void LevelGuide::Show(const std::string& step, const char* words, bool atBonus) {
    if (step_ != step) shownAt_ = Time();
    step_ = step;
    SetVisible(line, true);
    if (text) text->text = words;
    // Placed anew on each call, because the layout may have changed lineAnchor, lineAt or
    // lineSize, and a bonus line stands elsewhere. The label gets the same size as its back.
    if (auto* r = line ? line->Get<eng::UIRect>() : nullptr) {
        r->anchor = atBonus ? level::kLabelAnchor : lineAnchor;
        r->position = atBonus ? kBonusLineAt : lineAt;
        r->size = atBonus ? kBonusLineSize : lineSize;
    }
    if (auto* r = text ? text->gameObject().Get<eng::UIRect>() : nullptr) r->size = atBonus ? kBonusLineSize : lineSize;
}

// Puts the hand's finger tip on a screen point (pixels), tapping towards it.
void LevelGuide::PointAt(eng::Vec2 screen) {
    if (!hand) return;
    SetVisible(hand, true);
    float s = engine().uiScale();
    // The scale is a divisor below.
    if (s <= 0) return;
    float phase = static_cast<float>(std::fmod(Time() - shownAt_, 2.0 * kHandBobSeconds) / kHandBobSeconds);
    float bob = kHandBob * (phase < 1 ? phase : 2 - phase);
    if (auto* r = hand->Get<eng::UIRect>()) {
        r->anchor = kHandAnchor;
        // Screen pixels become UI units: at a scale of 2, x = 400 is 200 units. Taking off
        // kHandTip puts the finger tip, not the image's own origin, on the point.
        r->position = {screen.x / s - kHandTip.x + bob, screen.y / s - kHandTip.y - bob};
    }
}

// Bonus games come first, then the tile step, then the spin step. A step that cannot be acted on
// yet returns early and leaves the guide hidden.
void LevelGuide::Update() {
    if (!on_) return;
    auto& g = *board;
    // A bonus game explains itself the first time it opens.
    if (g.bonusplay && !g.bonustype.empty()) {
        const std::string key = kBonusKeyPrefix + g.bonustype;
        if (!bonusKind_.empty() || !Done(key)) {
            bonusKind_ = g.bonustype;
            // Any type other than spin or treasure gets the dice line.
            const char* words = g.bonustype == "spin" ? kWheelLine : g.bonustype == "treasure" ? kHuntLine : kDiceLine;
            SetVisible(hand, false);
            Show("bonus", words, true);
            return;
        }
    }
    // Reached when the bonus is over. Its line counts as seen from here on, not from when it
    // opened, so it stays up for the whole game.
    if (!bonusKind_.empty()) {
        MarkDone(kBonusKeyPrefix + bonusKind_);
        bonusKind_.clear();
    }
    Hide();

    if (!Done(kTileKey)) {
        if (!spinner->canselect) return;
        auto* frame = scene().Find("selector(Clone)");
        if (!watching_) {
            // The opening chose a first strip; a tap chooses another frame.
            watching_ = true;
            firstFrame_ = frame ? frame->weak() : std::weak_ptr<eng::GameObject>{};
        }
        // Held weakly, so a first frame that has been destroyed locks to null and the one now
        // present counts as the player's choice. A bare address could be reused by the new frame
        // and look unchanged. Once marked, the code goes on to the spin step in the same update.
        auto first = firstFrame_.lock();
        if (frame && (!first || first.get() != frame)) {
            MarkDone(kTileKey);
        } else {
            if (!CanAct(g, *spinner)) return;
            auto [r, c] = HintStrip();
            if (r < 0) return;
            Show("tile", kTileLine, false);
            PointAt(engine().WorldToScreen(GridGen::grid[r][c]->position()));
            return;
        }
    }
    if (!Done(kSpinKey)) {
        // Tested before CanAct, which is false once the button has been pressed and would hide the
        // very press this step waits for.
        if (spinner->buttonclicked) {
            MarkDone(kSpinKey);
            return;
        }
        if (!CanAct(g, *spinner) || !spinButton) return;
        eng::Vec2 c, size;
        if (!engine().UiRectOf(*spinButton, c, size)) return;
        Show("spin", kSpinLine, false);
        float s = engine().uiScale();
        // The button's centre is in pixels and the offset in UI units, so the offset is scaled: 30
        // units at a scale of 2 are 60 pixels.
        PointAt({c.x + kSpinTipFromButton.x * s, c.y + kSpinTipFromButton.y * s});
    }
}

// IdleHint ----------------------------------------------------------------------

void IdleHint::Update() {
    if (!board || !spinner || !marker) return;
    auto& in = GetInput();
    const double now = Time();
    bool touched = in.touchCount() > 0 || in.pressedThisFrame();
    // A touch, or any moment when the player cannot act, restarts the wait, so spins and bonus
    // games do not count as idle time.
    if (touched || !CanAct(*board, *spinner)) {
        idleSince_ = now;
        if (shown_) marker->SetActive(false);
        shown_ = false;
        return;
    }
    if (now - idleSince_ < kIdleSeconds) return;
    if (!shown_) {
        // The strip is chosen once, when the hint appears, and stays put while it pulses. If there
        // is none yet, the next frame tries again.
        auto [r, c] = HintStrip();
        if (r < 0) return;
        // The strip's three cells, shifted inwards at the board's edges as a tap would.
        eng::Vec3 p = GridGen::grid[r][c]->position();
        marker->SetPosition({p.x, p.y, kHintDepth});
        marker->SetActive(true);
        shown_ = true;
        shownAt_ = now;
    }
    // Runs from 0 up to 1 after kHintPulseSeconds and back to 0 after twice that, so the hint
    // starts at its faintest and at normal size.
    const float wave = 0.5f - 0.5f * static_cast<float>(std::cos((now - shownAt_) * 3.14159265 / kHintPulseSeconds));
    if (auto* sr = marker->Get<eng::SpriteRenderer>())
        sr->color.a = kHintAlphaLow + (kHintAlphaHigh - kHintAlphaLow) * wave;
    const float k = 1 + (kHintScaleHigh - 1) * wave;
    marker->localScale = {k, k, 1};
}

// TurnFeedback --------------------------------------------------------------------

void TurnFeedback::Update() {
    if (!board || !spinner) return;
    // Remembers the spin, since the message that ends the turn comes later, when this flag must be
    // down again.
    if (spinner->pressedmatchcount) armed_ = true;
    if (spinner->buttonclicked && shade && shade->activeSelf()) {
        // Stopping Cue halfway skips its last line, so the shade has to be hidden here.
        StopAllRoutines();  // the next spin is under way
        shade->SetActive(false);
    }
    const auto& lines = engine().log().lines();
    if (seenLines_ > lines.size()) seenLines_ = lines.size();  // the log dropped its oldest lines
    bool ended = false;
    for (size_t i = seenLines_; i < lines.size(); ++i) ended = ended || lines[i] == kNoMatches;
    seenLines_ = lines.size();
    if (!ended || !armed_ || spinner->pressedmatchcount) return;
    // Disarmed before the payout is looked at, so a turn that did clear something uses up its spin
    // as well.
    armed_ = false;
    // Nothing cleared since the spin: the turn paid nothing.
    if (board->destroyedcount == 0) StartRoutine(Cue());
}

eng::Routine TurnFeedback::Cue() {
    // Counted before the shade is checked, so a turn without a shade is counted too.
    ++cues_;
    if (auto* src = gameObject().Get<eng::AudioSource>(); src && nowin) src->PlayOneShot(nowin);
    if (!shade) co_return;
    eng::Vec3 p = spinner->gameObject().position();
    shade->SetPosition({p.x, p.y, kShadeDepth});
    auto* sr = shade->Get<eng::SpriteRenderer>();
    shade->SetActive(true);
    // An earlier cue may have been stopped with the shade partly visible; the fade must start from
    // clear.
    if (sr) sr->color.a = 0;
    co_await eng::Custom(*shade, kShadeInSeconds, [sr](float t) {
        if (sr) sr->color.a = t;
    });
    co_await eng::Seconds(kShadeHoldSeconds);
    co_await eng::Custom(*shade, kShadeOutSeconds, [sr](float t) {
        if (sr) sr->color.a = 1 - t;
    });
    shade->SetActive(false);
}

// Building -----------------------------------------------------------------------

void AddLevelHelp(eng::Scene& s, eng::GameObject& board, eng::GameObject& reels, eng::GameObject& spinButton) {
    auto& a = s.engine().assets();
    // If either component is absent its pointer is null, and all three behaviours then do nothing.
    auto* g = board.Get<GridGen>();
    auto* sp = reels.Get<Spinner>();

    auto& help = s.Create("LevelHelp");

    // The idle hint's frame.
    auto& marker = kit::Object(s, "HintFrame");
    // Looks like the player's own selector but has another object name, so the guide's search for
    // the chosen frame does not find it.
    kit::Sprite(marker, "selector").color = kHintTint;
    marker.SetActive(false);
    auto& hint = help.Add<IdleHint>();
    hint.board = g;
    hint.spinner = sp;
    hint.marker = &marker;

    // The no-win cue.
    auto& shade = kit::Object(s, "NoWinShade");
    kit::Sprite(shade, "strip_shade");
    shade.SetActive(false);
    auto& fb = help.Add<TurnFeedback>();
    fb.board = g;
    fb.spinner = sp;
    fb.shade = &shade;
    fb.nowin = a.clip(kNoWinSound);
    // Cue looks for the sound source on its own object, so it goes on the one that carries
    // TurnFeedback.
    kit::Sound(help, {}, kNoWinVolume);

    // The guide: its line on a dark back, and the hand.
    auto& line = kit::UiObject(s, "GuideLine", {kLineAnchor, kLineAt, kLineSize}, "ui_veil");
    line.Get<eng::UIImage>()->color.a = kLineBackAlpha;
    auto& label =
        kit::UiLabel(s, "GuideText", {.size = kLineSize}, {kLineFontSize, level::kCream, level::kDark}, {}, &line);
    // The hand and the line need no hiding here: LevelGuide::Start hides both, even where the
    // guide stays off.
    auto& hand = kit::UiObject(s, "GuideHand", {.anchor = kHandAnchor, .size = kHandSize}, "pointing_hand");
    auto& guide = help.Add<LevelGuide>();
    guide.board = g;
    guide.spinner = sp;
    guide.hand = &hand;
    guide.line = &line;
    guide.text = &label;
    guide.spinButton = &spinButton;
    // Show moves the line for a bonus game and needs these values to put it back.
    guide.lineAt = kLineAt;
    guide.lineSize = kLineSize;
}

void LevelGuide::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"board", board},
             {"spinner", spinner},
             {"hand", hand},
             {"line", line},
             {"text", text},
             {"spinButton", spinButton}});
}

void IdleHint::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"board", board}, {"spinner", spinner}, {"marker", marker}});
}

void TurnFeedback::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"board", board}, {"spinner", spinner}, {"shade", shade}, {"nowin", nowin}});
}

}  // namespace game
