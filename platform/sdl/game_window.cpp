#include "game_window.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "stb/png_file.h"

namespace app {

namespace {
// Asks EGL to keep the back buffer's content across swaps (true when it
// does): frames then redraw only what changed. Not with desktop GL.
bool PreserveBackBuffer() {
    EGLDisplay d = eglGetCurrentDisplay();
    EGLSurface s = eglGetCurrentSurface(EGL_DRAW);
    if (d == EGL_NO_DISPLAY || s == EGL_NO_SURFACE) return false;
    EGLint id = 0, n = 0;
    if (!eglQuerySurface(d, s, EGL_CONFIG_ID, &id)) return false;
    EGLint want[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig cfg;
    if (!eglChooseConfig(d, want, &cfg, 1, &n) || n < 1) return false;
    EGLint type = 0;
    eglGetConfigAttrib(d, cfg, EGL_SURFACE_TYPE, &type);
    if (!(type & EGL_SWAP_BEHAVIOR_PRESERVED_BIT)) return false;
    if (!eglSurfaceAttrib(d, s, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED)) return false;
    EGLint now = 0;
    return eglQuerySurface(d, s, EGL_SWAP_BEHAVIOR, &now) && now == EGL_BUFFER_PRESERVED;
}

bool NamesMesa(const std::string& vendorFile) {
    std::ifstream in(vendorFile);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return text.find("libEGL_mesa") != std::string::npos;
}

// True unless the EGL vendor files name another vendor before Mesa (as
// NVIDIA's driver does): EGL tries them in the order of their file names.
bool MesaIsFirstEglVendor() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("__EGL_VENDOR_LIBRARY_FILENAMES"); env && *env) {
        std::string first = env;
        return NamesMesa(first.substr(0, first.find(':')));
    }
    if (const char* env = std::getenv("__EGL_VENDOR_LIBRARY_DIRS"); env && *env) {
        std::string list = env;
        for (size_t at = 0; at <= list.size();) {
            size_t end = list.find(':', at);
            if (end == std::string::npos) end = list.size();
            dirs.push_back(list.substr(at, end - at));
            at = end + 1;
        }
    } else {
        dirs = {"/etc/glvnd/egl_vendor.d", "/usr/share/glvnd/egl_vendor.d"};
    }
    for (auto& dir : dirs) {
        std::vector<std::string> files;
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string n = e->d_name;
                if (n.size() > 5 && n.ends_with(".json")) files.push_back(n);
            }
            closedir(d);
        }
        if (files.empty()) continue;
        return NamesMesa(dir + "/" + *std::min_element(files.begin(), files.end()));
    }
    return true;  // no vendor files: EGL is Mesa's own
}

// The Mesa driver file EGL will load: the first folder of
// LIBGL_DRIVERS_PATH, else "dri" beside the GL ES library we are linked
// with. Its software rasteriser is always there and, where the drivers are
// one shared file (as on Debian), it is the very file any driver loads.
std::string MesaDriverFile() {
    std::string dir;
    if (const char* env = std::getenv("LIBGL_DRIVERS_PATH"); env && *env) {
        dir = env;
        dir = dir.substr(0, dir.find(':'));
    } else {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&glClear), &info) || !info.dli_fname) return {};
        std::string lib = info.dli_fname;
        auto slash = lib.rfind('/');
        if (slash == std::string::npos) return {};
        dir = lib.substr(0, slash) + "/dri";
    }
    std::string file = dir + "/swrast_dri.so";
    struct stat st {};
    return stat(file.c_str(), &st) == 0 ? file : std::string();
}

double Seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
}  // namespace

void LoadGlDriverEarly() {
    if (std::getenv("REELMATCH_NO_DRIVER_WARMUP") || !MesaIsFirstEglVendor()) return;
    std::string file = MesaDriverFile();
    // The handle is kept: the driver stays for the program's life anyway.
    // Only the library is loaded here. Starting the driver (eglInitialize)
    // is left to the window's display: on a machine with a GPU a display of
    // its own could wake a device the window never uses, and two displays
    // starting at once run the driver's one-time set-up twice at once.
    if (!file.empty()) dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
}

GameWindow::~GameWindow() {
    if (gl_) {
        renderer_.reset();  // GL objects go while the context is current
        SDL_GL_DeleteContext(gl_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (sdlUp_) SDL_Quit();
}

bool GameWindow::CreateContext(const WindowConfig& c, bool es, std::string& error) {
    SDL_GL_ResetAttributes();
    if (es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    window_ = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.width, c.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        error = std::string(es ? "no OpenGL ES 2 context: " : "no OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    return true;
}

bool GameWindow::Open(const WindowConfig& c, const std::string& assetRoot, std::string& error, eng::Engine* e) {
    if (e) renderer_->Prefetch(*e, assetRoot);
    return OpenWindow(c, error) && StartRenderer(assetRoot, error);
}

bool GameWindow::StartEvents(std::string& error) {
    if (sdlUp_) return true;
    // The game reads no typed text, so X's table of compose sequences (some
    // 6,000 lines that SDL's keyboard set-up has the X library parse) is of
    // no use to it: an empty one instead. A table the player names in
    // XCOMPOSEFILE is kept. Set before any other thread runs.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL cannot start: ") + SDL_GetError();
        return false;
    }
    sdlUp_ = true;
    return true;
}

bool GameWindow::OpenWindow(const WindowConfig& c, std::string& error) {
    pauseUnfocused_ = c.pauseWhenUnfocused;
    if (!sdlUp_ && !StartEvents(error)) return false;
    // GL ES on X11 works through EGL (GLX cannot make ES contexts here).
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL cannot start its video: ") + SDL_GetError();
        return false;
    }
    std::string esError;
    // REELMATCH_GL=desktop skips GL ES (to try the fallback).
    const char* want = std::getenv("REELMATCH_GL");
    bool tryEs = !(want && std::string(want) == "desktop");
    if (!tryEs) esError = "GL ES not asked for (REELMATCH_GL=desktop)";
    if (!tryEs || !CreateContext(c, true, esError)) {
        // Desktop GL through the usual path instead.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !CreateContext(c, false, error)) {
            error = esError + "; " + error;
            return false;
        }
        std::fprintf(stderr, "reelmatch: %s; using desktop OpenGL\n", esError.c_str());
    }
    SDL_GL_MakeCurrent(window_, gl_);
    // REELMATCH_FULL_REDRAW=1 draws every changed frame whole (to compare).
    preserved_ = !std::getenv("REELMATCH_FULL_REDRAW") && PreserveBackBuffer();
    const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glDesc_ = std::string(ver ? ver : "?") + " (" + (ren ? ren : "?") + ")";

    bool vsync = false;
    if (c.vsync) vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate >= 30 &&
        mode.refresh_rate <= 240)
        period_ = 1.0 / mode.refresh_rate;
    return true;
}

bool GameWindow::StartRenderer(const std::string& assetRoot, std::string& error) {
    if (!renderer_->Init(assetRoot)) {
        error = "the renderer cannot start on " + glDesc_;
        return false;
    }
    renderer_->SetPreservedBackBuffer(preserved_);
    UpdateSize();
    nextFrame_ = std::chrono::steady_clock::now();
    return true;
}

void GameWindow::UpdateSize() {
    SDL_GetWindowSize(window_, &ww_, &wh_);
    SDL_GL_GetDrawableSize(window_, &dw_, &dh_);
    if (dw_ < 1) dw_ = 1;
    if (dh_ < 1) dh_ = 1;
}

bool GameWindow::Pump(eng::Engine& e) {
    SDL_Event ev;
    bool open = true;
    double now = Seconds();
    while (SDL_PollEvent(&ev)) {
        SdlInput::Surface s{ww_, wh_, dw_, dh_};
        if (ev.type == SDL_QUIT) open = false;
        else if (ev.type == SDL_WINDOWEVENT) {
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
                case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
                case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: unfocused_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused_ = false; break;
                case SDL_WINDOWEVENT_CLOSE: open = false; break;
                default: break;
            }
            UpdateSize();
            renderer_->ForceRedraw();
            if (paused()) input_.CancelAll(e.input());
        } else if (paused() && SdlInput::IsInput(ev)) {
            // Clicks and keys that reach a paused window are the player's
            // business elsewhere: dropped, never replayed when it resumes.
        } else if (ev.type == SDL_KEYDOWN && !ev.key.repeat &&
                   (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)) {
            e.input().Back();  // the game's back key: the level's pause menu, the map's way to the title
        } else if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
            e.input().ToggleFullscreen();
        } else {
            input_.Handle(ev, e.input(), s, now);
        }
    }
    // The key, or a script that pressed it during the last frame.
    if (e.input().TakeFullscreenToggle()) {
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    input_.Tick(e.input(), now);
    UpdateSize();
    return open;
}

bool GameWindow::paused() const { return minimized_ || hidden_ || (pauseUnfocused_ && unfocused_); }

void GameWindow::WaitWhilePaused() {
    SDL_WaitEventTimeout(nullptr, 100);
    nextFrame_ = std::chrono::steady_clock::now();
}

bool GameWindow::Draw(eng::Engine& e) {
    renderer_->Draw(e, dw_, dh_);
    return renderer_->drewLastFrame();
}

void GameWindow::Present(bool drew) {
    if (drew) SDL_GL_SwapWindow(window_);
    // Pace: vsync that blocks has already used up the period; without it (or
    // when nothing was drawn) sleep until the next frame is due.
    auto period =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(period_));
    auto now = std::chrono::steady_clock::now();
    nextFrame_ += period;
    if (nextFrame_ < now - period) nextFrame_ = now;  // fell behind: do not race to catch up
    if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
}

bool GameWindow::SavePng(const std::string& path, std::string& error) {
    std::vector<unsigned char> px;
    if (!renderer_->ReadPixels(dw_, dh_, px)) {
        error = "the picture could not be read back";
        return false;
    }
    return eng::WritePngFile(path, dw_, dh_, px.data(), error);
}

}  // namespace app
