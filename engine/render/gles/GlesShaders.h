#pragma once
// GLSL 300 es sources of the back end: one vertex shader for every material, a lit and an unlit
// fragment shader, and the full-screen copy.
namespace vk::gles {

inline constexpr const char* MeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uTexSt;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTexSt.xy + uTexSt.zw;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// Lights: uLightPos.w 0 = directional (xyz: the direction it shines), 1 = positional;
// uLightDir: spot axis and the cosine of the half cone (below -1.5 for a point light);
// uLightColor: colour x intensity and the range.
inline constexpr const char* LitFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform float uMipBias;
uniform float uSmoothness;
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightDir[8];
uniform vec4 uLightColor[8];
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv, uMipBias) * uColor * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uEye - vWorld);
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    float shininess = mix(4.0, 256.0, uSmoothness);
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 l;
        float att = 1.0;
        if (uLightPos[i].w == 0.0) {
            l = -uLightPos[i].xyz;
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            l = d / max(dist, 1e-5);
            float r = clamp(dist / max(uLightColor[i].a, 1e-4), 0.0, 1.0);
            att = (1.0 - r * r) * (1.0 - r * r) / (1.0 + 4.0 * r * r);
            if (uLightDir[i].w > -1.5) {
                float c = dot(-l, uLightDir[i].xyz);
                att *= smoothstep(uLightDir[i].w, mix(uLightDir[i].w, 1.0, 0.3), c);
            }
        }
        float ndl = max(dot(n, l), 0.0);
        diffuse += uLightColor[i].rgb * ndl * att;
        vec3 h = normalize(l + v);
        specular += uLightColor[i].rgb * pow(max(dot(n, h), 0.0), shininess) * uSmoothness * ndl * att;
    }
    fragColor = vec4(base.rgb * diffuse + specular + uEmission, base.a);
}
)";

inline constexpr const char* UnlitFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uMipBias;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv, uMipBias) * uColor * vColor;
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
