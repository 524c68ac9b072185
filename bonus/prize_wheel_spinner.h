// The prize wheel: the bonus game of the spin mark. While the board plays a
// "spin" bonus, a horizontal swipe anywhere on the screen turns the face by
// 720 to 1499 degrees over 3 seconds along `animationcurve`, in the swipe's
// direction; the segment that comes to rest under the pointer area gives
// `valuelandedon`, the multiplier the dispatch applies to the group's tiles.
//
// The root object carries this component and the pointer area (a box that
// does not turn); the segments (tagged "WheelValue", polygon areas) are
// children of the face `theactualspinner`, itself a child of the root.
#pragma once

#include <functional>
#include <vector>

#include "engine/engine.h"

namespace game {

class PrizeWheelSpinner : public eng::Behaviour<PrizeWheelSpinner> {
public:
    // Set in the scene.
    std::function<float(float)> animationcurve;         // fraction of the angle at each fraction of the time
    eng::GameObject* theactualspinner = nullptr;        // the face that turns
    eng::GameObject* gridgen = nullptr;                 // carries GridGen
    eng::GameObject* swipetospinarrow = nullptr;        // pivot of the hint arrow
    eng::GameObject* swipetospinactualarrow = nullptr;  // the hint arrow's sprite
    eng::GameObject* swipetext = nullptr;               // the hint text (a text mesh)

    // State.
    bool spinning = false;
    bool donespin = false;                // a spin has ended; cleared by the dispatch
    int valuelandedon = 0;                // the value of the last segment that entered the pointer
    bool swipetospinarrowactive = false;  // the swipe hint is wanted
    bool readytorepeat = false;           // the hint may start its next swing

    static constexpr float kSpinSeconds = 3;
    static constexpr float kArrowRest = 87;    // degrees, where a swing starts
    static constexpr float kArrowSwing = -34;  // degrees, where it ends
    static constexpr float kSwingSeconds = 0.7f;
    static constexpr float kMinTravel = 1;  // world units of horizontal travel a swipe needs

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
    void Update() override;
    void OnContactBegin(eng::Area& mine, eng::Area& other) override;
    std::vector<std::string> ContactTags() const override { return {"WheelValue"}; }  // the wheel segments
    void RemapRefs(const eng::CloneMap& m) override;

    eng::Routine DoSpin(float time, float angle);
    eng::Routine SwipeToSpin();

    // The segments' areas, gathered at start.
    const std::vector<eng::PolygonArea*>& segments() const { return allChildren; }
    eng::Vec2 pressPoint() const { return startPosition; }
    eng::Vec2 releasePoint() const { return endPosition; }

private:
    bool AcceptsInput() const;
    void SetAreas(bool on);
    void SetArrowShown(bool shown);
    void SetTextShown(bool shown);
    eng::Vec2 PointerWorld() const;

    eng::Vec2 startPosition{0, 0};
    eng::Vec2 endPosition{0, 0};
    std::vector<eng::PolygonArea*> allChildren;
};

}  // namespace game
