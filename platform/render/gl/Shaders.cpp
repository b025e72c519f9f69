#include "Shaders.h"

namespace lj::shaders {

// Lit, textured, instanced primitives: one directional light, hemisphere ambient, a soft
// highlight, blob shadows cast straight down, linear fog.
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
uniform mat4 uShadowMatrix;       // world to shadow-map coordinates (0..1)
uniform float uShadowNormalOffset;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vGloss;
out vec4 vShadow;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // The cofactor matrix keeps normals right under non-uniform scale, without an inverse.
    mat3 normalMatrix = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    // A mirrored object's cofactors point inward; turn them back out.
    float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
    vNormal = normalMatrix * aNormal * handedness;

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
    vColor = aColor;
    vGloss = aParams.z;
    vWorldPosition = world.xyz;
    // Looking the shadow up a little off the surface keeps it from shadowing itself.
    vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(#version 300 es
precision highp float;

in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vGloss;
in vec4 vShadow;

uniform sampler2D uMainTexture;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadow;  // on, texel size
uniform sampler2D uTopTexture;
uniform int uHasTopTexture;
uniform int uEmissive;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
uniform int uBlobCount;
uniform vec4 uBlobs[8];       // origin xyz, radius
uniform vec2 uBlobParams[8];  // opacity, fade distance

out vec4 fragColor;

float BlobShade(vec3 p, vec3 n) {
    float shade = 1.0;
    if (n.y < 0.2) return shade;
    for (int i = 0; i < 8; ++i) {
        if (i >= uBlobCount) break;
        float height = uBlobs[i].y - p.y;
        if (height < -0.05) continue;
        float fade = 1.0 - clamp(height / uBlobParams[i].y, 0.0, 1.0);
        // The disc widens a little with height, like a soft real shadow.
        float radius = uBlobs[i].w * (1.0 + 0.15 * max(height, 0.0));
        float r = length(p.xz - uBlobs[i].xz) / radius;
        float disc = 1.0 - smoothstep(0.35, 1.0, r);
        shade *= 1.0 - uBlobParams[i].x * disc * fade * smoothstep(0.2, 0.6, n.y);
    }
    return shade;
}

float ShadowAt(vec4 coord) {
    if (uShadow.x < 0.5) return 1.0;
    vec3 p = coord.xyz / coord.w;
    float edge = max(abs(p.x - 0.5), abs(p.y - 0.5)) * 2.0;
    if (edge >= 1.0 || p.z >= 1.0) return 1.0;
    // Four filtered taps: soft edges without a blur pass.
    float t = uShadow.y * 0.75;
    float lit = texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
                texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0));
    // Fade out toward the border of the shadowed area instead of ending in a line.
    return mix(lit * 0.25, 1.0, smoothstep(0.85, 1.0, edge));
}

void main() {
    vec3 n = normalize(vNormal);
    vec4 texel = (uHasTopTexture == 1 && n.y > 0.7) ? texture(uTopTexture, vUv) : texture(uMainTexture, vUv);
    vec4 albedo = texel * vColor;
    if (albedo.a < 0.02) discard;

    vec3 color;
    if (uEmissive == 1) {
        color = albedo.rgb;
    } else {
        vec3 toLight = -uLightDirection;
        float ndl = dot(n, toLight);
        // Wrapped diffuse: the shade side keeps some form instead of going flat.
        float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 toEye = normalize(uCameraPosition - vWorldPosition);
        vec3 halfway = normalize(toLight + toEye);
        float power = mix(8.0, 128.0, vGloss);
        float highlight = pow(max(dot(n, halfway), 0.0), power) * vGloss * step(0.0, ndl);
        // A faint sky-coloured rim lifts silhouettes off the background.
        float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.18;
        float shade = BlobShade(vWorldPosition, n);
        // Shade keeps a little of the sun, as light scattered by the bright sky would.
        float sun = shade * mix(0.2, 1.0, ShadowAt(vShadow));
        color = albedo.rgb * (ambient * mix(1.0, shade, 0.7) + uLightColor * diffuse * sun) +
                uLightColor * highlight * sun + uAmbientSky * rim;
    }

    // A soft shoulder instead of a hard clip: bright lit tops keep their colour and texture.
    vec3 over = max(color - 0.8, 0.0);
    color = min(color, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));

    if (uFog.z > 0.5) {
        float distance = length(uCameraPosition - vWorldPosition);
        float amount = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, amount);
    }
    fragColor = vec4(color, albedo.a);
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

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The sky: one triangle over the whole view at the far plane; each pixel looks up its view ray.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vClip;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vClip = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;

in vec2 vClip;

uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDirection;  // toward the sun
uniform vec3 uSunColor;
uniform float uRotation;     // radians
uniform float uCloudCover;
uniform sampler2D uClouds;

out vec4 fragColor;

void main() {
    vec4 farPoint = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(vClip, -1.0, 1.0);
    vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);

    float up = ray.y;
    vec3 color = up >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.55)) : mix(uHorizon, uBottom, pow(-up, 0.4));

    // Clouds on a high flat layer, turned about the vertical axis by the sky's rotation.
    float c = cos(uRotation);
    float s = sin(uRotation);
    vec3 turned = vec3(c * ray.x + s * ray.z, ray.y, -s * ray.x + c * ray.z);
    if (turned.y > 0.0) {
        vec2 layer = turned.xz / (turned.y + 0.12) * 0.22;
        float density = texture(uClouds, layer).r * 0.65 + texture(uClouds, layer * 2.7 + 0.31).r * 0.35;
        float cover = smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover + 0.35, density);
        cover *= smoothstep(0.0, 0.18, turned.y);
        vec3 cloud = mix(vec3(0.82, 0.86, 0.93), vec3(1.0), smoothstep(0.3, 0.9, density));
        color = mix(color, cloud, cover * 0.9);
    }

    float sun = max(dot(ray, uSunDirection), 0.0);
    color += uSunColor * (pow(sun, 900.0) * 1.4 + pow(sun, 24.0) * 0.18);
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

const char* const kEffectFragment = R"(#version 300 es
precision mediump float;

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

const char* const kCanvasFragment = R"(#version 300 es
precision mediump float;

in vec2 vUv;
in vec4 vColor;
in vec4 vLocal;
in vec4 vShape;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    vec2 p = vLocal.xy;
    vec2 halfSize = vLocal.zw;
    float coverage = 1.0;
    if (vShape.x > 0.5 && vShape.x < 1.5) {
        // Rounded rectangle: distance to the edge, one pixel of soft edge.
        float r = min(vShape.y, min(halfSize.x, halfSize.y));
        vec2 q = abs(p) - (halfSize - r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    } else if (vShape.x > 1.5) {
        // Ellipse filling the rectangle.
        vec2 e = p / max(halfSize, vec2(0.5));
        float d = (length(e) - 1.0) / max(length(fwidth(e)), 1e-4);
        coverage = clamp(0.5 - d, 0.0, 1.0);
    }
    if (vShape.z > 0.5) {
        // Radial fill, clockwise from the top.
        float angle = atan(p.x, -p.y);
        if (angle < 0.0) angle += 6.2831853;
        if (angle > vShape.w * 6.2831853) discard;
    }
    color.a *= coverage;
    if (color.a <= 0.002) discard;
    fragColor = color;
}
)";

} // namespace lj::shaders
