// The level map "LevelMap": the map, the level markers, the player marker
// and its highlight, the description panel, the medal coins and the unlock
// burst, the map's music check and the camera that pans and zooms.
#include <iterator>
#include <string>

#include "effects/burst_destroyer.h"
#include "effects/music_check.h"
#include "progression/camera_mover.h"
#include "progression/level_controller.h"
#include "progression/level_select.h"
#include "progression/locked_marker.h"
#include "progression/medal_badges.h"
#include "progression/settings_panel.h"
#include "scenes.h"
#include "scenes/back_key.h"
#include "scenes/game.h"
#include "shared/kit.h"

namespace game {

namespace {

// Tuning values of the map, named after the fields they go into.
namespace map {
// The camera (CameraMover keeps its own defaults).
constexpr eng::Vec3 cameraPosition{0, 0, -20};
constexpr float orthographicSize = 7;
// At least the description panel's width (7) and its close button show on
// tall phones; a 9:16 screen already shows 7.9.
constexpr float fitWidth = 7.8f;

// The map: mapSize units square around the origin (CameraMover keeps the
// view inside it), drawn in mapTiles x mapTiles tiles "map_tile_<row>_<column>",
// row 0 at the top, each as sharp as the map is ever shown on a 3x phone.
constexpr eng::Vec3 backgroundPosition{0, 0, 10};
constexpr float mapSize = 24;
constexpr int mapTiles = 4;

// Level 1, the player marker and its highlight as the scene starts.
constexpr eng::Vec3 levelmarker1Position{-2.45f, -4.01f, -0.02f};
constexpr eng::Vec3 playermarkerPosition{-2.45f, -4.01f, -0.03f};
constexpr eng::Vec3 levelhighlighterPosition{-2.45f, -4.15f, -0.01f};
constexpr eng::Vec2 markerArea{0.8f, 0.8f};
constexpr eng::Vec3 markerTextOffset{0, 0.02f, -0.005f};
// The map's texts: white with a dark brown outline.
constexpr eng::Color textColor = eng::Color::White();
constexpr eng::Color textOutline{0.2f, 0.05f, 0, 1};
constexpr kit::TextStyle markerText{0.42f, textColor, textOutline};
// The spot of every level's marker along the road, level 1 first. Level 2's
// spot shows locked until its marker is placed (LevelController removes
// "lockedspot2" then); the road goes on past it to spots the map does not
// open yet.
constexpr eng::Vec2 levelSpots[] = {{-2.45f, -4.01f}, {-0.89f, -3.86f}, {0.55f, -3.15f}, {1.25f, -1.85f},
                                    {0.45f, -0.75f},  {-1.0f, -0.3f},   {-2.2f, 0.65f},  {-1.75f, 2.0f},
                                    {-0.25f, 2.6f},   {1.35f, 2.35f},   {2.6f, 3.35f},   {2.1f, 4.8f}};
// Locked spots read as not yet open: a dim, slightly see-through pad, a
// faded number and a lock; a tap shakes them with a dull clack.
constexpr eng::Color lockedTint{0.45f, 0.45f, 0.5f, 0.8f};
constexpr kit::TextStyle lockedNumberText{markerText.size, {0.6f, 0.6f, 0.65f, 0.6f}, textOutline};
constexpr eng::Vec3 lockOffset{0.22f, -0.2f, -0.012f};
constexpr eng::Vec2 lockSize{0.42f, 0.42f};
constexpr const char* lockedsound = "locked";

// The best medal beside each completed level (MedalBadges).
constexpr eng::Vec2 badgeSize{0.6f, 0.6f};

// Screen buttons (reference pixels of a 1080 x 1920 screen): the settings
// gear top right, the way back to the player's marker bottom right.
constexpr eng::Vec2 settingsAnchor{1, 1};
constexpr eng::Vec2 settingsPosition{-120, -120};
constexpr kit::UiPlace backButton{{1, 0}, {-130, 150}, {180, 180}};

// LevelController
constexpr const char* coinsuccesssound = "map_coin";
// Medal coins shrink onto their place: drawn this big at scale 1, they are
// 0.4 units across at the coin scale of 0.08 (half a level marker), and the
// three of a gold medal overlap like a small fanned stack.
constexpr eng::Vec2 coinSpriteSize{5.0f, 5.0f};
constexpr float coinStartScale = 0.2f;
// LevelBurstDestroyer: the unlock burst plays its frames once.
constexpr int lburstFrames = 6;
constexpr float lburstLength = 0.6f;

// LevelSelect, CloseLevelDesc, PlayLevel
constexpr const char* selectsound = "select";
constexpr const char* swooshsound = "swoosh";
constexpr const char* selection = "button_click";

// The description panel (7 x 6.5) and its parts, relative to it.
constexpr eng::Vec3 levelTextPosition{0, 2.59f, -0.01f};
constexpr kit::TextStyle levelText{0.62f, textColor, textOutline};
constexpr eng::Vec3 targetCaptionPosition{-0.55f, 1.13f, -0.01f};
constexpr eng::Vec3 targetScoreTextPosition{1.25f, 1.13f, -0.01f};
constexpr kit::TextStyle targetText{0.42f, textColor, textOutline};
constexpr eng::Vec3 medalPosition[] = {{-1.6f, -0.45f, -0.01f}, {0, -0.45f, -0.01f}, {1.6f, -0.45f, -0.01f}};
constexpr eng::Vec2 medalSize{1.25f, 1.25f};
constexpr eng::Vec3 bestScorePosition{0, -1.43f, -0.01f};
constexpr kit::TextStyle bestScoreText{0.36f, {1, 0.86f, 0.4f, 1}, textOutline};
// A dark veil behind the panel dims the map while it is open; 40 x 40 (times
// the panel's scale, which follows the view) covers any view of the map,
// landscape too. It stands at the panel's own depth, in front of everything
// on the map, and the panel's picture (drawn later at equal depth, higher
// sorting order) over it.
constexpr eng::Vec3 veilPosition{0, 0, 0};
constexpr int panelSortingOrder = 1;
constexpr eng::Vec2 veilSize{40, 40};
constexpr eng::Vec3 closeButtonPosition{3.05f, 2.45f, -0.02f};
constexpr eng::Vec2 closeButtonArea{0.9f, 0.9f};
constexpr eng::Vec3 playButtonPosition{0, -2.3f, -0.02f};
constexpr eng::Vec2 playButtonArea{3, 1.1f};

// MusicCheck
constexpr const char* mainclip = "music_title";
}  // namespace map

// A text on the map; the children of a template are templates too.
eng::TextMesh& AddText(eng::Scene& s, eng::GameObject& parent, const char* name, eng::Vec3 at,
                       const kit::TextStyle& style, const std::string& text, bool isTemplate) {
    auto& o = isTemplate ? kit::Template(s, name, at, &parent) : kit::Object(s, name, at, &parent);
    return kit::Text(o, style, text);
}

// A level marker: tag "LevelSelector", a box area, the tap and its number.
void MakeMarker(eng::Scene& s, eng::GameObject& o, eng::GameObject& panel, const std::string& number, bool isTemplate) {
    auto& a = s.engine().assets();
    o.tag = "LevelSelector";
    kit::TapTarget(o, "level_marker", map::markerArea);
    auto& select = o.Add<LevelSelect>();
    select.leveldesc = &panel;
    select.selectsound = a.clip(map::selectsound);
    select.swooshsound = a.clip(map::swooshsound);
    AddText(s, o, "Number", map::markerTextOffset, map::markerText, number, isTemplate);
}

eng::GameObject& MakePanel(eng::Scene& s) {
    auto& a = s.engine().assets();
    auto& panel = kit::Template(s, "leveldesc");
    kit::Sprite(panel, "desc_panel").sortingOrder = map::panelSortingOrder;
    kit::Sprite(kit::Template(s, "DescVeil", map::veilPosition, &panel), "dice_backdrop").size = map::veilSize;
    AddText(s, panel, "LevelText", map::levelTextPosition, map::levelText, "Level", true);
    AddText(s, panel, "TargetCaption", map::targetCaptionPosition, map::targetText, "Target", true);
    AddText(s, panel, "TargetScoreText", map::targetScoreTextPosition, map::targetText, "0", true);
    AddText(s, panel, "BestScoreText", map::bestScorePosition, map::bestScoreText, "", true);
    const char* medals[] = {"leveldescbronze", "leveldescsilver", "leveldescgold"};
    const char* sprites[] = {"medal_bronze", "medal_silver", "medal_gold"};
    for (int i = 0; i < 3; ++i) {
        auto& sr = kit::Sprite(kit::Template(s, medals[i], map::medalPosition[i], &panel), sprites[i]);
        sr.size = map::medalSize;
        sr.visible = false;
    }
    auto& close = kit::Template(s, "CloseButton", map::closeButtonPosition, &panel);
    kit::TapTarget(close, "desc_close_button", map::closeButtonArea);
    auto& closer = close.Add<CloseLevelDesc>();
    closer.leveldesc = &panel;
    closer.selectsound = a.clip(map::selectsound);
    closer.swooshsound = a.clip(map::swooshsound);

    auto& play = kit::Template(s, "PlayButton", map::playButtonPosition, &panel);
    kit::TapTarget(play, "desc_play_button", map::playButtonArea);
    play.Add<PlayLevel>().selection = a.clip(map::selection);
    return panel;
}

eng::GameObject& MakeCoin(eng::Scene& s, const char* name, const char* sprite) {
    auto& c = kit::Template(s, name);
    auto& sr = kit::Sprite(c, sprite);
    sr.size = map::coinSpriteSize;
    c.localScale = {map::coinStartScale, map::coinStartScale, 1};
    return c;
}

}  // namespace

void BuildLevelMap(eng::Scene& s) {
    auto& a = s.engine().assets();

    auto& cam = kit::MainCamera(s, {map::cameraPosition, map::orthographicSize, map::fitWidth}).gameObject();
    auto& cameraMover = cam.Add<CameraMover>();
    cameraMover.mapWidth = cameraMover.mapHeight = map::mapSize;
    cam.Add<BackKey>().scene = kFirstScene;  // the back key goes to the title

    auto& bg = kit::Object(s, "Map", map::backgroundPosition);
    const float tile = map::mapSize / map::mapTiles;
    for (int r = 0; r < map::mapTiles; ++r)
        for (int c = 0; c < map::mapTiles; ++c) {
            const std::string rc = std::to_string(r) + "_" + std::to_string(c);
            auto& t =
                kit::Object(s, "MapTile_" + rc,
                            {-map::mapSize / 2 + (c + 0.5f) * tile, map::mapSize / 2 - (r + 0.5f) * tile, 0}, &bg);
            kit::Sprite(t, "map_tile_" + rc).size = {tile, tile};
        }

    // Templates.
    auto& panel = MakePanel(s);
    auto& markerTemplate = kit::Template(s, "levelmarker");
    MakeMarker(s, markerTemplate, panel, "", true);
    auto& highlight = kit::Template(s, "levelhighlight");
    kit::Sprite(highlight, "level_highlight");
    highlight.Add<LevelHighlighter>();
    auto& burst = kit::Template(s, "lburst");
    burst.Add<LevelBurstDestroyer>().anim =
        kit::Frames(burst, "lburst", "lburst", map::lburstFrames, map::lburstLength);
    auto& bronze = MakeCoin(s, "bronzecoin", "map_coin_bronze");
    auto& silver = MakeCoin(s, "silvercoin", "map_coin_silver");
    auto& gold = MakeCoin(s, "goldcoin", "map_coin_gold");

    // The spots further down the road, not open yet.
    const eng::AudioClip* lockedClip = a.clip(map::lockedsound);
    auto lockedSpot = [&](eng::Vec2 p, int n) {
        auto& o = kit::Object(s, "lockedspot" + std::to_string(n), {p.x, p.y, map::levelmarker1Position.z});
        kit::Sprite(o, "level_marker").color = map::lockedTint;
        AddText(s, o, "Number", map::markerTextOffset, map::lockedNumberText, std::to_string(n), false);
        kit::Sprite(kit::Object(s, "Lock", map::lockOffset, &o), "lock_icon").size = map::lockSize;
        o.Add<eng::BoxArea>().size = map::markerArea;
        o.Add<LockedMarker>().lockedsound = lockedClip;
    };
    for (int n = 2; n <= static_cast<int>(std::size(map::levelSpots)); ++n) lockedSpot(map::levelSpots[n - 1], n);

    auto& highlighter = kit::Object(s, "levelhighlighter", map::levelhighlighterPosition);
    kit::Sprite(highlighter, "level_highlight");
    highlighter.Add<LevelHighlighter>();

    auto& player = kit::Object(s, "playermarker", map::playermarkerPosition);
    kit::Sprite(player, "player_marker");

    kit::Sound(kit::Object(s, "Sounds"));

    auto& controllerObject = kit::Object(s, "LevelController");
    kit::Sound(controllerObject);
    auto& controller = controllerObject.Add<LevelController>();
    controller.playermarker = &player;
    controller.bronzecoinpref = &bronze;
    controller.silvercoinpref = &silver;
    controller.goldcoinpref = &gold;
    controller.levelhighlight = &highlight;
    controller.levelmarker = &markerTemplate;
    controller.coinsuccesssound = a.clip(map::coinsuccesssound);
    controller.lburst = &burst;
    for (eng::Vec2 p : map::levelSpots) controller.levelspots.push_back(p);

    // After the controller: objects start in the order they were made, so a
    // level-2 marker placed as the map starts is among the markers that
    // level 1's tap locks while its panel is open.
    // A level 1 whose file was refused shows locked like the others.
    if (Levels().Find(1)) {
        auto& marker1 = kit::Object(s, "levelmarker1", map::levelmarker1Position);
        MakeMarker(s, marker1, panel, "1", false);
    } else {
        lockedSpot({map::levelmarker1Position.x, map::levelmarker1Position.y}, 1);
    }

    kit::Object(s, "MusicCheck").Add<MusicCheck>().mainclip = a.clip(map::mainclip);

    // Medal badges beside the completed levels.
    auto badge = [&](const char* name, const char* sprite) -> eng::GameObject& {
        auto& t = kit::Template(s, name);
        kit::Sprite(t, sprite).size = map::badgeSize;
        return t;
    };
    auto& badges = kit::Object(s, "MedalBadges").Add<MedalBadges>();
    badges.spots.assign(std::begin(map::levelSpots), std::end(map::levelSpots));
    badges.bronzebadge = &badge("bronzebadge", "medal_bronze");
    badges.silverbadge = &badge("silverbadge", "medal_silver");
    badges.goldbadge = &badge("goldbadge", "medal_gold");

    // The way back to the player's marker, and the settings.
    CameraMover* mover = &cameraMover;
    eng::Scene* scene = &s;
    kit::UiButton(s, "BackToMarkerButton", map::backButton, "map_player_button", [scene, mover] {
        if (!mover->held()) mover->FocusOn(PlayerSpot(*scene));
    });
    AddSettingsButton(
        s, map::settingsAnchor, map::settingsPosition, [mover] { mover->SetHeld(true); },
        [scene, mover] {
            // A level's panel still open keeps the view held.
            if (!scene->Find("leveldesc(Clone)")) mover->SetHeld(false);
        });
}

}  // namespace game
