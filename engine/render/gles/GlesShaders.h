#pragma once
// GLSL 300 es sources of the back end: one vertex shader for every material, a lit and an unlit
// fragment shader, and the full-screen copy. The mesh shaders get "#version 300 es" and their
// variant's defines (LIT, PIXEL_LIGHTS, TEXTURED) put in front when they are built.
namespace vk::gles {

// Directional lights are summed per vertex (exact for the flat faces of boxes and walls, and cheap
// on a software rasteriser); spot and point lights per pixel in the "pixel lights" variant. Whatever
// is the same for every pixel of a vertex-lit or unlit triangle is folded into the vertex colour
// (the rasteriser interpolates each varying for every pixel): without pixel lights and a texture,
// a pixel is just the interpolated colour.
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
uniform int uDirCount;
uniform vec3 uDirDir[4];
uniform vec3 uDirColor[4];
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
#ifdef LIT
    vec3 v = normalize(uEye - vWorld);
    // Faces seen from behind (two-sided materials) are lit on the side the eye is on.
    vec3 n = dot(vNormal, v) < 0.0 ? -vNormal : vNormal;
    float shininess = mix(4.0, 256.0, uSmoothness);
    vDiffuse = uAmbient;
    vSpecular = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= uDirCount) break;
        vec3 l = -uDirDir[i];
        float ndl = max(dot(n, l), 0.0);
        vDiffuse += uDirColor[i] * ndl;
        vSpecular += uDirColor[i] * pow(max(dot(n, normalize(l + v)), 0.0), shininess) * uSmoothness * ndl;
    }
#ifndef PIXEL_LIGHTS
    // Nothing is added per pixel: the vertex colour carries the lighting, one varying fewer.
    vColor.rgb *= vDiffuse;
#ifndef TEXTURED
    // Nor is anything sampled: the whole colour is the vertex's.
    vColor = vec4(vColor.rgb * uColor.rgb + vSpecular + uEmission, vColor.a * uColor.a);
#endif
#endif
#elif !defined(TEXTURED)
    vColor *= uColor;
#endif
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// Pixel lights: uLightPos = position, uLightDir = spot axis and the cosine of the half cone (below
// -1.5 for a point light), uLightColor = colour x intensity and the range.
inline constexpr const char* LitFragment = R"(
precision highp float;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uMipBias;
#ifdef PIXEL_LIGHTS
uniform vec3 uEye;
uniform float uSmoothness;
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
#ifdef TEXTURED
    vec4 base = texture(uTexture, vUv, uMipBias) * uColor * vColor;
#else
    vec4 base = uColor * vColor;
#endif
    vec3 specular = vSpecular;
#ifdef PIXEL_LIGHTS
    vec3 diffuse = vDiffuse;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uEye - vWorld);
    float shininess = mix(4.0, 256.0, uSmoothness);
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-5);
        float r = clamp(dist / max(uLightColor[i].a, 1e-4), 0.0, 1.0);
        float att = (1.0 - r * r) * (1.0 - r * r) / (1.0 + 4.0 * r * r);
        if (uLightDir[i].w > -1.5)
            att *= smoothstep(uLightDir[i].w, mix(uLightDir[i].w, 1.0, 0.3), dot(-l, uLightDir[i].xyz));
        float ndl = max(dot(n, l), 0.0);
        diffuse += uLightColor[i].rgb * ndl * att;
        specular += uLightColor[i].rgb * pow(max(dot(n, normalize(l + v)), 0.0), shininess) * uSmoothness * ndl * att;
    }
    fragColor = vec4(base.rgb * diffuse + specular + uEmission, base.a);
#elif defined(TEXTURED)
    fragColor = vec4(base.rgb + specular + uEmission, base.a);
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
