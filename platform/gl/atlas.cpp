/*
 * Keeps two maps in step: regions_, from sprite name to texture coordinates, and pages_, from
 * texture to size and last use. Pictures come in through Ensure, which takes prefetched ones or
 * decodes them, then has PackLate or Pack place them and record their regions. Pages go out
 * through Drop, called on a scene change, a density change or long disuse, which erases the
 * regions on them so that the next request loads those pictures again. While the prefetch thread
 * runs it owns prefetched_, so TakePrefetched has to come before any other use of that list.
 */
#include "atlas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "draw_list_builder.h"

namespace gfx {

Atlas::~Atlas() {
    // The thread writes into a member, and destroying a std::thread that is still joinable ends
    // the program, so it is joined first.
    TakePrefetched();
    for (auto& [tex, p] : pages_) tex_.Destroy(tex);
}

void Atlas::AddBuiltIns() {
    std::vector<Image> builtIn = BuiltInImages();
    Pack(builtIn, true);
    // white_ and dot_ are copies of the regions. They stay valid because their page is pinned, and
    // no path that drops pages takes a pinned one.
    white_ = regions_[" white"];
    dot_ = regions_[" dot"];
    // Keep the white block's coordinates to its middle so filtering never
    // reaches the border.
    float du = (white_.u1 - white_.u0) * 0.25f, dv = (white_.v1 - white_.v0) * 0.25f;
    // A quarter goes from each side, which leaves the middle half of the block.
    white_.u0 += du, white_.u1 -= du, white_.v0 += dv, white_.v1 -= dv;
}

void Atlas::SetTarget(const eng::Sprite& s, Image& img) const {
    // Two world units at 100 pixels per unit ask for 2 * 100 * 1.25 = 250 pixels. With no density
    // known yet, the target size is left unset.
    float d = s.ui ? nowUi_ : nowWorld_;
    img.ui = s.ui;
    img.density = d;
    if (d <= 0) return;
    img.targetW = s.size.x * d * kHeadroom;
    img.targetH = s.size.y * d * kHeadroom;
}

void Atlas::NoteLoaded(const Image& img) {
    if (!img.reduced) return;
    float& r = img.ui ? reducedUi_ : reducedWorld_;
    // Zero means that no scaled-down picture has been noted. Otherwise the lowest density is kept,
    // since that picture is the first to look coarse.
    r = r == 0 ? img.density : std::min(r, img.density);
}

void Atlas::SetDensity(float world, float ui) {
    // If the lowest noted density is 100, pictures were sized for 125, so nothing reloads until
    // the density passes 125. DropAll then zeroes the noted values, which stops the test from
    // firing again on the next frame.
    nowWorld_ = world, nowUi_ = ui;
    // The screen got much denser than the scaled-down pictures (a larger
    // window, full screen, a zoom): load them all again.
    if ((reducedWorld_ > 0 && nowWorld_ > reducedWorld_ * kHeadroom) ||
        (reducedUi_ > 0 && nowUi_ > reducedUi_ * kHeadroom))
        DropAll();
}

// Gives these pages back; their pictures load again when next needed.
void Atlas::Drop(const std::vector<TexId>& gone) {
    if (gone.empty()) return;
    for (TexId tex : gone) {
        // The size is read before the erase, because pages_[tex] afterwards would insert an empty
        // page.
        textureBytes_ -= static_cast<size_t>(pages_[tex].w) * pages_[tex].h * 4;
        pages_.erase(tex);
        tex_.Destroy(tex);
    }
    for (auto it = regions_.begin(); it != regions_.end();) {
        // Regions that are not ok have no page. They are kept here, so that a drop does not cause
        // unreadable files to be tried again.
        if (it->second.ok && !pages_.count(it->second.tex)) it = regions_.erase(it);
        else ++it;
    }
}

void Atlas::DropAll() {
    std::vector<TexId> gone;
    for (auto& [tex, p] : pages_)
        if (!p.pinned) gone.push_back(tex);
    Drop(gone);
    // Unlike Drop, a full reload also forgets the failed pictures, which gives them another try.
    for (auto it = regions_.begin(); it != regions_.end();) {
        if (!it->second.ok) it = regions_.erase(it);
        else ++it;
    }
    reducedWorld_ = reducedUi_ = 0;
}

Region Atlas::Place(TexId tex, const stbrp_rect& r, int pw, int ph, const Image& img) {
    // The upload covers the whole padded rectangle, so img.px must include the border; the
    // coordinates below leave it out.
    tex_.Upload(tex, r.x, r.y, r.w, r.h, img.px.data());
    Region g;
    g.tex = tex;
    g.u0 = static_cast<float>(r.x + kPad) / pw;
    g.v0 = static_cast<float>(r.y + kPad) / ph;
    g.u1 = static_cast<float>(r.x + kPad + img.w) / pw;
    g.v1 = static_cast<float>(r.y + kPad + img.h) / ph;
    g.ok = true;
    g.opaque = img.opaque;
    return g;
}

// Packs decoded pictures onto new pages (largest first), each page cut down
// to the area its pictures use, and records their regions.
void Atlas::Pack(std::vector<Image>& imgs, bool pinned) {
    std::vector<Image*> todo;
    for (auto& img : imgs) {
        // A failed picture still gets an empty region, so that later lookups find it and do not
        // decode it again.
        if (img.ok) todo.push_back(&img);
        else regions_[img.name] = Region{};
    }
    std::sort(todo.begin(), todo.end(), [](Image* a, Image* b) { return a->h != b->h ? a->h > b->h : a->w > b->w; });
    std::vector<stbrp_node> nodes(kPage);
    // Each round fills one new page, and what did not fit goes into the next round. The node array
    // is shared between rounds because stbrp_init_target sets it up afresh.
    while (!todo.empty()) {
        stbrp_context ctx;
        stbrp_init_target(&ctx, kPage, kPage, nodes.data(), kPage);
        std::vector<stbrp_rect> rects(todo.size());
        for (size_t i = 0; i < todo.size(); ++i) {
            rects[i] = {};
            // The id leads from a rectangle back to its picture.
            rects[i].id = static_cast<int>(i);
            rects[i].w = todo[i]->w + 2 * kPad;
            rects[i].h = todo[i]->h + 2 * kPad;
        }
        stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()));
        int pw = 0, ph = 0;
        for (auto& r : rects)
            if (r.was_packed) pw = std::max(pw, r.x + r.w), ph = std::max(ph, r.y + r.h);
        if (pw == 0) break;  // cannot happen: every picture fits an empty page
        // Rounds each side up to a multiple of four: 509 becomes 512 and 513 becomes 516.
        pw = (pw + 3) & ~3, ph = (ph + 3) & ~3;
        TexId tex = tex_.Create(pw, ph);
        textureBytes_ += static_cast<size_t>(pw) * ph * 4;
        // With this variable set, each page's size, fill and pictures are printed to stderr.
        if (std::getenv("REELMATCH_RENDER_STATS")) {
            size_t used = 0;
            for (auto& r : rects)
                if (r.was_packed) used += static_cast<size_t>(r.w) * r.h;
            std::fprintf(stderr, "render: page %dx%d, %zu pictures, %.0f%% used:", pw, ph, rects.size(),
                         100.0 * used / (static_cast<double>(pw) * ph));
            for (auto& r : rects)
                if (r.was_packed)
                    std::fprintf(stderr, " %s %dx%d", todo[static_cast<size_t>(r.id)]->name.c_str(), r.w, r.h);
            std::fprintf(stderr, "\n");
        }
        Page& page = pages_[tex];
        page.w = pw, page.h = ph, page.pinned = pinned, page.lastUsed = clock_;
        std::vector<Image*> rest;
        for (auto& r : rects) {
            Image& img = *todo[static_cast<size_t>(r.id)];
            if (!r.was_packed) {
                rest.push_back(&img);
                continue;
            }
            regions_[img.name] = Place(tex, r, pw, ph, img);
            // The pixels are on the texture now; releasing them here lowers memory use while
            // further pages are built.
            img.px.clear();
            img.px.shrink_to_fit();
        }
        todo = std::move(rest);
    }
}

// Puts what fits onto open pages (opening one when needed); the rest stays
// in `imgs` for Pack.
void Atlas::PackLate(std::vector<Image>& imgs) {
    std::sort(imgs.begin(), imgs.end(), [](const Image& a, const Image& b) { return a.h > b.h; });
    std::vector<Image> rest;
    for (auto& img : imgs) {
        // Pictures too large for an open page go on to Pack, as do failed ones, for which Pack
        // records the empty region.
        if (!img.ok || img.w + 2 * kPad > kOpenPage || img.h + 2 * kPad > kOpenPage) {
            rest.push_back(std::move(img));
            continue;
        }
        stbrp_rect r{};
        r.w = img.w + 2 * kPad, r.h = img.h + 2 * kPad;
        TexId tex = 0;
        // Only pages made in this method have a ctx. Those from Pack are cut to their contents and
        // take nothing more.
        for (auto& [t, p] : pages_)
            if (p.ctx && stbrp_pack_rects(p.ctx.get(), &r, 1) && r.was_packed) {
                tex = t;
                break;
            }
        if (!tex) {
            tex = tex_.Create(kOpenPage, kOpenPage);
            textureBytes_ += static_cast<size_t>(kOpenPage) * kOpenPage * 4;
            Page& p = pages_[tex];
            p.w = p.h = kOpenPage;
            p.lastUsed = clock_;
            // The context keeps pointers into the node array, so the page must hold both for as
            // long as it stays open.
            p.nodes = std::make_shared<std::vector<stbrp_node>>(kOpenPage);
            p.ctx = std::make_shared<stbrp_context>();
            stbrp_init_target(p.ctx.get(), kOpenPage, kOpenPage, p.nodes->data(), kOpenPage);
            r.was_packed = 0;
            if (!stbrp_pack_rects(p.ctx.get(), &r, 1) || !r.was_packed) {
                rest.push_back(std::move(img));
                continue;
            }
        }
        regions_[img.name] = Place(tex, r, kOpenPage, kOpenPage, img);
    }
    // Replacing the list also frees the pixels of the pictures placed above.
    imgs = std::move(rest);
}

void Atlas::TakePrefetched() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // Does nothing if no prefetch was started or it was already joined.
    if (prefetcher_.joinable()) prefetcher_.join();
#endif
}

void Atlas::Prefetch(eng::Engine& e) {
    TakePrefetched();
    std::vector<const eng::Sprite*> want;
    for (auto& o : e.scene().objects())
        if (!o->IsTemplate() && !o->IsDestroyed() && o->activeInHierarchy()) SpritesOf(*o, want);
    std::unordered_set<std::string> named;
    prefetched_.clear();
    // Sized for the screen the engine has now (the window's size, which is
    // its drawable's unless the screen is high-density; if it is, the
    // pictures load again at the first frame).
    if (eng::Camera* cam = e.scene().mainCamera()) {
        ViewRect v = CameraView(*cam, e.width(), e.height());
        // A view 10 units tall in a window 720 pixels high gives 72 pixels per unit. The lower
        // bound avoids a division by zero.
        nowWorld_ = static_cast<float>(e.height()) / std::max(1e-3f, v.top - v.bottom);
    }
    nowUi_ = e.uiScale();
    // The list must be complete before the thread starts, since the thread works on the vector
    // itself.
    for (auto* s : want)
        if (s && !s->missing && named.insert(s->name).second) {
            prefetched_.emplace_back();
            prefetched_.back().name = s->name;
            SetTarget(*s, prefetched_.back());
        }
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // Its own copy of the folder: the renderer's Init sets it again meanwhile.
    prefetcher_ = std::thread([this, root = root_] { DecodeAll(root, prefetched_); });
#else
    DecodeAll(root_, prefetched_);
#endif
}

void Atlas::LoadScene(eng::Scene& scene) {
    std::vector<const eng::Sprite*> want;
    for (auto& o : scene.objects())
        if (!o->IsTemplate() && !o->IsDestroyed() && o->activeInHierarchy()) SpritesOf(*o, want);
    // Loading comes before dropping, so pictures that both scenes show are found in regions_ and
    // not decoded again.
    Ensure(want);
    prefetched_.clear();  // what the scene no longer shows
    prefetched_.shrink_to_fit();
    // Only the shown scene's pages stay: those of the scene before go now
    // rather than when they have gone unused for a while.
    std::unordered_set<TexId> shown;
    for (auto* s : want)
        if (s)
            if (auto it = regions_.find(s->name); it != regions_.end() && it->second.ok) shown.insert(it->second.tex);
    std::vector<TexId> gone;
    for (auto& [tex, p] : pages_)
        if (!p.pinned && !shown.count(tex)) gone.push_back(tex);
    Drop(gone);
}

void Atlas::Ensure(const std::vector<const eng::Sprite*>& want, bool late) {
    TakePrefetched();
    std::vector<Image> imgs, ready;
    std::unordered_set<std::string> named;
    for (auto* s : want) {
        // Skips null sprites, names already recorded (failed ones too) and repeats within this
        // call.
        if (!s || regions_.count(s->name) || !named.insert(s->name).second) continue;
        if (s->missing) {
            regions_[s->name] = Region{};
            continue;
        }
        auto pre =
            std::find_if(prefetched_.begin(), prefetched_.end(), [&](const Image& i) { return i.name == s->name; });
        if (pre != prefetched_.end()) {
            ready.push_back(std::move(*pre));
            prefetched_.erase(pre);
            continue;
        }
        imgs.emplace_back();
        imgs.back().name = s->name;
        SetTarget(*s, imgs.back());
    }
    if (imgs.empty() && ready.empty()) return;
    DecodeAll(root_, imgs);
    // Prefetched pictures join only after DecodeAll, so they are not decoded twice.
    for (auto& r : ready) imgs.push_back(std::move(r));
    for (auto& img : imgs) NoteLoaded(img);
    for (auto& img : imgs)
        if (!img.ok)
            log_.Warn("cannot read " + root_ + "/sprites/" + img.name + ".png (" + img.error +
                      "); a stand-in is drawn");
    // PackLate leaves in imgs just what it did not place, and Pack handles those.
    if (late) PackLate(imgs);
    Pack(imgs);
    imgs.clear();
#if defined(__GLIBC__)
    malloc_trim(0);  // hand the decoding buffers back to the system
#endif
}

// The sprite must not be null. The returned reference points into regions_ and is good only until
// that entry is erased, so it should not be kept across calls that drop pages.
const Region& Atlas::SpriteRegion(const eng::Sprite* s) {
    auto it = regions_.find(s->name);
    if (it == regions_.end()) {
        Ensure({s});
        it = regions_.find(s->name);
    }
    if (it->second.ok) {
        auto p = pages_.find(it->second.tex);
        if (p != pages_.end()) p->second.lastUsed = clock_;
    }
    return it->second;
}

void Atlas::Evict() {
    constexpr double kUnused = 30;  // seconds
    std::vector<TexId> gone;
    // A page's lastUsed is set when it is made and again by SpriteRegion, so even a page never
    // drawn from gets its 30 seconds. The clock moves only through SetClock.
    for (auto& [tex, p] : pages_)
        if (!p.pinned && clock_ - p.lastUsed > kUnused) gone.push_back(tex);
    Drop(gone);
}

void Atlas::ForgetUnreadable() {
    for (auto it = regions_.begin(); it != regions_.end();) {
        // With the entry gone, the next Ensure or SpriteRegion treats the name as new.
        if (!it->second.ok) it = regions_.erase(it);
        else ++it;
    }
}

void Atlas::SpritesOf(const eng::GameObject& o, std::vector<const eng::Sprite*>& want) {
    auto* own = o.Get<eng::SpriteRenderer>();
    // A hidden SpriteRenderer rules out the whole object, including its images, particles and
    // animation frames.
    if (own && !own->visible) return;
    for (auto& c : o.components()) {
        if (auto* sr = dynamic_cast<eng::SpriteRenderer*>(c.get())) want.push_back(sr->sprite);
        else if (auto* im = dynamic_cast<eng::UIImage*>(c.get())) {
            if (im->visible) want.push_back(im->sprite);
        } else if (auto* ps = dynamic_cast<eng::ParticleSystem*>(c.get())) want.push_back(ps->sprite);
        else if (auto* an = dynamic_cast<eng::Animator*>(c.get())) {
            // Frames of the idle clip and of all states are wanted, not just the current one, so
            // changing state needs no load in mid-play. Null sprites may enter the list; the
            // callers here skip them.
            std::vector<const eng::AnimationClip*> clips{an->idle};
            for (auto& st : an->states()) clips.push_back(st.clip);
            for (auto* cl : clips)
                if (cl)
                    for (auto* f : cl->frames) want.push_back(f);
        }
    }
}

}  // namespace gfx
