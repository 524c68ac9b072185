// The window tests' main. The GL driver is loaded once and kept, as the game
// does: otherwise each window's end unloads it while its own tables still
// point at memory it allocated, and the leak checker of the sanitizer build
// reports that memory as lost.
#include <gtest/gtest.h>

#include "game_window.h"

int main(int argc, char** argv) {
    app::LoadGlDriverEarly();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
