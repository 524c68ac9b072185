// Help inside the level for a player who does not know it yet:
// - LevelGuide: on the first level's first visit a pointing hand and one line
//   show what to do, one step at a time (tap a tile to choose its strip, then
//   press SPIN; each bonus game explains itself in one line the first time it
//   opens), until the player has done each step once (kept in the store).
// - IdleHint: after a while without input, while the player can act, the
//   most promising strip pulses.
// - TurnFeedback: a turn that paid nothing ends with the strip dimmed and a
//   soft "no win" sound.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/engine.h"

namespace game {

class GridGen;
class Spinner;

// The strip the hint and the guide point at: (row, middle column) of a best
// strip, or (-1, -1) while the board is not full.
std::pair<int, int> HintStrip();

class LevelGuide : public eng::Behaviour<LevelGuide> {
public:
    GridGen* board = nullptr;
    Spinner* spinner = nullptr;
    eng::GameObject* hand = nullptr;  // UI, anchored at the screen's bottom left
    eng::GameObject* line = nullptr;  // UI: a dark back with a text label child
    eng::TextLabel* text = nullptr;
    eng::GameObject* spinButton = nullptr;
    // Where the line of the tile and spin steps stands (the layout moves it).
    eng::Vec2 lineAnchor{0.5f, 0}, lineAt{0, 0}, lineSize{0, 0};

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
    void Update() override;
    // What the guide shows now: "tile", "spin", "bonus" or "" (nothing).
    const std::string& step() const { return step_; }

private:
    bool Done(const std::string& key) const;
    void MarkDone(const std::string& key);
    void Show(const std::string& step, const char* words, bool atBonus);
    void PointAt(eng::Vec2 screen);
    void Hide();

    bool on_ = false;
    std::string step_, bonusKind_;
    std::weak_ptr<eng::GameObject> firstFrame_;
    bool watching_ = false;
    double shownAt_ = 0;
};

class IdleHint : public eng::Behaviour<IdleHint> {
public:
    GridGen* board = nullptr;
    Spinner* spinner = nullptr;
    eng::GameObject* marker = nullptr;  // the pulsing frame, hidden until needed

    void Wiring(eng::WiringCheck& w) const override;
    void Update() override;
    bool shown() const { return shown_; }

private:
    double idleSince_ = 0;
    double shownAt_ = 0;
    bool shown_ = false;
};

class TurnFeedback : public eng::Behaviour<TurnFeedback> {
public:
    GridGen* board = nullptr;
    Spinner* spinner = nullptr;
    eng::GameObject* shade = nullptr;  // the dim over the strip, hidden until needed
    const eng::AudioClip* nowin = nullptr;
    float volume = 1;

    void Wiring(eng::WiringCheck& w) const override;
    void Update() override;
    int cues() const { return cues_; }  // no-win turns seen in this level

private:
    eng::Routine Cue();
    size_t seenLines_ = 0;
    bool armed_ = false;
    int cues_ = 0;
};

// Builds the three on the level: `board` carries GridGen, `reels` Spinner.
void AddLevelHelp(eng::Scene& s, eng::GameObject& board, eng::GameObject& reels, eng::GameObject& spinButton);

}  // namespace game
