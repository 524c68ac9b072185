// reelmatch in the browser: the page's canvas, its fingers and mouse, the
// page's visibility, localStorage for the progress, WebGL and Web Audio.
// Options come from the page address (web_options.h).
//
// The runtime never exits on the web (no destructors, no atexit), so
// everything here lives on the heap for the life of the page and nothing is
// saved on the way out: the store writes through on every change.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "game.h"
#include "pointer_map.h"
#include "tools/monkey/monkey.h"
#include "web_app.h"
#include "web_options.h"
#include "web_store.h"

#if __has_include("gl/renderer.h")
#include "gl/renderer.h"
#define REELMATCH_HAVE_RENDERER 1
#else
#include <GLES2/gl2.h>
namespace gfx {
class Renderer {};  // the page clears the canvas until a renderer exists
}  // namespace gfx
#endif
#if __has_include("audio_al/al_audio.h")
#include "audio_al/al_audio.h"
#define REELMATCH_HAVE_AUDIO 1
#endif

// clang-format off
EM_JS(char*, rm_location_search, (), {
    return allocateUTF8(window.location.search || "");
});

EM_JS(void, rm_show_error, (const char* msg), {
    var m = UTF8ToString(msg);
    if (Module.showError) Module.showError(m); else console.error(m);
});

// The assets after the title's first frame (reelmatch-title.data and
// reelmatch-more.data) have all arrived.
EM_JS(int, rm_more_ready, (), {
    return Module.reelmatchMoreReady ? 1 : 0;
});

// Whether the game had a use for a back key it was given (else the page may go back).
EM_JS(void, rm_back_answer, (int used), {
    if (Module.onBackAnswer) Module.onBackAnswer(!!used);
});

EM_JS(void, rm_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

// Web Audio starts suspended until a user gesture; phones count only
// touchend and click, so resume from those.
EM_JS(void, rm_resume_audio, (), {
    try {
        if (typeof AL !== "undefined" && AL.contexts) {
            for (var id in AL.contexts) {
                var c = AL.contexts[id];
                if (c && c.audioCtx && c.audioCtx.state !== "running") c.audioCtx.resume();
            }
        }
    } catch (e) {}
});

EM_JS(void, rm_suspend_audio, (int suspend), {
    try {
        if (typeof AL !== "undefined" && AL.contexts) {
            for (var id in AL.contexts) {
                var c = AL.contexts[id];
                if (!c || !c.audioCtx) continue;
                if (suspend) c.audioCtx.suspend(); else c.audioCtx.resume();
            }
        }
    } catch (e) {}
});
// clang-format on

namespace eng::web {

WebApp* g_app = nullptr;

namespace {

void EngineLog(const std::string& line) {
    if (g_app && g_app->engine) g_app->engine->log().Write(line);
    else std::printf("%s\n", line.c_str());
}

constexpr const char* kCanvas = "#canvas";

void Resize(WebApp& a) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    if (cssW < 1 || cssH < 1) cssW = 390, cssH = 844;
    double dpr = emscripten_get_device_pixel_ratio();
    if (!(dpr > 0)) dpr = 1;
    int w = static_cast<int>(std::lround(cssW * dpr)), h = static_cast<int>(std::lround(cssH * dpr));
    // Setting a canvas's size, even to the one it has, throws its drawing
    // buffer away: only when it changes, and then the next frame is drawn
    // whole even if the scene did not change.
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(kCanvas, &cw, &ch);
    if (w != cw || h != ch) {
        emscripten_set_canvas_element_size(kCanvas, w, h);
#ifdef REELMATCH_HAVE_RENDERER
        if (a.renderer) a.renderer->ForceRedraw();
#endif
    }
    a.width = w, a.height = h;
    a.cssWidth = cssW, a.cssHeight = cssH;
    a.pointers.SetView(static_cast<float>(w / cssW), static_cast<float>(h / cssH), h);
    a.engine->SetScreenSize(w, h);
    a.sizeDirty = false;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    if (g_app) g_app->sizeDirty = true;
    return EM_FALSE;
}

// Called inside a touchend or click: the moments a phone lets sound start.
// The sound device is opened here, at the first of them: a context made
// earlier would only start suspended (and opening it and decoding the music
// would hold up the first frame).
void UnlockAudio(WebApp& a) {
    if (a.hidden) return;
    if (!a.audio->attached() && !rm_more_ready()) {
        a.audioWanted = true;  // Frame opens it once the sounds are in
        return;
    }
    if (!a.audio->attached()) {
#ifdef REELMATCH_HAVE_AUDIO
        a.audio->Attach(MakeOpenAlAudio("/assets", EngineLog));
#else
        a.audio->Attach(std::make_unique<AudioDevice>());
#endif
    }
#ifdef REELMATCH_HAVE_AUDIO
    ResumeAudioAfterGesture(a.audio->real());
#endif
    rm_resume_audio();
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    WebApp& a = *g_app;
    if (a.sizeDirty) Resize(a);
    Input& in = a.engine->input();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        float x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: a.pointers.TouchStart(t.identifier, x, y, in); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: a.pointers.TouchMove(t.identifier, x, y, in); break;
            case EMSCRIPTEN_EVENT_TOUCHEND: a.pointers.TouchEnd(t.identifier, x, y, in); break;
            default: a.pointers.TouchCancel(t.identifier, in); break;
        }
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) UnlockAudio(a);
    return EM_TRUE;  // no scrolling, zooming or made-up mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    WebApp& a = *g_app;
    if (a.sizeDirty) Resize(a);
    Input& in = a.engine->input();
    float x = static_cast<float>(e->targetX), y = static_cast<float>(e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button == 0) a.pointers.MouseDown(x, y, in);
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE: a.pointers.MouseMove(x, y, in); break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button == 0) a.pointers.MouseUp(x, y, in);
            break;
        case EMSCRIPTEN_EVENT_CLICK: UnlockAudio(a); break;
        default: break;
    }
    return EM_TRUE;
}

void SetHidden(WebApp& a, bool hidden) {
    if (a.hidden == hidden) return;
    a.hidden = hidden;
    if (hidden) a.pointers.CancelAll(a.engine->input());
#ifdef REELMATCH_HAVE_AUDIO
    PauseAllAudio(a.audio->real(), hidden);
#endif
    rm_suspend_audio(hidden ? 1 : 0);
    a.lastNow = -1;  // the time away is not game time
    a.engine->log().Write(hidden ? "WEB: page hidden; game and sound paused" : "WEB: page shown; game goes on");
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    SetHidden(*g_app, e->hidden);
    return EM_FALSE;
}

// Phones take WebGL away from pages in the background now and then; the
// game goes on and drawing waits until the browser gives the context back,
// with everything the renderer had on the GPU made again.
EM_BOOL OnContextLost(int, const void*, void*) {
    g_app->glLost = true;
    g_app->engine->log().Write("WEB: the WebGL context was lost; drawing waits for it");
    return EM_TRUE;  // we want it back
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    WebApp& a = *g_app;
    emscripten_webgl_make_context_current(a.gl);
#ifdef REELMATCH_HAVE_RENDERER
    a.renderer.reset();  // its GL objects went with the old context
    auto r = std::make_unique<gfx::Renderer>();
    if (!r->Init("/assets")) {
        rm_show_error("The game's pictures could not be prepared for drawing again. Reloading the page helps.");
        return EM_TRUE;
    }
    a.renderer = std::move(r);
#endif
    a.glLost = false;
    a.engine->log().Write("WEB: the WebGL context is back; drawing again");
    return EM_TRUE;
}

void Draw(WebApp& a) {
    if (a.glLost) return;
#ifdef REELMATCH_HAVE_RENDERER
    if (!a.renderer) return;
    a.renderer->Draw(*a.engine, a.width, a.height);
    if (!a.renderer->ready()) {  // the shaders failed (said on the log)
        a.renderer.reset();
        rm_show_error("The game's pictures could not be prepared for drawing.");
    }
#else
    glViewport(0, 0, a.width, a.height);
    glClearColor(0.18f, 0.04f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
#endif
}

void Frame() {
    WebApp& a = *g_app;
    if (a.hidden) return;
    if (a.sizeDirty) Resize(a);
    double now = emscripten_get_now();
    auto step = [&a](float dt) {
        a.engine->Step(dt);
        if (a.engine->input().backThisFrame()) rm_back_answer(a.engine->input().backUsed());
    };
    if (a.speed > 0) {
        for (int i = 0; i < a.speed; ++i) step(1.f / 60);
    } else {
        // The engine caps a long frame (a tab that was in the background).
        step(a.lastNow < 0 ? 1.f / 60 : static_cast<float>((now - a.lastNow) / 1000.0));
    }
    a.lastNow = now;
    if (!a.moreSeen && rm_more_ready()) {
        a.moreSeen = true;
#ifdef REELMATCH_HAVE_RENDERER
        // A picture shown before its file had arrived was drawn as a stand-in.
        if (a.renderer) a.renderer->AssetsArrived();
#endif
    }
    if (a.audioWanted && rm_more_ready()) {
        // Outside a gesture: the context may start suspended; the next tap resumes it.
        a.audioWanted = false;
        UnlockAudio(a);
    }
    Draw(a);
    if (!a.firstFrameShown) {
        a.firstFrameShown = true;
        rm_first_frame();
        a.engine->log().Write("WEB: first frame drawn " + std::to_string(static_cast<int>(emscripten_get_now())) +
                              " ms after the page was opened");
    }
}

// The sounds come after the first frame (reelmatch-more.data); the first
// package lists them with their lengths ("sounds/NAME.ogg SECONDS" a line),
// which the game wants when a scene names them.
void ExpectLaterSounds(Assets& assets) {
    std::ifstream in("/assets/sounds/later.txt");
    std::string path;
    float seconds = 0;
    while (in >> path >> seconds) {
        size_t slash = path.rfind('/'), dot = path.rfind(".ogg");
        if (slash == std::string::npos || dot == std::string::npos || dot <= slash) continue;
        assets.ExpectSound(path.substr(slash + 1, dot - slash - 1), seconds);
    }
}

bool StartGl(WebApp& a) {
    EmscriptenWebGLContextAttributes attr;
    emscripten_webgl_init_context_attributes(&attr);
    attr.alpha = EM_FALSE;
    attr.depth = EM_FALSE;
    attr.stencil = EM_FALSE;
    attr.antialias = EM_FALSE;
    attr.premultipliedAlpha = EM_FALSE;
    attr.preserveDrawingBuffer = EM_FALSE;  // the renderer redraws before it reads pixels
    // The renderer is plain GL ES 2: turning on every extension only costs
    // startup time (tens of ms with a software GL).
    attr.enableExtensionsByDefault = EM_FALSE;
    attr.majorVersion = 1;
    attr.minorVersion = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attr);
    if (ctx <= 0) return false;
    emscripten_webgl_make_context_current(ctx);
    a.gl = ctx;
    return true;
}

}  // namespace

int Main() {
    std::string error;
    char* search = rm_location_search();
    std::string query = search ? search : "";
    std::free(search);
    auto parsed = ParseQuery(query, error);
    if (!parsed) {
        rm_show_error(("This page address has a wrong option: " + error + ".").c_str());
        return 0;
    }
    const app::Options& o = parsed->app;

    g_app = new WebApp();
    WebApp& a = *g_app;
    a.speed = parsed->speed;

    EngineOptions eo;
    eo.seed = o.seedGiven ? o.seed : static_cast<uint64_t>(emscripten_get_now() * 1000) ^ 0x5eedULL;
    a.engine = new Engine(eo);
    Engine& e = *a.engine;
    e.log().echo = o.log;
    // A finger's moves within a frame are merged, as live devices want; but
    // the built-in player scripts one move per frame and needs them apart
    // (merged, its swipes and taps in the bonus games stall the level).
    e.input().coalesceMoves = !o.autoplay;
    e.assets().SetLog(EngineLog);
    e.assets().SetRoot("/assets");
    ExpectLaterSounds(e.assets());
    // A picture's file is in once its package has put it in the file system.
    e.assets().SetArrivedCheck(
        [](const std::string& path) { return rm_more_ready() || access(path.c_str(), F_OK) == 0; });

    a.store = MakeLocalStorageStore(EngineLog);
    e.SetStore(a.store.get());

    if (!StartGl(a)) {
        rm_show_error("Reelmatch needs WebGL, which this browser does not offer or has turned off. "
                      "Try another browser, or turn on hardware acceleration.");
        return 0;
    }
    Resize(a);
#ifdef REELMATCH_HAVE_RENDERER
    a.renderer = std::make_unique<gfx::Renderer>();
    if (!a.renderer->Init("/assets")) {
        rm_show_error("The game's pictures could not be prepared for drawing.");
        return 0;
    }
#endif
    a.audio = std::make_unique<DeferredAudio>();
    e.SetAudio(a.audio.get());

    game::Register(e);
    std::string first = o.scene.empty() ? game::kFirstScene : o.scene;
    if (!e.HasScene(first)) {
        rm_show_error(("This page address names a scene the game does not have: '" + first + "'.").c_str());
        return 0;
    }
    if (o.autoplay) game::InstallAutoplay(e);
    if (o.monkeyGiven) game::InstallMonkey(e, o.monkey);
    // The first scene's files came before main; the others' come after the
    // first frame, and a scene change waits for them.
    e.sceneGate = [] { return rm_more_ready() != 0; };
    e.LoadSceneNow(first);

    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_click_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, OnContextRestored);

    EmscriptenVisibilityChangeEvent vis;
    if (emscripten_get_visibility_status(&vis) == EMSCRIPTEN_RESULT_SUCCESS && vis.hidden) SetHidden(a, true);

    // The first frame now rather than at the next animation frame: it is on
    // the screen a little sooner.
    if (!a.hidden) Frame();
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}

}  // namespace eng::web

int main() { return eng::web::Main(); }
