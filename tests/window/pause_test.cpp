// Window events pause the game: minimised or hidden always, unfocused unless
// the built-in player is playing; a pause cancels the touches in progress so
// nothing stays pressed while the window is away.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "game_window.h"

namespace {

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class PauseTest : public ::testing::Test {
protected:
    void Open(bool pauseWhenUnfocused) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window_ = std::make_unique<app::GameWindow>();
        app::WindowConfig c;
        c.width = 90;
        c.height = 160;
        c.vsync = false;
        c.pauseWhenUnfocused = pauseWhenUnfocused;
        std::string error;
        if (!window_->Open(c, "/nonexistent", error)) {
            window_.reset();
            GTEST_SKIP() << "no GL context: " << error;
        }
    }
    // Pushes the events and lets the window handle them; paused afterwards?
    bool After(std::initializer_list<SDL_Event> events) {
        for (auto e : events) SDL_PushEvent(&e);
        EXPECT_TRUE(window_->Pump(engine_));
        return window_->paused();
    }

    eng::Engine engine_;
    std::unique_ptr<app::GameWindow> window_;
};

TEST_F(PauseTest, MinimisedOrHiddenPausesUntilBack) {
    Open(true);
    if (!window_) return;
    EXPECT_FALSE(After({}));
    EXPECT_TRUE(After({WindowEvent(SDL_WINDOWEVENT_MINIMIZED)}));
    EXPECT_FALSE(After({WindowEvent(SDL_WINDOWEVENT_RESTORED)}));
    EXPECT_TRUE(After({WindowEvent(SDL_WINDOWEVENT_HIDDEN)}));
    EXPECT_FALSE(After({WindowEvent(SDL_WINDOWEVENT_SHOWN)}));
    // Hidden while minimised: back only once both are undone.
    EXPECT_TRUE(After({WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_HIDDEN)}));
    EXPECT_TRUE(After({WindowEvent(SDL_WINDOWEVENT_RESTORED)}));
    EXPECT_FALSE(After({WindowEvent(SDL_WINDOWEVENT_SHOWN)}));
}

TEST_F(PauseTest, FocusLossPausesAPersonsGameOnly) {
    for (bool person : {true, false}) {
        SCOPED_TRACE(person ? "a person plays" : "the built-in player plays");
        Open(person);
        if (!window_) return;
        EXPECT_EQ(After({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}), person);
        EXPECT_FALSE(After({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}));
        // Minimising pauses whoever plays.
        EXPECT_TRUE(After({WindowEvent(SDL_WINDOWEVENT_MINIMIZED)}));
        window_.reset();
    }
}

TEST_F(PauseTest, PausingCancelsTheTouchInProgress) {
    Open(true);
    if (!window_) return;
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 40;
    press.button.y = 80;
    EXPECT_FALSE(After({press}));
    engine_.Step(1.f / 60);
    ASSERT_EQ(engine_.input().touchCount(), 1);
    EXPECT_TRUE(After({WindowEvent(SDL_WINDOWEVENT_MINIMIZED)}));
    engine_.Step(1.f / 60);
    ASSERT_EQ(engine_.input().touchCount(), 1);
    EXPECT_EQ(engine_.input().touches()[0].phase, eng::TouchPhase::Canceled);
    engine_.Step(1.f / 60);
    EXPECT_EQ(engine_.input().touchCount(), 0);
    // The release that comes once the window is back presses nothing.
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    EXPECT_FALSE(After({WindowEvent(SDL_WINDOWEVENT_RESTORED), release}));
    engine_.Step(1.f / 60);
    EXPECT_EQ(engine_.input().touchCount(), 0);
}

// Clicks on a window that is away (minimised, or unfocused for a person)
// are dropped: when the window comes back nothing is pressed or replayed.
TEST_F(PauseTest, InputThatArrivesWhilePausedIsDropped) {
    const Uint8 aways[][2] = {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                              {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                              {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}};
    for (const auto& away : aways) {
        SCOPED_TRACE("away by window event " + std::to_string(away[0]));
        Open(true);
        if (!window_) return;
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.x = 40;
        press.button.y = 80;
        SDL_Event release = press;
        release.type = SDL_MOUSEBUTTONUP;
        SDL_Event finger{};
        finger.type = SDL_FINGERDOWN;
        finger.tfinger.x = 0.5f;
        finger.tfinger.y = 0.5f;
        // Everything arrives while away; the window is back in the same pump,
        // as when a restored window finds its queue full of stray clicks.
        EXPECT_TRUE(After({WindowEvent(away[0]), press, release, press, finger}));
        EXPECT_FALSE(After({WindowEvent(away[1])}));
        for (int i = 0; i < 3; ++i) {
            engine_.Step(1.f / 60);
            EXPECT_EQ(engine_.input().touchCount(), 0) << "frame " << i;
            EXPECT_FALSE(engine_.input().pressedThisFrame()) << "frame " << i;
        }
        // Input after the return works as ever.
        EXPECT_FALSE(After({press}));
        engine_.Step(1.f / 60);
        EXPECT_TRUE(engine_.input().pressedThisFrame());
        After({release});
        engine_.Step(1.f / 60);
        engine_.Step(1.f / 60);
        window_.reset();
    }
}

}  // namespace
