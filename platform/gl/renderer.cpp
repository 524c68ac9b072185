#include "renderer.h"

#include "draw_list_builder.h"
#include "frame_diff.h"
#include "gl_device.h"

namespace gfx {

struct Renderer::Impl {
    GlDevice device;  // first in, last out: the atlas and glyphs give their textures back to it
    DrawListBuilder builder{device};
    FrameDiff diff;
    uint64_t lastHash = 0;
    uint64_t textureChanges = 0;  // the device's count when the last frame was drawn
    bool preserved = false, haveLast = false, drew = false, skipUnchanged = true, force = true;
    double lastDamage = 1;  // fraction of the screen redrawn by the last frame
    int lastDrawCalls = 0;

    void Render(const Clip* damage) {
        const DrawList& list = builder.list();
        lastDrawCalls = device.Render(list, damage);
        lastDamage = damage ? (damage->x1 - damage->x0) * (damage->y1 - damage->y0) /
                                  (static_cast<double>(list.width) * list.height)
                            : 1;
    }
};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::Prefetch(eng::Engine& e, const std::string& assetRoot) {
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->builder.SetRoot(assetRoot);
    impl_->builder.Prefetch(e);
}

bool Renderer::Init(const std::string& assetRoot) {
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->builder.SetRoot(assetRoot);
    if (!impl_->device.Init(impl_->builder.log())) {
        impl_.reset();
        return false;
    }
    impl_->builder.Init();
    return true;
}

void Renderer::Draw(eng::Engine& e, int w, int h) {
    if (!impl_ || !impl_->device.ready()) return;
    Impl& m = *impl_;
    uint64_t hash = m.builder.Build(e, w, h).Hash();
    // A texture made again or given back (the glyph page re-packed, an atlas
    // page dropped and its id handed out anew) may show other texels under
    // the same id and coordinates: the frame is drawn whole.
    bool texturesChanged = m.device.textureChanges() != m.textureChanges;
    m.textureChanges = m.device.textureChanges();
    if (texturesChanged) m.force = true;
    if (m.skipUnchanged && !m.force && m.haveLast && hash == m.lastHash) {
        m.drew = false;
        return;
    }
    Clip damage;
    bool partial = m.preserved && !m.force && m.diff.Damage(m.builder.list(), damage);
    if (partial && damage.x1 <= damage.x0) {
        // Nothing differs where it shows (e.g. only off-screen parts moved).
        m.drew = false;
        m.lastHash = hash;
        m.diff.Keep(m.builder.list());
        return;
    }
    m.Render(partial ? &damage : nullptr);
    if (m.preserved) m.diff.Keep(m.builder.list());
    m.lastHash = hash;
    m.haveLast = true;
    m.force = false;
    m.drew = true;
}

bool Renderer::ReadPixels(int w, int h, std::vector<unsigned char>& rgba) {
    if (!impl_ || !impl_->device.ready() || w <= 0 || h <= 0) return false;
    impl_->Render(nullptr);  // the back buffer may hold an older frame after a skipped one
    if (impl_->preserved) impl_->diff.Keep(impl_->builder.list());  // it holds this frame, whole, now
    return impl_->device.ReadPixels(w, h, rgba);
}

bool Renderer::drewLastFrame() const { return impl_ && impl_->drew; }
bool Renderer::ready() const { return impl_ && impl_->device.ready(); }
void Renderer::SetSkipUnchanged(bool skip) {
    if (impl_) impl_->skipUnchanged = skip;
}
void Renderer::SetPreservedBackBuffer(bool kept) {
    if (!impl_) return;
    impl_->preserved = kept;
    impl_->diff.Forget();
}
void Renderer::AssetsArrived() {
    if (impl_) impl_->builder.AssetsArrived();
}
void Renderer::ForceRedraw() {
    if (impl_) impl_->force = true;
}
Renderer::Stats Renderer::stats() const {
    Stats s;
    if (!impl_) return s;
    const DrawList& list = impl_->builder.list();
    s.drawCalls = impl_->lastDrawCalls;
    s.quads = static_cast<int>(list.verts.size() / 6);
    s.pages = impl_->builder.atlas().pages();
    s.redrawn = impl_->lastDamage;
    int g = impl_->builder.glyphs().pageSize();
    s.glyphPage = g;
    s.textureBytes = impl_->builder.atlas().textureBytes() + static_cast<size_t>(g) * g * 4;
    return s;
}

}  // namespace gfx
