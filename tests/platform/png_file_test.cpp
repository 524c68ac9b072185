// Saving a screenshot: a failed write or close is an error, never "saved".
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <stb/stb_image.h>
#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include "stb/png_file.h"
#include "support/files_and_children.h"

namespace {

namespace fs = std::filesystem;

// Saves one generated picture with WritePngFile and decodes it again to compare size and pixels,
// then repeats the save against targets that must fail. Each failure has to return false and fill
// the error text, which is cleared beforehand so an old message cannot pass for a new one.
TEST(PngFile, SavesAWholePictureOrSaysWhyNot) {
    const int w = 64, h = 48;
    std::vector<unsigned char> px(static_cast<size_t>(w * h * 4));
    // Values wrap at 256, so i = 37 gives 259 and is stored as 3. Alpha bytes vary too (i = 3
    // gives 21), so losing alpha would show.
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 7);
    test_support::TempFolder dir("png_file");

    const fs::path good = dir.path() / "shot.png";
    std::string error;
    ASSERT_TRUE(eng::WritePngFile(good.string(), w, h, px.data(), error)) << error;
    const std::string bytes = test_support::ReadFile(good);
    int rw = 0, rh = 0, n = 0;
    // The final 4 forces four channels whatever the file holds, so the result matches px in
    // layout.
    unsigned char* back = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &rw, &rh, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_EQ(std::vector<unsigned char>(back, back + px.size()), px);
    stbi_image_free(back);

    // A disk that fills up during the write: a file size limit makes the
    // writes fail as a full disk does.
    {
        const fs::path full = dir.path() / "full.png";
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit drops; the hard one stays, so the old value can be restored without
        // privileges.
        small.rlim_cur = 100;
        // By default this signal ends the process; ignored, the oversized write returns an error
        // instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        error.clear();
        const bool ok = eng::WritePngFile(full.string(), w, h, px.data(), error);
        // The limit covers the whole process, so it is lifted before the checks, whose own output
        // may go to a file.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(fs::exists(full)) << "a cut-off picture was left behind";
    }
    struct Bad {
        const char* name;
        std::string path;
    };
    std::vector<Bad> bad = {
        {"a missing folder", (dir.path() / "no" / "such" / "shot.png").string()},
        {"a folder", dir.path().string()},
    };
    struct stat st {};
    if (stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)) bad.push_back({"the full device", "/dev/full"});
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        error.clear();
        EXPECT_FALSE(eng::WritePngFile(b.path, w, h, px.data(), error));
        EXPECT_FALSE(error.empty());
    }
    // Cleaning up after a failed save must not remove a target that was there before.
    EXPECT_TRUE(fs::is_directory(dir.path()));
    if (stat("/dev/full", &st) == 0) {
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << "a device was replaced";
    }
}

}  // namespace
