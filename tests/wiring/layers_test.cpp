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

struct Include {
    std::string file;    // relative to the source root
    std::string folder;  // the game folder it includes from
    std::string line;
};

// The folder of a quoted include ("board" for #include "board/grid_gen.h"),
// or empty for any other line.
std::string IncludedFolder(const std::string& line) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
    size_t open = line.find('"', at + 7);
    if (open == std::string::npos) return {};
    size_t slash = line.find('/', open + 1), close = line.find('"', open + 1);
    if (slash == std::string::npos || close == std::string::npos || slash > close) return {};
    return line.substr(open + 1, slash - open - 1);
}

// Every include of a game folder in the files of `folder`.
std::vector<Include> IncludesOf(const fs::path& root, const std::string& folder) {
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::string to = IncludedFolder(line);
            if (kLayer.count(to) != 0) out.push_back({fs::relative(entry.path(), root).string(), to, line});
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
            const int to = kLayer.at(inc.folder);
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
