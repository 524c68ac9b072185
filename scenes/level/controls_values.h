// Tuning values of the level's controls and help: the pause and info
// buttons, the pause menu, the paytable, the failure screen's buttons, the
// first-visit guide, the idle hint, the selection frame and the no-win cue.
// UI values are reference pixels of a 1080 x 1920 screen; world values units.
#pragma once

#include "engine/engine.h"

namespace game::controls {

// The corner buttons stand below the HUD, left (pause) and right (info) of
// the progress bar.
inline constexpr eng::Vec2 kCornerButtonSize{130, 130};
inline constexpr float kCornerButtonInset = 80;   // centre from the screen's side
inline constexpr float kCornerButtonBelowHud = 245;  // centre below the HUD's anchor

// The pause menu: a veil over everything, a panel with a title and four buttons.
inline constexpr eng::Vec2 kVeilSize{6000, 6000};
inline constexpr float kVeilAlpha = 0.7f;
inline constexpr eng::Vec2 kMenuPanelSize{800, 1040};
inline constexpr float kMenuTitleY = 380, kMenuTitleSize = 110;
inline constexpr eng::Vec2 kMenuButtonSize{600, 150};
inline constexpr float kMenuFirstButtonY = 190, kMenuButtonStep = -175;
inline constexpr const char* kClickSound = "button_click";

// The paytable over the level (its art is 960 x 1560); the level's medal
// scores are written under the medals of its art.
inline constexpr eng::Vec2 kPaytableSize{960, 1560};
inline constexpr float kPaytableMedalsY = -690, kPaytableMedalSpacing = 280, kPaytableMedalFontSize = 54;
inline constexpr eng::Vec2 kPaytableCloseAt{420, 720};
inline constexpr eng::Vec2 kPaytableCloseSize{130, 130};

// After a failure: below the failure banner's resting place (2.4 units tall
// at the centre), the score against the target above the buttons MAP and RETRY.
inline constexpr eng::Vec3 kFailCaptionAt{0, -1.65f, -6.7f};
inline constexpr float kFailCaptionSize = 0.45f;
inline constexpr eng::Vec3 kFailScoreAt{0, -2.4f, -6.7f};
inline constexpr float kFailScoreSize = 0.95f;
inline constexpr eng::Vec3 kMapButtonAt{-1.5f, -3.5f, -6.7f};
inline constexpr eng::Vec3 kRetryButtonAt{1.5f, -3.5f, -6.7f};
inline constexpr eng::Vec2 kRetryButtonArea{2.6f, 1};

}  // namespace game::controls
