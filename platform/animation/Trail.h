#pragma once

#include "AnimatedComponent.h"

#include "core/Math.h"

#include <vector>

namespace lj {

// Records where its object has been over the last few moments (a jetpack's streak). Each frame, in
// the animation phase, the trail takes the object's world position; a renderer then draws a ribbon
// through the points, oldest first, the last point being the object itself.
//
// The ribbon's width is scaled by the object's world y scale, so an object flattened to y scale 0
// draws nothing while it keeps recording. Hiding the object, or Clear(), forgets every point, so a
// trail never draws a line across a jump of its object (a teleport, a hidden spell). The points
// sit in a fixed ring: when it is full the oldest point gives way, and nothing is allocated after
// SetSettings.
class Trail final : public ComponentOf<Trail, AnimatedComponent> {
public:
    struct Settings {
        float time = 0.5f;              // seconds a point is kept
        int capacity = 64;              // most points kept, 2..1024
        float minVertexDistance = 0.1f; // world units the object must move before a new point
        float startWidth = 0.3f;        // world units at the object
        float endWidth = 0.0f;          // world units at the oldest end
        Vec4 startColour{1.0f, 1.0f, 1.0f, 1.0f};
        Vec4 endColour{1.0f, 1.0f, 1.0f, 0.0f};
    };
    struct Point {
        Vec3 position; // world units
        float age;     // seconds since it was recorded
    };

    Trail();
    explicit Trail(const Settings& inSettings);
    Trail(const Trail& inOther);

    // Checks inSettings (faults logged and replaced by sound values) and empties the trail.
    void SetSettings(const Settings& inSettings);
    const Settings& GetSettings() const { return m_settings; }

    // Points from the oldest to the newest; valid until the next animation phase.
    size_t PointCount() const { return m_count; }
    const Point& PointAt(size_t inIndex) const;
    // Width and colour at a point, from its age over the trail's time (width in world units).
    float WidthAt(size_t inIndex) const;
    Vec4 ColourAt(size_t inIndex) const;
    // The object's world y scale, by which every width is multiplied.
    float WidthScale() const;

    void Clear();
    void OnHide() override;

private:
    int AnimationPhase() const override { return 1; }
    void Animate(float inDeltaTime) override;
    Point& Slot(size_t inIndex) { return m_ring[(m_first + inIndex) % m_ring.size()]; }
    void DropOldest();
    float AgeFraction(size_t inIndex) const;

    Settings m_settings;
    std::vector<Point> m_ring;
    size_t m_first = 0;
    size_t m_count = 0;
};

} // namespace lj
