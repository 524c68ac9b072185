// store_writer <path> <rounds> [group]: opens the progress store at <path> and
// writes rounds of values (see store_writer_values.h), continuing from the
// round the store already holds. <rounds> = 0 writes until the process is
// killed. With "group" each round is one WriteAll instead of a write per key.
// Exits 3 if the store logs anything (a damaged file, a failed write).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "store.h"
#include "store_writer_values.h"

namespace {
bool g_logged = false;
void Log(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    g_logged = true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "group")) {
        std::fprintf(stderr, "usage: store_writer <path> <rounds> [group]\n");
        return 2;
    }
    const bool group = argc == 4;
    const int rounds = std::atoi(argv[2]);
    auto store = eng::MakeSqliteStore(argv[1], &Log);
    if (g_logged) return 3;

    int round = store->GetInt(store_writer::kRoundKey);
    for (int done = 0; rounds == 0 || done < rounds; ++done) {
        ++round;
        eng::StoreBatch batch(*store);
        eng::Store& to = group ? static_cast<eng::Store&>(batch) : *store;
        for (int i = 0; i < store_writer::kKeys; ++i) {
            to.SetInt(store_writer::IntKey(i), store_writer::IntValue(round, i));
            to.SetString(store_writer::TextKey(i), store_writer::TextValue(round, i));
        }
        to.SetInt(store_writer::kRoundKey, round);
        batch.Commit();
        if (g_logged) return 3;
    }
    store->Flush();
    return g_logged ? 3 : 0;
}
