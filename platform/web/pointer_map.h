// Browser pointers to engine touches. The page reports touches by their DOM
// identifier (any number, reused freely by the browser) and the mouse, in
// CSS pixels from the canvas's top left; the engine wants small finger
// numbers (0 first: the primary pointer) and canvas pixels from the bottom
// left. Header-only and free of browser code, so native tests can drive it.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/input.h"

namespace eng::web {

class PointerMap {
public:
    // `pxPerCssX/Y`: canvas pixels per CSS pixel; `heightPx`: canvas height.
    void SetView(float pxPerCssX, float pxPerCssY, int heightPx) {
        sx_ = pxPerCssX, sy_ = pxPerCssY, height_ = heightPx;
    }
    Vec2 ToScreen(float cssX, float cssY) const { return {cssX * sx_, static_cast<float>(height_) - cssY * sy_}; }

    void TouchStart(long id, float x, float y, Input& in) {
        if (FingerOf(id) >= 0) return;    // already down: the browser repeats itself
        if (mouseDown_) MouseCancel(in);  // a finger takes over from the mouse
        int f = FreeFinger();
        live_.push_back({id, f});
        in.Down(f, ToScreen(x, y));
    }
    void TouchMove(long id, float x, float y, Input& in) {
        if (int f = FingerOf(id); f >= 0) in.Move(f, ToScreen(x, y));
    }
    void TouchEnd(long id, float x, float y, Input& in) {
        if (int f = Release(id); f >= 0) in.Up(f, ToScreen(x, y));
    }
    void TouchCancel(long id, Input& in) {
        if (int f = Release(id); f >= 0) in.Cancel(f);
    }

    // The mouse is finger 0, and only while no finger touches the screen
    // (phones send made-up mouse events after touches).
    void MouseDown(float x, float y, Input& in) {
        if (mouseDown_ || !live_.empty()) return;
        mouseDown_ = true;
        in.Down(0, ToScreen(x, y));
    }
    void MouseMove(float x, float y, Input& in) {
        if (mouseDown_) in.Move(0, ToScreen(x, y));
    }
    void MouseUp(float x, float y, Input& in) {
        if (!mouseDown_) return;
        mouseDown_ = false;
        in.Up(0, ToScreen(x, y));
    }
    void MouseCancel(Input& in) {
        if (!mouseDown_) return;
        mouseDown_ = false;
        in.Cancel(0);
    }

    // Everything lifts at once (the page was hidden, the canvas lost focus).
    void CancelAll(Input& in) {
        for (auto& l : live_) in.Cancel(l.finger);
        live_.clear();
        MouseCancel(in);
    }

    int liveTouches() const { return static_cast<int>(live_.size()); }

private:
    struct Live {
        long id;
        int finger;
    };
    int FingerOf(long id) const {
        for (auto& l : live_)
            if (l.id == id) return l.finger;
        return -1;
    }
    int Release(long id) {
        auto it = std::find_if(live_.begin(), live_.end(), [&](auto& l) { return l.id == id; });
        if (it == live_.end()) return -1;
        int f = it->finger;
        live_.erase(it);
        return f;
    }
    int FreeFinger() const {
        for (int f = 0;; ++f)
            if (std::none_of(live_.begin(), live_.end(), [&](auto& l) { return l.finger == f; })) return f;
    }
    std::vector<Live> live_;
    bool mouseDown_ = false;
    float sx_ = 1, sy_ = 1;
    int height_ = 0;
};

}  // namespace eng::web
