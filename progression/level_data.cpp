/*
 * Turns the level files into a catalogue that the rest of the game looks levels up in. LoadLevels
 * reads the files in number order and hands each text to ParseLevel, which starts from a copy of
 * the base level, lets ReadKey overwrite one field per key, and then checks the fields against
 * each other. Reader does the type and range checks and keeps the first error, which ends up in
 * the catalogue's refusals while the level itself is left out. SetLevels installs the result in
 * one shared catalogue, and Levels gives read access to it.
 */
#include "level_data.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

// Must stand before the include. With exceptions off, toml::parse returns a result holding either
// the table or the error, which is what ParseLevel tests; with them on it would throw instead.
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

namespace game {

namespace {

// One key's reading: fails with the reason in words.
struct Reader {
    std::string error;  // "<key>: <reason>"

    // Only the first reason is kept, so a later failure cannot hide the cause. It returns false so
    // that a check can fail and report in one return statement.
    bool Fail(const std::string& key, const std::string& reason) {
        if (error.empty()) error = key + ": " + reason;
        return false;
    }

    static std::string Shown(const toml::node& v) {
        if (auto i = v.value_exact<int64_t>()) return std::to_string(*i);
        if (auto d = v.value_exact<double>()) {
            std::ostringstream t;
            t << *d;
            return t.str();
        }
        if (auto s = v.value_exact<std::string>()) return "\"" + *s + "\"";
        if (v.is_array()) return "a list";
        if (v.is_table()) return "a table";
        return "a value of another type";
    }

    // value_exact does no conversion, so 25.0 is refused where 25 is accepted. The range is tested
    // on the 64-bit value before the cast, so a number too large for int is refused and not cut
    // down. On failure out keeps its old value.
    bool Int(const std::string& key, const toml::node& v, int lo, int hi, int& out) {
        auto i = v.value_exact<int64_t>();
        if (!i) return Fail(key, "must be a whole number, not " + Shown(v));
        if (*i < lo || *i > hi)
            return Fail(key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                                 std::to_string(*i));
        out = static_cast<int>(*i);
        return true;
    }

    bool Number(const std::string& key, const toml::node& v, double lo, double hi, float& out) {
        if (!v.is_integer() && !v.is_floating_point()) return Fail(key, "must be a number, not " + Shown(v));
        double d = v.is_integer() ? static_cast<double>(*v.value_exact<int64_t>()) : *v.value_exact<double>();
        std::ostringstream range;
        range << "must be from " << lo << " to " << hi << ", not " << d;
        // Written as a negated "inside the range" so that nan, which TOML allows, is refused too:
        // every comparison with nan is false.
        if (!(d >= lo && d <= hi)) return Fail(key, range.str());
        out = static_cast<float>(d);
        return true;
    }

    bool Text(const std::string& key, const toml::node& v, std::string& out) {
        auto s = v.value_exact<std::string>();
        if (!s || s->empty()) return Fail(key, "must be a non-empty string, not " + Shown(v));
        out = *s;
        return true;
    }

    // The length must match exactly, since the arrays have fixed sizes. A bad element is reported
    // with its index, such as "wheel[3]". Elements before it are already written by then, which
    // does no harm because ParseLevel drops the whole level.
    template <size_t N>
    bool List(const std::string& key, const toml::node& v, int lo, int hi, std::array<int, N>& out) {
        const toml::array* a = v.as_array();
        if (!a) return Fail(key, "must be a list of " + std::to_string(N) + " whole numbers, not " + Shown(v));
        if (a->size() != N)
            return Fail(key, "must hold " + std::to_string(N) + " values, not " + std::to_string(a->size()));
        for (size_t i = 0; i < N; ++i)
            if (!Int(key + "[" + std::to_string(i) + "]", (*a)[i], lo, hi, out[i])) return false;
        return true;
    }

    // A table of named weights such as [symbols] seven = 2.
    template <size_t N>
    bool Weights(const std::string& key, const toml::node& v, const char* const (&names)[N], std::array<int, N>& out) {
        // Names left out keep the weight already in out, which comes from the base level: over 1,
        // 1, 1, 1 a table with only seven = 2 gives 2, 1, 1, 1. The sum is therefore taken over
        // the merged weights, not over the names in the file.
        const toml::table* t = v.as_table();
        if (!t) return Fail(key, "must be a table of weights, not " + Shown(v));
        const std::string prefix = key + ".";
        for (auto&& [k, w] : *t) {
            std::string name(k.str());
            size_t i = 0;
            while (i < N && name != names[i]) ++i;
            if (i == N) return Fail(prefix + name, "unknown key");
            if (!Int(prefix + name, w, 0, 1000, out[i])) return false;
        }
        int sum = 0;
        for (int w : out) sum += w;
        if (sum == 0) return Fail(key, "the weights sum to 0: no tile could come");
        return true;
    }
};

// The order is the index into LevelData's symbols and marks, and KindWeights builds the tile kinds
// from it; reordering the names would give weights to the wrong tiles.
const char* const kSymbolNames[4] = {"seven", "bar", "bell", "gem"};
const char* const kMarkNames[3] = {"spin", "treasure", "dice"};

// Unknown keys are refused so that a misspelt one does not silently leave the base value in place.
// The level's number is not a key either: LoadLevels takes it from the file name.
bool ReadKey(Reader& r, const std::string& key, const toml::node& v, LevelData& d) {
    constexpr int kBig = 1000000;
    if (key == "name") return r.Text(key, v, d.name);
    if (key == "targetscore") return r.Number(key, v, 1, kBig, d.targetscore);
    if (key == "secondscore") return r.Number(key, v, 1, kBig, d.secondscore);
    if (key == "thirdscore") return r.Number(key, v, 1, kBig, d.thirdscore);
    if (key == "startingcredits") return r.Int(key, v, 1, kBig, d.startingcredits);
    if (key == "startingbet") return r.Int(key, v, 1, kBig, d.startingbet);
    if (key == "sizex") return r.Int(key, v, kMinBoard, kMaxBoard, d.sizex);
    if (key == "sizey") return r.Int(key, v, kMinBoard, kMaxBoard, d.sizey);
    if (key == "symbols") return r.Weights(key, v, kSymbolNames, d.symbols);
    if (key == "marks") return r.Weights(key, v, kMarkNames, d.marks);
    if (key == "wheel") return r.List(key, v, 1, 100, d.wheel);
    if (key == "chests") return r.List(key, v, 1, kBig, d.chests);
    if (key == "dice") return r.List(key, v, 1, 50, d.dice);
    if (key == "music") return r.Text(key, v, d.music);
    if (key == "background") return r.Text(key, v, d.background);
    if (key == "backgroundtint") {
        std::array<int, 3> rgb{};
        if (!r.List(key, v, 0, 255, rgb)) return false;
        // Files give 0 to 255 per channel and the engine colour takes 0 to 1: 255, 128, 0 becomes
        // 1, about 0.502, 0. Alpha is fixed at 1.
        d.backgroundtint = {rgb[0] / 255.f, rgb[1] / 255.f, rgb[2] / 255.f, 1};
        return true;
    }
    return r.Fail(key, "unknown key");
}

}  // namespace

// k / 3 picks the symbol and k % 3 the mark, so kind 7 is symbol 2 (bell) with mark 1 (treasure).
// A bell weight of 2 and a treasure weight of 3 give it 6. Weights read from a file go up to 1000,
// so a product stays within 1000000.
std::array<int, 12> LevelData::KindWeights() const {
    std::array<int, 12> w{};
    for (int k = 0; k < 12; ++k)
        w[static_cast<size_t>(k)] = symbols[static_cast<size_t>(k / 3)] * marks[static_cast<size_t>(k % 3)];
    return w;
}

std::optional<LevelData> ParseLevel(std::string_view text, const std::string& file, const LevelData& base,
                                    std::string& error) {
    toml::parse_result parsed = toml::parse(text, file);
    if (!parsed) {
        const auto& e = parsed.error();
        error = file + ":" + std::to_string(e.source().begin.line) + ": not TOML: " + std::string(e.description());
        return std::nullopt;
    }
    LevelData d = base;
    Reader r;
    for (auto&& [k, v] : parsed.table())
        if (!ReadKey(r, std::string(k.str()), v, d)) {
            error = file + ": " + r.error;
            return std::nullopt;
        }
    // These checks wait until all keys are read, because one side may come from the base. A file
    // that only sets targetscore = 2000 over a base secondscore of 1800 is refused under
    // secondscore, though it never names that key. The bet's range starts at 1, which keeps the
    // remainder defined.
    if (d.startingcredits % d.startingbet != 0)
        r.Fail("startingcredits",
               std::to_string(d.startingcredits) + " is not a multiple of the bet " + std::to_string(d.startingbet));
    else if (!(d.targetscore < d.secondscore)) r.Fail("secondscore", "must be above the targetscore");
    else if (!(d.secondscore < d.thirdscore)) r.Fail("thirdscore", "must be above the secondscore");
    if (!r.error.empty()) {
        error = file + ": " + r.error;
        return std::nullopt;
    }
    return d;
}

// The pointer leads into the catalogue's own map, so it holds only as long as that entry does.
const LevelData* LevelCatalog::Find(int n) const {
    auto it = levels.find(n);
    return it == levels.end() ? nullptr : &it->second;
}

LevelCatalog LoadLevels(const std::string& dir, int count) {
    LevelCatalog c;
    c.loaded = true;
    LevelData base;
    // Level 1 has to come first, since it becomes the base for the files after it. If it is
    // refused, the base stays at LevelData's built-in values and the other levels still load.
    for (int n = 1; n <= count; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%02d.toml", n);
        std::string path = dir + "/" + name;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            c.refusals.push_back(path + ": cannot be read; the level stays locked");
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        auto d = ParseLevel(text.str(), path, base, error);
        if (!d) {
            c.refusals.push_back(error + "; the level stays locked");
            continue;
        }
        // Set after parsing because the copied base carries its own number, which would otherwise
        // be 1 for every level.
        d->number = n;
        if (n == 1) base = *d;
        c.levels[n] = *d;
    }
    return c;
}

namespace {
// Swaps the last part of the path for "levels": "game/assets/" gives "game/levels", and a bare
// "assets" gives "levels". Trailing slashes go first, or the last part would be empty; a lone "/"
// is kept and gives "/levels".
std::string Beside(std::string root) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    size_t slash = root.rfind('/');
    return slash == std::string::npos ? std::string("levels") : root.substr(0, slash + 1) + "levels";
}
}  // namespace

// REELMATCH_LEVELS wins without a look at the folder. Otherwise the first candidate holding
// level_01.toml is taken, the last three being relative to the working directory. If none has it,
// the first is returned, so the refusal messages name the folder beside the asset root.
std::string LevelFolder(const std::string& assetRoot) {
    if (const char* env = std::getenv("REELMATCH_LEVELS"); env && *env) return env;
    std::vector<std::string> candidates{Beside(assetRoot)};
    if (const char* env = std::getenv("REELMATCH_ASSETS"); env && *env) candidates.push_back(Beside(env));
    for (const char* c : {"levels", "../levels", "../../levels"}) candidates.push_back(c);
    for (const auto& c : candidates)
        if (std::ifstream(c + "/level_01.toml")) return c;
    return candidates.front();
}

namespace {
LevelCatalog& Catalog() {
    // A local static is built on first use, so the catalogue exists even for a caller that runs
    // during static initialisation.
    static LevelCatalog c;
    return c;
}
}  // namespace

const LevelCatalog& Levels() { return Catalog(); }
void SetLevels(LevelCatalog catalog) {
    // Replaces the contents in place: references from Levels() stay good, but LevelData pointers
    // found earlier do not. A catalogue built by hand counts as loaded too.
    Catalog() = std::move(catalog);
    Catalog().loaded = true;
}

std::string LevelSceneName(int n) { return "casino_level_" + std::to_string(n); }

}  // namespace game
