#pragma once

#include "core/Math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lj {

// What a frame would show, told piece by piece, beside what the picture on screen shows, so that
// a renderer can keep that picture instead of drawing one that looks the same: a still menu then
// costs next to nothing. The same means every exact piece equal (the interface's quads, the views,
// the light, the quality) and the same objects, none of them moved by kStillPixels or more on
// screen since the picture was drawn, nor the sky turned by as much. Motion is measured from the
// picture on screen, not from the last frame, so slow motion adds up and is drawn once it shows:
// what is on screen is never further than that from what a full redraw would show. Less than half
// a pixel is what drawing without anti-aliasing rounds away anyway.
//
// No GL: the renderer tells it frames. Keeps its buffers: a frame with more objects than the
// capacity is never kept, and nothing allocates after construction.
class FrameLook {
public:
    static constexpr float kStillPixels = 0.5f;

    explicit FrameLook(size_t inItemCapacity = 4096);

    // Starts telling a frame of inTime (seconds on any clock: it tells how long a picture stays).
    void Begin(double inTime = 0.0);
    // A piece that must be equal, bit for bit.
    void Exact(const void* inBytes, size_t inSize);
    template <class T>
    void ExactValue(const T& inValue) {
        Exact(&inValue, sizeof inValue);
    }
    // The view the next items are seen through, inWidth x inHeight pixels (exact itself).
    void View(const Mat4& inViewProjection, int inWidth, int inHeight);
    // An object of the view: inKey says which one, inState how it looks (equal or not), inWorld
    // where it is; it lies within inHalfSize each way about its own origin (a cube of inRadius).
    void Item(const void* inKey, uint64_t inState, const Mat4& inWorld, const Vec3& inHalfSize);
    void Item(const void* inKey, uint64_t inState, const Mat4& inWorld, float inRadius) {
        Item(inKey, inState, inWorld, Vec3(inRadius));
    }
    // A turn of the whole view's background (the sky) to inDegrees, moving the pixels of the
    // picture it is drawn in by at most inPixelsPerDegree each degree (a background drawn smaller
    // and stretched counts in its own, larger pixels).
    void Turn(float inDegrees, float inPixelsPerDegree);

    // Whether the frame told since Begin looks as the picture on screen.
    bool LooksSame() const;
    // Whether it differs from the picture on screen at most in where its objects stand and how far
    // the background turned: the same objects looking the same, every exact piece equal.
    bool OnlyMoved() const;
    // Whether the picture on screen may stay for the frame told: it looks the same, or only moved
    // and has been on screen less than inInterval (a still screen's motion drawn at most so often).
    bool KeepsPicture(double inInterval) const {
        return LooksSame() || (OnlyMoved() && m_told.time >= m_shown.time && m_told.time - m_shown.time < inInterval);
    }
    // The frame told since Begin is the picture on screen now.
    void Shown();
    // No picture on screen to compare with (none drawn yet, a lost context, a frame drawn elsewhere).
    void Forget() { m_shown.valid = false; }

    // inHash with inSize bytes more mixed in (for an item's state).
    static uint64_t Mix(uint64_t inHash, const void* inBytes, size_t inSize);
    static constexpr uint64_t kHashStart = 0xcbf29ce484222325ull;

    // How far on screen, in pixels, an object spanning inHalfSize (or inRadius) each way moved from inBefore to inNow
    // as inViewProjection sees it in a view of inWidth x inHeight pixels; infinity when it moved with a corner behind
    // the eye.
    static float ScreenMotion(const Mat4& inViewProjection, int inWidth, int inHeight, const Mat4& inBefore,
                              const Mat4& inNow, const Vec3& inHalfSize);
    static float ScreenMotion(const Mat4& inViewProjection, int inWidth, int inHeight, const Mat4& inBefore,
                              const Mat4& inNow, float inRadius) {
        return ScreenMotion(inViewProjection, inWidth, inHeight, inBefore, inNow, Vec3(inRadius));
    }

private:
    struct ItemLook {
        const void* key;
        uint64_t state;
        Mat4 world;
        Vec3 halfSize;
        size_t view;
    };
    struct ViewLook {
        Mat4 viewProjection;
        int width, height;
    };
    struct TurnLook {
        float degrees, pixelsPerDegree;
    };
    struct Description {
        double time = 0.0;
        bool valid = false;
        bool overflow = false;
        uint64_t exact = 0;
        std::vector<ItemLook> items;
        std::vector<ViewLook> views;
        std::vector<TurnLook> turns;
    };

    Description m_shown;
    Description m_told;
    size_t m_capacity;
};

} // namespace lj
