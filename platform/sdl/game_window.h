// The desktop window: SDL2 with a GL ES 2 context through EGL (desktop GL
// only when ES cannot be had), the renderer, input and frame pacing. Used by
// the program (RunWindowed) and by the benchmark.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "gl/renderer.h"
#include "sdl_input.h"

namespace app {

struct WindowConfig {
    int width = 540, height = 960;
    std::string title = "Reelmatch";
    bool vsync = true;
    bool pauseWhenUnfocused = true;  // minimised or hidden always pauses
};

// Loads the GL driver library ahead of EGL, which later finds it loaded.
// With a software driver (and LLVM behind it) that load is a large share of
// the time to the first picture and needs nothing from SDL, so the program
// does it on another thread while SDL connects to the display. The load
// holds the loader's lock throughout, so it should start once SDL has
// loaded what it loads itself (GameWindow::StartEvents). Nothing is loaded
// when another EGL vendor (NVIDIA's, say) comes before Mesa's.
// REELMATCH_NO_DRIVER_WARMUP=1 leaves it all to EGL (to compare).
void LoadGlDriverEarly();

class GameWindow {
public:
    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    ~GameWindow();

    // Opens the window and its GL context; on failure fills `error`. With an
    // engine given, the pictures of its scene decode while the window opens.
    bool Open(const WindowConfig& c, const std::string& assetRoot, std::string& error, eng::Engine* e = nullptr);
    // Open in parts: SDL's events (optional: OpenWindow does it when not
    // done; it loads the session bus library, so it goes before
    // LoadGlDriverEarly starts elsewhere, and before other threads: it sets
    // the environment), the window and context (which never touch the
    // renderer, so another thread may prefetch pictures meanwhile), then the
    // renderer on that context.
    bool StartEvents(std::string& error);
    bool OpenWindow(const WindowConfig& c, std::string& error);
    bool StartRenderer(const std::string& assetRoot, std::string& error);

    // Handles pending events. Returns false once the window is closed.
    bool Pump(eng::Engine& e);
    // Minimised, hidden or (if so configured) unfocused.
    bool paused() const;
    // Sleeps until an event arrives or a short while has passed.
    void WaitWhilePaused();

    // Draws the engine's scene; returns true if a new picture was drawn.
    bool Draw(eng::Engine& e);
    // Shows what Draw drew (skipped when nothing changed), then waits for the
    // next frame: vsync when it blocks, else a sleep up to the frame period.
    void Present(bool drew);
    bool SavePng(const std::string& path, std::string& error);

    int drawableWidth() const { return dw_; }
    int drawableHeight() const { return dh_; }
    const std::string& glDescription() const { return glDesc_; }
    gfx::Renderer& renderer() { return *renderer_; }
    SDL_Window* sdl() const { return window_; }
    double framePeriod() const { return period_; }

private:
    bool CreateContext(const WindowConfig& c, bool es, std::string& error);
    void UpdateSize();
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    std::unique_ptr<gfx::Renderer> renderer_ = std::make_unique<gfx::Renderer>();
    SdlInput input_;
    std::string glDesc_;
    int dw_ = 1, dh_ = 1, ww_ = 1, wh_ = 1;
    bool minimized_ = false, hidden_ = false, unfocused_ = false, pauseUnfocused_ = true;
    bool fullscreen_ = false, sdlUp_ = false, preserved_ = false;
    double period_ = 1.0 / 60;
    std::chrono::steady_clock::time_point nextFrame_{};
};

}  // namespace app
