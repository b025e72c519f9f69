#include "Shaders.h"

namespace lj::shaders {

// Lit, textured, instanced primitives: one directional light, hemisphere ambient, a soft
// highlight, blob shadows cast straight down, linear fog. A software rasteriser pays for both
// sides of every branch and for every instruction of every pixel, so the features are variants by
// define: TOP_TEXTURE (a second image for faces that look up), SHADOWS (the sun's shadow map),
// BLOBS (blob shadows, for what lies under one), EMISSIVE (unlit), CUTOUT (see-through texels are
// cut away; without it the depth test rejects hidden pixels before they are shaded).
//
// Lighting is worked out per vertex and interpolated: exact for the flat faces of boxes and
// planes under a directional light, and a fraction of the cost. PER_PIXEL keeps it per pixel for
// rounded shapes, whose highlights would otherwise show their facets.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aParams;

uniform mat4 uViewProjection;
uniform int uBoxMapping;
uniform vec3 uCameraPosition;
uniform vec3 uFog;  // start, 1 / (end - start), 1 with fog and 0 without
#ifdef SHADOWS
uniform mat4 uShadowMatrix;  // world to shadow-map coordinates (0..1)
uniform float uShadowNormalOffset;
out vec3 vShadow;
#endif

out vec2 vUv;
out vec4 vMisc;  // alpha, faces up (top texture), facing up (blob shadows), fog
#if defined(PER_PIXEL) || defined(BLOBS)
out vec3 vWorldPosition;
#endif
#ifdef PER_PIXEL
out vec3 vNormal;
out vec3 vColor;
out float vGloss;
#else
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vAmbient;  // base colour times the ambient light (emissive: the base colour)
#ifndef EMISSIVE
out vec3 vGlow;     // the sun's highlight
#if defined(SHADOWS) || defined(BLOBS)
out vec3 vDiffuse;  // base colour times the sun's diffuse light
out vec3 vRim;      // the sky-coloured rim
#endif
#endif
#endif

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // The cofactor matrix keeps normals right under non-uniform scale, without an inverse.
    mat3 normalMatrix = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    // A mirrored object's cofactors point inward; turn them back out.
    float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
    vec3 normal = normalize(normalMatrix * aNormal * handedness);

    vec2 uv = aUv;
    if (uBoxMapping == 1) {
        vec3 s = vec3(length(m[0]), length(m[1]), length(m[2]));
        vec3 n = abs(aNormal);
        if (n.y > 0.5) {
            uv = vec2(aPosition.x * s.x, aPosition.z * s.z) * 0.5;
        } else {
            // Sides: v spans the full height once (the grass lip stays on top); u keeps texels square.
            float across = n.x > 0.5 ? aPosition.z * s.z : aPosition.x * s.x;
            uv = vec2(across / max(s.y, 0.001), 0.5 - aPosition.y);
        }
    }
    vUv = uv * aParams.xy;

    vec3 toCamera = uCameraPosition - world.xyz;
    float distance = length(toCamera);
    float fog = clamp((distance - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    vMisc = vec4(aColor.a, step(0.7, normal.y), smoothstep(0.2, 0.6, normal.y), fog);
#if defined(PER_PIXEL) || defined(BLOBS)
    vWorldPosition = world.xyz;
#endif
#ifdef PER_PIXEL
    vNormal = normal;
    vColor = aColor.rgb;
    vGloss = aParams.z;
#elif defined(EMISSIVE)
    vAmbient = aColor.rgb;
#else
    vec3 toLight = -uLightDirection;
    float ndl = dot(normal, toLight);
    // Wrapped diffuse: the shade side keeps some form instead of going flat.
    float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
    vec3 ambient = aColor.rgb * mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
    vec3 sunlight = aColor.rgb * uLightColor * diffuse;
    vec3 toEye = toCamera / max(distance, 1e-4);
    float gloss = aParams.z;
    float highlight = pow(max(dot(normal, normalize(toLight + toEye)), 0.0), mix(8.0, 128.0, gloss)) * gloss;
    vec3 glow = uLightColor * highlight * step(0.0, ndl);
    // A faint sky-coloured rim lifts silhouettes off the background.
    float edgeOn = 1.0 - max(dot(normal, toEye), 0.0);
    vec3 rim = uAmbientSky * (edgeOn * edgeOn * edgeOn * 0.18);
    if (aParams.w > 0.5) {
        // A glowing part keeps its own colour: no light, shadow or blob falls on it.
        ambient = aColor.rgb;
        sunlight = vec3(0.0);
        glow = vec3(0.0);
        rim = vec3(0.0);
        vMisc.z = 0.0;
    }
#if defined(SHADOWS) || defined(BLOBS)
    vAmbient = ambient;
    vDiffuse = sunlight;
    vGlow = glow;
    vRim = rim;
#else
    // Nothing shades the sun per pixel: its light folds into the other terms, four fewer
    // values for every pixel to interpolate.
    vAmbient = ambient + sunlight;
    vGlow = glow + rim;
#endif
#endif
#ifdef SHADOWS
    // Looking the shadow up a little off the surface keeps it from shadowing itself. The light's
    // projection is orthographic: no divide by w.
    vShadow = (uShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset, 1.0)).xyz;
#endif
    gl_Position = uViewProjection * world;
}
)";

// BLOBS needs at least one blob, because blob 0 is read without a check, and the arrays limit the
// count to 8. A blob's disc is full out to 0.35 of its radius and gone at about 0.92, the roots of
// 0.1225 and 0.85. Full map shadow leaves 0.2 of the sun, and full blob shade leaves 0.3 of the
// ambient light. The shoulder leaves values up to 0.8 alone: 1.0 gives x = 1, a divisor of about
// 2.67 and a result of 0.925, so bright colours approach 1 without reaching it.
const char* const kLitFragment = R"(#version 300 es
precision highp float;

in vec2 vUv;
in vec4 vMisc;
#if defined(PER_PIXEL) || defined(BLOBS)
in vec3 vWorldPosition;
#endif
#ifdef PER_PIXEL
in vec3 vNormal;
in vec3 vColor;
in float vGloss;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
#else
in vec3 vAmbient;
#ifndef EMISSIVE
in vec3 vGlow;
#if defined(SHADOWS) || defined(BLOBS)
in vec3 vDiffuse;
in vec3 vRim;
#endif
#endif
#endif

uniform sampler2D uMainTexture;
#ifdef TOP_TEXTURE
uniform sampler2D uTopTexture;
#endif
#ifdef SHADOWS
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
#endif
uniform vec3 uFogColor;
#ifdef BLOBS
uniform int uBlobCount;
uniform vec4 uBlobs[8];       // origin xyz, radius
uniform vec2 uBlobParams[8];  // opacity, 1 / fade distance
#endif

out vec4 fragColor;

#ifdef BLOBS
float Blob(int i, vec3 p, float facing) {
    float height = uBlobs[i].y - p.y;
    float fade = (1.0 - clamp(height * uBlobParams[i].y, 0.0, 1.0)) * step(-0.05, height);
    // The disc widens a little with height, like a soft real shadow.
    float radius = uBlobs[i].w * (1.0 + 0.15 * max(height, 0.0));
    // Squared distances spare a root; the edges are set so the disc keeps its soft rim.
    vec2 d = p.xz - uBlobs[i].xz;
    float disc = 1.0 - smoothstep(0.1225, 0.85, dot(d, d) / (radius * radius));
    return 1.0 - uBlobParams[i].x * disc * fade * facing;
}

float BlobShade(vec3 p, float facing) {
    // No blob reaches most surfaces drawn with this program: the loop ends before it starts.
    float shade = 1.0;
    for (int i = 0; i < uBlobCount; ++i) shade *= Blob(i, p, facing);
    return shade;
}
#endif

#ifdef SHADOWS
float ShadowAt(vec3 p) {
    float edge = max(abs(p.x - 0.5), abs(p.y - 0.5)) * 2.0;
    // One filtered lookup: the comparison is blended over the four nearest texels.
    float lit = texture(uShadowMap, p);
    lit = (edge >= 1.0 || p.z >= 1.0) ? 1.0 : lit;
    // Fade out toward the border of the shadowed area instead of ending in a line.
    return mix(lit, 1.0, smoothstep(0.85, 1.0, edge));
}
#endif

void main() {
#ifdef TOP_TEXTURE
    vec4 texel = vMisc.y > 0.5 ? texture(uTopTexture, vUv) : texture(uMainTexture, vUv);
#else
    vec4 texel = texture(uMainTexture, vUv);
#endif
    float alpha = texel.a * vMisc.x;
#ifdef CUTOUT
    if (alpha < 0.02) discard;
#endif

#ifdef BLOBS
    float shade = BlobShade(vWorldPosition, vMisc.z);
#else
    float shade = 1.0;
#endif
    // Shade keeps a little of the sun, as light scattered by the bright sky would.
#ifdef SHADOWS
    float sun = shade * mix(0.2, 1.0, ShadowAt(vShadow));
#else
    float sun = shade;
#endif

#if defined(EMISSIVE) && defined(PER_PIXEL)
    vec3 color = texel.rgb * vColor;
#elif defined(EMISSIVE)
    vec3 color = texel.rgb * vAmbient;
#elif defined(PER_PIXEL)
    vec3 n = normalize(vNormal);
    vec3 toLight = -uLightDirection;
    float ndl = dot(n, toLight);
    float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    float highlight = pow(max(dot(n, normalize(toLight + toEye)), 0.0), mix(8.0, 128.0, vGloss)) * vGloss *
                      step(0.0, ndl);
    float edgeOn = 1.0 - max(dot(n, toEye), 0.0);
    vec3 albedo = texel.rgb * vColor;
    vec3 color = albedo * (ambient * mix(1.0, shade, 0.7) + uLightColor * diffuse * sun) +
                 uLightColor * highlight * sun + uAmbientSky * (edgeOn * edgeOn * edgeOn * 0.18);
#elif defined(SHADOWS) || defined(BLOBS)
    vec3 color = texel.rgb * (vAmbient * mix(1.0, shade, 0.7) + vDiffuse * sun) + vGlow * sun + vRim;
#else
    vec3 color = texel.rgb * vAmbient + vGlow;
#endif

    // A soft shoulder instead of a hard clip: bright lit tops keep their colour and texture. The
    // curve is 1 - exp(-x), with exp(x) taken to its cube term: one division instead of three exps.
    vec3 x = max(color - 0.8, 0.0) * 5.0;
    color = min(color, 0.8) + 0.2 * (1.0 - 1.0 / (1.0 + x * (1.0 + x * (0.5 + x * (1.0 / 6.0)))));
    fragColor = vec4(mix(color, uFogColor, vMisc.w), alpha);
}
)";

// Depth from the light, for the shadow map.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;

uniform mat4 uLightViewProjection;

void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// The main function is empty because the depth comes from gl_Position and is written by the
// rasteriser; there is no colour output. No texture is read and nothing is discarded, so a surface
// casts the shadow of its whole geometry, see-through texels included.
const char* const kShadowFragment = R"(#version 300 es
precision highp float;
void main() {}
)";

// The sky: one triangle over the whole view at the far plane; each pixel looks along its view
// ray. The ray (unnormalised) is linear across the screen, so the corners work it out and the
// pixels only interpolate it.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A rectangle over the viewport (a strip of four corners), on the far plane, with the picture's
// corners on the viewport's.
const char* const kPictureVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vUv = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    gl_Position = vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const kPictureFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    fragColor = texture(uPicture, vUv);
}
)";

// Exponents below 1 make the colour leave the horizon quickly: at up = 0.25 it is already about
// 0.47 of the way to the top colour. The 0.12 in the cloud divisor keeps the layer finite at the
// horizon. A cover of 0.4 starts clouds at density 0.6 and has them full at 0.95; a cover of 0
// gives none, as density does not pass 1. The disc ends where the cosine falls below 1 - 1/225,
// about 5.4 degrees from the sun's centre, and the glow is the 24th power of the cosine.
// uSunDirection must be a unit vector for both.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;

in vec3 vRay;

uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDirection;  // toward the sun
uniform vec3 uSunColor;
uniform vec2 uRotation;      // cosine and sine of the clouds' turn
uniform float uCloudCover;
uniform sampler2D uClouds;   // density in alpha

out vec4 fragColor;

void main() {
    vec3 ray = normalize(vRay);
    float up = ray.y;
    // One power for both halves: toward the top colour above the horizon, the bottom one below.
    bool above = up >= 0.0;
    vec3 color = mix(uHorizon, above ? uTop : uBottom, pow(abs(up), above ? 0.55 : 0.4));

    // Clouds on a high flat layer above the horizon, turned about the vertical axis by the sky's
    // rotation. Below the horizon they fade to nothing (and the layer stays finite).
    vec2 turned = vec2(uRotation.x * ray.x + uRotation.y * ray.z, uRotation.x * ray.z - uRotation.y * ray.x);
    vec2 layer = turned / (max(up, 0.0) + 0.12) * 0.22;
    float density = texture(uClouds, layer).a;
    float cover = smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover + 0.35, density) * smoothstep(0.0, 0.18, up);
    vec3 cloud = mix(vec3(0.82, 0.86, 0.93), vec3(1.0), smoothstep(0.3, 0.9, density));
    color = mix(color, cloud, cover * 0.9);

    // The sun: a small bright disc and a wide soft glow, both from products rather than powers.
    float sun = max(dot(ray, uSunDirection), 0.0);
    float disc = max(1.0 - (1.0 - sun) * 225.0, 0.0);
    disc *= disc;
    disc *= disc;
    float s2 = sun * sun;
    float s4 = s2 * s2;
    float s8 = s4 * s4;
    color += uSunColor * (disc * 1.4 + s8 * s8 * s8 * 0.18);
    fragColor = vec4(color, 1.0);
}
)";

// Particles: one camera-facing quad per instance, a triangle strip of four corners.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec4 aCenterSize;  // world position, size
layout(location = 1) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;

out vec2 vUv;
out vec4 vColor;
out float vDistance;

void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vec3 world = aCenterSize.xyz + (uCameraRight * (corner.x - 0.5) + uCameraUp * (corner.y - 0.5)) * aCenterSize.w;
    vUv = vec2(corner.x, 1.0 - corner.y);
    vColor = aColor;
    vDistance = length(world - uCameraPosition);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Trails: ribbons built on the CPU, already facing the camera.
const char* const kRibbonVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;

out vec2 vUv;
out vec4 vColor;
out float vDistance;

void main() {
    vUv = aUv;
    vColor = aColor;
    vDistance = length(aPosition - uCameraPosition);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Here uFog carries start, end and an on switch, not the inverse span the lit sources expect, so
// the two cannot share one value. With start 10 and end 60, a fragment at distance 35 has fog 0.5:
// an additive one loses half its light, another is mixed half way to the fog colour. The additive
// branch has already multiplied by alpha and writes alpha 1, so its blending must add the colour
// as it is. The bound of 0.001 covers equal start and end.
const char* const kEffectFragment = R"(#version 300 es
precision highp float;

in vec2 vUv;
in vec4 vColor;
in float vDistance;

uniform sampler2D uTexture;
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
uniform int uAdditive;

out vec4 fragColor;

void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    float fog = uFog.z > 0.5 ? clamp((vDistance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) : 0.0;
    if (uAdditive == 1) {
        // Light added to the scene fades with the fog instead of turning fog-coloured.
        fragColor = vec4(color.rgb * color.a * (1.0 - fog), 1.0);
    } else {
        fragColor = vec4(mix(color.rgb, uFogColor, fog), color.a);
    }
}
)";

// The canvas: screen-pixel quads, textured or drawn as crisp shapes, with image fills.
const char* const kCanvasVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;  // screen pixels, y down
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocal;     // position from the rect's centre, the rect's half size
layout(location = 4) in vec4 aShape;     // kind, corner radius, radial fill on, fill amount

uniform vec2 uScreen;

out vec2 vUv;
out vec4 vColor;
out vec4 vLocal;
out vec4 vShape;

void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Variants by define: TEXTURED (a sprite or glyphs; otherwise the plain colour), ROUNDED or
// ELLIPSE (a shape cut from the rectangle), RADIAL (a clockwise fill from the top).
const char* const kCanvasFragment = R"(#version 300 es
precision highp float;

in vec2 vUv;
in vec4 vColor;
#if defined(ROUNDED) || defined(ELLIPSE) || defined(RADIAL)
in vec4 vLocal;
in vec4 vShape;
#endif

#ifdef TEXTURED
uniform sampler2D uTexture;
#endif

out vec4 fragColor;

void main() {
#ifdef TEXTURED
    vec4 color = texture(uTexture, vUv) * vColor;
#else
    vec4 color = vColor;
#endif
#if defined(ROUNDED) || defined(ELLIPSE) || defined(RADIAL)
    vec2 p = vLocal.xy;
    vec2 halfSize = vLocal.zw;
#endif
#ifdef ROUNDED
    // Rounded rectangle: distance to the edge, one pixel of soft edge.
    float r = min(vShape.y, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - (halfSize - r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    color.a *= clamp(0.5 - d, 0.0, 1.0);
#endif
#ifdef ELLIPSE
    // Ellipse filling the rectangle.
    vec2 e = p / max(halfSize, vec2(0.5));
    float d = (length(e) - 1.0) / max(length(fwidth(e)), 1e-4);
    color.a *= clamp(0.5 - d, 0.0, 1.0);
#endif
#ifdef RADIAL
    // Radial fill, clockwise from the top.
    float angle = atan(p.x, -p.y);
    if (angle < 0.0) angle += 6.2831853;
    color.a *= step(angle, vShape.w * 6.2831853);
#endif
    fragColor = color;
}
)";

} // namespace lj::shaders
