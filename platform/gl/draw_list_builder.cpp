/*
 * Turns the engine's current scene into one draw list per frame. Build sets the camera mapping and
 * prepares the atlas, then DrawWorld sorts and draws the world objects and hands those with a
 * UIRect to DrawUi, which draws them on top. Both end in quads added to list_, through DrawSprite,
 * DrawParticles or the text layout. ToScreen depends on the list size and camera fields that Build
 * sets, so nothing may be placed before that.
 */
#include "draw_list_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gfx {

namespace {

eng::Color Mul(eng::Color a, eng::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The same input gives the same output, which lets DrawParticles work out its random values afresh
// each frame instead of storing them.
uint64_t Mix(uint64_t x) {  // splitmix64
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
// Keeps the top 24 bits, as many as a float holds exactly, so the result is at least 0 and stays
// below 1 (at most 16777215 / 16777216).
float Unit(uint64_t h) { return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24); }

}  // namespace

// Uses the camera's own half height when its pixel size matches, and otherwise works it out for
// the size asked for. With orthographicSize 5, fitWidth 12 and 600 x 800 pixels, the aspect is
// 0.75, so the half height grows to 12 / 1.5 = 8 and the half width is 6: exactly 12 units across.
ViewRect CameraView(const eng::Camera& cam, int w, int h) {
    float hh;
    if (cam.pixelWidth() == w && cam.pixelHeight() == h) {
        hh = cam.ViewHalfHeight();
    } else {
        float aspect = static_cast<float>(w) / std::max(1, h);
        hh = cam.orthographicSize;
        if (cam.fitWidth > 0) hh = std::max(hh, cam.fitWidth / (2.f * aspect));
    }
    float hw = hh * static_cast<float>(w) / std::max(1, h);
    eng::Vec3 c = cam.gameObject().position();
    return {c.x - hw, c.x + hw, c.y - hh, c.y + hh};
}

bool DrawListBuilder::Init() {
    atlas_.AddBuiltIns();
    // The fonts are looked up under the root the atlas has at this moment, so SetRoot has to come
    // before Init to have an effect here.
    if (glyphs_.Init(atlas_.root())) return true;
    log_.Warn("no font found; text is not drawn");
    return false;
}

// A rectangle of `size` centred at the origin of `m` (world), in screen pixels.
void DrawListBuilder::WorldRect(const eng::Affine& m, eng::Vec2 size, eng::Vec2 out[4]) const {
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    eng::Vec2 c[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (int i = 0; i < 4; ++i) out[i] = ToScreen(m.Apply(c[i]));
}

void DrawListBuilder::DrawSprite(const eng::Sprite* s, const eng::Vec2 p[4], eng::Color tint, const Clip* clip) {
    const Region* r = s ? &atlas_.SpriteRegion(s) : nullptr;
    if (r && r->ok) {
        // Opaque pictures at full opacity need no blending (large
        // backgrounds are the costliest pixels of a software renderer).
        // The first frames blend everything: one pipeline state to set up
        // before the first picture shows.
        bool blend = !(r->opaque && tint.a >= 1.f && frames_ > kBlendOnlyFrames);
        list_.Quad(r->tex, p, r->u0, r->v0, r->u1, r->v1, PackColor(tint), clip, blend);
    } else {
        // Stand-in for a picture that is not there: a translucent magenta card.
        eng::Color c = Mul(tint, {1.f, 0.2f, 0.8f, 0.55f});
        const Region& w = atlas_.white();
        list_.Quad(w.tex, p, w.u0, w.v0, w.u1, w.v1, PackColor(c), clip);
    }
}

// Keeps no state per particle: each position follows from the time since the start and from hashes
// of the system's uid and the particle's index. The same moment therefore gives the same picture,
// whatever frames came before.
void DrawListBuilder::DrawParticles(const eng::ParticleSystem& ps, double now) {
    float t = static_cast<float>(now - ps.startTime);
    // The lower bound keeps the division by `own` below away from zero.
    float life = std::max(ps.startLifetime, 1e-3f);
    // No particle outlives `life`, since `own` is at most that long, so the whole burst can be
    // skipped.
    if (t < 0 || t > life) return;
    const eng::GameObject& o = ps.gameObject();
    eng::Vec3 c = o.position();
    eng::Vec3 sc = o.lossyScale();
    float scale = std::max(std::fabs(sc.x), std::fabs(sc.y));
    uint64_t seed = Mix(ps.uid());
    const Region& dot = atlas_.dot();
    for (int i = 0; i < ps.count; ++i) {
        uint64_t h = Mix(seed + static_cast<uint64_t>(i));
        float ang = Unit(h) * 6.2831853f;
        float spd = ps.startSpeed * (0.45f + 0.55f * Unit(Mix(h)));
        float own = life * (0.6f + 0.4f * Unit(Mix(h + 1)));  // each particle lives a little differently
        if (t > own) continue;
        float f = t / own;
        // Gravity is scaled along with the flight, so a larger object shows the same burst
        // enlarged.
        eng::Vec2 w{c.x + std::cos(ang) * spd * t * scale,
                    c.y + (std::sin(ang) * spd * t - 0.5f * ps.gravity * t * t) * scale};
        float size = ps.startSize * scale * (1.f - 0.5f * f);
        float spin = Unit(Mix(h + 2)) * 360.f + t * 180.f;
        eng::Affine m = eng::Affine::Make({w.x, w.y, 0}, spin, {1, 1, 1});
        eng::Vec2 p[4];
        WorldRect(m, {size, size}, p);
        eng::Color col = ps.color;
        // Full opacity for the first 70% of a particle's life, then a linear fade: f = 0.85 leaves
        // 0.15 / 0.3 = half.
        col.a *= f < 0.7f ? 1.f : (1.f - f) / 0.3f;
        if (ps.sprite && !ps.sprite->missing) {
            DrawSprite(ps.sprite, p, col, nullptr);
        } else {
            list_.Quad(dot.tex, p, dot.u0, dot.v0, dot.u1, dot.v1, PackColor(col), nullptr);
        }
    }
}

// The order matters: the list is reset first because ToScreen reads its size, and the mapping must
// stand before DrawWorld runs. The returned reference is to list_, which the next Build
// overwrites.
const DrawList& DrawListBuilder::Build(eng::Engine& e, int w, int h) {
    log_.SetEngine(&e);
    list_.Reset(w, h);
    // The list is empty at this point, so no quad in it can still refer to glyphs from before a
    // reset.
    glyphs_.ResetIfFull();
    eng::Scene& scene = e.scene();
    eng::Camera* cam = scene.mainCamera();
    list_.clear = cam ? cam->background : eng::Color{0, 0, 0, 1};
    if (cam) {
        ViewRect v = CameraView(*cam, w, h);
        camX_ = (v.left + v.right) * 0.5f, camY_ = (v.bottom + v.top) * 0.5f;
        // A view 10 units high on 500 pixels gives 0.02 units per pixel, which SetDensity gets as
        // 50 pixels per unit. Without a camera the view is 10 units high around the origin.
        unit_ = (v.top - v.bottom) / std::max(1, h);
    } else {
        camX_ = camY_ = 0;
        unit_ = 10.f / std::max(1, h);
    }
    atlas_.SetDensity(1.f / unit_, e.uiScale());
    atlas_.SetClock(e.time());
    if (e.sceneLoads() != seenLoads_) {
        // A new scene: load what it shows from the start in one go, so its
        // frames never wait for files one by one.
        seenLoads_ = e.sceneLoads();
        atlas_.LoadScene(scene);
    }
    // Once every 60 builds, and before this frame asks for its regions.
    if (++frames_ % 60 == 0) atlas_.Evict();
    std::vector<eng::GameObject*> ui;
    DrawWorld(e, ui);
    DrawUi(e, ui);
    // Closes the last component's span, dropping it if empty; the null span this opens is then
    // removed again.
    list_.From(nullptr);
    if (!list_.spans.empty() && !list_.spans.back().source) list_.spans.pop_back();
    return list_;
}

// World: far to near, then sorting order, then creation order.
void DrawListBuilder::DrawWorld(eng::Engine& e, std::vector<eng::GameObject*>& ui) {
    items_.clear();
    for (auto& op : e.scene().objects()) {
        eng::GameObject& o = *op;
        if (o.IsTemplate() || o.IsDestroyed() || !o.activeInHierarchy()) continue;
        // An object with a UIRect leaves the world pass entirely, so its other components are not
        // drawn there.
        if (o.Get<eng::UIRect>()) {
            ui.push_back(&o);
            continue;
        }
        int seq = 0;
        for (auto& cp : o.components()) {
            eng::Component* c = cp.get();
            // Counts skipped components too, so the number is the component's place within its
            // object.
            ++seq;
            if (auto* sr = dynamic_cast<eng::SpriteRenderer*>(c)) {
                if (!sr->visible || !sr->enabled) continue;
                items_.push_back({o.WorldMatrix().z, sr->sortingOrder, o.order(), seq, c});
            } else if (auto* tm = dynamic_cast<eng::TextMesh*>(c)) {
                if (!tm->visible || !tm->enabled || tm->text.empty()) continue;
                items_.push_back({o.WorldMatrix().z, tm->sortingOrder, o.order(), seq, c});
            } else if (auto* ps = dynamic_cast<eng::ParticleSystem*>(c)) {
                if (!ps->enabled || !ps->started()) continue;
                items_.push_back({o.WorldMatrix().z, 0, o.order(), seq, c});
            }
        }
    }
    // Whatever appeared since the last frame loads together.
    std::vector<const eng::Sprite*> want;
    for (const Item& it : items_) {
        if (auto* sr = dynamic_cast<eng::SpriteRenderer*>(it.c)) {
            if (!sr->sprite || !atlas_.Has(sr->sprite->name))
                Atlas::SpritesOf(it.c->gameObject(), want);  // with its animation frames
        } else if (auto* ps = dynamic_cast<eng::ParticleSystem*>(it.c)) {
            want.push_back(ps->sprite);
        }
    }
    for (auto* o : ui)
        if (auto* im = o->Get<eng::UIImage>()) want.push_back(im->sprite);
    // Must come before the drawing loop, which asks for the regions of these sprites one at a
    // time.
    atlas_.Ensure(want, true);
    // std::sort does not keep equal items in order, so object order and component order settle
    // ties; otherwise overlapping sprites could swap between frames.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.sorting != b.sorting) return a.sorting < b.sorting;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    const float ppu = 1.f / unit_;
    const double now = e.time();
    for (const Item& it : items_) {
        eng::GameObject& o = it.c->gameObject();
        list_.From(it.c);
        if (auto* sr = dynamic_cast<eng::SpriteRenderer*>(it.c)) {
            eng::Vec2 p[4];
            WorldRect(o.WorldMatrix(), sr->WorldSize(), p);
            Clip clip, *cp = nullptr;
            // "Masker" and any other clipping material: a window around clipTo.
            if (sr->material && sr->material->clipTo && sr->material->clipSize.x > 0) {
                eng::Vec3 cc = sr->material->clipTo->position();
                eng::Vec2 half = sr->material->clipSize * 0.5f;
                // The window follows the position of clipTo but not its rotation. World and screen
                // both have y up, so `a` is the lower left corner, as ClipPolygon needs.
                eng::Vec2 a = ToScreen({cc.x - half.x, cc.y - half.y}), b = ToScreen({cc.x + half.x, cc.y + half.y});
                clip = {a.x, a.y, b.x, b.y};
                cp = &clip;
            }
            DrawSprite(sr->sprite, p, sr->color, cp);
        } else if (auto* tm = dynamic_cast<eng::TextMesh*>(it.c)) {
            eng::Vec3 ls = o.lossyScale();
            float sy = std::fabs(ls.y) > 1e-6f ? ls.y : 1e-6f;
            // Height comes from the y scale and the width is passed as a ratio to it: size 0.5 at
            // scale (2, 1) and 50 pixels per unit gives 25 pixels and a stretch of 2. The floor on
            // sy avoids dividing by zero.
            text_.Draw(list_, tm->text, tm->font, tm->size * std::fabs(sy) * ppu, tm->align,
                       ToScreen(o.position().xy()), o.rotationZ(), ls.x / sy, tm->color, tm->outline);
        } else if (auto* ps = dynamic_cast<eng::ParticleSystem*>(it.c)) {
            DrawParticles(*ps, now);
        }
    }
}

// UI, in creation order.
void DrawListBuilder::DrawUi(eng::Engine& e, std::vector<eng::GameObject*>& ui) {
    std::sort(ui.begin(), ui.end(), [](auto* a, auto* b) { return a->order() < b->order(); });
    float uiScale = e.uiScale();
    for (eng::GameObject* o : ui) {
        eng::Vec2 c, s;
        if (!e.UiRectOf(*o, c, s)) continue;
        float rot = o->rotationZ();
        for (auto& cp : o->components()) {
            if (auto* im = dynamic_cast<eng::UIImage*>(cp.get())) {
                if (!im->visible || !im->enabled || !im->sprite) continue;
                list_.From(im);
                eng::Affine m = eng::Affine::Make({c.x, c.y, 0}, rot, {1, 1, 1});
                eng::Vec2 p[4];
                float hx = s.x * 0.5f, hy = s.y * 0.5f;
                eng::Vec2 k[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
                for (int i = 0; i < 4; ++i) p[i] = m.Apply(k[i]);
                DrawSprite(im->sprite, p, im->color, nullptr);
            } else if (auto* tl = dynamic_cast<eng::TextLabel*>(cp.get())) {
                if (!tl->visible || !tl->enabled || tl->text.empty()) continue;
                list_.From(tl);
                eng::Vec3 ls = o->lossyScale();
                float px = tl->fontSize * uiScale * std::fabs(ls.y);
                eng::Vec2 at = c;
                // Moves the anchor to the edge the text is aligned to: a centre of 200 and a width
                // of 100 give 150 for left and 250 for right.
                if (tl->align == eng::TextAlign::Left) at.x -= s.x * 0.5f;
                if (tl->align == eng::TextAlign::Right) at.x += s.x * 0.5f;
                float sy = std::fabs(ls.y) > 1e-6f ? std::fabs(ls.y) : 1e-6f;
                text_.Draw(list_, tl->text, tl->font, px, tl->align, at, rot, std::fabs(ls.x) / sy, tl->color,
                           tl->outline);
            }
        }
    }
}

}  // namespace gfx

namespace gfx {

// Each distinct line is written once, so callers may warn every frame. While engine_ is null the
// line goes to stderr instead of being lost.
void RenderLog::Warn(const std::string& line) {
    if (!warned_.insert(line).second) return;
    if (engine_) engine_->log().Write("RENDER: " + line);
    else std::fprintf(stderr, "RENDER: %s\n", line.c_str());
}

}  // namespace gfx
