#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#ifdef REELMATCH_SOURCE_DIR
    // The scenes read their levels from the source tree's level files.
    setenv("REELMATCH_LEVELS", REELMATCH_SOURCE_DIR "/levels", 0);
#endif
    return RUN_ALL_TESTS();
}
