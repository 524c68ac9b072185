// store_writer <path> <rounds> [group]: opens the progress store at <path> and
// writes rounds of values (see store_writer_values.h), continuing from the
// round the store already holds. <rounds> = 0 writes until the process is
// killed, saying on standard output how many rounds it has handed to the
// store. With "group" each round is one WriteAll instead of a write per key.
// Exits 3 if the store logs anything (a damaged file, a failed write).
#include "../support/writer_child.h"
#include "store_writer_values.h"

int main(int argc, char** argv) {
    auto w = test_support::StartWriter(argc, argv, "store_writer", "group");
    if (w.exit) return w.exit;
    eng::Store* store = w.store.get();
    const bool group = w.option;
    const int rounds = w.rounds;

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
        if (test_support::g_writerLogged) return 3;
        test_support::CountDone(w, done + 1);
    }
    store->Flush();
    return test_support::g_writerLogged ? 3 : 0;
}
