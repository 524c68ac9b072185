// Turns SDL events into the engine's touches. No window is needed to use it
// (tests push events straight in).
//   - The mouse is finger 0 (press, drag, release); the fake mouse events SDL
//     makes from touches are ignored, the touches themselves are used.
//   - SDL fingers are touches with ids 1, 2, ... (lowest free id first).
//   - The mouse wheel and ctrl + drag are pinches: two touches, ids
//     kPinchA and kPinchB, spread apart (zoom in) or drawn together.
// Positions become drawable pixels with the origin at the bottom left, y up.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/input.h"

namespace app {

class SdlInput {
public:
    struct Surface {
        int windowW = 1, windowH = 1;      // window size in SDL's coordinates
        int drawableW = 1, drawableH = 1;  // GL drawable size in pixels
    };
    static constexpr int kPinchA = 8, kPinchB = 9;
    static constexpr float kPinchSpread = 240;  // pixels between the two pinch touches at the start
    static constexpr double kWheelEnd = 0.15;   // seconds without a wheel step that end a wheel pinch

    // A key, mouse, wheel, finger or gesture event.
    static bool IsInput(const SDL_Event& ev);
    // Returns true when the event was input and has been used.
    bool Handle(const SDL_Event& ev, eng::Input& in, const Surface& s, double now);
    // Ends a wheel pinch once the wheel has been still for a moment.
    void Tick(eng::Input& in, double now);
    // Lifts every touch this layer holds down (focus lost, window hidden).
    void CancelAll(eng::Input& in);

    bool pinching() const { return pinch_ != Pinch::None; }
    float pinchSpread() const { return spread_; }

private:
    enum class Pinch { None, Wheel, CtrlDrag };
    eng::Vec2 MousePx(int x, int y, const Surface& s) const;
    eng::Vec2 FingerPx(float x, float y, const Surface& s) const;
    void PinchStart(eng::Input& in, Pinch mode, eng::Vec2 at);
    void PinchMove(eng::Input& in);
    void PinchEnd(eng::Input& in);
    bool Ctrl() const;

    bool mouseDown_ = false;
    bool ctrl_ = false;
    eng::Vec2 mouse_{};
    std::map<SDL_FingerID, int> fingers_;
    Pinch pinch_ = Pinch::None;
    eng::Vec2 anchor_{};
    float spread_ = kPinchSpread;
    double lastWheel_ = 0;
};

}  // namespace app
