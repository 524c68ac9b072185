#include "camera_mover.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Below the lower bound gives the lower bound, else above the upper gives
// the upper; the bounds are never swapped.
float ClampTo(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

// Distance covered after `t` seconds by a speed of 1 that falls linearly to 0
// over `duration`: the glide's path, exact whatever the frame steps.
float GlidePath(float t, float duration) {
    if (duration <= 0) return 0;
    t = ClampTo(t, 0, duration);
    return t - t * t / (2 * duration);
}
}  // namespace

void CameraMover::Start() {
    thecamera = scene().mainCamera();
    if (!thecamera) {
        Log("CameraMover: no camera in the scene; the map view stays still");
        enabled = false;
        return;
    }
    CalculateMapBounds();
}

// The zoom is the view's half height. A camera that fits a width to the
// screen (fitWidth) may show more than its orthographic size, and that is the
// view the bounds, the drag and the pinch work with.
float CameraMover::ViewSize() const { return thecamera->ViewHalfHeight(); }

float CameraMover::WorldPerPixel() const { return 2.f * ViewSize() / std::max(1, thecamera->pixelHeight()); }

// The largest view the map fills on both axes: beyond it the screen would
// show what lies outside the map.
void CameraMover::FitViewInsideMap() {
    maxZoom = std::min(mapHeight * 0.5f, mapWidth * 0.5f / thecamera->aspect());
    if (ViewSize() > maxZoom) {
        thecamera->fitWidth = 0;
        thecamera->orthographicSize = std::max(maxZoom, minZoom);
    }
}

void CameraMover::CalculateMapBounds() {
    boundsWidth_ = thecamera->pixelWidth();
    boundsHeight_ = thecamera->pixelHeight();
    FitViewInsideMap();
    verticalExtent = ViewSize();
    horizontalExtent = ViewSize() * thecamera->aspect();
    minX = horizontalExtent - mapWidth / 2;
    maxX = mapWidth / 2 - horizontalExtent;
    minY = verticalExtent - mapHeight / 2;
    maxY = mapHeight / 2 - verticalExtent;
}

void CameraMover::MoveCamera(eng::Vec2 d) {
    eng::GameObject& cam = thecamera->gameObject();
    eng::Vec3 p = cam.position();
    cam.SetPosition({p.x + d.x, p.y + d.y, p.z});
}

void CameraMover::SetHeld(bool held) {
    held_ = held;
    if (held) {
        StopFocus();
        scrollVelocity = 0;
    }
}

void CameraMover::Update() {
    if (held_) return;
    const auto& touches = GetInput().touches();
    // A finger that lands or moves takes the view over from a focus glide.
    for (const auto& t : touches)
        if (t.phase == eng::TouchPhase::Began || t.phase == eng::TouchPhase::Moved) StopFocus();
    switch (touches.size()) {
        case 0: Glide(); break;
        case 1: Drag(touches[0]); break;
        case 2: Pinch(touches[0], touches[1]); break;
        default: break;
    }
}

void CameraMover::Glide() {
    if (scrollVelocity == 0) return;
    const float now = static_cast<float>(Time()) - timeTouchPhaseEnded;
    const float before = now - DeltaTime();
    // The map goes on the way the finger went, at the finger's speed in
    // pixels, slowing to a stop over inertiaDuration.
    const float pixels = scrollVelocity * (GlidePath(now, inertiaDuration) - GlidePath(before, inertiaDuration));
    const eng::Vec2 d = scrollDirection * (-pixels * WorldPerPixel());
    MoveCamera({d.x * moveSensitivityX, d.y * moveSensitivityY});
    if (now >= inertiaDuration) scrollVelocity = 0;
}

void CameraMover::Drag(const eng::Touch& t) {
    if (t.phase == eng::TouchPhase::Began) {
        scrollVelocity = 0;  // a new touch stops a glide
        return;
    }
    if (t.phase != eng::TouchPhase::Moved && t.phase != eng::TouchPhase::Ended) return;
    if (t.deltaPosition.Length() > 0) {
        // The map point under the finger stays under it.
        const float unit = WorldPerPixel();
        MoveCamera({-t.deltaPosition.x * unit * moveSensitivityX, -t.deltaPosition.y * unit * moveSensitivityY});
        scrollDirection = t.deltaPosition.Normalized();
        // A move with no time behind it gives no speed to glide with.
        float s = t.deltaTime > 0 ? t.deltaPosition.Length() / t.deltaTime : 0.f;
        scrollVelocity = s > minimumScrollVelocity ? s : 0;
        lastMoveTime_ = static_cast<float>(Time());
    }
    if (t.phase == eng::TouchPhase::Ended) {
        timeTouchPhaseEnded = static_cast<float>(Time());
        // A finger that came to rest before it lifted leaves the map where it is.
        if (timeTouchPhaseEnded - lastMoveTime_ > glideWindow) scrollVelocity = 0;
    }
}

void CameraMover::Pinch(const eng::Touch& a, const eng::Touch& b) {
    scrollVelocity = 0;
    const eng::Vec2 aPrev = a.position - a.deltaPosition, bPrev = b.position - b.deltaPosition;
    const float prevDistance = (aPrev - bPrev).Length();
    const float distance = (a.position - b.position).Length();
    // Once the player zooms, the zoom is theirs: the fitted view becomes the
    // orthographic size and the fit stops widening it.
    if (thecamera->fitWidth > 0) {
        thecamera->orthographicSize = ViewSize();
        thecamera->fitWidth = 0;
    }
    // The world point under the fingers' previous midpoint ends under their
    // current midpoint; the view's size follows the spread: fingers twice as
    // far apart show half as much.
    const eng::Vec2 prevMid = (aPrev + bPrev) * 0.5f, mid = (a.position + b.position) * 0.5f;
    const eng::Vec3 anchor = thecamera->ScreenToWorld({prevMid.x, prevMid.y, 0});
    if (prevDistance > 0 && distance > 0)
        thecamera->orthographicSize = ClampTo(thecamera->orthographicSize * prevDistance / distance, minZoom, maxZoom);
    const eng::Vec2 centre{thecamera->pixelWidth() * 0.5f, thecamera->pixelHeight() * 0.5f};
    const eng::Vec2 off = (mid - centre) * WorldPerPixel();
    eng::GameObject& cam = thecamera->gameObject();
    cam.SetPosition({anchor.x - off.x, anchor.y - off.y, cam.position().z});
    CalculateMapBounds();
}

void CameraMover::FocusOn(eng::Vec3 world) {
    if (!thecamera) return;
    StopFocus();
    scrollVelocity = 0;
    eng::GameObject& cam = thecamera->gameObject();
    const eng::Vec3 to{ClampTo(world.x, minX, maxX), ClampTo(world.y, minY, maxY), cam.position().z};
    focus_ = eng::Move(cam, to, focusSeconds);
    focus_->SetEase(eng::Ease::InOutCubic);
}

void CameraMover::StopFocus() {
    if (focus_) focus_->Kill();
    focus_.reset();
}

void CameraMover::LateUpdate() {
    // A window or canvas that changed size changes the view, and the bounds with it.
    if (thecamera->pixelWidth() != boundsWidth_ || thecamera->pixelHeight() != boundsHeight_) CalculateMapBounds();
    eng::GameObject& cam = thecamera->gameObject();
    eng::Vec3 p = cam.position();
    cam.SetPosition({ClampTo(p.x, minX, maxX), ClampTo(p.y, minY, maxY), p.z});
}

}  // namespace game
