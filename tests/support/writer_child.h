// The start of a writer child: a helper program that writes progress on a
// store file until a test kills it (tests/platform/store_writer_main.cpp,
// tests/level/level_end_writer_main.cpp). Its command line is
//   <name> <store path> <rounds> [<option>]
// (<rounds> = 0: write until killed, counting the work done so far on
// standard output, so that a test can kill it at a moment of the work it
// chooses). Anything the store logs (a damaged file, a failed write) goes to
// standard error and makes the writer exit 3.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "store.h"

namespace test_support {

inline bool g_writerLogged = false;
inline void WriterLog(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    g_writerLogged = true;
}

struct Writer {
    std::unique_ptr<eng::Store> store;
    int rounds = 0;
    bool option = false;  // the optional last word was given
    int exit = 0;         // not 0: main returns it (2 for a wrong command line, 3 when the store logged)
};

// Reads the command line and opens the store. `option` is the one optional
// last word the writer takes, or null.
inline Writer StartWriter(int argc, char** argv, const char* name, const char* option = nullptr) {
    Writer w;
    w.option = option && argc == 4 && std::string(argv[3]) == option;
    if (argc != 3 && !w.option) {
        const std::string extra = option ? std::string(" [") + option + "]" : "";
        std::fprintf(stderr, "usage: %s <store path> <rounds>%s\n", name, extra.c_str());
        w.exit = 2;
        return w;
    }
    w.rounds = std::atoi(argv[2]);
    w.store = eng::MakeSqliteStore(argv[1], &WriterLog);
    if (g_writerLogged) w.exit = 3;
    return w;
}

// A writer that runs until killed says how much it has done: `done` on a
// line of its own, at once.
inline void CountDone(const Writer& w, long done) {
    if (w.rounds != 0) return;
    std::printf("%ld\n", done);
    std::fflush(stdout);
}

}  // namespace test_support
