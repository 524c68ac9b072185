// The level map's camera: one finger drags the view so that the map point
// under the finger stays under it (a quick drag glides on and slows to a stop
// over a fixed time), two fingers pinch to zoom about the point between them
// by the ratio of their spread; after every frame the camera is held inside
// the map, and the view never grows past it. A glide of its own brings the
// camera back to a point (the player's marker).
//
// Everything is measured in the screen's own pixels and in seconds, so the
// feel is the same at any pixel density and any frame rate.
#pragma once

#include "engine/engine.h"

namespace game {

class CameraMover : public eng::Behaviour<CameraMover> {
public:
    // Factors on the follow; 1 keeps the map point under the finger.
    float moveSensitivityX = 1;
    float moveSensitivityY = 1;
    float minZoom = 1;
    // The largest half height of the view; replaced at start (and whenever
    // the screen changes shape) by the largest view that the map still fills.
    float maxZoom = 20;
    float mapWidth = 40;
    float mapHeight = 40;
    float inertiaDuration = 1;          // seconds for a glide to slow to a stop
    float minimumScrollVelocity = 100;  // pixels per second a drag must exceed to glide
    float glideWindow = 0.1f;           // a finger held still longer than this before lifting does not glide
    float focusSeconds = 0.6f;          // the glide of FocusOn

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void CalculateMapBounds();

    // Glides the camera so that `world` stands in the middle of the view (as
    // near as the map's edges allow). A touch stops it.
    void FocusOn(eng::Vec3 world);
    bool focusing() const { return focus_ && !focus_->IsComplete() && !focus_->IsKilled(); }
    // Held while a panel is open over the map: touches leave the view alone
    // and a glide stops.
    void SetHeld(bool held);
    bool held() const { return held_; }

    // For tests and tools: the bounds of the camera centre, the glide speed.
    float boundMinX() const { return minX; }
    float boundMaxX() const { return maxX; }
    float boundMinY() const { return minY; }
    float boundMaxY() const { return maxY; }
    float glideSpeed() const { return scrollVelocity; }

private:
    float ViewSize() const;  // half the view height, fit included
    float WorldPerPixel() const;
    void FitViewInsideMap();
    void Glide();
    void Drag(const eng::Touch& t);
    void Pinch(const eng::Touch& a, const eng::Touch& b);
    void StopFocus();
    void MoveCamera(eng::Vec2 worldDelta);

    eng::Camera* thecamera = nullptr;
    float horizontalExtent = 0, verticalExtent = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float scrollVelocity = 0;         // glide speed in pixels per second; 0: no glide
    float timeTouchPhaseEnded = 0;    // when the finger that glides lifted
    eng::Vec2 scrollDirection{0, 0};  // unit direction of the finger's last move, in pixels
    float lastMoveTime_ = 0;
    int boundsWidth_ = 0, boundsHeight_ = 0;  // the screen the bounds were computed for
    eng::TweenRef focus_;
    bool held_ = false;
};

}  // namespace game
