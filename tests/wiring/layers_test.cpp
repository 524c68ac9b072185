// The game folders form layers: a file includes headers of its own folder and
// of folders below it, never of a folder above it or beside it. The order
// stands in README ("Working on the code"); a state two folders must both see
// goes down into shared/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first. Folders of one layer do not include each other.
const std::map<std::string, int> kLayer = {
    {"platform/engine", 0}, {"shared", 1}, {"effects", 2}, {"progression", 2}, {"bonus", 3},
    {"scoring", 4},         {"board", 5},  {"reels", 6},   {"scenes", 7},
};
// What the platforms are made of (windows, GL, sound devices, the file store, the
// browser) stands above every game folder: the game reaches it only through
// platform/engine. These folders are not scanned themselves.
constexpr int kAboveTheGame = 8;

struct Include {
    std::string file;    // relative to the source root
    std::string folder;  // the folder the included file lies in
    std::string line;
};

// The path inside a quoted include (`board/grid_gen.h` for
// #include "board/grid_gen.h"), or empty for any other line.
std::string IncludedPath(const std::string& line) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
    size_t open = line.find('"', at + 7);
    if (open == std::string::npos) return {};
    size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return {};
    return line.substr(open + 1, close - open - 1);
}

// The folder an included file lies in ("platform/gl", "board"), found the way
// the compiler finds it: next to the including file, then from the source root
// and from platform/ (the two include folders). Empty for a file of none.
std::string FolderOf(const fs::path& root, const fs::path& from, const std::string& inc) {
    for (const fs::path& base : {from.parent_path(), root, root / "platform"}) {
        const fs::path found = base / inc;
        if (!fs::exists(found)) continue;
        const fs::path rel = fs::relative(fs::weakly_canonical(found), fs::weakly_canonical(root));
        auto part = rel.begin();
        if (part == rel.end() || *part == "..") return {};
        std::string folder = part->string();
        if (folder == "platform" && ++part != rel.end() && std::next(part) != rel.end())
            folder = (fs::path(folder) / *part).string();
        return folder;
    }
    return {};
}

int LayerOf(const std::string& folder) {
    if (auto it = kLayer.find(folder); it != kLayer.end()) return it->second;
    return folder.rfind("platform/", 0) == 0 ? kAboveTheGame : -1;
}

// Every include of a layered folder in the files of `folder`.
std::vector<Include> IncludesOf(const fs::path& root, const std::string& folder) {
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            const std::string inc = IncludedPath(line);
            if (inc.empty()) continue;
            const std::string to = FolderOf(root, entry.path(), inc);
            if (LayerOf(to) >= 0) out.push_back({fs::relative(entry.path(), root).string(), to, line});
        }
    }
    return out;
}

TEST(Layers, NoFolderIncludesOneAboveOrBesideIt) {
    const fs::path root = REELMATCH_SOURCE_DIR;
    std::vector<std::string> wrong;
    int seen = 0;
    for (const auto& [folder, layer] : kLayer) {
        for (const auto& inc : IncludesOf(root, folder)) {
            ++seen;
            const int to = LayerOf(inc.folder);
            if (inc.folder == folder || to < layer) continue;
            wrong.push_back(inc.file + " (" + folder + ", layer " + std::to_string(layer) + "): " + inc.line +
                            " reaches " + inc.folder + ", layer " + std::to_string(to));
        }
    }
    // The scan must have read the tree, or an empty scan would pass.
    EXPECT_GT(seen, 50);
    std::string all;
    for (const auto& w : wrong) all += "\n  " + w;
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " include(s) against the layers:" << all;
}

}  // namespace
