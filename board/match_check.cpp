// One pass of the board's match routine: scan, grow, bonus games, coins,
// clearing, then gravity (which nests the next pass) or the end of the turn.
#include <algorithm>

#include "board/grid_gen.h"
#include "board/slot_tracker.h"
#include "board/slot_value.h"
#include "scoring/coin_drop_destroyer.h"
#include "scoring/score_text_pop.h"
#include "scoring/score_tracker.h"

namespace game {

namespace {

void ShowSelector(eng::Scene& s, bool shown) {
    if (auto* sel = s.Find("selector(Clone)"))
        if (auto* sr = sel->Get<eng::SpriteRenderer>()) sr->visible = shown;
}

}  // namespace

eng::Routine GridGen::MatchCheck() {
    MatchPass pass;
    Log("Matching");
    SetSpinButton(false);

    auto* spinner = reels ? reels->Get<SpinFlags>() : nullptr;
    if (spinner && spinner->pressedmatchcount && startnomatches) {
        spinner->pressedmatchcount = false;
        playonevoice = false;
        matchcascade = 0;
        destroyedcount = 0;
    }

    ScanMatches(pass);
    bool found = !pass.hormatch.empty() || !pass.vermatch.empty();

    if (found && startnomatches && !(spinner && spinner->pressedmatchcount)) {
        ++matchcascade;
        destroyedcount += static_cast<int>(pass.hormatch.size());
        for (auto* t : pass.vermatch)
            if (std::find(pass.hormatch.begin(), pass.hormatch.end(), t) == pass.hormatch.end()) ++destroyedcount;
    }

    // The runs grow before they go; on the hidden board being settled they
    // go at once, unseen, so nothing is grown there.
    std::shared_ptr<eng::Sequence> grow;
    if (startnomatches) grow = eng::MakeSequence(gameObject());
    if (found) {
        SetSpinButton(false);
        ShowSelector(scene(), false);
    }
    if (grow)
        for (auto* list : {&pass.hormatch, &pass.vermatch})
            for (auto* t : *list) grow->Join(eng::ScaleTo(*t, 1.5f, 0.3f));

    pass.counthorbonusmatch.clear();
    pass.countverbonusmatch.clear();
    bonuscountrepeatspin = bonuscountrepeattreasure = bonuscountrepeatdice = 0;

    if (startnomatches) {
        co_await eng::TweenRef(grow);

        co_await StartRoutine(BonusStage(pass));  // lists the groups itself

        for (auto* list : {&pass.hormatch, &pass.vermatch})
            for (auto* t : *list) {
                if (t->IsDestroyed() || !coindrop) continue;
                eng::Vec3 p = t->position();
                auto& coin = scene().Instantiate(*coindrop, {p.x, p.y, -1});
                if (auto* c = coin.Get<CoinDropDestroyer>()) c->myvalue = t->Get<SlotValue>()->myscoreisvalue;
            }

        if (found && matchburst && !matchburst->isPlaying()) {
            const eng::AudioClip* clips[] = {matchburstclip1, matchburstclip2, matchburstclip3, matchburstclip4,
                                             matchburstclip5};
            matchburst->PlayOneShot(clips[std::clamp(matchcascade, 1, 5) - 1]);
        }
    }

    // Clearing. A tile in both lists is still there when the vertical list
    // reaches it (removals happen at the end of the frame).
    auto* popper = scorepoper ? scorepoper->Get<ScoreTextPop>() : nullptr;
    eng::GameObject* blasts[] = {blast1, blast2, blast3};
    for (auto* list : {&pass.hormatch, &pass.vermatch})
        for (auto* t : *list) {
            auto* rec = t->Get<SlotTracker>();
            int row = rec->myindexyis, col = rec->myindexxis;
            int value = t->Get<SlotValue>()->myscoreisvalue;
            if (popper) popper->scoretodisp = value;
            if (startnomatches) {
                eng::Vec3 p = t->position();
                if (scorepoper) scene().Instantiate(*scorepoper, {p.x, p.y, 1.5f});
                int b = Rand().RangeInt(0, 3);
                if (blasts[b]) scene().Instantiate(*blasts[b], {p.x, p.y, 1.5f});
            }
            scene().Destroy(*t);
            if (row >= 0 && row < sizey && col >= 0 && col < sizex && grid[row][col] == t) grid[row][col] = nullptr;
        }

    auto* tracker = coindestroyer ? coindestroyer->Get<ScoreTracker>() : nullptr;
    // The credits are spent (at or below 0, so a balance that does not divide
    // by the bet still ends the level) and no free spin is left.
    bool spent = tracker && tracker->credtracker <= 0 && !(spinner && spinner->freespin);

    if (!found && startnomatches) {
        // End of the turn. The button comes back unless the level is over: a
        // press while the last coins fall would spin on credits already spent.
        SetSpinButton(!spent);
        if (destroyedcount >= 9 && !playonevoice) {
            const eng::AudioClip* voice = marvelous;
            eng::GameObject* text = marveloustext;
            if (destroyedcount <= 14) voice = fantastic, text = fantastictext;
            else if (destroyedcount <= 23) voice = amazing, text = amazingtext;
            else if (destroyedcount <= 30) voice = excellent, text = excellenttext;
            if (voiceover) voiceover->PlayOneShot(voice);
            if (text && wintextplacer) scene().Instantiate(*text, wintextplacer->position());
            playonevoice = true;
        }
        ismatches = 0;
        Log("No matches found return control");
        pass = MatchPass{};

        if (spent) {
            Log("Coin drop count: " + std::to_string(scene().FindWithTag("Coin").size()));
            co_await eng::Seconds(0.01);
            while (!scene().FindWithTag("Coin").empty()) co_await eng::Seconds(0.01);
            size_t left = scene().FindWithTag("Coin").size();
            Log("Coin drop count after while: " + std::to_string(left));
            StartRoutine(EndGame());  // the wait above ends only with no coin left
        }
        co_await eng::NextFrame();
    } else if (found) {
        SetSpinButton(false);
        ismatches = 1;
        Log("Matches found");
        pass = MatchPass{};
        co_await StartRoutine(Compressor());
    } else {
        // The initial board is settled: show it and bring it into place.
        ismatches = 0;
        Log("No matches found return control");
        pass.hormatch.clear();
        pass.vermatch.clear();
        for (auto& row : grid)
            for (auto* t : row)
                if (t)
                    if (auto* sr = t->Get<eng::SpriteRenderer>()) sr->visible = true;
        co_await eng::Seconds(0.3);
        auto move = eng::Move(gameObject(), {0, 0, 0}, 0.5f);
        move->SetEase(eng::Ease::OutBack);
        co_await move;
        eng::Vec3 p = gameObject().position();
        gridstartx = p.x - HalfWidth();
        gridstarty = p.y + HalfHeight();
        gridstartxother = gridstartx;
        gridstartyother = gridstarty;
        StartRoutine(StartBox());
        startnomatches = true;
        co_await eng::NextFrame();
    }
}

}  // namespace game
