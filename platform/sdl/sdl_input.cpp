/*
 * Translates SDL's mouse, wheel, finger and ctrl events into Down, Move, Up and Cancel calls on
 * the engine's input. Handle takes one event at a time and converts its position to drawable
 * pixels, while pinch_, anchor_ and spread_ carry a simulated pinch from one event to the next. A
 * wheel has no release event, so Tick must run regularly, on the same clock as Handle, to end that
 * kind of pinch. CancelAll withdraws whatever is still held and resets the state, so releases that
 * arrive later find nothing to lift.
 */
#include "sdl_input.h"

#include <algorithm>
#include <cmath>

namespace app {

// Aims at the centre of the window pixel, then scales and flips y. With a 540x960 window on a
// 1080x1920 drawable, (0, 0) becomes (1, 1919).
eng::Vec2 SdlInput::MousePx(int x, int y, const Surface& s) const {
    float kx = static_cast<float>(s.drawableW) / std::max(1, s.windowW);
    float ky = static_cast<float>(s.drawableH) / std::max(1, s.windowH);
    return {(static_cast<float>(x) + 0.5f) * kx, static_cast<float>(s.drawableH) - (static_cast<float>(y) + 0.5f) * ky};
}

// SDL gives finger positions as fractions of the window, so only the drawable size matters: y =
// 0.25 on a height of 1920 gives 1440.
eng::Vec2 SdlInput::FingerPx(float x, float y, const Surface& s) const {
    return {std::clamp(x, 0.f, 1.f) * static_cast<float>(s.drawableW),
            (1.f - std::clamp(y, 0.f, 1.f)) * static_cast<float>(s.drawableH)};
}

// The modifier state covers a ctrl press that never reached Handle or was forgotten by CancelAll.
bool SdlInput::Ctrl() const { return ctrl_ || (SDL_GetModState() & KMOD_CTRL) != 0; }

// Callers make sure no pinch is running, since both kinds share the same two touch ids.
void SdlInput::PinchStart(eng::Input& in, Pinch mode, eng::Vec2 at) {
    pinch_ = mode;
    anchor_ = at;
    spread_ = kPinchSpread;
    in.Down(kPinchA, {at.x - spread_ * 0.5f, at.y});
    in.Down(kPinchB, {at.x + spread_ * 0.5f, at.y});
}

void SdlInput::PinchMove(eng::Input& in) {
    in.Move(kPinchA, {anchor_.x - spread_ * 0.5f, anchor_.y});
    in.Move(kPinchB, {anchor_.x + spread_ * 0.5f, anchor_.y});
}

void SdlInput::PinchEnd(eng::Input& in) {
    if (pinch_ == Pinch::None) return;
    in.Up(kPinchA, {anchor_.x - spread_ * 0.5f, anchor_.y});
    in.Up(kPinchB, {anchor_.x + spread_ * 0.5f, anchor_.y});
    pinch_ = Pinch::None;
}

bool SdlInput::IsInput(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_MULTIGESTURE:
        case SDL_DOLLARGESTURE: return true;
        default: return false;
    }
}

bool SdlInput::Handle(const SDL_Event& ev, eng::Input& in, const Surface& s, double now) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (ev.key.keysym.sym == SDLK_LCTRL || ev.key.keysym.sym == SDLK_RCTRL) {
                ctrl_ = ev.type == SDL_KEYDOWN;
                return true;
            }
            return false;
        case SDL_MOUSEBUTTONDOWN: {
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
            mouse_ = MousePx(ev.button.x, ev.button.y, s);
            if (Ctrl()) {
                // A wheel pinch may still be waiting for its timeout; its touches must go up
                // before the ids are pressed again.
                PinchEnd(in);
                PinchStart(in, Pinch::CtrlDrag, mouse_);
                return true;
            }
            if (mouseDown_) return true;
            mouseDown_ = true;
            in.Down(0, mouse_);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;
            mouse_ = MousePx(ev.motion.x, ev.motion.y, s);
            // The spread follows the distance from the anchor, not the last motion, so returning
            // to the start restores 240. Moving 300 pixels up gives about 652.
            if (pinch_ == Pinch::CtrlDrag) {
                // Dragging up spreads the fingers (zoom in), down draws them together.
                spread_ = std::clamp(kPinchSpread * std::exp((mouse_.y - anchor_.y) / 300.f), 20.f, 4000.f);
                PinchMove(in);
                return true;
            }
            if (mouseDown_) in.Move(0, mouse_);
            return true;
        }
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
            mouse_ = MousePx(ev.button.x, ev.button.y, s);
            // Tests the pinch rather than the key, so letting go of ctrl before the button still
            // ends it properly.
            if (pinch_ == Pinch::CtrlDrag) {
                PinchEnd(in);
                return true;
            }
            if (!mouseDown_) return true;
            mouseDown_ = false;
            in.Up(0, mouse_);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return false;
            int steps = ev.wheel.y * (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
            if (steps == 0 || mouseDown_ || pinch_ == Pinch::CtrlDrag) return true;
            // The anchor stays where the first step found the pointer; later steps change only the
            // spread, three of them taking 240 to about 365.
            if (pinch_ == Pinch::None) PinchStart(in, Pinch::Wheel, mouse_);
            spread_ = std::clamp(spread_ * std::pow(1.15f, static_cast<float>(steps)), 20.f, 4000.f);
            PinchMove(in);
            lastWheel_ = now;
            return true;
        }
        case SDL_FINGERDOWN: {
            if (fingers_.count(ev.tfinger.fingerId)) return true;
            // With 1 and 2 down, lifting 1 makes the next finger 1 again.
            int id = 1;
            while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second == id; })) ++id;
            fingers_[ev.tfinger.fingerId] = id;
            in.Down(id, FingerPx(ev.tfinger.x, ev.tfinger.y, s));
            return true;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers_.find(ev.tfinger.fingerId);
            if (it != fingers_.end()) in.Move(it->second, FingerPx(ev.tfinger.x, ev.tfinger.y, s));
            return true;
        }
        case SDL_FINGERUP: {
            auto it = fingers_.find(ev.tfinger.fingerId);
            if (it != fingers_.end()) {
                in.Up(it->second, FingerPx(ev.tfinger.x, ev.tfinger.y, s));
                fingers_.erase(it);
            }
            return true;
        }
        default: return false;
    }
}

void SdlInput::Tick(eng::Input& in, double now) {
    if (pinch_ == Pinch::Wheel && now - lastWheel_ > kWheelEnd) PinchEnd(in);
}

void SdlInput::CancelAll(eng::Input& in) {
    if (mouseDown_) in.Cancel(0);
    mouseDown_ = false;
    for (auto& [sdl, id] : fingers_) in.Cancel(id);
    fingers_.clear();
    // PinchEnd would send Up, a normal release; here the touches are cancelled instead.
    if (pinch_ != Pinch::None) {
        in.Cancel(kPinchA);
        in.Cancel(kPinchB);
        pinch_ = Pinch::None;
    }
    // The key's release may be dropped while the window is paused, which would leave ctrl stuck.
    ctrl_ = false;
}

}  // namespace app
