// Frame diffing: a frame drawn only inside the damage rectangle over the
// last one must look like the frame drawn whole. Outside the rectangle that
// holds when every pixel there is covered by the same triangles, in the
// same order, in both frames; the tests check exactly that.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "gl/frame_diff.h"

namespace {

using gfx::Clip;
using gfx::DrawList;
using gfx::FrameDiff;

constexpr int kW = 200, kH = 300;

struct Card {
    gfx::TexId tex;
    float x, y, w, h;
    bool blend = true;
};

DrawList ListOf(const std::vector<Card>& cards, eng::Color clear = {0, 0, 0, 1}) {
    DrawList l;
    l.Reset(kW, kH);
    l.clear = clear;
    for (const Card& c : cards) {
        eng::Vec2 p[4] = {{c.x, c.y}, {c.x + c.w, c.y}, {c.x + c.w, c.y + c.h}, {c.x, c.y + c.h}};
        l.Quad(c.tex, p, 0, 0, 1, 1, 0xffffffffu, nullptr, c.blend);
    }
    return l;
}

bool Covers(const gfx::Vertex* v, float px, float py) {
    auto side = [&](const gfx::Vertex& a, const gfx::Vertex& b) {
        return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    };
    float s0 = side(v[0], v[1]), s1 = side(v[1], v[2]), s2 = side(v[2], v[0]);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// What a pixel shows, as the triangles that cover it in drawing order.
std::vector<std::vector<unsigned char>> Stack(const DrawList& l, float px, float py) {
    std::vector<std::vector<unsigned char>> out;
    for (const gfx::Batch& b : l.batches)
        for (int i = b.first; i + 2 < b.first + b.count; i += 3) {
            const gfx::Vertex* v = &l.verts[static_cast<size_t>(i)];
            if (!Covers(v, px, py)) continue;
            std::vector<unsigned char> t(3 * sizeof(gfx::Vertex) + sizeof(b.tex) + 1);
            std::memcpy(t.data(), v, 3 * sizeof(gfx::Vertex));
            std::memcpy(t.data() + 3 * sizeof(gfx::Vertex), &b.tex, sizeof(b.tex));
            t.back() = b.blend ? 1 : 0;
            out.push_back(t);
        }
    return out;
}

// Every pixel centre outside the damage shows the same in both frames.
void ExpectOutsideUnchanged(const DrawList& before, const DrawList& after, const Clip& d) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            if (px >= d.x0 && px <= d.x1 && py >= d.y0 && py <= d.y1) continue;
            ASSERT_EQ(Stack(before, px, py), Stack(after, px, py)) << "pixel " << x << "," << y;
        }
}

struct Case {
    const char* what;
    std::vector<Card> before, after;
    bool partial;             // false: the frame must be drawn whole
    bool empty;               // nothing differs where it shows
    Clip within{0, 0, 0, 0};  // the damage lies inside this (when partial and not empty)
};

TEST(FrameDiff, RedrawsOnlyWhatChangedAndTheWholeFrameWhenOrderChanged) {
    const Card bg{1, 0, 0, kW, kH, false}, a{2, 10, 10, 20, 20}, b{2, 150, 250, 20, 20}, c{3, 100, 100, 30, 30};
    Card aMoved = a;
    aMoved.x += 5;
    Card aOther = a;
    aOther.tex = 4;
    Card overA{3, 15, 15, 20, 20};
    std::vector<Case> cases = {
        {"nothing changed", {bg, a, b}, {bg, a, b}, true, true},
        {"a card moved", {bg, a, b}, {bg, aMoved, b}, true, false, {7, 7, 38, 33}},
        {"a card came", {bg, a, b}, {bg, a, c, b}, true, false, {97, 97, 133, 133}},
        {"a card went", {bg, a, c, b}, {bg, a, b}, true, false, {97, 97, 133, 133}},
        {"a card changed its picture", {bg, a, b, c}, {bg, aOther, b, c}, true, false, {7, 7, 33, 33}},
        {"one of two equal cards went", {bg, c, c, a}, {bg, c, a}, true, false, {97, 97, 133, 133}},
        {"two overlapping cards swapped", {bg, a, overA, b}, {bg, overA, a, b}, false, false},
        {"the background went", {bg, a}, {a}, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DrawList before = ListOf(k.before), after = ListOf(k.after);
        FrameDiff diff;
        diff.Keep(before);
        Clip d{};
        bool partial = diff.Damage(after, d);
        ASSERT_EQ(partial, k.partial);
        if (!partial) continue;
        EXPECT_EQ(d.x1 <= d.x0, k.empty);
        if (!k.empty) {
            EXPECT_GE(d.x0, k.within.x0);
            EXPECT_GE(d.y0, k.within.y0);
            EXPECT_LE(d.x1, k.within.x1);
            EXPECT_LE(d.y1, k.within.y1);
        }
        ExpectOutsideUnchanged(before, after, d);
    }
}

TEST(FrameDiff, ANewClearColourOrSizeDrawsWhole) {
    const Card a{2, 10, 10, 20, 20};
    FrameDiff diff;
    Clip d{};
    EXPECT_FALSE(diff.Damage(ListOf({a}), d));  // nothing kept yet
    diff.Keep(ListOf({a}));
    EXPECT_FALSE(diff.Damage(ListOf({a}, {0.5f, 0, 0, 1}), d));
    DrawList larger = ListOf({a});
    larger.width = kW + 1;
    EXPECT_FALSE(diff.Damage(larger, d));
}

// Frames edited at random (cards come, go, move, change picture or swap
// places): whenever a partial redraw is allowed, the pixels outside it are
// covered alike in both frames.
TEST(FrameDiff, RandomEditsLeaveNothingStaleOutsideTheDamage) {
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto card = [&] {
        return Card{static_cast<gfx::TexId>(2 + pick(3)), static_cast<float>(pick(kW - 20)),
                    static_cast<float>(pick(kH - 20)),    static_cast<float>(5 + pick(40)),
                    static_cast<float>(5 + pick(40)),     pick(4) != 0};
    };
    int partialFrames = 0;
    for (int round = 0; round < 60; ++round) {
        std::vector<Card> before{{1, 0, 0, kW, kH, false}};
        for (int i = 0, n = 3 + pick(8); i < n; ++i) before.push_back(card());
        std::vector<Card> after = before;
        for (int e = 0, n = 1 + pick(3); e < n; ++e) {
            size_t at = 1 + static_cast<size_t>(pick(static_cast<int>(after.size()) - 1));
            switch (pick(5)) {
                case 0: after.insert(after.begin() + static_cast<long>(at), card()); break;
                case 1:
                    if (after.size() > 2) after.erase(after.begin() + static_cast<long>(at));
                    break;
                case 2: after[at].x += static_cast<float>(pick(9) - 4); break;
                case 3: after[at].tex = static_cast<gfx::TexId>(2 + pick(3)); break;
                default:
                    if (at + 1 < after.size()) std::swap(after[at], after[at + 1]);
                    break;
            }
        }
        DrawList b = ListOf(before), a = ListOf(after);
        FrameDiff diff;
        diff.Keep(b);
        Clip d{};
        if (!diff.Damage(a, d)) continue;
        ++partialFrames;
        SCOPED_TRACE(round);
        ExpectOutsideUnchanged(b, a, d);
    }
    EXPECT_GT(partialFrames, 10);  // the property was put to the test
}

}  // namespace
