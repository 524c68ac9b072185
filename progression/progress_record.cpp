/*
 * Writes a completed level into the store: its flags, the highest open level, the best score and
 * the medal. RecordLevelResult joins RecordLevelSuccess and RecordMedal in one batch, and
 * MedalTiers works out the list of medals to pass in. Stored numbers and medals are raised but not
 * lowered, so replaying an old level with a poorer score takes nothing away.
 */
#include "progression/progress_record.h"

namespace game {

void RecordLevelSuccess(eng::Store& s, int n, int won) {
    const std::string num = std::to_string(n);
    s.SetString("From_Level", "True");
    // A stored value of the wrong type counts as absent (the store says so),
    // so the real result replaces it.
    if (!s.HasString("Level_" + num + "_Complete")) s.SetString("Level_" + num + "_Complete", "True");
    // Winning level 1 on an empty store first puts 1 here, then raises it to 2 and sets
    // unlocked_level_anim_2; winning it again changes neither.
    if (!s.HasInt("unlocked_level")) s.SetInt("unlocked_level", n);
    if (s.GetInt("unlocked_level") < n + 1) {
        s.SetInt("unlocked_level", n + 1);
        s.SetString("unlocked_level_anim_" + std::to_string(n + 1), "True");
    }
    if (!s.HasInt("Levels_Complete")) s.SetInt("Levels_Complete", n);
    if (s.GetInt("Levels_Complete") < n) s.SetInt("Levels_Complete", n);
    const std::string score = "Score_Level_" + num;
    if (!s.HasInt(score) || s.GetInt(score) <= won) s.SetInt(score, won);
}

const char* MedalName(Medal m) {
    switch (m) {
        case Medal::Bronze: return "Bronze";
        case Medal::Silver: return "Silver";
        case Medal::Gold: return "Gold";
    }
    return "Bronze";
}

void RecordMedal(eng::Store& s, int n, Medal m) {
    const std::string key = "Coins_Level_" + std::to_string(n);
    // A string other than the three medals counts as no medal.
    std::string old = s.HasString(key) ? s.GetString(key) : "";
    bool has = old == "Bronze" || old == "Silver" || old == "Gold";
    bool write = false;
    switch (m) {
        case Medal::Bronze: write = !has; break;
        case Medal::Silver: write = !has || old == "Bronze"; break;
        case Medal::Gold: write = !has || old == "Bronze" || old == "Silver"; break;
    }
    if (write) s.SetString(key, MedalName(m));
}

std::vector<Medal> MedalTiers(float won, float target, float second, float third) {
    std::vector<Medal> tiers;
    // Each range includes its lower bound and excludes its upper: with thresholds 100, 200 and
    // 300, a score of 200 gives Silver alone and 99 gives nothing. Were second 300 and third 200,
    // a score of 250 would give both Bronze and Gold.
    if (target <= won && won < second) tiers.push_back(Medal::Bronze);
    if (second <= won && won < third) tiers.push_back(Medal::Silver);
    if (third <= won) tiers.push_back(Medal::Gold);
    return tiers;
}

void RecordLevelResult(eng::Store& store, int level, int won, const std::vector<Medal>& medals) {
    eng::StoreBatch batch(store);
    RecordLevelSuccess(batch, level, won);
    for (Medal m : medals) RecordMedal(batch, level, m);
    batch.Commit();
}

}  // namespace game
