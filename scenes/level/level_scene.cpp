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

namespace game {

namespace {

using namespace level;

constexpr eng::Color kGold{1.f, 0.84f, 0.3f, 1};
constexpr eng::Color kCream{1.f, 0.96f, 0.85f, 1};
constexpr eng::Color kDark{0.1f, 0.05f, 0.12f, 1};

const char* const kTileSprites[12] = {"tile_seven_spin", "tile_seven_treasure", "tile_seven_dice",
                                      "tile_bar_spin",   "tile_bar_treasure",   "tile_bar_dice",
                                      "tile_bell_spin",  "tile_bell_treasure",  "tile_bell_dice",
                                      "tile_gem_spin",   "tile_gem_treasure",   "tile_gem_dice"};

eng::GameObject& Make(eng::Scene& s, const std::string& name, eng::Vec3 pos, eng::GameObject* parent = nullptr) {
    auto& o = s.Create(name, parent);
    o.localPosition = pos;
    return o;
}

eng::SpriteRenderer& Sprite(eng::GameObject& o, const std::string& sprite) {
    auto& sr = o.Add<eng::SpriteRenderer>();
    sr.sprite = o.scene().engine().assets().sprite(sprite);
    return sr;
}

eng::AudioSource& Source(eng::GameObject& o, const std::string& clip = {}, float volume = 1) {
    auto& a = o.Add<eng::AudioSource>();
    if (!clip.empty()) a.clip = o.scene().engine().assets().clip(clip);
    a.volume = volume;
    return a;
}

eng::TextLabel& Label(eng::Scene& s, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                      float fontSize, eng::Color color, eng::GameObject* parent = nullptr) {
    auto& o = s.Create(name, parent);
    auto& r = o.Add<eng::UIRect>();
    r.anchor = anchor;
    r.position = pos;
    r.size = size;
    auto& l = o.Add<eng::TextLabel>();
    l.fontSize = fontSize;
    l.color = color;
    return l;
}

std::string Number(float v) {
    std::ostringstream t;
    t.precision(7);
    t << v;
    return t.str();
}

eng::GameObject& BurstTemplate(eng::Scene& s, const std::string& name, const std::string& frames) {
    auto& a = s.engine().assets();
    auto& t = s.CreateTemplate(name);
    auto& sr = t.Add<eng::SpriteRenderer>();
    sr.sprite = a.sprite(frames + "_0");
    auto* clip = a.animation(name, frames, 6, kBurstSeconds, false);
    t.Add<eng::Animator>().idle = clip;
    auto& sparks = t.Add<eng::ParticleSystem>();
    sparks.sprite = a.sprite("spark");
    sparks.startLifetime = kBurstSeconds;
    sparks.count = 10;
    sparks.startSpeed = 2.5f;
    sparks.color = kGold;
    t.Add<BurstDestroyer>().anim = clip;
    return t;
}

eng::GameObject& PraiseTemplate(eng::Scene& s, const std::string& name, const std::string& sprite) {
    auto& t = s.CreateTemplate(name);
    t.localScale = {kPraiseRootScale, kPraiseRootScale, 1};
    t.Add<WinTextScaler>();
    auto& art = s.Create(name + "_art", &t);
    art.localScale = {kPraiseArtScale, kPraiseArtScale, 1};
    Sprite(art, sprite);
    art.Add<PraiseFade>().fadefrom = kPraiseFadeFrom;
    return t;
}

}  // namespace

void BuildLevel(eng::Scene& s, const LevelData& L) {
    auto& a = s.engine().assets();

    auto& cam = Make(s, "Main Camera", kCameraPosition);
    auto& camera = cam.Add<eng::Camera>();
    camera.orthographicSize = orthographicSize;
    camera.fitWidth = std::max(fitWidth, static_cast<float>(L.sizex) + fitMargin);
    camera.background = kDark;

    Sprite(Make(s, "Background", {0, 0, kBackgroundDepth}), L.background).color = L.backgroundtint;

    // The board.
    auto& board = Make(s, "Board", kBoardStart);
    auto& g = board.Add<GridGen>();
    g.levelnumber = L.number;
    g.sizex = L.sizex;
    g.sizey = L.sizey;
    g.kindweights = L.KindWeights();
    for (auto* name : kTileSprites) g.slots.push_back(a.sprite(name));
    auto& music = Source(board, L.music, kMusicVolume);
    music.loop = true;
    // From the board's start, just after it has removed the map's music.
    music.playOnStart = true;
    auto& frame = Make(s, "BoardFrame", {0, 0, kBoardFrameDepth}, &board);
    frame.localScale = {L.sizex / kFrameArtCells, L.sizey / kFrameArtCells, 1};
    Sprite(frame, "board_frame");
    g.tilematerial.clipTo = &board;
    g.tilematerial.clipSize = {static_cast<float>(L.sizex), static_cast<float>(L.sizey)};
    const float bottomRow = -g.HalfHeight();

    // Sounds of the board.
    auto& sounds = Make(s, "LevelSounds", {0, 0, 0});
    g.matchburst = &Source(sounds);
    g.matchburstclip1 = a.clip("match_burst_1");
    g.matchburstclip2 = a.clip("match_burst_2");
    g.matchburstclip3 = a.clip("match_burst_3");
    g.matchburstclip4 = a.clip("match_burst_4");
    g.matchburstclip5 = a.clip("match_burst_5");
    g.itemdrop = &Source(sounds);
    g.largedrop = &Source(sounds);
    g.dropdownsound = a.clip("drop_small");
    g.largerdrop = a.clip("drop_large");
    g.compdropsound = a.clip("drop_compress");
    g.voiceover = &Source(sounds, {}, kVoiceVolume);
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
    g.successaudio = &Source(sounds);
    g.successcoinstamp = a.clip("medal_stamp");
    g.successmusic = &Source(sounds, "music_success", kMusicVolume);
    g.successmusic->loop = true;

    // The reel set.
    auto& reels = Make(s, "Reels", {0, bottomRow, 0});
    auto& sp = reels.Add<Spinner>();
    for (auto* name : kTileSprites) sp.slotassigner.push_back(a.sprite(name));
    sp.speed = speed;
    sp.kindweights = g.kindweights;
    sp.reel1 = &Make(s, "reel1", {-1, 0, 0}, &reels);
    sp.reel2 = &Make(s, "reel2", {-1, 0, 0}, &reels);
    sp.reel3 = &Make(s, "reel3", {-1, 0, 0}, &reels);
    sp.gridgenerator = &board;
    sp.maskermaterial.clipTo = &reels;
    sp.maskermaterial.clipSize = kReelWindow;
    sp.masker = &sp.maskermaterial;
    auto& reelSounds = Make(s, "ReelSounds", {0, 0, 0});
    sp.spinsound = &Source(reelSounds);
    sp.slotset = &Source(reelSounds);
    sp.spinningsound1 = a.clip("spin_1");
    sp.spinningsound2 = a.clip("spin_2");
    sp.spinningsound3 = a.clip("spin_3");
    sp.slotsetsound = a.clip("reel_stop");
    g.reels = &reels;

    // The coin collector with the score tracker.
    auto& collector = Make(s, "CoinCollector", {0, bottomRow - kCollectorBelowBoard, 0});
    Sprite(Make(s, "CoinCollectorArt", kCollectorArtOffset, &collector), "coin_collector");
    collector.Add<eng::BoxArea>().size = {static_cast<float>(L.sizex) + fitMargin, kCollectorAreaHeight};
    auto& st = collector.Add<ScoreTracker>();
    // The marks stand where the scores fall along the bar.
    const float thirdachievementpos = startxpos + kBarLength;
    const float secondachievementpos = startxpos + kBarLength * (L.secondscore / L.thirdscore);
    const float hundpercxpos = startxpos + kBarLength * (L.targetscore / L.thirdscore);
    st.startingcredits = L.startingcredits;
    st.startingbet = L.startingbet;
    st.targetscore = L.targetscore;
    st.secondscore = L.secondscore;
    st.thirdscore = L.thirdscore;
    st.targpercscale = hundpercxpos - startxpos;
    st.secondpercscale = secondachievementpos - startxpos;
    st.thirdpercscale = thirdachievementpos - startxpos;
    st.startxpos = startxpos;
    st.hundpercxpos = hundpercxpos;
    st.secondachievementpos = secondachievementpos;
    st.thirdachievementpos = thirdachievementpos;
    st.coindroppersound = &Source(collector);
    st.coindropsound3 = a.clip("coin_small");
    st.coindropsound4 = a.clip("coin_mid");
    st.coindropsound5 = a.clip("coin_large");
    st.targetachieved = a.clip("target_achieved");
    st.thespinner = &reels;
    g.coindestroyer = &collector;
    sp.coindestroyscore = &collector;

    // The progress bar and its marks.
    Sprite(Make(s, "ProgressBarBack", {0, kBarY, kBarBackDepth}), "progress_bar_back");
    auto& fill = Make(s, "ProgressBar", {startxpos, kBarY, kBarDepth});
    fill.localScale = {0, 1, 1};
    Sprite(fill, "progress_bar_fill");
    st.progbar = &fill;
    // The marks show grey until their score is reached.
    const char* markNames[3] = {"TargetMark", "SecondMark", "ThirdMark"};
    const char* markSprites[3] = {"progress_mark_target", "progress_mark_second", "progress_mark_third"};
    const float markAt[3] = {hundpercxpos, secondachievementpos, thirdachievementpos};
    for (int i = 0; i < 3; ++i) {
        auto& mark = Make(s, markNames[i], {markAt[i], kBarY + kMarkRaise, kMarkDepth});
        Sprite(mark, markSprites[i]);
        auto& pm = mark.Add<ProgressMark>();
        pm.tracker = &collector;
        pm.threshold = i + 1;
        pm.unreached = kUnreachedMark;
    }

    // Labels along the top: a caption over each value panel. The values are
    // written once here as the score tracker will show them, so the first
    // frame has them too.
    const char* names[4] = {"SCORE", "CREDITS", "BET", "TARGET"};
    const char* captions[4] = {"SCORE", "CREDITS", "BET", "GOAL"};  // the target value says TARGET itself
    const std::string firstValues[4] = {"0", std::to_string(L.startingcredits), std::to_string(L.startingbet),
                                        "Target: " + Number(L.targetscore)};
    const float valueSizes[4] = {kLabelFontSize, kLabelFontSize, kBetFontSize, kTargetFontSize};
    eng::TextLabel* values[4];
    for (int i = 0; i < 4; ++i) {
        float x = (i - 1.5f) * kLabelSpacing;
        std::string name = names[i];
        auto& panel = s.Create(name + "Panel");
        auto& r = panel.Add<eng::UIRect>();
        r.anchor = {0.5f, kLabelAnchorY};
        r.position = {x, kLabelPanelY};
        r.size = kLabelPanelSize;
        panel.Add<eng::UIImage>().sprite = a.sprite("label_panel");
        auto& caption = Label(s, name + "Caption", {0.5f, kLabelAnchorY},
                              {x, kLabelPanelY + kLabelPanelSize.y * 0.5f + kCaptionRaise},
                              {kLabelPanelSize.x, kCaptionHeight}, kCaptionFontSize, kGold);
        caption.text = captions[i];
        caption.outline = kDark;
        values[i] =
            &Label(s, name + "Text", {0.5f, kLabelAnchorY}, {x, kLabelPanelY}, kLabelPanelSize, valueSizes[i], kCream);
        values[i]->text = firstValues[i];
    }
    values[2]->gameObject().localScale = {kBetScale, kBetScale, 1};
    st.dascore = values[0];
    st.credits = values[1];
    st.bet = values[2];
    st.targettext = values[3];

    // The spin button.
    auto& button = s.Create("SpinButton");
    auto& br = button.Add<eng::UIRect>();
    br.anchor = {0.5f, 0};
    br.position = kSpinButtonPosition;
    br.size = kSpinButtonSize;
    auto& btn = button.Add<eng::Button>();
    auto& bimg = button.Add<eng::ButtonImage>();
    g.activespinimage = a.sprite("spin_button_active");
    g.inactivespinimage = a.sprite("spin_button_inactive");
    bimg.sprite = g.inactivespinimage;
    btn.interactable = false;
    Spinner* spinner = &sp;
    btn.onClick = [spinner] { spinner->ButtonClicker(); };
    g.thebutton = &btn;
    g.thebuttonimage = &bimg;
    sp.thebutton = &btn;
    sp.thebuttonimage = &bimg;
    sp.inactivespinimage = g.inactivespinimage;

    // Templates of a cleared tile: coin, score number, bursts.
    auto& coin = s.CreateTemplate("coin");
    coin.tag = "Coin";
    Sprite(coin, "coin");
    coin.Add<CoinDropDestroyer>();
    auto& coinArea = s.Create("coin_area", &coin);
    coinArea.localPosition = {0, 0, kCoinAreaDepth};
    coinArea.Add<eng::CircleArea>().radius = kCoinAreaRadius;
    g.coindrop = &coin;

    auto& pop = s.CreateTemplate("scorepop");
    auto& tm = pop.Add<eng::TextMesh>();
    tm.size = kScoreTextSize;
    tm.color = kGold;
    tm.outline = kDark;
    pop.Add<ScoreTextPop>().thetextpop = &tm;
    g.scorepoper = &pop;

    g.blast1 = &BurstTemplate(s, "burst_a", "burst_a");
    g.blast2 = &BurstTemplate(s, "burst_b", "burst_b");
    g.blast3 = &BurstTemplate(s, "burst_c", "burst_c");

    // Praise.
    g.wintextplacer = &Make(s, "WinTextPlacer", wintextplacer);
    g.fantastictext = &PraiseTemplate(s, "fantastictext", "praise_fantastic");
    g.amazingtext = &PraiseTemplate(s, "amazingtext", "praise_amazing");
    g.excellenttext = &PraiseTemplate(s, "excellenttext", "praise_excellent");
    g.marveloustext = &PraiseTemplate(s, "marveloustext", "praise_marvelous");

    // The objective panel.
    auto& objective = Make(s, "ObjectivePanel", {0, 15, 0});
    Sprite(objective, "objective_panel");
    auto& otext = Make(s, "ObjectiveText", kObjectiveTextOffset, &objective).Add<eng::TextMesh>();
    otext.text = "Score " + Number(L.targetscore) + " to pass\n" + std::to_string(L.startingcredits) + " credits, " +
                 std::to_string(L.startingbet) + " a spin";
    otext.size = kObjectiveTextSize;
    otext.color = kCream;
    auto& title = Make(s, "ObjectiveTitle", kObjectiveTitleOffset, &objective).Add<eng::TextMesh>();
    title.text = "Level " + std::to_string(L.number);
    title.size = kObjectiveTitleSize;
    title.color = kGold;
    title.outline = kDark;
    g.objectivebox = &objective;

    // Banners and the success screen.
    auto& complete = Make(s, "LevelCompleteBanner", {0, 15, -6.56f});
    Sprite(complete, "banner_level_complete");
    auto& failed = Make(s, "LevelFailedBanner", {0, -15, -6.56f});
    Sprite(failed, "banner_level_failed");
    auto& veil = Make(s, "LevelEndVeil", kEndVeilAt);
    auto& veilSprite = Sprite(veil, "dice_backdrop");
    veilSprite.size = kEndVeilSize;
    veilSprite.color.a = kEndVeilAlpha;
    veilSprite.visible = false;
    g.endveil = &veil;
    auto& success = Make(s, "SuccessScreen", successscreenpark);
    Sprite(success, "success_screen");
    auto& score = Make(s, "SuccessScore", kSuccessScoreOffset, &success).Add<eng::TextMesh>();
    score.size = kSuccessScoreSize;
    score.color = kGold;
    score.outline = kDark;
    const char* medals[3] = {"medal_bronze", "medal_silver", "medal_gold"};
    eng::GameObject* medal[3];
    for (int i = 0; i < 3; ++i) {
        medal[i] = &Make(s, medals[i], {(i - 1) * kMedalSpacing, kMedalY, kMedalDepth}, &success);
        auto& m = Sprite(*medal[i], medals[i]);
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
    sp.freespins = bonus.dicegame;
    st.freespins = bonus.dicegame;
    AddLevelNavigation(s, success, failed);
    AddFailureScreen(s, failed, collector);
    AddLevelHelp(s, board, reels, button);
    AddLevelLayout(s);
    AddLevelControls(s, st);
}

void RegisterTemplates(eng::Engine& e) {
    e.RegisterTemplate("selector", [&e](eng::GameObject& t) {
        t.Add<eng::SpriteRenderer>().sprite = e.assets().sprite("selector");
        auto& lights = t.Add<SelectorLights>();
        lights.lightsA = e.assets().sprite("selector_lights_a");
        lights.lightsB = e.assets().sprite("selector_lights_b");
    });
}

}  // namespace game
