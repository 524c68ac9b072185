// Test helpers for tests that work on real files and child processes: a
// temporary folder, whole-file reads and writes, a child started with its
// standard error going to a file, and a writer child's count of its work.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

namespace fs = std::filesystem;

class TempFolder {
public:
    explicit TempFolder(const std::string& name = "reelmatch_test") {
        std::string pattern = (fs::path(::testing::TempDir()) / (name + ".XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Starts `exe` with `args`, its standard error appended to `err` (and its
// standard output going to `out`, when given). Returns the child's id, or -1.
inline pid_t Spawn(const std::string& exe, std::vector<std::string> args, const fs::path& err, int out = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    std::string name = exe;
    std::vector<char*> argv{name.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// A writer child that counts its work on standard output, one number a line
// (writer_child.h: CountDone), read from `count`.
struct CountingChild {
    pid_t pid = -1;
    FILE* count = nullptr;
};

inline CountingChild SpawnCounting(const std::string& exe, std::vector<std::string> args, const fs::path& err) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    CountingChild c;
    c.pid = Spawn(exe, std::move(args), err, fds[1]);
    close(fds[1]);
    c.count = fdopen(fds[0], "r");
    return c;
}

// Reads the child's counts until one reaches `n`; false when the child
// ended (or closed its output) before that.
inline bool WaitForCount(FILE* count, long n) {
    long done = 0;
    while (count && std::fscanf(count, "%ld", &done) == 1)
        if (done >= n) return true;
    return false;
}

}  // namespace test_support
