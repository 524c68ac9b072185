// Tuning values of the level's controls and help: the pause and info
// buttons, the pause menu, the paytable, the failure screen's buttons, the
// first-visit guide, the idle hint, the selection frame and the no-win cue.
// UI values are reference pixels of a 1080 x 1920 screen; world values units.
#pragma once

#include "engine/engine.h"
#include "scenes/level/level_values.h"
#include "shared/kit.h"

namespace game::controls {

// The corner buttons stand below the HUD, left (pause) and right (info) of
// the progress bar.
inline constexpr eng::Vec2 kCornerButtonSize{130, 130};
inline constexpr float kCornerButtonInset = 80;      // centre from the screen's side
inline constexpr float kCornerButtonBelowHud = 245;  // centre below the HUD's anchor

// The pause menu: a veil over everything, a panel with a title and four buttons.
inline constexpr eng::Vec2 kVeilSize{6000, 6000};
inline constexpr float kVeilAlpha = 0.7f;
inline constexpr eng::Vec2 kMenuPanelSize{800, 1040};
inline constexpr float kMenuTitleY = 380, kMenuTitleSize = 110;
inline constexpr eng::Vec2 kMenuButtonSize{600, 150};
inline constexpr float kMenuFirstButtonY = 190, kMenuButtonStep = -175;
// The texts of the menu and the paytable: a line is this wide, and 1.3 times
// its font size high.
inline constexpr float kTextWidth = 900, kTextLineHeight = 1.3f;
inline constexpr const char* kClickSound = "button_click";

// The paytable over the level (its art is 960 x 1560); the level's medal
// scores are written under the medals of its art.
inline constexpr eng::Vec2 kPaytableSize{960, 1560};
inline constexpr float kPaytableMedalsY = -690, kPaytableMedalSpacing = 280, kPaytableMedalFontSize = 54;
inline constexpr eng::Vec2 kPaytableCloseAt{420, 720};
inline constexpr eng::Vec2 kPaytableCloseSize{130, 130};

// After a failure: below the failure banner's resting place (2.4 units tall
// at the centre), the score against the target above the buttons MAP and RETRY.
// Both texts show once the banner has.
inline constexpr eng::Vec3 kFailCaptionAt{0, -1.65f, -6.7f};
inline constexpr kit::TextStyle kFailCaption{0.45f, level::kCream, level::kDark, false};
inline constexpr eng::Vec3 kFailScoreAt{0, -2.4f, -6.7f};
inline constexpr kit::TextStyle kFailScore{0.95f, level::kGold, level::kDark, false};
inline constexpr eng::Vec3 kMapButtonAt{-1.5f, -3.5f, -6.7f};
inline constexpr eng::Vec3 kRetryButtonAt{1.5f, -3.5f, -6.7f};
inline constexpr eng::Vec2 kRetryButtonArea{2.6f, 1};
// RETRY pops in from a fifth of its size.
inline constexpr float kRetryPopFrom = 0.2f, kRetryPopSeconds = 0.4f;

}  // namespace game::controls

namespace game::guide {

// The first-visit guide: a pointing hand and one line, one step at a time.
// Its line stands at the bottom left, beside the spin button; the line of a
// bonus game under the HUD, where the progress bar is.
inline constexpr eng::Vec2 kHandAnchor{0, 0};  // the screen's bottom left
inline constexpr eng::Vec2 kHandSize{240, 240};
inline constexpr eng::Vec2 kHandTip{-50, 100};                                // the finger tip from the hand's centre
inline constexpr float kHandBob = 28, kHandBobSeconds = 0.45f;                // it taps towards the target
inline constexpr eng::Vec2 kLineAnchor{0.5f, 0};                              // the bottom centre
inline constexpr eng::Vec2 kLineAt{-190, 150}, kLineSize{640, 190};           // from the bottom centre
inline constexpr eng::Vec2 kBonusLineAt{0, -330}, kBonusLineSize{1000, 130};  // from the HUD's top line
inline constexpr float kLineFontSize = 46;
inline constexpr float kLineBackAlpha = 0.8f;
inline constexpr eng::Vec2 kSpinTipFromButton{-95, 95};  // where on the spin button the hand points
// The store keys of the steps done ("True" once done).
inline constexpr const char* kTileKey = "guide_tile_done";
inline constexpr const char* kSpinKey = "guide_spin_done";
inline constexpr const char* kBonusKeyPrefix = "guide_bonus_done_";  // + "spin", "treasure" or "dice"
inline constexpr const char* kTileLine = "Tap a tile to choose\nits strip of three";
inline constexpr const char* kSpinLine = "Press SPIN: new tiles\nland on the strip";
inline constexpr const char* kWheelLine = "Swipe the wheel: it multiplies the run's points";
inline constexpr const char* kHuntLine = "Tap a chest: its prize adds to your score";
inline constexpr const char* kDiceLine = "Press ROLL: the marker's square gives free spins";

// The idle hint: after this long without input while the player can act, a
// promising strip pulses.
inline constexpr double kIdleSeconds = 8;
inline constexpr float kHintPulseSeconds = 0.6f;  // half a pulse
inline constexpr float kHintAlphaLow = 0.25f, kHintAlphaHigh = 0.95f;
inline constexpr float kHintScaleHigh = 1.06f;
inline constexpr float kHintDepth = -0.2f;
inline constexpr eng::Color kHintTint{0.6f, 1.f, 1.f, 1};

// The chosen strip's frame: its bulbs light in turn, the frame glows.
inline constexpr float kChaseSeconds = 0.16f;
inline constexpr float kGlowSeconds = 0.5f, kGlowAlphaLow = 0.7f;
inline constexpr float kLightsDepth = -0.05f;

// A turn that paid nothing: the strip dims and a soft sound plays.
inline constexpr float kShadeInSeconds = 0.2f, kShadeHoldSeconds = 0.7f, kShadeOutSeconds = 0.5f;
inline constexpr float kShadeDepth = -0.3f;
inline constexpr const char* kNoWinSound = "no_win";
inline constexpr float kNoWinVolume = 0.8f;

}  // namespace game::guide

namespace game::layout {

// A screen this much wider than tall gets the landscape layout: the board
// (with the progress bar above it and the coin tray below) fills the height,
// the HUD stands in a column on its left, SPIN and the guide's line on its
// right. Portrait screens keep the portrait layout.
inline constexpr float kLandscapeAspect = 1.3f;
inline constexpr float kViewHalfHeight = 6.2f;  // world y from -5.9 to 6.5
inline constexpr float kViewCentreY = 0.3f;
inline constexpr float kBoardHalfWidth = 4.4f;                // the board frame, in world units
inline constexpr float kScale = 1.6f;                         // HUD, SPIN and corner buttons grow by this
inline constexpr float kHudRows[4] = {440, 130, -180, -490};  // row centres from the screen's middle
inline constexpr float kSpinY = -260;
inline constexpr float kLineY = 380;
inline constexpr float kColumnMargin = 40;                   // between a column and the board
inline constexpr eng::Vec2 kColumnAnchor{0, 0.5f};           // the columns are placed from the screen's left middle
inline constexpr eng::Vec2 kTopLeft{0, 1}, kTopRight{1, 1};  // the corner buttons' corners
inline constexpr float kLineMinWidth = 200;                  // the guide's line, however narrow its column
inline constexpr float kBackgroundSize = 24;                 // the background's art, world units
inline constexpr float kBackgroundSpare = 1.02f;             // it reaches a little past the screen's sides

}  // namespace game::layout
