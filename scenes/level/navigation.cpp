#include "navigation.h"

#include "controls_values.h"
#include "progression/navigation_buttons.h"

namespace game {

namespace {

// Tuning values of the level's ways out, named after the fields they go into.
namespace nav {
// The next button sits on the success screen's plinth (the screen is 8 x 10.5).
constexpr eng::Vec3 nextButtonOffset{0, -3.95f, -0.05f};
constexpr eng::Vec2 nextButtonArea{3, 1.1f};
constexpr const char* btnsound = "button_click";
// The way back after a failure: below the failure banner's resting place,
// in front of the locked board, beside the retry button.
constexpr eng::Vec3 mapButtonPosition = controls::kMapButtonAt;
constexpr eng::Vec2 mapButtonArea{2.6f, 1};
constexpr float popscale = 1;
}  // namespace nav

}  // namespace

void AddLevelNavigation(eng::Scene& s, eng::GameObject& successscreen, eng::GameObject& failedbanner) {
    auto& a = s.engine().assets();

    auto& next = s.Create("NextButton", &successscreen);
    next.localPosition = nav::nextButtonOffset;
    next.Add<eng::SpriteRenderer>().sprite = a.sprite("next_button");
    next.Add<eng::BoxArea>().size = nav::nextButtonArea;
    next.Add<eng::AudioSource>();
    next.Add<SuccessNextBtn>().btnsound = a.clip(nav::btnsound);

    auto& back = s.Create("MapButton");
    back.localPosition = nav::mapButtonPosition;
    back.Add<eng::SpriteRenderer>().sprite = a.sprite("map_button");
    back.Add<eng::BoxArea>().size = nav::mapButtonArea;
    back.Add<eng::AudioSource>();
    auto& btn = back.Add<BackToMapBtn>();
    btn.levelfailedbanner = &failedbanner;
    btn.btnsound = a.clip(nav::btnsound);
    btn.popscale = nav::popscale;
}

}  // namespace game
