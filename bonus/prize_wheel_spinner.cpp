/*
 * Turns a sideways swipe into a timed spin of the wheel face and notes the value it lands on.
 * Update records the press and release points, picks an angle by the swipe's direction and starts
 * DoSpin, which turns the face frame by frame. Contacts during the spin keep overwriting
 * valuelandedon, and donespin marks the end. Until a spin starts, Update and SwipeToSpin hand
 * readytorepeat back and forth to keep the swipe hint swinging.
 */
#include "bonus/prize_wheel_spinner.h"

#include "bonus/wheel_value.h"
#include "shared/board_state.h"

namespace game {

void PrizeWheelSpinner::RemapRefs(const eng::CloneMap& m) {
    m.Fix(theactualspinner);
    m.Fix(gridgen);
    m.Fix(swipetospinarrow);
    m.Fix(swipetospinactualarrow);
    m.Fix(swipetext);
}

// A missing hand-off refuses input, and so does a running spin, so a second swipe cannot start
// another DoSpin over it.
bool PrizeWheelSpinner::AcceptsInput() const {
    auto* g = gridgen ? gridgen->Get<BonusHandOff>() : nullptr;
    return !spinning && g && g->bonusplay && g->bonustype == "spin";
}

void PrizeWheelSpinner::SetAreas(bool on) {
    if (auto* pointer = gameObject().Get<eng::BoxArea>()) pointer->enabled = on;
    // The list is gathered in Start, so areas added under the wheel later are not switched.
    for (auto* a : allChildren) a->enabled = on;
}

void PrizeWheelSpinner::SetArrowShown(bool shown) {
    if (!swipetospinactualarrow) return;
    if (auto* sr = swipetospinactualarrow->Get<eng::SpriteRenderer>()) sr->visible = shown;
}

void PrizeWheelSpinner::SetTextShown(bool shown) {
    if (!swipetext) return;
    if (auto* t = swipetext->Get<eng::TextMesh>()) t->visible = shown;
}

// Without a main camera the pixel position is returned as it is, and the swipe is then measured in
// pixels.
eng::Vec2 PrizeWheelSpinner::PointerWorld() const {
    eng::Vec2 px = GetInput().pointer();
    auto* cam = scene().mainCamera();
    if (!cam) return px;
    return cam->ScreenToWorld({px.x, px.y, 0}).xy();
}

void PrizeWheelSpinner::Start() {
    eng::InitTweens({.recycle = false, .safeMode = true, .logLevel = 1});
    allChildren.clear();
    gameObject().GetAllInChildren(allChildren, true);
    spinning = false;
    donespin = false;
    SetAreas(false);
    if (swipetospinarrow) swipetospinarrow->localRotation = kArrowRest;
    SetArrowShown(false);
    swipetospinarrowactive = false;
    SetTextShown(false);
}

void PrizeWheelSpinner::Update() {
    // 1. The hint starts its next swing.
    if (swipetospinarrowactive && readytorepeat) {
        SetTextShown(true);
        // Cleared before the routine starts, because with no arrow to wait for, SwipeToSpin may
        // set it again at once.
        readytorepeat = false;
        if (swipetospinarrow) swipetospinarrow->localRotation = kArrowRest;
        StartRoutine(SwipeToSpin());
    }
    // 2, 3. Press and release, only while the board plays the wheel.
    auto& in = GetInput();
    if (in.pressedThisFrame() && AcceptsInput()) startPosition = PointerWorld();
    if (in.releasedThisFrame() && AcceptsInput()) endPosition = PointerWorld();

    // 4. A swipe.
    const eng::Vec2 none{0, 0};
    // The point (0, 0) stands for "not recorded", so a swipe needs both ends set and different.
    if (startPosition == endPosition || startPosition == none || endPosition == none || !AcceptsInput()) return;
    SetAreas(true);
    float dx = endPosition.x - startPosition.x;
    if (!(dx > kMinTravel || dx < -kMinTravel)) return;  // too short: both points stay
    float angle;
    if (startPosition.x < endPosition.x) {
        angle = static_cast<float>(Rand().RangeInt(-720, -1500));  // right: the face turns anticlockwise
    } else {
        angle = static_cast<float>(Rand().RangeInt(720, 1500));  // left: clockwise
    }
    // Forgetting both points uses up the swipe; otherwise it would start another spin once this
    // one ended with the wheel still in play.
    startPosition = endPosition = none;
    StartRoutine(DoSpin(kSpinSeconds, angle));
}

eng::Routine PrizeWheelSpinner::DoSpin(float time, float angle) {
    spinning = true;
    donespin = false;
    swipetospinarrowactive = false;
    SetArrowShown(false);
    SetTextShown(false);
    float timer = 0;
    float startAngle = gameObject().rotationZ();  // the root's, which never turns
    // Halfway through, with no curve set, an angle of 900 puts the face at startAngle - 450. A
    // time of 0 skips the loop and so the division.
    while (timer < time) {
        float c = animationcurve ? animationcurve(timer / time) : timer / time;
        if (theactualspinner) theactualspinner->SetRotationZ(startAngle - c * angle);
        timer += DeltaTime();
        co_await eng::NextFrame();
    }
    spinning = false;
    donespin = true;
    // With the areas off after the spin, valuelandedon keeps the last value met.
    SetAreas(false);
}

eng::Routine PrizeWheelSpinner::SwipeToSpin() {
    SetArrowShown(true);
    if (swipetospinarrow) co_await eng::RotateTo(*swipetospinarrow, kArrowSwing, kSwingSeconds);
    // Lets Update begin the next swing from the rest angle. A swing cut off by a spin still gets
    // here, so the hint can start again when it is next made active.
    readytorepeat = true;
}

// Several values pass during a spin; each contact replaces the one before, and the last stands as
// the result.
void PrizeWheelSpinner::OnContactBegin(eng::Area&, eng::Area& other) {
    auto& o = other.gameObject();
    if (o.tag != "WheelValue") return;
    if (auto* v = o.Get<WheelValue>()) valuelandedon = v->wheelvalue;
}

void PrizeWheelSpinner::Wiring(eng::WiringCheck& w) const {
    w.NeedsSet("animationcurve", static_cast<bool>(animationcurve));
    w.Needs({{"theactualspinner", theactualspinner},
             {"swipetospinarrow", swipetospinarrow},
             {"swipetospinactualarrow", swipetospinactualarrow},
             {"swipetext", swipetext}});
    w.Carries<BonusHandOff>("gridgen", gridgen);
}

}  // namespace game
