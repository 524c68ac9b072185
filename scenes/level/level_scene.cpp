// A level scene "casino_level_N": the board, the reel set, the coin
// collector with the score tracker, labels, progress bar, spin button,
// objective panel, banners, success screen, the effect templates and the
// bonus games. The level's own values come from its file (LevelData); the
// values every level shares are in level_values.h.
#include <algorithm>
#include <sstream>

#include "../scenes.h"
#include "board/grid_gen.h"
#include "effects/burst_destroyer.h"
#include "level_values.h"
#include "reels/spinner.h"
#include "scenes/level/bonus_objects.h"
#include "scenes/level/failure_screen.h"
#include "scenes/level/level_controls.h"
#include "scenes/level/level_help.h"
#include "scenes/level/level_layout.h"
#include "scenes/level/navigation.h"
#include "scenes/level/selector_lights.h"
#include "scoring/coin_drop_destroyer.h"
#include "scoring/praise_fade.h"
#include "scoring/progress_mark.h"
#include "scoring/score_text_pop.h"
#include "scoring/score_tracker.h"
#include "scoring/win_text_scaler.h"
#include "shared/kit.h"

namespace game {

namespace {

using namespace level;

// Four symbols by three bonus kinds: the index is 3 * symbol + kind, so tile_bell_treasure is 3 *
// 2 + 1 = 7. The board's slots and the spinner's slotassigner are both filled in this order, so an
// index means the same tile in both; reorder it only together with whatever reads those indices.
const char* const kTileSprites[12] = {"tile_seven_spin", "tile_seven_treasure", "tile_seven_dice",
                                      "tile_bar_spin",   "tile_bar_treasure",   "tile_bar_dice",
                                      "tile_bell_spin",  "tile_bell_treasure",  "tile_bell_dice",
                                      "tile_gem_spin",   "tile_gem_treasure",   "tile_gem_dice"};

// Seven significant digits and no trailing zeros: 1000 gives "1000" and 1234567 stays whole, where
// the stream's default of six would give "1.23457e+06". From 10000000 on the text turns to
// exponent form, "1e+07".
std::string Number(float v) {
    std::ostringstream t;
    t.precision(7);
    t << v;
    return t.str();
}

// The frames and the sparks share kBurstSeconds, so both parts of the burst end together; the six
// frames last 0.075 s each.
eng::GameObject& BurstTemplate(eng::Scene& s, const std::string& name, const std::string& frames) {
    auto& t = kit::Template(s, name);
    auto* clip = kit::Frames(t, name, frames, kBurstFrames, kBurstSeconds);
    auto& sparks = t.Add<eng::ParticleSystem>();
    sparks.sprite = s.engine().assets().sprite("spark");
    sparks.startLifetime = kBurstSeconds;
    sparks.count = kBurstSparks;
    sparks.startSpeed = kBurstSparkSpeed;
    sparks.color = kGold;
    t.Add<BurstDestroyer>().anim = clip;
    return t;
}

// Two objects, because the root and the picture scale separately: WinTextScaler sits on the tiny
// root, while the child carries the sprite and its fade. The scales multiply, so 0.004 * 150 shows
// the art at 0.6 of its size at first.
eng::GameObject& PraiseTemplate(eng::Scene& s, const std::string& name, const std::string& sprite) {
    auto& t = kit::Template(s, name);
    t.localScale = {kPraiseRootScale, kPraiseRootScale, 1};
    t.Add<WinTextScaler>();
    auto& art = kit::Object(s, name + "_art", {}, &t);
    art.localScale = {kPraiseArtScale, kPraiseArtScale, 1};
    kit::Sprite(art, sprite);
    art.Add<PraiseFade>().fadefrom = kPraiseFadeFrom;
    return t;
}

}  // namespace

// Builds the whole level in an order that matters. The board, reels and collector come first and
// are wired to one another as each appears; the labels, button, templates and screens then fill in
// the remaining pointers. The helpers at the end take finished objects or look them up by name, so
// they stay last. Most links are raw pointers to objects or components of this scene and hold only
// while those exist.
void BuildLevel(eng::Scene& s, const LevelData& L) {
    auto& a = s.engine().assets();

    // A board 8 wide asks for 8 + 1.4 = 9.4, just fitWidth; one 10 wide asks for 11.4, so the
    // camera takes in more. Narrower boards keep 9.4.
    auto& camera = kit::MainCamera(s, {kCameraPosition, orthographicSize,
                                       std::max(fitWidth, static_cast<float>(L.sizex) + fitMargin)});
    camera.background = kDark;
    auto& cam = camera.gameObject();

    kit::Sprite(kit::Object(s, "Background", {0, 0, kBackgroundDepth}), L.background).color = L.backgroundtint;

    // The board.
    auto& board = kit::Object(s, "Board", kBoardStart);
    // GridGen sits on the object that slides in, so the frame made below as its child moves along
    // with the tiles.
    auto& g = board.Add<GridGen>();
    g.levelnumber = L.number;
    g.sizex = L.sizex;
    g.sizey = L.sizey;
    g.kindweights = L.KindWeights();
    for (auto* name : kTileSprites) g.slots.push_back(a.sprite(name));
    auto& music = kit::Sound(board, L.music, kMusicVolume);
    music.loop = true;
    // From the board's start, just after it has removed the map's music.
    music.playOnStart = true;
    auto& frame = kit::Object(s, "BoardFrame", {0, 0, kBoardFrameDepth}, &board);
    // A board of 6 x 8 cells gives 0.75 by 1: each axis is scaled by itself.
    frame.localScale = {L.sizex / kFrameArtCells, L.sizey / kFrameArtCells, 1};
    kit::Sprite(frame, "board_frame");
    // The clip window is tied to the board object and measured in cells, so it travels with the
    // board as it slides in.
    g.tilematerial.clipTo = &board;
    g.tilematerial.clipSize = {static_cast<float>(L.sizex), static_cast<float>(L.sizey)};
    // Read after the size is set. The reels and the collector are placed from it and are not
    // children of the board, so they stand where the board comes to rest, not where it starts at y
    // = 12.
    const float bottomRow = -g.HalfHeight();

    // Sounds of the board.
    auto& sounds = kit::Object(s, "LevelSounds");
    // This source is made without a clip; the burst clips are kept beside it in GridGen, to be
    // picked when a sound is due.
    g.matchburst = &kit::Sound(sounds);
    g.matchburstclip1 = a.clip("match_burst_1");
    g.matchburstclip2 = a.clip("match_burst_2");
    g.matchburstclip3 = a.clip("match_burst_3");
    g.matchburstclip4 = a.clip("match_burst_4");
    g.matchburstclip5 = a.clip("match_burst_5");
    g.itemdrop = &kit::Sound(sounds);
    g.largedrop = &kit::Sound(sounds);
    g.dropdownsound = a.clip("drop_small");
    g.largerdrop = a.clip("drop_large");
    g.compdropsound = a.clip("drop_compress");
    g.voiceover = &kit::Sound(sounds, {}, kVoiceVolume);
    g.fantastic = a.clip("voice_fantastic");
    g.amazing = a.clip("voice_amazing");
    g.excellent = a.clip("voice_excellent");
    g.marvelous = a.clip("voice_marvelous");
    g.multiplierspin = a.clip("voice_multiplier_spin");
    g.scorebonus = a.clip("voice_score_bonus");
    g.freespinbonus = a.clip("voice_free_spin_bonus");
    g.spinagain = a.clip("voice_spin_again");
    g.chooseagain = a.clip("voice_choose_again");
    g.rollagain = a.clip("voice_roll_again");
    g.successaudio = &kit::Sound(sounds);
    g.successcoinstamp = a.clip("medal_stamp");
    // Given its clip and loop here but, unlike the board's music, not set to play on start.
    g.successmusic = &kit::Sound(sounds, "music_success", kMusicVolume);
    g.successmusic->loop = true;

    // The reel set.
    auto& reels = kit::Object(s, "Reels", {0, bottomRow, 0});
    // The reel set and the board hold each other's objects: gridgenerator points to the board
    // here, and g.reels is set back to the reels below.
    auto& sp = reels.Add<Spinner>();
    for (auto* name : kTileSprites) sp.slotassigner.push_back(a.sprite(name));
    sp.speed = speed;
    // The same weights as the board's, so the strips and the refilled tiles are set up with the
    // same odds.
    sp.kindweights = g.kindweights;
    sp.reel1 = &kit::Object(s, "reel1", kReelAt, &reels);
    sp.reel2 = &kit::Object(s, "reel2", kReelAt, &reels);
    sp.reel3 = &kit::Object(s, "reel3", kReelAt, &reels);
    sp.gridgenerator = &board;
    sp.maskermaterial.clipTo = &reels;
    // The window is 3 x 1 cells around the reel set's centre, x from -1.5 to 1.5.
    sp.maskermaterial.clipSize = kReelWindow;
    // Points into the Spinner itself, so the component must not be copied or moved after this.
    sp.masker = &sp.maskermaterial;
    auto& reelSounds = kit::Object(s, "ReelSounds");
    sp.spinsound = &kit::Sound(reelSounds);
    sp.slotset = &kit::Sound(reelSounds);
    sp.spinningsound1 = a.clip("spin_1");
    sp.spinningsound2 = a.clip("spin_2");
    sp.spinningsound3 = a.clip("spin_3");
    sp.slotsetsound = a.clip("reel_stop");
    g.reels = &reels;

    // The coin collector with the score tracker.
    auto& collector = kit::Object(s, "CoinCollector", {0, bottomRow - kCollectorBelowBoard, 0});
    kit::Sprite(kit::Object(s, "CoinCollectorArt", kCollectorArtOffset, &collector), "coin_collector");
    // As wide as the board plus the margin: 9.4 units for an 8-wide board, the same as the
    // camera's least width.
    collector.Add<eng::BoxArea>().size = {static_cast<float>(L.sizex) + fitMargin, kCollectorAreaHeight};
    auto& st = collector.Add<ScoreTracker>();
    // The marks stand where the scores fall along the bar.
    const float thirdachievementpos = startxpos + kBarLength;
    // With scores of 1000, 1500 and 2000 the marks stand at 0, 1.55 and 3.1. This needs a third
    // score above zero, and one no smaller than the other two, or a mark would stand past the
    // bar's end.
    const float secondachievementpos = startxpos + kBarLength * (L.secondscore / L.thirdscore);
    const float hundpercxpos = startxpos + kBarLength * (L.targetscore / L.thirdscore);
    st.startingcredits = L.startingcredits;
    st.startingbet = L.startingbet;
    st.targetscore = L.targetscore;
    st.secondscore = L.secondscore;
    st.thirdscore = L.thirdscore;
    // Lengths from the bar's start, not positions. The fill is 1 unit long, so each is also the x
    // scale at which it reaches that mark: 3.1 for a target that is half the third score.
    st.targpercscale = hundpercxpos - startxpos;
    st.secondpercscale = secondachievementpos - startxpos;
    st.thirdpercscale = thirdachievementpos - startxpos;
    st.startxpos = startxpos;
    st.hundpercxpos = hundpercxpos;
    st.secondachievementpos = secondachievementpos;
    st.thirdachievementpos = thirdachievementpos;
    st.coindroppersound = &kit::Sound(collector);
    st.coindropsound3 = a.clip("coin_small");
    st.coindropsound4 = a.clip("coin_mid");
    st.coindropsound5 = a.clip("coin_large");
    st.targetachieved = a.clip("target_achieved");
    st.thespinner = &reels;
    g.coindestroyer = &collector;
    sp.coindestroyscore = &collector;

    // The progress bar and its marks.
    kit::Sprite(kit::Object(s, "ProgressBarBack", {0, kBarY, kBarBackDepth}), "progress_bar_back");
    auto& fill = kit::Object(s, "ProgressBar", {startxpos, kBarY, kBarDepth});
    // Zero width, so the bar begins empty; only x is meant to grow.
    fill.localScale = {0, 1, 1};
    kit::Sprite(fill, "progress_bar_fill");
    st.progbar = &fill;
    // The marks show grey until their score is reached.
    const char* markNames[3] = {"TargetMark", "SecondMark", "ThirdMark"};
    const char* markSprites[3] = {"progress_mark_target", "progress_mark_second", "progress_mark_third"};
    // All three arrays run target, second, third and must stay in step, since one index picks the
    // name, picture and place.
    const float markAt[3] = {hundpercxpos, secondachievementpos, thirdachievementpos};
    for (int i = 0; i < 3; ++i) {
        auto& mark = kit::Object(s, markNames[i], {markAt[i], kBarY + kMarkRaise, kMarkDepth});
        kit::Sprite(mark, markSprites[i]);
        auto& pm = mark.Add<ProgressMark>();
        pm.tracker = &collector;
        // Thresholds are the steps 1, 2 and 3, not score values.
        pm.threshold = i + 1;
        pm.unreached = kUnreachedMark;
    }

    // Labels along the top: a caption over each value panel. The values are
    // written once here as the score tracker will show them, so the first
    // frame has them too.
    const char* names[4] = {"SCORE", "CREDITS", "BET", "TARGET"};
    // Only the caption's wording differs. The object names above still begin with TARGET, and
    // LevelLayout finds panels, captions and values by those names; a renamed one would simply
    // stay where portrait put it.
    const char* captions[4] = {"SCORE", "CREDITS", "BET", "GOAL"};  // the target value says TARGET itself
    const std::string firstValues[4] = {"0", std::to_string(L.startingcredits), std::to_string(L.startingbet),
                                        "Target: " + Number(L.targetscore)};
    const float valueSizes[4] = {kLabelFontSize, kLabelFontSize, kBetFontSize, kTargetFontSize};
    eng::TextLabel* values[4];
    for (int i = 0; i < 4; ++i) {
        // The columns centre on -393, -131, 131 and 393. With panels 250 wide the row reaches 518
        // to each side, inside the 540 of half a 1080-wide screen.
        const float x = (i - 1.5f) * kLabelSpacing;
        const std::string name = names[i];
        kit::UiObject(s, name + "Panel", {kLabelAnchor, {x, kLabelPanelY}, kLabelPanelSize}, "label_panel");
        // The panel's centre is at -88, so the caption's is at -88 + 46 + 22 = -20. At 40 high its
        // top edge lands exactly on the anchor line, which keeps the top margin whole.
        kit::UiLabel(s, name + "Caption",
                     {kLabelAnchor,
                      {x, kLabelPanelY + kLabelPanelSize.y * 0.5f + kCaptionRaise},
                      {kLabelPanelSize.x, kCaptionHeight}},
                     kCaption, captions[i]);
        values[i] = &kit::UiLabel(s, name + "Text", {kLabelAnchor, {x, kLabelPanelY}, kLabelPanelSize},
                                  {valueSizes[i], kCream}, firstValues[i]);
    }
    // 90 * 0.7 = 63, close to the 62 of score and credits. Set here so that the size does not jump
    // after the first frame.
    values[2]->gameObject().localScale = {kBetScale, kBetScale, 1};
    // The indices follow the names array: score, credits, bet, target.
    st.dascore = values[0];
    st.credits = values[1];
    st.bet = values[2];
    st.targettext = values[3];

    // The spin button.
    auto& button = kit::UiObject(s, "SpinButton", kSpinButton);
    auto& btn = button.Add<eng::Button>();
    auto& bimg = button.Add<eng::ButtonImage>();
    g.activespinimage = a.sprite("spin_button_active");
    g.inactivespinimage = a.sprite("spin_button_inactive");
    bimg.sprite = g.inactivespinimage;
    // Starts disabled and with the inactive picture, so no spin can be started before the board is
    // ready. GridGen and Spinner both get the button and its image, and a change to one's handling
    // affects the other.
    btn.interactable = false;
    // The click handler outlives this function, so it keeps its own copy of the pointer. The
    // Spinner must live as long as the button can be clicked.
    Spinner* spinner = &sp;
    btn.onClick = [spinner] { spinner->ButtonClicker(); };
    g.thebutton = &btn;
    g.thebuttonimage = &bimg;
    sp.thebutton = &btn;
    sp.thebuttonimage = &bimg;
    // The spinner gets only the inactive picture; the active one is held by GridGen alone.
    sp.inactivespinimage = g.inactivespinimage;

    // Templates of a cleared tile: coin, score number, bursts.
    auto& coin = kit::Template(s, "coin");
    coin.tag = "Coin";
    kit::Sprite(coin, "coin");
    coin.Add<CoinDropDestroyer>();
    // The area is on a child so that it can lie at its own depth while the coin's picture stays in
    // front.
    kit::Object(s, "coin_area", {0, 0, kCoinAreaDepth}, &coin).Add<eng::CircleArea>().radius = kCoinAreaRadius;
    g.coindrop = &coin;

    auto& pop = kit::Template(s, "scorepop");
    auto& popText = kit::Text(pop, kScoreText);
    pop.Add<ScoreTextPop>().thetextpop = &popText;
    g.scorepoper = &pop;

    g.blast1 = &BurstTemplate(s, "burst_a", "burst_a");
    g.blast2 = &BurstTemplate(s, "burst_b", "burst_b");
    g.blast3 = &BurstTemplate(s, "burst_c", "burst_c");

    // Praise.
    g.wintextplacer = &kit::Object(s, "WinTextPlacer", wintextplacer);
    g.fantastictext = &PraiseTemplate(s, "fantastictext", "praise_fantastic");
    g.amazingtext = &PraiseTemplate(s, "amazingtext", "praise_amazing");
    g.excellenttext = &PraiseTemplate(s, "excellenttext", "praise_excellent");
    g.marveloustext = &PraiseTemplate(s, "marveloustext", "praise_marvelous");

    // The objective panel.
    auto& objective = kit::Object(s, "ObjectivePanel", kObjectivePark);
    kit::Sprite(objective, "objective_panel");
    // For a target of 1000, 20 credits and a bet of 5 this reads "Score 1000 to pass", then "20
    // credits, 5 a spin". It is written once here and moves with its panel.
    kit::Text(kit::Object(s, "ObjectiveText", kObjectiveTextOffset, &objective), kObjectiveText,
              "Score " + Number(L.targetscore) + " to pass\n" + std::to_string(L.startingcredits) + " credits, " +
                  std::to_string(L.startingbet) + " a spin");
    kit::Text(kit::Object(s, "ObjectiveTitle", kObjectiveTitleOffset, &objective), kObjectiveTitle,
              "Level " + std::to_string(L.number));
    g.objectivebox = &objective;

    // Banners and the success screen.
    auto& complete = kit::Object(s, "LevelCompleteBanner", kCompleteBannerPark);
    kit::Sprite(complete, "banner_level_complete");
    auto& failed = kit::Object(s, "LevelFailedBanner", kFailedBannerPark);
    kit::Sprite(failed, "banner_level_failed");
    auto& veil = kit::Object(s, "LevelEndVeil", kEndVeilAt);
    auto& veilSprite = kit::Sprite(veil, "dice_backdrop");
    veilSprite.size = kEndVeilSize;
    // Only the alpha is changed, so the sprite's colour stays. Size and alpha are ready now, and
    // showing the veil takes no more than making it visible.
    veilSprite.color.a = kEndVeilAlpha;
    veilSprite.visible = false;
    g.endveil = &veil;
    auto& success = kit::Object(s, "SuccessScreen", successscreenpark);
    kit::Sprite(success, "success_screen");
    // No text is given here, as the score is not known until the level has ended.
    kit::Text(kit::Object(s, "SuccessScore", kSuccessScoreOffset, &success), kSuccessScore);
    const char* medals[3] = {"medal_bronze", "medal_silver", "medal_gold"};
    eng::GameObject* medal[3];
    for (int i = 0; i < 3; ++i) {
        // Bronze, silver and gold stand at x = -2.3, 0 and 2.3 as children of the success screen,
        // so they come in with it. They stay invisible until awarded.
        medal[i] = &kit::Object(s, medals[i], {(i - 1) * kMedalSpacing, kMedalY, kMedalDepth}, &success);
        auto& m = kit::Sprite(*medal[i], medals[i]);
        m.size = kMedalSize;
        m.visible = false;
    }
    g.levelcompletebanner = &complete;
    g.levelfailedbanner = &failed;
    g.successscreen = &success;
    g.successscreenpark = successscreenpark;
    g.bronze = medal[0];
    g.silver = medal[1];
    g.gold = medal[2];

    // The bonus games and the ways out of the level.
    BonusObjects bonus = BuildBonusObjects(s, board, reels, cam, L);
    g.spinwheel = bonus.spinwheel;
    g.spinwheelbackground = bonus.spinwheelbackground;
    g.theactualspinwheel = bonus.theactualspinwheel;
    g.wheelselector = bonus.wheelselector;
    g.treasurehunt = bonus.treasurehunt;
    g.dicegame = bonus.dicegame;
    // The board, the spinner and the score tracker must all hold this same dice game object, as it
    // carries the free-spin state.
    sp.freespins = bonus.dicegame;
    st.freespins = bonus.dicegame;
    AddLevelNavigation(s, success, failed);
    AddFailureScreen(s, failed, collector);
    AddLevelHelp(s, board, reels, button);
    // After AddLevelHelp, because the layout looks for the LevelGuide just once; a guide added
    // later would never be moved for landscape.
    AddLevelLayout(s);
    AddLevelControls(s, st);
}

void RegisterTemplates(eng::Engine& e) {
    // Registered with the engine rather than built in one scene. The function captures the engine
    // by reference and uses its assets when it runs, so the engine must still exist then.
    e.RegisterTemplate("selector", [&e](eng::GameObject& t) {
        kit::Sprite(t, "selector");
        auto& lights = t.Add<SelectorLights>();
        lights.lightsA = e.assets().sprite("selector_lights_a");
        lights.lightsB = e.assets().sprite("selector_lights_b");
    });
}

}  // namespace game
