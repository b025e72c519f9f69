/*
 * Generates the vertices and indices of the built-in shapes. Build picks a shape function, which
 * appends to one Builder through faces, discs or joined rings of vertices. The shape code need not
 * care about triangle winding, because a last pass over the finished mesh corrects it from the
 * vertex normals. That makes correct outward normals the one thing each shape must supply.
 */
#include "PrimitiveGeometry.h"

#include <cmath>
#include <utility>

namespace lj {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects one mesh. Indices returned by Vertex stay valid because vertices are only ever
// appended.
class Builder {
public:
    PrimitiveGeometry geometry;

    // Normalises the normal, so callers may pass one of any length but zero. Indices are 16 bits
    // wide, so a mesh may hold at most 65536 vertices; the sphere, with 33 x 17 = 561, is far
    // below that.
    uint16_t Vertex(const Vec3& inPosition, const Vec3& inNormal, const Vec2& inUv) {
        geometry.vertices.push_back({inPosition, glm::normalize(inNormal), inUv});
        return static_cast<uint16_t>(geometry.vertices.size() - 1);
    }
    void Triangle(uint16_t inA, uint16_t inB, uint16_t inC) {
        geometry.indices.insert(geometry.indices.end(), {inA, inB, inC});
    }
    // The corners must follow each other around the edge; the quad is split along the diagonal
    // from inA to inC.
    void QuadFace(uint16_t inA, uint16_t inB, uint16_t inC, uint16_t inD) {
        Triangle(inA, inB, inC);
        Triangle(inA, inC, inD);
    }

    // A flat face centred at inCenter spanned by inRight and inDown (half extents), facing inNormal.
    void Face(const Vec3& inCenter, const Vec3& inRight, const Vec3& inDown, const Vec3& inNormal) {
        const uint16_t a = Vertex(inCenter - inRight - inDown, inNormal, {0.0f, 0.0f});
        const uint16_t b = Vertex(inCenter + inRight - inDown, inNormal, {1.0f, 0.0f});
        const uint16_t c = Vertex(inCenter + inRight + inDown, inNormal, {1.0f, 1.0f});
        const uint16_t d = Vertex(inCenter - inRight + inDown, inNormal, {0.0f, 1.0f});
        QuadFace(a, b, c, d);
    }

    // A disc at height inY facing up (inUp) or down, uv laid out flat (a coin's face).
    void Disc(float inY, float inRadius, int inSegments, bool inUp) {
        const Vec3 normal(0.0f, inUp ? 1.0f : -1.0f, 0.0f);
        const uint16_t center = Vertex({0.0f, inY, 0.0f}, normal, {0.5f, 0.5f});
        const uint16_t first = static_cast<uint16_t>(geometry.vertices.size());
        // Runs to inSegments inclusive: the last rim vertex repeats the first position, so the
        // triangle loop needs no wrap-around. With 32 segments that is 1 + 33 vertices and 32
        // triangles.
        for (int i = 0; i <= inSegments; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(inSegments);
            const float x = std::cos(a);
            const float z = std::sin(a);
            // v falls as z grows, so the image's top row lies toward +z.
            Vertex({x * inRadius, inY, z * inRadius}, normal, {0.5f + 0.5f * x, 0.5f - 0.5f * z});
        }
        for (int i = 0; i < inSegments; ++i)
            Triangle(center, static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + i + 1));
    }

    // Rows of vertices (rings), each inSegments + 1 wide, joined into quads.
    void JoinRings(uint16_t inFirst, int inRings, int inSegments) {
        // One more than the segments, because each ring repeats its first point at the seam with u
        // = 1 instead of 0. Without it the last quad would squeeze the whole image backwards.
        const int width = inSegments + 1;
        for (int r = 0; r + 1 < inRings; ++r)
            for (int s = 0; s < inSegments; ++s) {
                // With 32 segments the first quad joins vertices 0, 1, 34 and 33, counted from
                // inFirst.
                const auto a = static_cast<uint16_t>(inFirst + r * width + s);
                const auto b = static_cast<uint16_t>(a + 1);
                const auto c = static_cast<uint16_t>(a + width + 1);
                const auto d = static_cast<uint16_t>(a + width);
                QuadFace(a, b, c, d);
            }
    }

    // Makes every triangle wind counter-clockwise seen from outside. In the left-handed world that
    // means cross(b - a, c - a) points inward, against the vertex normals.
    void Orient() {
        auto& v = geometry.vertices;
        auto& idx = geometry.indices;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const Vec3& a = v[idx[i]].position;
            const Vec3& b = v[idx[i + 1]].position;
            const Vec3& c = v[idx[i + 2]].position;
            const Vec3 n = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
            // Swapping two corners reverses the winding. The cube's front starts with b - a = (1,
            // 0, 0) and c - a = (1, -1, 0); their cross product (0, 0, -1) agrees with the normal,
            // so it is swapped. A triangle without area gives 0 and stays as it is.
            if (glm::dot(glm::cross(b - a, c - a), n) > 0.0f) std::swap(idx[i + 1], idx[i + 2]);
        }
    }
};

// Four vertices per side, 24 in all: sides sharing corners would also share normals and lose their
// hard edges.
void BuildCube(Builder& ioB) {
    const float h = 0.5f;
    // Each side's "down" runs toward -y so the image's top row sits at the top of the side.
    ioB.Face({0, 0, -h}, {h, 0, 0}, {0, -h, 0}, {0, 0, -1});  // front (toward a camera looking +z)
    ioB.Face({0, 0, h}, {-h, 0, 0}, {0, -h, 0}, {0, 0, 1});   // back
    ioB.Face({h, 0, 0}, {0, 0, h}, {0, -h, 0}, {1, 0, 0});    // right
    ioB.Face({-h, 0, 0}, {0, 0, -h}, {0, -h, 0}, {-1, 0, 0}); // left
    ioB.Face({0, h, 0}, {h, 0, 0}, {0, 0, -h}, {0, 1, 0});    // top
    ioB.Face({0, -h, 0}, {h, 0, 0}, {0, 0, h}, {0, -1, 0});   // bottom
}

// Rings run from the top pole (v = 0) to the bottom one (v = 1). Each pole is a whole ring of
// vertices at practically one point, each with its own u, so half the triangles there have next to
// no area.
void BuildSphere(Builder& ioB, float inRadius, int inSegments, int inRings) {
    const auto first = static_cast<uint16_t>(ioB.geometry.vertices.size());
    for (int r = 0; r <= inRings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(inRings);
        const float polar = v * kPi;
        for (int s = 0; s <= inSegments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(inSegments);
            const float a = u * 2.0f * kPi;
            const Vec3 n(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
            ioB.Vertex(n * inRadius, n, {u, v});
        }
    }
    ioB.JoinRings(first, inRings + 1, inSegments);
}

// The side alone, with horizontal normals. Caps are added as discs with their own vertices, which
// keeps the rim sharp.
void BuildCylinderSide(Builder& ioB, float inRadius, float inBottom, float inTop, int inSegments) {
    const auto first = static_cast<uint16_t>(ioB.geometry.vertices.size());
    for (int r = 0; r < 2; ++r) {
        const float y = r == 0 ? inTop : inBottom;
        for (int s = 0; s <= inSegments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(inSegments);
            const float a = u * 2.0f * kPi;
            const Vec3 n(std::cos(a), 0.0f, std::sin(a));
            ioB.Vertex({n.x * inRadius, y, n.z * inRadius}, n, {u, static_cast<float>(r)});
        }
    }
    ioB.JoinRings(first, 2, inSegments);
}

void BuildCapsule(Builder& ioB, int inSegments, int inCapRings) {
    // Radius 0.5, overall height 2: a cylinder from -0.5 to 0.5 between two half spheres.
    const float radius = 0.5f;
    const float half = 0.5f;
    const auto first = static_cast<uint16_t>(ioB.geometry.vertices.size());
    // The equator ring occurs twice, once for each half sphere. With 8 cap rings that makes 18
    // rings: rings 8 and 9 both get capIndex 8, a polar angle of 90 degrees, at y = 0.5 and y =
    // -0.5. The quads between them form the straight middle.
    const int rings = inCapRings * 2 + 2;
    for (int r = 0; r < rings; ++r) {
        const bool top = r <= inCapRings;
        const int capIndex = top ? r : r - 1;
        const float polar = static_cast<float>(capIndex) / static_cast<float>(inCapRings * 2) * kPi;
        const float centerY = top ? half : -half;
        for (int s = 0; s <= inSegments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(inSegments);
            const float a = u * 2.0f * kPi;
            const Vec3 n(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
            const Vec3 p = n * radius + Vec3(0.0f, centerY, 0.0f);
            // v follows the height, not the ring number, so the image is not stretched along the
            // middle: y = 1 gives 0, y = 0.5 gives 0.25 and y = -1 gives 1.
            ioB.Vertex(p, n, {u, (1.0f - p.y) * 0.5f});
        }
    }
    ioB.JoinRings(first, rings, inSegments);
}

void BuildCone(Builder& ioB, int inSegments) {
    const float radius = 0.5f;
    // The side's normal leans up by the slope (height 1 over radius 0.5).
    const float slope = radius / 1.0f;
    // Each segment has its own tip vertex, as a single shared one could hold only one normal and
    // one u. The tip takes the values halfway between the two base corners; for the first of 32
    // segments u is 1/64.
    for (int s = 0; s < inSegments; ++s) {
        const float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(inSegments);
        const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(inSegments);
        const float am = 0.5f * (a0 + a1);
        const Vec3 n0(std::cos(a0), slope, std::sin(a0));
        const Vec3 n1(std::cos(a1), slope, std::sin(a1));
        const Vec3 nm(std::cos(am), slope, std::sin(am));
        const float u0 = static_cast<float>(s) / static_cast<float>(inSegments);
        const float u1 = static_cast<float>(s + 1) / static_cast<float>(inSegments);
        const uint16_t tip = ioB.Vertex({0.0f, 0.5f, 0.0f}, nm, {0.5f * (u0 + u1), 0.0f});
        const uint16_t b0 = ioB.Vertex({std::cos(a0) * radius, -0.5f, std::sin(a0) * radius}, n0, {u0, 1.0f});
        const uint16_t b1 = ioB.Vertex({std::cos(a1) * radius, -0.5f, std::sin(a1) * radius}, n1, {u1, 1.0f});
        ioB.Triangle(tip, b0, b1);
    }
    // The base has its own rim vertices, facing down, apart from the side's sloped normals.
    ioB.Disc(-0.5f, radius, inSegments, false);
}

} // namespace

PrimitiveGeometry PrimitiveGeometry::Build(PrimitiveMesh inMesh) {
    Builder b;
    switch (inMesh) {
    case PrimitiveMesh::Cube:
        BuildCube(b);
        break;
    case PrimitiveMesh::Sphere:
        BuildSphere(b, 0.5f, 32, 16);
        break;
    case PrimitiveMesh::Cylinder:
        BuildCylinderSide(b, 0.5f, -0.5f, 0.5f, 32);
        b.Disc(0.5f, 0.5f, 32, true);
        b.Disc(-0.5f, 0.5f, 32, false);
        break;
    case PrimitiveMesh::Capsule:
        BuildCapsule(b, 24, 8);
        break;
    case PrimitiveMesh::Cone:
        BuildCone(b, 32);
        break;
    case PrimitiveMesh::Plane:
        // Down runs toward -z here, so the image's top row lies at +z, as on the cube's top.
        b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0, -0.5f}, {0, 1, 0});
        break;
    case PrimitiveMesh::Quad:
        b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, -0.5f, 0}, {0, 0, -1});
        break;
    }
    // Must come after the whole shape is built, since it visits only the triangles present.
    b.Orient();
    // The explicit move is needed: a member of a local object is not moved implicitly on return,
    // so the vectors would be copied.
    return std::move(b.geometry);
}

} // namespace lj
