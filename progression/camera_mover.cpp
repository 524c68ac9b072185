#include "camera_mover.h"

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
}  // namespace

void CameraMover::Start() {
    thecamera = scene().mainCamera();
    if (!thecamera) {
        Log("CameraMover: no camera in the scene; the map view stays still");
        enabled = false;
        return;
    }
    maxZoom = (mapWidth / thecamera->aspect()) * 0.5f;
    if (mapWidth > mapHeight) maxZoom = mapHeight * 0.5f;
    CalculateMapBounds();
}

// The zoom is the view's half height. A camera that fits a width to the
// screen (fitWidth) may show more than its orthographic size, and that is the
// view the bounds, the drag and the pinch work with.
float CameraMover::ViewSize() const { return thecamera->ViewHalfHeight(); }

void CameraMover::CalculateMapBounds() {
    boundsWidth_ = thecamera->pixelWidth();
    boundsHeight_ = thecamera->pixelHeight();
    verticalExtent = ViewSize();
    horizontalExtent = ViewSize() * thecamera->aspect();
    minX = horizontalExtent - mapWidth / 2;
    maxX = mapWidth / 2 - horizontalExtent;
    minY = verticalExtent - mapHeight / 2;
    maxY = mapHeight / 2 - verticalExtent;
}

void CameraMover::Update() {
    if (updateZoomSensitivity) moveSensitivityX = moveSensitivityY = ViewSize() / 5;
    const auto& touches = GetInput().touches();
    switch (touches.size()) {
        case 0:
            if (scrollVelocity != 0) {
                float t = (static_cast<float>(Time()) - timeTouchPhaseEnded) / inertiaDuration;
                float v = eng::Lerp(scrollVelocity, 0.f, eng::Clamp01(t));
                eng::Vec2 step = scrollDirection.Normalized() * (-(v * 0.05f) * DeltaTime());
                eng::GameObject& cam = thecamera->gameObject();
                eng::Vec3 p = cam.position();
                cam.SetPosition({p.x + step.x, p.y + step.y, p.z});
                if (t >= 1) scrollVelocity = 0;
            }
            break;
        case 1: Drag(touches[0]); break;
        case 2: Pinch(touches[0], touches[1]); break;
        default: break;
    }
}

void CameraMover::Drag(const eng::Touch& t) {
    switch (t.phase) {
        case eng::TouchPhase::Began: scrollVelocity = 0; break;
        case eng::TouchPhase::Moved: {
            eng::GameObject& cam = thecamera->gameObject();
            eng::Vec3 p = cam.position();
            float dt = DeltaTime();
            cam.SetPosition({p.x - t.deltaPosition.x * moveSensitivityX * dt,
                             p.y - t.deltaPosition.y * moveSensitivityY * dt, p.z});
            scrollDirection = t.deltaPosition.Normalized();
            // A move with no time behind it gives no speed to glide with.
            float s = t.deltaTime > 0 ? t.deltaPosition.Length() / t.deltaTime : 0.f;
            scrollVelocity = s > minimumScrollVelocity ? s : 0;
            break;
        }
        case eng::TouchPhase::Ended: timeTouchPhaseEnded = static_cast<float>(Time()); break;
        default: break;
    }
}

void CameraMover::Pinch(const eng::Touch& a, const eng::Touch& b) {
    const eng::Vec2 view{static_cast<float>(thecamera->pixelWidth()), static_cast<float>(thecamera->pixelHeight())};
    const eng::Vec2 aPrev = a.position - a.deltaPosition, bPrev = b.position - b.deltaPosition;
    const float prevDistance = (aPrev - bPrev).Length();
    const float distance = (a.position - b.position).Length();
    eng::GameObject& cam = thecamera->gameObject();
    // Once the player zooms, the zoom is theirs: the fitted view becomes the
    // orthographic size and the fit stops widening it.
    if (thecamera->fitWidth > 0) {
        thecamera->orthographicSize = ViewSize();
        thecamera->fitWidth = 0;
    }
    auto offset = [&](eng::Vec2 sum, float size) {
        eng::Vec2 o = (sum - view) * (size / view.y);
        return thecamera->TransformDirection({o.x, o.y, 0});
    };
    cam.SetPosition(cam.position() + offset(aPrev + bPrev, thecamera->orthographicSize));
    thecamera->orthographicSize =
        ClampTo(thecamera->orthographicSize + (prevDistance - distance) * orthoZoomSpeed, minZoom, maxZoom);
    cam.SetPosition(cam.position() - offset(a.position + b.position, thecamera->orthographicSize));
    CalculateMapBounds();
}

void CameraMover::LateUpdate() {
    // A window or canvas that changed size changes the view, and the bounds with it.
    if (thecamera->pixelWidth() != boundsWidth_ || thecamera->pixelHeight() != boundsHeight_) CalculateMapBounds();
    eng::GameObject& cam = thecamera->gameObject();
    eng::Vec3 p = cam.position();
    cam.SetPosition({ClampTo(p.x, minX, maxX), ClampTo(p.y, minY, maxY), p.z});
}

}  // namespace game
