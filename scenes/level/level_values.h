// The tuning values that every level scene ("casino_level_N") shares, named
// after the component field they set. Positions are world units (y up) unless marked UI
// (reference pixels of a 1080 x 1920 screen).
#pragma once

#include "engine/engine.h"
#include "shared/kit.h"

namespace game::level {

// The level's own tuning (target and medal scores, credits and bet, the
// board's size, the tiles' weights, the bonus games' values, music and
// background) comes from its file under levels/ (progression/level_data.h);
// what stays here is the same for every level.

// The level's colours: gold captions and numbers, cream values, a dark
// outline round them and the dark behind the background.
inline constexpr eng::Color kGold{1.f, 0.84f, 0.3f, 1};
inline constexpr eng::Color kCream{1.f, 0.96f, 0.85f, 1};
inline constexpr eng::Color kDark{0.1f, 0.05f, 0.12f, 1};
// The bonus games' gold texts have a dark amber outline.
inline constexpr eng::Color kBonusOutline{0.35f, 0.18f, 0.02f, 1};

// Camera: a portrait phone sees about 9 x 16 units; at least fitWidth fills
// the width (the 8 x 8 board and the coin tray), a wider board and a margin
// of fitMargin if more.
inline constexpr eng::Vec3 kCameraPosition{0, 0, -20};
inline constexpr float orthographicSize = 8;
inline constexpr float fitWidth = 9.4f;
inline constexpr float fitMargin = 1.4f;

// The views the level is laid out for: every window from 9:21 (a tall
// phone) to 21:9 (a wide monitor). The camera keeps orthographicSize half
// height, or more where fitWidth needs it, so the widest view is the
// landscape one and the tallest the portrait one.
inline constexpr float kTallestAspect = 9.f / 21, kWidestAspect = 21.f / 9;
inline constexpr float Larger(float a, float b) { return a > b ? a : b; }
inline constexpr float kViewHalfWidthMax = Larger(orthographicSize * kWidestAspect, fitWidth * 0.5f);
inline constexpr float kViewHalfHeightMax = Larger(orthographicSize, fitWidth / (2 * kTallestAspect));

// GridGen.
inline constexpr eng::Vec3 kBoardStart{0, 12, 0};  // slides to (0, 0, 0) once settled
inline constexpr float kBoardFrameDepth = 2;
inline constexpr float kBackgroundDepth = 10;
// The frame's art is drawn for 8 x 8 cells; other boards scale it.
inline constexpr float kFrameArtCells = 8;
// The tiles draw through a window of the board's cells (the frame's dark
// panel around the board): refilled tiles that start above the board appear
// only as they enter it.

// The progress bar: a fill piece 1 unit long that grows to the marks; the
// marks stand where the scores fall along a bar from startxpos to the third
// mark (the positions follow from the level's three scores).
inline constexpr float kBarY = 5.3f;
// In front of the tiles (depth 0), so the board sliding in at level start
// passes behind the bar (and the HUD, which draws over the world), not over it.
inline constexpr float kBarBackDepth = -0.4f, kBarDepth = -0.5f, kMarkDepth = -0.6f;
inline constexpr float kMarkRaise = 0.3f;                         // marks stand a little above the bar
inline constexpr eng::Color kUnreachedMark{0.5f, 0.5f, 0.5f, 1};  // a mark whose score is not reached yet
inline constexpr float startxpos = -3.1f;
inline constexpr float kBarLength = 6.2f;  // start to third mark

// The reel set waits at the bottom row's centre until a strip is chosen.

// Spinner: 44 units of the third strip in about two seconds.
inline constexpr int speed = 22;
inline constexpr eng::Vec2 kReelWindow{3, 1};  // the "Masker" clip around the reel set
inline constexpr eng::Vec3 kReelAt{-1, 0, 0};  // each of the three reels, on the reel set

// The coin collector: wide enough for every coin (they land within
// |x| <= 2.5 and sink 10 units from y = 0), under the board's bottom edge.
inline constexpr float kCollectorBelowBoard = 1.7f;  // below the bottom row's centre
inline constexpr float kCollectorAreaHeight = 1.1f;
// Its tray is drawn raised and behind the board frame, whose bottom rim hides
// most of the tray's dark slot: the coins drop out of the board into the tray.
inline constexpr eng::Vec3 kCollectorArtOffset{0, 0.5f, 2.5f};
inline constexpr float kCoinAreaRadius = 0.25f;
inline constexpr float kCoinAreaDepth = 12;  // behind the tiles, so a coin never takes a tile's tap

// Praise texts: placed at wintextplacer, their root grows from scale 0.004
// towards 0.01 and they vanish past 0.009 (WinTextScaler, about 1.2 s). The
// 6-unit picture at 150 shows 3.6 units wide at once and 8.1 at the end,
// fading out from root scale 0.0075 on (PraiseFade).
inline constexpr eng::Vec3 wintextplacer{0, 0.5f, -5};
inline constexpr float kPraiseRootScale = 0.004f;
inline constexpr float kPraiseArtScale = 150;
inline constexpr float kPraiseFadeFrom = 0.0075f;

// A cleared tile's score number.
inline constexpr kit::TextStyle kScoreText{0.45f, kGold, kDark};

// Texts and the success screen (8 x 10.5): the score in the upper middle,
// the three medals in their slots below it (slots 2.08 across at
// (-2.3, -0.35), (0, -0.35), (2.3, -0.35)). A medal pops from scale 1.25 to
// 0.68, so 3 units of art end at 2.04: it fills its slot.
inline constexpr eng::Vec3 kObjectiveTextOffset{0, -0.38f, -0.1f};
inline constexpr eng::Vec3 kObjectiveTitleOffset{0, 0.67f, -0.1f};  // "LEVEL 1" above the objective
inline constexpr eng::Vec3 kSuccessScoreOffset{0, 2.2f, -0.1f};
inline constexpr float kMedalSpacing = 2.3f, kMedalY = -0.35f, kMedalDepth = -0.1f;
inline constexpr eng::Vec2 kMedalSize{3.0f, 3.0f};
inline constexpr kit::TextStyle kObjectiveText{0.6f, kCream};  // two lines across the panel's 6.2 x 2.65 text area
inline constexpr kit::TextStyle kObjectiveTitle{0.75f, kGold, kDark};
inline constexpr kit::TextStyle kSuccessScore{0.9f, kGold, kDark};

// Where the objective panel, the banners and the success screen (8 x 10.5)
// wait before they move in and after they have gone: outside every view
// above, with a unit to spare. The panel and the banners wait above and
// below; the success screen, to the right.
inline constexpr float kParkMargin = 1;
inline constexpr float kParkY = 15;
inline constexpr float kBannerDepth = -6.56f;
inline constexpr eng::Vec3 kObjectivePark{0, kParkY, 0};
inline constexpr eng::Vec3 kCompleteBannerPark{0, kParkY, kBannerDepth};
inline constexpr eng::Vec3 kFailedBannerPark{0, -kParkY, kBannerDepth};
inline constexpr eng::Vec3 successscreenpark{kViewHalfWidthMax + 8 * 0.5f + kParkMargin, 0, -7};
static_assert(kParkY - 3.6f * 0.5f > kViewHalfHeightMax + kParkMargin, "the objective panel waits out of view");
static_assert(kParkY - 2.4f * 0.5f > kViewHalfHeightMax + kParkMargin, "the banners wait out of view");

// The veil over the board once the level has ended: behind the banners
// (-6.56), the map button (-6.7) and the success screen (-7), in front of
// everything on the board; wide enough for a landscape view.
inline constexpr eng::Vec3 kEndVeilAt{0, 0, -6.3f};
inline constexpr eng::Vec2 kEndVeilSize{40, 40};
inline constexpr float kEndVeilAlpha = 0.85f;

// UI (reference pixels). The HUD hangs from 96 % of the screen height: a 4 %
// top margin keeps the captions clear of a status bar or a camera notch.
inline constexpr float kLabelAnchorY = 0.96f;
inline constexpr eng::Vec2 kLabelAnchor{0.5f, kLabelAnchorY};
inline constexpr eng::Vec2 kLabelPanelSize{250, 92};  // the art's 300 x 110 aspect
inline constexpr float kLabelSpacing = 262;
inline constexpr kit::LabelStyle kCaption{40, kGold, kDark};     // 2.9 mm on a 390 x 844 phone
inline constexpr float kCaptionRaise = 22, kCaptionHeight = 40;  // captions above their panels
inline constexpr float kLabelPanelY = -(kLabelPanelSize.y * 0.5f + kCaptionRaise + kCaptionHeight * 0.5f);
// The values show at one size: score and credits as they are; the bet label
// is scaled 0.7 by the score tracker (0.3 while it shows "Free Spins N", 27
// reference pixels then, as big as the captions); "Target: 1000" is long.
inline constexpr float kLabelFontSize = 62;
inline constexpr float kBetFontSize = 90;
inline constexpr float kTargetFontSize = 40;
inline constexpr float kBetScale = 0.7f;  // what the score tracker shows the bet at
// From the bottom centre, to the right: the dice board's roll button sits
// below its board at the bottom centre and must stay reachable.
inline constexpr kit::UiPlace kSpinButton{{0.5f, 0}, {300, 150}, {280, 280}};

// Sounds.
inline constexpr float kMusicVolume = 0.5f;
inline constexpr float kVoiceVolume = 1;

// A cleared tile's burst: its 6 frames, and sparks flying off in the same time.
inline constexpr int kBurstFrames = 6;
inline constexpr float kBurstSeconds = 0.45f;
inline constexpr int kBurstSparks = 10;
inline constexpr float kBurstSparkSpeed = 2.5f;

}  // namespace game::level
