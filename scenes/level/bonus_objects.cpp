#include "bonus_objects.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bonus/board_marker_on.h"
#include "bonus/board_value.h"
#include "bonus/credit_bonus.h"
#include "bonus/credit_bonus_box.h"
#include "bonus/free_spin_bonus.h"
#include "bonus/free_spin_button.h"
#include "bonus/hunt_decor.h"
#include "bonus/prize_wheel_spinner.h"
#include "bonus/wheel_callout.h"
#include "bonus/wheel_value.h"

#include "scenes/level/dice_captions.h"
#include "scenes/level/level_values.h"
#include "shared/kit.h"

namespace game {

namespace {

using level::kBonusOutline;
using level::kGold;

// Tuning values of the three bonus games, named as the fields they feed.
// Depths: the camera stands at z = -20 looking towards +z; tiles are at 1 and
// coins at -1, so everything here stands in front of the board.

// Prize wheel.
constexpr eng::Vec3 kWheelAt{0, 0.6f, -8};
constexpr float kFaceSize = 6.4f;  // wheel_face, world units
constexpr int kSegments = kWheelSegments;
// The segments' multipliers, the chests' prizes and the dice board's free
// spins are the level's (progression/level_data.h).
constexpr float kSegmentRadius = 3.0f;              // the wedges reach just inside the rim
constexpr int kSegmentArcPoints = 3;                // points along each wedge's rim arc
constexpr eng::Vec2 kPointerAreaAt{0, 2.65f};       // on the root, at the top of the face, inside the wedges
constexpr eng::Vec2 kPointerAreaSize{0.01f, 0.5f};  // a hairline, so it rests in one segment
constexpr eng::Vec3 kPointerSpriteAt{0, 3.3f, -0.2f};
constexpr eng::Vec3 kBackgroundAt{0, 0, 0.5f};
constexpr float kBackgroundSize = 10;
constexpr eng::Vec3 kVeilAt{0, -0.6f, 0.3f};  // on the background, behind it, over the whole view
// Veils cover any view: a landscape screen shows about 21 x 16 units.
constexpr eng::Vec2 kVeilSize{40, 40};
// The veil art is about 0.62 opaque in the middle; a second, fainter layer
// just in front of it brings the wheel's veil to about 0.7, so the tiles
// behind the wheel stay quiet.
constexpr eng::Vec3 kVeilDeepAt{0, 0, -0.01f};  // on the veil
constexpr eng::Color kVeilDeepTint{1, 1, 1, 0.5f};
constexpr eng::Vec3 kArrowPivotAt{0, 0, -0.3f};
constexpr eng::Vec3 kArrowAt{3.9f, 0, 0};  // on the pivot: swings round the rim
constexpr float kArrowTilt = -90;          // lies along the rim
constexpr eng::Vec3 kSwipeTextAt{0, -4.0f, -0.4f};
constexpr const char* kSwipeText = "Swipe to spin!";
constexpr kit::TextStyle kSwipeTextStyle{0.7f, kGold, kBonusOutline, false};
// When the wheel stops, the multiplier it landed on shows where the hint was,
// in front of the board while the group's scores change.
constexpr eng::Vec3 kCalloutAt{0, -4.0f, -0.5f};
constexpr kit::TextStyle kCalloutText{1.3f, kGold, kBonusOutline, false};
constexpr float kCalloutSeconds = 1;
// The spin's shape: an ease-out cubic from 0 to 1.
float SpinCurve(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}

// Treasure hunt.
// The cave is a window inside the board frame's gold rim (the rim's inner
// edge is 4.04 from the board centre), over the tiles.
constexpr eng::Vec3 kHuntAt{0, 0, -8.6f};
constexpr float kHuntBackgroundSize = 8.1f;
constexpr int kNumberboxes = 5;
constexpr eng::Vec3 kBoxAt[kNumberboxes] = {
    {-1.95f, 1.65f, -0.4f}, {0, 1.65f, -0.4f}, {1.95f, 1.65f, -0.4f}, {-1.15f, -0.75f, -0.4f}, {1.15f, -0.75f, -0.4f}};
constexpr eng::Vec2 kBoxArea{1.5f, 1.5f};
constexpr eng::Vec3 kLabelAt{0, 0.15f, -0.01f};  // over the coins of an opened chest
// White or black (the prize's own colour), in gold.
constexpr kit::TextStyle kLabelText{0.55f, eng::Color::White(), {0.95f, 0.72f, 0.25f, 1}, false};
// The boxes not picked stay on show as opened, darker chests.
constexpr eng::Vec3 kOpenedChestAt{0, 0, 0};
constexpr eng::Color kOpenedChestTint{0.55f, 0.55f, 0.55f, 1};
constexpr eng::Vec3 kHuntHintAt{0, 3.3f, -0.5f};
constexpr const char* kHuntHint = "Pick a chest!";
constexpr kit::TextStyle kHuntHintText{0.6f, kGold, kBonusOutline, false};
constexpr int kOpenFrames = 4;
constexpr float kOpenSeconds = 0.35f;  // chest_open_0..3
constexpr float kCloseSeconds = 0.3f;  // the same frames back to chest_closed

// Dice board (the game places the board, veil, marker and button itself).
constexpr float kSpaceRadius = 0.45f;  // octagon round each space's point
constexpr float kMarkerRadius = 0.2f;
constexpr float kRollButtonRadius = 0.6f;
constexpr int kSpaceCorners = 8;
constexpr eng::Vec3 kSemibackAt{0, 0, -10.06f};
constexpr eng::Vec3 kDiceboardAt{0, 0, -10.03f};
constexpr eng::Vec3 kRollButtonAt{0, -7.15f, -10.07f};
constexpr eng::Vec3 kBackgrndAt{0, 0, -10.0f};
// Drawn at 9.5 x 10 the panel's rim falls off a 9.4-unit-wide view; at 0.97
// of that it fits with its jewels, and the 8.6 x 9.4 board still fits inside.
constexpr eng::Vec2 kBackgrndSize{9.2f, 9.7f};
// The veil stands in front of the board until the total shows: a light one,
// so the spaces and their values stay readable while the dice fly.
constexpr eng::Color kSemibackTint{1, 1, 1, 0.35f};
constexpr eng::Vec2 kBlockerSize{14, 22};  // takes presses that miss the game's own targets
constexpr eng::Vec3 kDie1At{-1.5f, -2.82f, -11.8f};
constexpr eng::Vec3 kDie2At{1.5f, -2.82f, -11.8f};
// The large faces shown once the dice have landed sit inside the ring,
// between the title and the bottom spaces, so they hide no space and not the
// marker; the total then shows between them.
constexpr eng::Vec3 kRolledd1At{-1.3f, -2.2f, -11.9f};
constexpr eng::Vec3 kRolledd2At{1.3f, -2.2f, -11.9f};
constexpr eng::Vec2 kRolledFaceSize{1.1f, 1.1f};
constexpr int kDieFrames = 6;                          // die_roll_0..5, and die_face_1..6
constexpr float kDieRollSeconds = 0.4f;                // one tumble through die_roll_0..5
constexpr eng::Vec3 kRolledTotalAt{0, -2.2f, -10.5f};  // under the board's title, inside the ring
constexpr kit::TextStyle kRolledTotalText{1.2f, kGold, kBonusOutline, false};

// Animation clips made here rather than by frame prefix live on this
// component, so they last as long as the scene.
struct OwnedClips : eng::Behaviour<OwnedClips> {
    std::vector<std::shared_ptr<eng::AnimationClip>> clips;
};

}  // namespace

std::vector<eng::Vec2> WheelSegmentOutline(int i, float radius) {
    const float pi = 3.14159265358979f;
    float centre = 90.f - 45.f * static_cast<float>(i);
    std::vector<eng::Vec2> pts{{0, 0}};
    // Clockwise from the segment's left edge to its right edge; the fan is
    // convex because the wedge spans less than 180 degrees.
    for (int k = 0; k < kSegmentArcPoints; ++k) {
        float a = (centre + 22.5f - 45.f * static_cast<float>(k) / (kSegmentArcPoints - 1)) * pi / 180.f;
        pts.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return pts;
}

int WheelSegmentUnderPointer(float faceRotation) {
    // The pointer stands straight up, at 90 - faceRotation in the face's own
    // frame; segment i spans (90 - 45 i) +- 22.5 degrees there.
    float fromTop = std::fmod(faceRotation + 22.5f, 360.f);
    if (fromTop < 0) fromTop += 360;
    return static_cast<int>(fromTop / 45.f) % kSegments;
}

BonusObjects BuildBonusObjects(eng::Scene& s, eng::GameObject& board, eng::GameObject& reels, eng::GameObject& camera,
                               const LevelData& level) {
    auto& assets = s.engine().assets();
    BonusObjects b;

    // ---- Prize wheel -------------------------------------------------------
    auto& wheel = s.Create("SpinWheel");
    wheel.localPosition = kWheelAt;
    auto& spinner = wheel.Add<PrizeWheelSpinner>();
    auto& pointerArea = wheel.Add<eng::BoxArea>();
    pointerArea.offset = kPointerAreaAt;
    pointerArea.size = kPointerAreaSize;
    pointerArea.enabled = false;

    auto& background = kit::Object(s, "SpinWheelBackground", kBackgroundAt, &wheel);
    kit::HiddenSprite(background, "wheel_background").size = {kBackgroundSize, kBackgroundSize};
    // A dark veil behind the glow dims the board while the wheel is up.
    auto& veil = kit::Object(s, "WheelVeil", kVeilAt, &background);
    kit::HiddenSprite(veil, "dice_backdrop").size = kVeilSize;
    auto& veilDeep = kit::Object(s, "WheelVeilDeep", kVeilDeepAt, &veil);
    auto& veilDeepSprite = kit::HiddenSprite(veilDeep, "dice_backdrop");
    veilDeepSprite.size = kVeilSize;
    veilDeepSprite.color = kVeilDeepTint;
    auto& wheelBlocker = background.Add<eng::BoxArea>();
    wheelBlocker.size = {kBlockerSize.x, kBlockerSize.y};
    wheelBlocker.enabled = false;

    auto& face = kit::Object(s, "theactualspinner", {}, &wheel);
    kit::HiddenSprite(face, "wheel_face").size = {kFaceSize, kFaceSize};
    for (int i = 0; i < kSegments; ++i) {
        auto& seg = kit::Object(s, "WheelSegment" + std::to_string(i), {}, &face);
        seg.tag = "WheelValue";
        auto& area = seg.Add<eng::PolygonArea>();
        area.points = WheelSegmentOutline(i, kSegmentRadius);
        area.enabled = false;
        seg.Add<WheelValue>().wheelvalue = level.wheel[static_cast<size_t>(i)];
    }

    auto& pointer = kit::Object(s, "WheelPointer", kPointerSpriteAt, &wheel);
    kit::HiddenSprite(pointer, "wheel_pointer");

    auto& pivot = kit::Object(s, "swipetospinarrow", kArrowPivotAt, &wheel);
    auto& arrow = kit::Object(s, "swipetospinactualarrow", kArrowAt, &pivot);
    arrow.localRotation = kArrowTilt;
    kit::HiddenSprite(arrow, "swipe_arrow");

    auto& swipe = kit::Object(s, "swipetext", kSwipeTextAt, &wheel);
    kit::Text(swipe, kSwipeTextStyle, kSwipeText);

    auto& callout = kit::Object(s, "WheelCallout", kCalloutAt, &wheel);
    kit::Text(callout, kCalloutText);
    auto& calloutShow = callout.Add<WheelCallout>();
    calloutShow.wheel = &wheel;
    calloutShow.showSeconds = kCalloutSeconds;

    spinner.animationcurve = SpinCurve;
    spinner.theactualspinner = &face;
    spinner.gridgen = &board;
    spinner.swipetospinarrow = &pivot;
    spinner.swipetospinactualarrow = &arrow;
    spinner.swipetext = &swipe;

    b.spinwheel = &wheel;
    b.spinwheelbackground = &background;
    b.theactualspinwheel = &face;
    b.wheelselector = &pointer;

    // ---- Treasure hunt -----------------------------------------------------
    auto& hunt = s.Create("TreasureHunt");
    hunt.localPosition = kHuntAt;
    auto& credit = hunt.Add<CreditBonus>();
    auto& clips = hunt.Add<OwnedClips>();
    const eng::AnimationClip* open = assets.animation("chest_open", "chest_open", kOpenFrames, kOpenSeconds, false);
    auto close = std::make_shared<eng::AnimationClip>();
    close->name = "chest_close";
    close->length = kCloseSeconds;
    for (int k = kOpenFrames - 1; k >= 0; --k)
        close->frames.push_back(assets.sprite("chest_open_" + std::to_string(k)));
    close->frames.push_back(assets.sprite("chest_closed"));
    clips.clips.push_back(close);

    auto& huntBack = kit::Object(s, "HuntBackground", {}, &hunt);
    kit::HiddenSprite(huntBack, "hunt_background").size = {kHuntBackgroundSize, kHuntBackgroundSize};
    auto& huntBlocker = huntBack.Add<eng::BoxArea>();
    huntBlocker.size = {kBlockerSize.x, kBlockerSize.y};
    huntBlocker.enabled = false;
    credit.huntbackground = &huntBack;
    credit.numberboxes = kNumberboxes;
    credit.pool.assign(level.chests.begin(), level.chests.end());

    for (int i = 0; i < kNumberboxes; ++i) {
        auto& box = kit::Object(s, "TreasureBox" + std::to_string(i + 1), kBoxAt[i], &hunt);
        kit::HiddenSprite(box, "chest_closed");
        auto& area = box.Add<eng::BoxArea>();
        area.size = kBoxArea;
        area.enabled = false;
        auto& an = box.Add<eng::Animator>();
        an.SetStates({{"openit", open}, {"closeit", close.get()}});
        box.Add<CreditBonusBox>().thecreditbonuscontroller = &hunt;
        auto& opened = kit::Object(s, "OpenedChest", kOpenedChestAt, &box);
        kit::HiddenSprite(opened, "chest_open_3").color = kOpenedChestTint;
        opened.Add<OpenedChest>();
        auto& label = kit::Object(s, "BoxValue", kLabelAt, &box);
        kit::Text(label, kLabelText);
        credit.theboxes.push_back(&box);
    }
    auto& hint = kit::Object(s, "HuntHint", kHuntHintAt, &hunt);
    kit::Text(hint, kHuntHintText, kHuntHint);
    hint.Add<HuntHint>().thecreditbonuscontroller = &hunt;
    b.treasurehunt = &hunt;

    // ---- Dice board --------------------------------------------------------
    auto& dice = s.Create("DiceGame");
    auto& fsb = dice.Add<FreeSpinBonus>();

    auto& semiback = kit::Object(s, "semiback", kSemibackAt, &dice);
    auto& semibackSprite = kit::HiddenSprite(semiback, "dice_backdrop");
    semibackSprite.color = kSemibackTint;
    semibackSprite.size = kVeilSize;
    auto& backgrnd = kit::Object(s, "backgrnd", kBackgrndAt, &dice);
    kit::HiddenSprite(backgrnd, "dice_background").size = kBackgrndSize;
    auto& diceBlocker = backgrnd.Add<eng::BoxArea>();
    diceBlocker.size = kBlockerSize;
    diceBlocker.enabled = false;

    auto& diceboard = kit::Object(s, "diceboard", kDiceboardAt, &dice);
    kit::HiddenSprite(diceboard, "dice_board");
    for (int k = 0; k < FreeSpinBonus::kSpaces; ++k) {
        eng::Vec3 p = FreeSpinBonus::kSpacePoints[k];
        auto& space = kit::Object(s, "BoardSpace" + std::to_string(k + 1), {p.x, p.y, 0}, &diceboard);
        space.tag = "BoardValue";
        auto& area = space.Add<eng::PolygonArea>();
        for (int v = 0; v < kSpaceCorners; ++v) {
            float a = (180.f / kSpaceCorners + 360.f / kSpaceCorners * static_cast<float>(v)) * 3.14159265f / 180.f;
            area.points.push_back({kSpaceRadius * std::cos(a), kSpaceRadius * std::sin(a)});
        }
        area.enabled = false;
        space.Add<BoardValue>().myboardvalue = level.dice[static_cast<size_t>(k)];
    }

    auto& marker = kit::Object(s, "diceboardmrkr", FreeSpinBonus::kSpacePoints[0], &dice);
    kit::HiddenSprite(marker, "dice_marker");
    auto& markerArea = marker.Add<eng::CircleArea>();
    markerArea.radius = kMarkerRadius;
    markerArea.enabled = false;
    marker.Add<BoardMarkerOn>();

    auto& roll = kit::Object(s, "rollbtn", kRollButtonAt, &dice);
    kit::HiddenSprite(roll, "roll_button_ready");
    auto& rollArea = roll.Add<eng::CircleArea>();
    rollArea.radius = kRollButtonRadius;
    rollArea.enabled = false;
    auto& rollBtn = roll.Add<FreeSpinButton>();
    rollBtn.btnina = assets.sprite("roll_button_spent");
    rollBtn.freespincontroller = &dice;
    rollBtn.gridgen = &board;

    const eng::AnimationClip* tumble = assets.animation("die_roll", "die_roll", kDieFrames, kDieRollSeconds, true);
    const eng::AnimationClip* still = assets.animation("die_still", "die_roll", 1, kDieRollSeconds, false);
    auto makeDie = [&](const std::string& name, eng::Vec3 at, const std::string& play, const std::string& stop) {
        auto& d = kit::Object(s, name, at, &dice);
        kit::HiddenSprite(d, "die_roll_0");
        auto& an = d.Add<eng::Animator>();
        an.SetStates({{play, tumble}, {stop, still}});
        an.enabled = false;
        return &d;
    };
    auto* dice1 = makeDie("dice1", kDie1At, "playitd1", "stopitd1");
    auto* dice2 = makeDie("dice2", kDie2At, "playitd2", "stopitd2");

    auto& rolledd1 = kit::Object(s, "rolledd1", kRolledd1At, &dice);
    kit::HiddenSprite(rolledd1, "die_face_1").size = kRolledFaceSize;
    auto& rolledd2 = kit::Object(s, "rolledd2", kRolledd2At, &dice);
    kit::HiddenSprite(rolledd2, "die_face_1").size = kRolledFaceSize;
    auto& total = kit::Object(s, "rolledtotaltext", kRolledTotalAt, &dice);
    auto& totalText = kit::Text(total, kRolledTotalText);

    auto& audio = dice.Add<eng::AudioSource>();

    fsb.semiback = &semiback;
    fsb.backgrnd = &backgrnd;
    fsb.diceboard = &diceboard;
    fsb.dice1 = dice1;
    fsb.dice2 = dice2;
    fsb.rollbtn = &roll;
    fsb.rollact = assets.sprite("roll_button_ready");
    fsb.diceboardmrkr = &marker;
    fsb.thecamera = camera.Get<eng::Camera>();
    for (int f = 1; f <= kDieFrames; ++f) fsb.largedice.push_back(assets.sprite("die_face_" + std::to_string(f)));
    fsb.rolledd1 = &rolledd1;
    fsb.rolledd2 = &rolledd2;
    fsb.rolledtotaltext = &total;
    fsb.markermoveaudio = &audio;
    fsb.movecompletesound = assets.clip("marker_step");
    fsb.dicerollsound = assets.clip("dice_roll");
    fsb.spinscoretracker = &reels;
    AddDiceCaptions(s, dice, totalText);
    b.dicegame = &dice;

    return b;
}

}  // namespace game
