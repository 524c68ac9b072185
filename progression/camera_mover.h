// The level map's camera: one finger drags the view (a quick drag glides on
// and slows to a stop), two fingers pinch to zoom about the point between
// them; after every frame the camera is held inside the map's bounds.
#pragma once

#include "engine/engine.h"

namespace game {

class CameraMover : public eng::Behaviour<CameraMover> {
public:
    float moveSensitivityX = 1;
    float moveSensitivityY = 1;
    bool updateZoomSensitivity = true;
    float orthoZoomSpeed = 0.05f;
    float minZoom = 1;
    float maxZoom = 20;  // replaced at start from the map size and the view's aspect
    float mapWidth = 40;
    float mapHeight = 40;
    float inertiaDuration = 1;
    float minimumScrollVelocity = 100;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void CalculateMapBounds();

    // For tests and tools: the bounds of the camera centre, the glide speed.
    float boundMinX() const { return minX; }
    float boundMaxX() const { return maxX; }
    float boundMinY() const { return minY; }
    float boundMaxY() const { return maxY; }
    float glideSpeed() const { return scrollVelocity; }

private:
    float ViewSize() const;  // half the view height, fit included
    void Drag(const eng::Touch& t);
    void Pinch(const eng::Touch& a, const eng::Touch& b);

    eng::Camera* thecamera = nullptr;
    float horizontalExtent = 0, verticalExtent = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float scrollVelocity = 0;
    float timeTouchPhaseEnded = 0;
    eng::Vec2 scrollDirection{0, 0};
    int boundsWidth_ = 0, boundsHeight_ = 0;  // the screen the bounds were computed for
};

}  // namespace game
