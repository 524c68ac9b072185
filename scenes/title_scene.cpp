// The title: background, logo, the wobbling play button that leads to the
// map, and the music that plays on through the map.
#include "effects/dont_destroy_audio.h"
#include "progression/navigation_buttons.h"
#include "progression/settings_panel.h"
#include "scenes.h"
#include "shared/kit.h"

namespace game {

namespace {

// Tuning values of the title, named after the fields they go into.
namespace title {
constexpr eng::Vec3 cameraPosition{0, 0, -20};
constexpr float orthographicSize = 8;
constexpr float fitWidth = 9;

constexpr eng::Vec3 backgroundPosition{0, 0, 10};
constexpr eng::Vec3 logoPosition{0, 3.4f, 0};
constexpr eng::Vec3 playButtonPosition{0, -2.6f, -0.1f};
constexpr eng::Vec2 playButtonArea{3.6f, 1.5f};
constexpr const char* buttonclicksound = "button_click";
// The settings gear in the top right corner (reference pixels).
constexpr eng::Vec2 settingsAnchor{1, 1};
constexpr eng::Vec2 settingsPosition{-120, -120};

// "MLmusic": the music of the title and the map.
constexpr const char* clip = "music_title";
constexpr float volume = 0.348f;
constexpr bool loop = true;
}  // namespace title

}  // namespace

void BuildTitle(eng::Scene& s) {
    auto& assets = s.engine().assets();

    kit::MainCamera(s, {title::cameraPosition, title::orthographicSize, title::fitWidth});
    kit::Sprite(kit::Object(s, "Background", title::backgroundPosition), "title_background");
    kit::Sprite(kit::Object(s, "Logo", title::logoPosition), "title_logo");

    auto& play = kit::Object(s, "PlayButton", title::playButtonPosition);
    kit::TapTarget(play, "play_button", title::playButtonArea);
    auto& click = kit::Sound(play);
    auto& wiggle = play.Add<PlayButtonWiggle>();
    wiggle.buttonaudiosource = &click;
    wiggle.buttonclicksound = assets.clip(title::buttonclicksound);

    auto& music = kit::Object(s, "MLmusic");
    auto& src = kit::Sound(music, title::clip, title::volume);
    src.loop = title::loop;
    src.playOnAwake = true;
    music.Add<DontDestroyAudio>();

    AddSettingsButton(s, title::settingsAnchor, title::settingsPosition);
}

}  // namespace game
