/*
 * Lays the HUD out again when the screen changes shape and swaps the bet for a free-spin count.
 * AddLevelLayout puts both behaviours on one object and adds the count label, which must exist
 * before LevelLayout::Start records the built rectangles, font sizes and camera. Update then picks
 * Portrait, which restores that record, or Landscape, which scales from it, so turning back and
 * forth never adds up scaling. FreeSpinPanel works apart from this: it only changes text and
 * visibility, never places.
 */
#include "level_layout.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "bonus/free_spin_bonus.h"
#include "controls_values.h"
#include "level_help.h"
#include "reels/spinner.h"
#include "shared/kit.h"

namespace game {

namespace {
using namespace layout;
const char* const kHud[4] = {"SCORE", "CREDITS", "BET", "TARGET"};
const char* const kFreeSpinsCaption = "FREE SPINS";
}  // namespace

// Objects that are absent or have no UIRect are left out, so a scene without, say, an InfoButton
// still lays out. What gets in is sure to have a UIRect, and both layouts use it without a check.
void LevelLayout::Remember(const char* name) {
    auto* o = scene().Find(name);
    if (!o) return;
    auto* r = o->Get<eng::UIRect>();
    if (!r) return;
    auto* l = o->Get<eng::TextLabel>();
    placed_.push_back({o, {r->anchor, r->position, r->size}, l ? l->fontSize : 0});
}

LevelLayout::Placed* LevelLayout::Find(const std::string& name) {
    for (auto& p : placed_)
        if (p.object->name == name) return &p;
    return nullptr;
}

void LevelLayout::Start() {
    for (auto* h : kHud)
        for (const char* part : {"Panel", "Caption", "Text"}) Remember((std::string(h) + part).c_str());
    for (const char* name : {"FreeSpinsText", "SpinButton", "PauseButton", "InfoButton"}) Remember(name);
    // The camera must be read before the Update below, because Landscape overwrites these three
    // values and Portrait needs them back.
    if (camera) {
        cameraAt_ = camera->gameObject().localPosition;
        cameraSize_ = camera->orthographicSize;
        cameraFit_ = camera->fitWidth;
    }
    Update();
}

void LevelLayout::Update() {
    auto& e = engine();
    const auto insets = e.safeArea();
    const bool wide = e.height() > 0 && e.width() >= kLandscapeAspect * e.height();
    // Runs every frame but stops here unless the size, the shape or a safe-area inset differs from
    // the last layout. laidOut_ lets the first call through even when the values happen to match
    // the defaults.
    if (laidOut_ && wide == landscape_ && e.width() == width_ && e.height() == height_ && insets.top == insets_.top &&
        insets.left == insets_.left && insets.right == insets_.right && insets.bottom == insets_.bottom)
        return;
    laidOut_ = true;
    landscape_ = wide;
    width_ = e.width(), height_ = e.height();
    insets_ = insets;
    if (wide) Landscape();
    else Portrait();
}

void LevelLayout::Portrait() {
    for (auto& p : placed_) {
        auto* r = p.object->Get<eng::UIRect>();
        r->anchor = p.rect.anchor;
        r->position = p.rect.position;
        r->size = p.rect.size;
        if (auto* l = p.object->Get<eng::TextLabel>()) l->fontSize = p.fontSize;
    }
    if (camera) {
        camera->gameObject().localPosition = cameraAt_;
        camera->orthographicSize = cameraSize_;
        camera->fitWidth = cameraFit_;
    }
    if (auto* bg = scene().Find("Background")) bg->localScale = {1, 1, 1};
    if (guide) {
        if (guide->text) guide->text->fontSize = guide::kLineFontSize;
        guide->lineAnchor = guide::kLineAnchor;
        guide->lineAt = guide::kLineAt;
        guide->lineSize = guide::kLineSize;
    }
}

void LevelLayout::Landscape() {
    auto& e = engine();
    if (camera) {
        camera->gameObject().localPosition = {cameraAt_.x, kViewCentreY, cameraAt_.z};
        camera->orthographicSize = kViewHalfHeight;
        // With no width to fit, the view height stays at kViewHalfHeight, which the board's width
        // in pixels below is worked out from.
        camera->fitWidth = 0;
    }
    // The screen in reference pixels, inside the safe area, and the columns
    // left and right of the board.
    const float s = e.uiScale();
    const auto in = e.safeArea();
    // For example, 2400 pixels wide with a left inset of 100 and a UI scale of 1 gives w = 2300.
    // With a boardHalf of 300 the board spans 800 to 1400, and a margin of 20 puts leftMid at 390
    // and rightMid at 1860, the middles of 0 to 780 and 1420 to 2300.
    const float w = (e.width() - in.left - in.right) / s;
    // World units become screen pixels through height / (2 * kViewHalfHeight), then reference
    // pixels through s.
    const float boardHalf = kBoardHalfWidth * e.height() / (2 * kViewHalfHeight) / s;
    const float boardLeft = (e.width() * 0.5f - in.left) / s - boardHalf;  // from the safe area's left edge
    const float boardRight = boardLeft + 2 * boardHalf;
    const float leftMid = (boardLeft - kColumnMargin) * 0.5f;
    const float rightMid = boardRight + kColumnMargin + (w - boardRight - kColumnMargin) * 0.5f;
    const float rightWidth = w - boardRight - 2 * kColumnMargin;

    // Sizes and fonts are scaled from the recorded portrait values, not the current ones, so a
    // second landscape pass gives the same result. A name that was not recorded is skipped.
    auto place = [&](const std::string& name, eng::Vec2 anchor, eng::Vec2 at, float k) {
        auto* p = Find(name);
        if (!p) return;
        auto* r = p->object->Get<eng::UIRect>();
        r->anchor = anchor;
        r->position = at;
        r->size = {p->rect.size.x * k, p->rect.size.y * k};
        if (auto* l = p->object->Get<eng::TextLabel>()) l->fontSize = p->fontSize * kScale;
    };
    for (int i = 0; i < 4; ++i) {
        std::string h = kHud[i];
        auto* panel = Find(h + "Panel");
        auto* cap = Find(h + "Caption");
        if (!panel || !cap) continue;
        const float y = kHudRows[i];
        place(h + "Panel", kColumnAnchor, {leftMid, y}, kScale);
        place(h + "Text", kColumnAnchor, {leftMid, y}, kScale);
        // Keeps the portrait gap between caption and panel, scaled: their centres are 68 reference
        // pixels apart as built, so the caption sits 68 * kScale above the row.
        const float capRaise = (cap->rect.position.y - panel->rect.position.y) * kScale;
        place(h + "Caption", kColumnAnchor, {leftMid, y + capRaise}, kScale);
        // The count shares the bet's row, since FreeSpinPanel shows only one of the two at a time.
        if (h == "BET") place("FreeSpinsText", kColumnAnchor, {leftMid, y}, kScale);
    }
    place("SpinButton", kColumnAnchor, {rightMid, kSpinY}, kScale);
    // The corner buttons go up into the corners, above the HUD's column.
    const float corner = controls::kCornerButtonInset * kScale;
    place("PauseButton", kTopLeft, {corner, -corner}, kScale);
    place("InfoButton", kTopRight, {-corner, -corner}, kScale);
    // The background (24 units square) still covers a wide screen.
    if (auto* bg = scene().Find("Background")) {
        // The view's width in world units. With a half height of 9, a 2400 x 1080 screen sees 18 *
        // 2400 / 1080 = 40 units, so a 24-unit picture needs about 1.67 times its size before the
        // spare. The scale never drops below 1.
        const float view = 2 * kViewHalfHeight * e.width() / std::max(1, e.height());
        const float k = std::max(1.f, view / kBackgroundSize * kBackgroundSpare);
        bg->localScale = {k, k, 1};
    }
    if (guide) {
        if (guide->text) guide->text->fontSize = guide::kLineFontSize * kScale;
        guide->lineAnchor = kColumnAnchor;
        guide->lineAt = {rightMid, kLineY};
        // The line takes its scaled portrait width or the column's, whichever is less, but a
        // narrow column cannot squeeze it below kLineMinWidth.
        guide->lineSize = {std::min(guide::kLineSize.x * kScale, std::max(rightWidth, kLineMinWidth)),
                           guide::kLineSize.y * kScale};
    }
}

void FreeSpinPanel::LateUpdate() {
    if (!spinner || !bet || !caption || !count) return;
    const bool on = spinner->freespin;
    if (on) {
        // Written only when it reads differently: the count changes once a spin.
        auto* fs = dice_.Of(dice);
        char buf[16];
        const char* end = std::to_chars(buf, buf + sizeof buf, fs ? fs->boardmarkeron : 0).ptr;
        const std::string_view shown(buf, static_cast<size_t>(end - buf));
        if (count->text != shown) count->text.assign(shown);
    }
    // Visibility and caption change only when free spins begin or end. on_ starts false, which
    // matches the scene as built: bet shown, count hidden, caption BET. The number is written
    // above this, so the count is already right when it appears.
    if (on == on_) return;
    on_ = on;
    bet->visible = !on;
    count->visible = on;
    caption->text = on ? kFreeSpinsCaption : "BET";
}

void AddLevelLayout(eng::Scene& s) {
    auto& holder = s.Create("LevelLayout");
    auto& lay = holder.Add<LevelLayout>();
    lay.camera = s.mainCamera();
    lay.guide = s.FindComponent<LevelGuide>();

    auto& fp = holder.Add<FreeSpinPanel>();
    fp.spinner = s.FindComponent<Spinner>();
    // Found by component, so the bonus games must be built before this call.
    fp.dice = s.FindComponent<FreeSpinBonus>() ? &s.FindComponent<FreeSpinBonus>()->gameObject() : nullptr;
    auto* betText = s.Find("BETText");
    auto* betCaption = s.Find("BETCaption");
    fp.bet = betText ? betText->Get<eng::TextLabel>() : nullptr;
    fp.caption = betCaption ? betCaption->Get<eng::TextLabel>() : nullptr;
    if (betText) {
        // The count stands where the bet's value does, at the credits' size.
        auto* br = betText->Get<eng::UIRect>();
        auto* credits = s.Find("CREDITSText");
        auto* cl = credits ? credits->Get<eng::TextLabel>() : nullptr;
        // The bet's own font size is not used when the credits label exists: the bet is built at
        // 90 and shown at 0.7 scale, while this label is unscaled and takes the credits' 62.
        // Without BETText, count stays null and LateUpdate does nothing.
        auto& l = kit::UiLabel(s, "FreeSpinsText", {br->anchor, br->position, br->size},
                               {cl ? cl->fontSize : fp.bet->fontSize, fp.bet->color, fp.bet->outline});
        l.visible = false;
        fp.count = &l;
    }
}

void LevelLayout::Wiring(eng::WiringCheck& w) const { w.Needs({{"camera", camera}, {"guide", guide}}); }

void FreeSpinPanel::Wiring(eng::WiringCheck& w) const {
    w.Needs({{"spinner", spinner}, {"bet", bet}, {"caption", caption}, {"count", count}});
    w.Carries<FreeSpinBonus>("dice", dice);
}

}  // namespace game
