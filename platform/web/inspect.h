// Answers about the running game for the browser tests, as JSON: where named
// objects are on the page (CSS pixels from the canvas's top left, as a
// finger would touch them), the scene, the store and the log. Header-only and
// free of browser code, so native tests check the geometry.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/engine.h"

namespace eng::web {

inline std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// NaN and infinity have no form in JSON, so they become null; everything else gets two decimals, 3
// giving 3.00.
inline std::string JsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// When `found` is false the rest keeps its zeros. `ui` tells that the rectangle came from the UI
// layout and not through the camera.
struct PageRect {
    bool found = false;
    bool ui = false;
    double x = 0, y = 0, w = 0, h = 0;  // centre and size, CSS pixels, y down
};

// `cssW/cssH`: the canvas's size on the page; the engine's screen is its
// pixels, origin bottom left.
inline PageRect RectOnPage(Engine& e, const GameObject& o, double cssW, double cssH) {
    PageRect r;
    // CSS pixels per canvas pixel: a canvas 1080 pixels wide shown 360 wide gives kx = 1/3. A
    // zero-sized screen falls back to 1 instead of dividing by zero.
    double kx = e.width() > 0 ? cssW / e.width() : 1, ky = e.height() > 0 ? cssH / e.height() : 1;
    Vec2 c, s;
    // Both branches leave centre and size in screen pixels, so the conversion at the end serves UI
    // and world objects alike.
    if (e.UiRectOf(o, c, s)) {
        r.found = r.ui = true;
    } else if (Camera* cam = e.scene().mainCamera()) {
        // An object with none of the three components keeps size 0 and is reported as a point at
        // its position. A mirrored object has a negative scale, hence the absolute values below.
        Vec3 sc = o.lossyScale();
        Vec2 size{0, 0};
        if (auto* sr = o.Get<SpriteRenderer>()) size = sr->WorldSize();
        else if (auto* b = o.Get<BoxArea>()) size = b->size;
        else if (auto* ca = o.Get<CircleArea>()) size = {ca->radius * 2, ca->radius * 2};
        Vec3 p = o.position();
        Vec3 lo = cam->WorldToScreen({p.x - size.x * std::fabs(sc.x) / 2, p.y - size.y * std::fabs(sc.y) / 2, p.z});
        Vec3 hi = cam->WorldToScreen({p.x + size.x * std::fabs(sc.x) / 2, p.y + size.y * std::fabs(sc.y) / 2, p.z});
        c = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
        s = {std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
        r.found = true;
    } else {
        return r;
    }
    r.x = c.x * kx;
    // The y axis turns over here: with a height of 1920, c.y = 1800 and ky = 1/3, the result is 40
    // from the top.
    r.y = (e.height() - c.y) * ky;
    r.w = s.x * kx;
    r.h = s.y * ky;
    return r;
}

// The first component found decides alone, in this order; an object with none of them counts as
// visible.
inline bool VisibleFlag(const GameObject& o) {
    if (auto* sr = o.Get<SpriteRenderer>()) return sr->visible;
    if (auto* im = o.Get<UIImage>()) return im->visible;
    if (auto* tm = o.Get<TextMesh>()) return tm->visible;
    if (auto* tl = o.Get<TextLabel>()) return tl->visible;
    return true;
}

// "button", "area" and "text" appear just for objects that have such a component. An object that
// could not be placed still gets its entry, with zeros for position and size.
inline std::string ObjectJson(Engine& e, const GameObject& o, double cssW, double cssH) {
    PageRect r = RectOnPage(e, o, cssW, cssH);
    std::string j = "{\"name\":" + JsonString(o.name) + ",\"tag\":" + JsonString(o.tag);
    j += ",\"x\":" + JsonNumber(r.x) + ",\"y\":" + JsonNumber(r.y) + ",\"w\":" + JsonNumber(r.w) +
         ",\"h\":" + JsonNumber(r.h);
    j += std::string(",\"ui\":") + (r.ui ? "true" : "false");
    j += std::string(",\"visible\":") + (VisibleFlag(o) ? "true" : "false");
    if (auto* b = o.Get<Button>()) j += std::string(",\"button\":") + (b->interactable ? "\"on\"" : "\"off\"");
    if (auto* a = o.Get<Area>()) j += std::string(",\"area\":") + (a->enabled ? "\"on\"" : "\"off\"");
    if (auto* t = o.Get<TextMesh>()) j += ",\"text\":" + JsonString(t->text);
    else if (auto* l = o.Get<TextLabel>()) j += ",\"text\":" + JsonString(l->text);
    return j + "}";
}

// what: "state" (scene, frame, time, camera), "objects" (arg: a name prefix, may be empty), "object"
// (arg: a name), "store", "log" (arg: the first line wanted).
inline std::string Inspect(Engine& e, const std::string& what, const std::string& arg, double cssW, double cssH) {
    if (what == "state") {
        std::string cam = "null";
        if (Camera* c = e.scene().mainCamera()) {
            Vec3 p = c->gameObject().position();
            cam = "{\"x\":" + JsonNumber(p.x) + ",\"y\":" + JsonNumber(p.y) +
                  ",\"size\":" + JsonNumber(c->orthographicSize) + "}";
        }
        return "{\"scene\":" + JsonString(e.sceneName()) + ",\"camera\":" + cam +
               ",\"frame\":" + std::to_string(e.frame()) + ",\"time\":" + JsonNumber(e.time()) +
               ",\"loads\":" + std::to_string(e.sceneLoads()) + ",\"width\":" + std::to_string(e.width()) +
               ",\"height\":" + std::to_string(e.height()) + "}";
    }
    if (what == "objects" || what == "object") {
        std::string j = "[";
        bool first = true;
        for (auto& o : e.scene().objects()) {
            if (o->IsTemplate() || o->IsDestroyed() || !o->activeInHierarchy()) continue;
            // "object" needs the exact name; "objects" compares the first arg.size() characters,
            // so an empty arg matches every name and a name shorter than the prefix fails.
            if (what == "object" ? o->name != arg : o->name.compare(0, arg.size(), arg) != 0) continue;
            // The first match is returned as a bare object, not in a list; without a match the
            // answer is null.
            if (what == "object") return ObjectJson(e, *o, cssW, cssH);
            j += (first ? "" : ",") + ObjectJson(e, *o, cssW, cssH);
            first = false;
        }
        return what == "object" ? "null" : j + "]";
    }
    if (what == "store") {
        std::string j = "{";
        bool first = true;
        // Values are written as JSON strings, numbers included: 5 comes out as "5".
        for (auto& [k, v] : e.store().Dump()) {
            j += (first ? "" : ",") + JsonString(k) + ":" + JsonString(v);
            first = false;
        }
        return j + "}";
    }
    if (what == "log") {
        const auto& lines = e.log().lines();
        // An empty or non-numeric arg parses as 0 and gives the whole log. With 12 lines, "10"
        // gives the last two; a start past the end gives an empty list, still with the total.
        size_t from = static_cast<size_t>(std::strtoull(arg.c_str(), nullptr, 10));
        std::string j = "{\"total\":" + std::to_string(lines.size()) + ",\"lines\":[";
        for (size_t i = from; i < lines.size(); ++i) j += (i == from ? "" : ",") + JsonString(lines[i]);
        return j + "]}";
    }
    return "{\"error\":" + JsonString("unknown question '" + what + "'") + "}";
}

}  // namespace eng::web
