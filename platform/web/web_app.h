// The browser front end's state: one per page, made by main and never freed
// (the page's runtime never exits).
#pragma once

#include <memory>

#include <emscripten/html5.h>

#include "deferred_audio.h"
#include "engine/engine.h"
#include "pointer_map.h"

namespace gfx {
class Renderer;
}

namespace eng::web {

struct WebApp {
    Engine* engine = nullptr;
    std::unique_ptr<Store> store;
    std::unique_ptr<DeferredAudio> audio;  // the real device comes with the first tap
    std::unique_ptr<gfx::Renderer> renderer;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    PointerMap pointers;
    int width = 0, height = 0;           // canvas pixels
    double cssWidth = 0, cssHeight = 0;  // canvas CSS pixels
    bool sizeDirty = true;
    bool hidden = false;
    bool glLost = false;  // the browser took the WebGL context away
    bool firstFrameShown = false;
    // A tap asked for sound before the sounds had arrived (they come with
    // the assets after the first frame): the device opens when they are in.
    bool audioWanted = false;
    bool moreSeen = false;  // the renderer was told the rest of the assets are in
    double lastNow = -1;    // ms; < 0 after a pause
    int speed = 0;          // steps of 1/60 s per frame; 0: real time
};

extern WebApp* g_app;

}  // namespace eng::web
