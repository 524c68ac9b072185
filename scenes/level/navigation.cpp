#include "navigation.h"

#include "controls_values.h"
#include "progression/navigation_buttons.h"
#include "shared/kit.h"

namespace game {

namespace {

// Tuning values of the level's ways out, named after the fields they go into.
namespace nav {
// The next button sits on the success screen's plinth (the screen is 8 x 10.5).
constexpr eng::Vec3 nextButtonOffset{0, -3.95f, -0.05f};
constexpr eng::Vec2 nextButtonArea{3, 1.1f};
constexpr const char* btnsound = controls::kClickSound;
// The way back after a failure: below the failure banner's resting place,
// in front of the locked board, beside the retry button.
constexpr eng::Vec3 mapButtonPosition = controls::kMapButtonAt;
constexpr eng::Vec2 mapButtonArea{2.6f, 1};
constexpr float popscale = 1;
}  // namespace nav

}  // namespace

void AddLevelNavigation(eng::Scene& s, eng::GameObject& successscreen, eng::GameObject& failedbanner) {
    auto& a = s.engine().assets();

    auto& next = kit::Object(s, "NextButton", nav::nextButtonOffset, &successscreen);
    kit::TapTarget(next, "next_button", nav::nextButtonArea);
    kit::Sound(next);
    next.Add<SuccessNextBtn>().btnsound = a.clip(nav::btnsound);

    auto& back = kit::Object(s, "MapButton", nav::mapButtonPosition);
    kit::TapTarget(back, "map_button", nav::mapButtonArea);
    kit::Sound(back);
    auto& btn = back.Add<BackToMapBtn>();
    btn.levelfailedbanner = &failedbanner;
    btn.btnsound = a.clip(nav::btnsound);
    btn.popscale = nav::popscale;
}

}  // namespace game
