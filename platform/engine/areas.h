// Trigger areas: boxes, circles and polygons (convex or not) in their
// object's local space. Enabled areas that start to overlap report a contact
// to the components of both objects; a press picks the enabled area under
// the pointer nearest the camera. Moving areas are swept between frames so
// none passes through another unseen; an area that was not in play the frame
// before (its object inactive or the area disabled) is placed where it is,
// not swept from where it last was.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "object.h"

namespace eng {

class Area : public Component {
public:
    Vec2 offset{0, 0};
    bool isTrigger = true;
    // World-space outline (a polygon) or circle.
    virtual bool IsCircle() const { return false; }
    virtual std::vector<Vec2> LocalPoints() const { return {}; }
    virtual float LocalRadius() const { return 0; }
    // Radius of a circle around the local origin that holds the whole area.
    float LocalBound() const;
    // Smallest width of the area (its thinnest direction), local units.
    float LocalExtent() const;
    bool Contains(Vec2 world) const;
    bool ListensForContacts() const override { return false; }
    bool Updates() const override { return false; }
    bool HasUpdate() const override { return false; }
    bool HasLateUpdate() const override { return false; }

    // The outline in local space with its triangles, made again only when
    // the outline changes (the contact system reads it every frame).
    struct Outline {
        std::vector<Vec2> points;                        // LocalPoints(), or {offset, {radius, 0}} for a circle
        std::vector<std::array<uint16_t, 3>> triangles;  // corners, by index into points
        std::vector<std::array<uint16_t, 3>> mirrored;   // the same for a mirroring transform
        float bound = 0, extent = 0;
        Vec2 lo, hi;           // the corners of a box around the points
        uint64_t version = 0;  // new whenever the outline changed
    };
    const Outline& LocalOutline() const {
        // Same fields, same points: nothing to compare.
        if (!FieldsChanged() && haveOutline_) return outline_;
        return MakeOutline();
    }

protected:
    // The outline's defining points (what LocalPoints gives; a circle's
    // offset and radius), written into `out`.
    virtual void OutlineKey(std::vector<Vec2>& out) const;
    // Whether the fields the outline is made from may have changed since
    // the last call (remembering them): when not, the outline stands as it
    // is without making its points again.
    virtual bool FieldsChanged() const { return true; }

private:
    // What the contact system remembers of the area between its steps; a
    // copy of the area starts with none of it.
    struct ContactMemo {
        ContactMemo() = default;
        ContactMemo(const ContactMemo&) {}
        ContactMemo& operator=(const ContactMemo&) { return *this; }
        uint64_t system = 0;  // the contact system (and its clearing) it belongs to; 0: none yet
        Vec2 pos;
        float rot = 0;
        Vec2 scale;
        uint64_t inPlay = 0;     // the last step in which the area was enabled on an active object
        uint64_t stillAt = 0;    // the last step in play in which it did not move
        uint64_t outline = 0;    // the version of its outline then
        uint64_t settledAt = 0;  // the last step in which it lay as in the step before, unchanged
        // Its pose at the end of the last step in play, as the exact test placed it.
        Vec2 endPos, endScale;
        float endRot = 0;
    };
    const Outline& MakeOutline() const;
    mutable Outline outline_;
    mutable std::vector<Vec2> key_;
    mutable bool haveOutline_ = false;
    ContactMemo contact_;
    friend class ContactSystem;
};

class BoxArea : public Area {
public:
    Vec2 size{1, 1};
    std::vector<Vec2> LocalPoints() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxArea>(*this); }

protected:
    void OutlineKey(std::vector<Vec2>& out) const override;
    bool FieldsChanged() const override;

private:
    mutable Vec2 seenSize_, seenOffset_;
    mutable bool seen_ = false;
};

class CircleArea : public Area {
public:
    float radius = 0.5f;
    bool IsCircle() const override { return true; }
    float LocalRadius() const override { return radius; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<CircleArea>(*this); }

protected:
    bool FieldsChanged() const override;

private:
    mutable Vec2 seenOffset_;
    mutable float seenRadius_ = 0;
    mutable bool seen_ = false;
};

class PolygonArea : public Area {
public:
    std::vector<Vec2> points;
    std::vector<Vec2> LocalPoints() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<PolygonArea>(*this); }

protected:
    void OutlineKey(std::vector<Vec2>& out) const override;
    bool FieldsChanged() const override;

private:
    mutable std::vector<Vec2> seenPoints_;
    mutable Vec2 seenOffset_;
    mutable bool seen_ = false;
};

// An area's shape placed with a given transform.
struct Shape {
    bool circle = false;
    Vec2 center;
    float radius = 0;
    std::vector<Vec2> points;
};
Shape ShapeOf(const Area& a, const Affine& m);
bool Overlaps(const Shape& a, const Shape& b);
bool Contains(const Shape& s, Vec2 p);

// Tracks which pairs overlap and reports the pairs that start to.
class ContactSystem {
public:
    ContactSystem();
    ~ContactSystem();
    void Step(Scene& scene);
    void Forget(uint64_t areaUid);
    // The first component that handles contacts joined `o` after it was
    // made: its areas' pairs with objects that do not listen were not
    // tracked, so those that overlapped at the end of the last step are
    // found now (a contact already under way begins for nobody).
    void StartsListening(GameObject& o);
    // A component that handles contacts joined an object (or a template):
    // the areas it may act on (ContactTags) are kept in play from now on.
    // What was heard once stays heard for the engine's life. (A copy's
    // components copy ones that joined before, so copying says nothing new.)
    void Hears(const Component& listener);
    // Whether some listener may act on contacts of o's areas: o listens, or
    // it or its parent carries a heard tag. The others are out of play, as
    // disabled areas are (an object that comes to carry a heard tag comes
    // into play as an area that is enabled does).
    bool Heard(const GameObject& o) const {
        if (hearsAll_ || o.listensForContacts()) return true;
        const GameObject* p = o.parent();
        return (MayBeHeard(o.tag) || (p && MayBeHeard(p->tag))) && HeardByName(o);
    }
    void Clear();

private:
    // A pair of areas that overlap, by uid (the smaller first).
    struct Pair {
        uint64_t ua, ub;
        Area *a, *b;
        bool operator<(const Pair& o) const { return ua < o.ua || (ua == o.ua && ub < o.ub); }
    };
    std::vector<Pair> overlapping_;  // sorted
    uint64_t steps_ = 0;
    uint64_t id_ = 0;  // what the areas' memos of this system (since its last clearing) carry
    // The tags some listener acts on; or every area, once a listener that
    // names none has joined.
    std::vector<std::string> heardTags_;
    uint64_t heardLengths_ = 0;  // bit n: a heard tag has n characters (bit 63: 63 or more)
    // Most objects carry no tag or one of another length: those are passed
    // over by the lengths alone.
    bool MayBeHeard(const std::string& tag) const { return heardLengths_ >> std::min<size_t>(tag.size(), 63) & 1; }
    bool HeardByName(const GameObject& o) const;
    bool hearsAll_ = false;
    struct Work;
    std::unique_ptr<Work> work_;
};

// The enabled area under a world point, nearest the camera (then the most
// recently made).
Area* PickArea(Scene& scene, Vec2 world);

}  // namespace eng
