// Trigger areas: boxes, circles and polygons (convex or not) in their
// object's local space. Enabled areas that start to overlap report a contact
// to the components of both objects; a press picks the enabled area under
// the pointer nearest the camera. Moving areas are swept between frames so
// none passes through another unseen.
#pragma once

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
};

class BoxArea : public Area {
public:
    Vec2 size{1, 1};
    std::vector<Vec2> LocalPoints() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxArea>(*this); }
};

class CircleArea : public Area {
public:
    float radius = 0.5f;
    bool IsCircle() const override { return true; }
    float LocalRadius() const override { return radius; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<CircleArea>(*this); }
};

class PolygonArea : public Area {
public:
    std::vector<Vec2> points;
    std::vector<Vec2> LocalPoints() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<PolygonArea>(*this); }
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
    void Step(Scene& scene);
    void Forget(uint64_t areaUid);
    void Clear() { prev_.clear(), overlapping_.clear(); }

private:
    struct Pose { Vec2 pos; float rot; Vec2 scale; };
    std::unordered_map<uint64_t, Pose> prev_;
    std::vector<std::pair<uint64_t, uint64_t>> overlapping_;
};

// The enabled area under a world point, nearest the camera (then the most
// recently made).
Area* PickArea(Scene& scene, Vec2 world);

}  // namespace eng
