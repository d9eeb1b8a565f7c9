#pragma once
// GLSL 300 es sources of the back end: one vertex shader for every material, a lit and an unlit
// fragment shader, and the full-screen copy. The mesh shaders get "#version 300 es", their variant's
// defines (LIT, PIXEL_LIGHTS, NORMAL_MAP, TEXTURED), the float precision and the shared lighting put in
// front when they are built.
namespace vk::gles {

// Lighting shared by both mesh stages (put in front of each). Surfaces are metal/roughness: colours are
// sRGB and lit in linear light, the sum is tone mapped (bright light rolls off instead of
// clipping) and turned back to sRGB. Light colours and the ambient are linear.
inline constexpr const char* MeshLighting = R"(
const float Pi = 3.14159265;
// sRGB's curve as a power of 2: a multiply and a square root per pixel instead of two pow.
vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToDisplay(vec3 c) { return sqrt(c); }
// Unchanged up to the knee, then an exponential shoulder towards white.
vec3 ToneMap(vec3 x)
{
    const float knee = 0.6;
    vec3 shoulder = knee + (1.0 - knee) * (1.0 - exp((knee - x) / (1.0 - knee)));
    return mix(x, shoulder, step(knee, x));
}
// Cook-Torrance with a GGX distribution and Schlick's Fresnel; the diffuse sum is left for the caller
// to multiply by the surface's diffuse colour.
void AddLight(vec3 n, vec3 v, vec3 l, vec3 radiance, float roughness, vec3 f0, inout vec3 diffuse, inout vec3 specular)
{
    float ndl = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float ndh = max(dot(n, h), 0.0);
    float ndv = max(dot(n, v), 1e-3);
    float a = roughness * roughness;
    float a2 = a * a;
    float d = ndh * ndh * (a2 - 1.0) + 1.0;
    float k = 0.5 * a;
    float visibility = 0.25 / ((ndl * (1.0 - k) + k) * (ndv * (1.0 - k) + k));
    vec3 fresnel = f0 + (1.0 - f0) * pow(1.0 - max(dot(v, h), 0.0), 5.0);
    diffuse += radiance * ndl;
    specular += radiance * fresnel * (a2 / (d * d) * visibility * ndl);
}
// The room's light from every side: brighter from above, and reflected by metal as a soft sheen
// (an analytic fit of the reflection's strength by roughness and angle).
vec3 AmbientDiffuse(vec3 ambient, vec3 n) { return ambient * (0.7 + 0.3 * n.y); }
vec3 AmbientSpecular(vec3 ambient, vec3 f0, float roughness, float ndv)
{
    vec4 r = roughness * vec4(-1.0, -0.0275, -0.572, 0.022) + vec4(1.0, 0.0425, 1.04, -0.04);
    float a004 = min(r.x * r.x, exp2(-9.28 * ndv)) * r.x + r.y;
    vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
    return ambient * (f0 * ab.x + ab.y);
}
// Spot and point lights: uLightPos = position, uLightDir = spot axis and the cosine of the half cone
// (below -1.5 for a point light), uLightColor = colour x intensity and the range.
float Attenuation(vec4 pos, vec4 dir, float range, vec3 world, out vec3 l)
{
    vec3 d = pos.xyz - world;
    float dist = length(d);
    l = d / max(dist, 1e-5);
    float r = clamp(dist / max(range, 1e-4), 0.0, 1.0);
    float att = (1.0 - r * r) * (1.0 - r * r) / (1.0 + 4.0 * r * r);
    if (dir.w > -1.5)
        att *= smoothstep(dir.w, mix(dir.w, 1.0, 0.3), dot(-l, dir.xyz));
    return att;
}
)";

// Directional lights are summed per vertex (exact for the flat faces of boxes and walls, and cheap
// on a software rasteriser); spot and point lights per vertex too unless the material asks for them per
// pixel (the "pixel lights" variant): large surfaces are tessellated finely enough for the cones.
// Whatever is the same for every pixel of a vertex-lit or unlit triangle is folded into the vertex
// colour (the rasteriser interpolates each varying for every pixel): without pixel lights and a
// texture, a pixel is just the interpolated colour. A normal-mapped surface bends its normal at every
// pixel, so all of its light (ambient and directional too) is worked out in the fragment stage.
inline constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uTexSt;
uniform vec4 uColor;
#ifdef LIT
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform float uSmoothness;
uniform float uMetallic;
uniform int uDirCount;
uniform vec3 uDirDir[4];
uniform vec3 uDirColor[4];
#ifndef PIXEL_LIGHTS
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightDir[8];
uniform vec4 uLightColor[8];
#endif
out vec3 vDiffuse;
out vec3 vSpecular;
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUv = aUv * uTexSt.xy + uTexSt.zw;
    vColor = aColor;
#if defined(LIT) && !defined(NORMAL_MAP)
    vec3 v = normalize(uEye - vWorld);
    // Faces seen from behind (two-sided materials) are lit on the side the eye is on.
    vec3 n = dot(vNormal, v) < 0.0 ? -vNormal : vNormal;
    vec3 albedo = ToLinear(aColor.rgb * uColor.rgb);
    // Highlights between vertices would flicker: per-vertex light keeps them broad.
#ifdef PIXEL_LIGHTS
    float roughness = max(1.0 - uSmoothness, 0.08);
#else
    float roughness = max(1.0 - uSmoothness, 0.3);
#endif
    vec3 f0 = mix(vec3(0.04), albedo, uMetallic);
    vec3 diffuse = AmbientDiffuse(uAmbient, n);
    vec3 specular = AmbientSpecular(uAmbient, f0, roughness, max(dot(n, v), 0.0));
    for (int i = 0; i < 4; ++i) {
        if (i >= uDirCount) break;
        AddLight(n, v, -uDirDir[i], uDirColor[i], roughness, f0, diffuse, specular);
    }
#ifndef PIXEL_LIGHTS
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 l;
        float att = Attenuation(uLightPos[i], uLightDir[i], uLightColor[i].a, vWorld, l);
        AddLight(n, v, l, uLightColor[i].rgb * att, roughness, f0, diffuse, specular);
    }
#endif
    vDiffuse = diffuse * (1.0 - uMetallic);
    vSpecular = specular;
#if !defined(PIXEL_LIGHTS) && !defined(TEXTURED)
    // Nor is anything sampled: the whole colour is the vertex's.
    vColor = vec4(ToDisplay(ToneMap(albedo * vDiffuse + vSpecular + uEmission)), aColor.a * uColor.a);
#endif
#elif !defined(LIT) && !defined(TEXTURED)
    vColor *= uColor;
#endif
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* LitFragment = R"(
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uMipBias;
#ifdef NORMAL_MAP
uniform sampler2D uNormalMap;
uniform float uNormalScale;
uniform vec3 uAmbient;
uniform highp int uDirCount; // shared with the vertex stage
uniform vec3 uDirDir[4];
uniform vec3 uDirColor[4];
#endif
#ifdef PIXEL_LIGHTS
uniform vec3 uEye;
uniform float uSmoothness;
uniform float uMetallic;
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightDir[8];
uniform vec4 uLightColor[8];
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vDiffuse;
in vec3 vSpecular;
out vec4 fragColor;
void main() {
#if defined(PIXEL_LIGHTS) || defined(TEXTURED)
#ifdef TEXTURED
    vec4 base = texture(uTexture, vUv, uMipBias) * uColor * vColor;
#else
    vec4 base = uColor * vColor;
#endif
    vec3 albedo = ToLinear(base.rgb);
#ifdef PIXEL_LIGHTS
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uEye - vWorld);
#ifdef NORMAL_MAP
    // The map's slopes (rgb) and a smoothness factor (alpha). The surface frame comes from how the
    // position and the texture coordinates change across the screen: the meshes need no tangents,
    // and on a software rasteriser the derivatives are a subtraction within the pixel quad.
    vec4 bump = texture(uNormalMap, vUv, uMipBias);
    vec3 tn = vec3((bump.xy * 2.0 - 1.0) * uNormalScale, bump.z * 2.0 - 1.0);
    vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
    vec2 duv1 = dFdx(vUv), duv2 = dFdy(vUv);
    vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    // t and b come out scaled by n . (dp1 x dp2), whose sign is the handedness of world to screen.
    float frame = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-30)) * sign(dot(n, cross(dp1, dp2)));
    n = normalize(t * (frame * tn.x) + b * (frame * tn.y) + n * tn.z);
    float roughness = max(1.0 - uSmoothness * bump.a, 0.08);
    vec3 f0 = mix(vec3(0.04), albedo, uMetallic);
    vec3 diffuse = AmbientDiffuse(uAmbient, n);
    vec3 specular = AmbientSpecular(uAmbient, f0, roughness, max(dot(n, v), 0.0));
    vec3 lit = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= uDirCount) break;
        AddLight(n, v, -uDirDir[i], uDirColor[i], roughness, f0, lit, specular);
    }
    diffuse *= 1.0 - uMetallic;
#else
    vec3 diffuse = vDiffuse;
    vec3 specular = vSpecular;
    float roughness = max(1.0 - uSmoothness, 0.08);
    vec3 f0 = mix(vec3(0.04), albedo, uMetallic);
    vec3 lit = vec3(0.0);
#endif
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 l;
        float att = Attenuation(uLightPos[i], uLightDir[i], uLightColor[i].a, vWorld, l);
        AddLight(n, v, l, uLightColor[i].rgb * att, roughness, f0, lit, specular);
    }
    diffuse += lit * (1.0 - uMetallic);
#else
    vec3 diffuse = vDiffuse;
    vec3 specular = vSpecular;
#endif
    fragColor = vec4(ToDisplay(ToneMap(albedo * diffuse + specular + uEmission)), base.a);
#else
    fragColor = vColor;
#endif
}
)";

inline constexpr const char* UnlitFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform highp vec4 uColor; // shared with the vertex stage
uniform float uMipBias;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    fragColor = texture(uTexture, vUv, uMipBias) * uColor * vColor;
#else
    fragColor = vColor;
#endif
}
)";

inline constexpr const char* BlitVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
uniform vec4 uScaleOffset;
out vec2 vUv;
void main() {
    vec2 uv = aPosition * 0.5 + 0.5;
    vUv = uv * uScaleOffset.xy + uScaleOffset.zw;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

inline constexpr const char* BlitFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv);
}
)";

} // namespace vk::gles
