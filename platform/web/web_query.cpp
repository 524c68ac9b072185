// The page's window into the game for the browser tests:
// Module.reelmatchQuery(what, arg) in the page (see web/index.html) calls
// this and parses the JSON (inspect.h lists the questions).
#include <emscripten.h>

#include <string>

#include "inspect.h"
#include "web_app.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* reelmatch_query(const char* what, const char* arg) {
    static std::string answer;
    eng::web::WebApp* a = eng::web::g_app;
    if (!a || !a->engine) {
        answer = "{\"error\":\"the game has not started\"}";
    } else {
        answer = eng::web::Inspect(*a->engine, what ? what : "", arg ? arg : "", a->cssWidth, a->cssHeight);
    }
    return answer.c_str();
}

// The back key from the page (the phone's back gesture, Escape): the game
// sees it on its next frame and answers through Module.onBackAnswer.
extern "C" EMSCRIPTEN_KEEPALIVE void reelmatch_back() {
    if (eng::web::WebApp* a = eng::web::g_app; a && a->engine) a->engine->input().Back();
}

// The page's safe-area insets (CSS pixels, from env(safe-area-inset-*)):
// nothing of the game's UI that takes a tap or carries text lies under them.
extern "C" EMSCRIPTEN_KEEPALIVE void reelmatch_safe_area(double top, double right, double bottom, double left) {
    eng::web::WebApp* a = eng::web::g_app;
    if (!a || !a->engine || a->cssWidth <= 0 || a->cssHeight <= 0) return;
    const double kx = a->width / a->cssWidth, ky = a->height / a->cssHeight;
    a->engine->SetSafeArea({static_cast<float>(top * ky), static_cast<float>(right * kx),
                            static_cast<float>(bottom * ky), static_cast<float>(left * kx)});
}
