#pragma once
// GLSL 300 es sources of the depth-of-field pass, drawn with the full-screen copy's vertex shader in
// three steps: a half-size picture with each pixel's signed blur radius, a gather blur over a disc at
// half size, and the composite that mixes the sharp picture with the blurred one at full size.
//
// Blur radii are in pixels: negative nearer than the focus, positive beyond it. The half-size picture
// keeps the radius in alpha as 0.5 + radius / (2 x uMaxRadius). The gather treats every tap as a disc
// of its own radius spread over the picture (weight: how much of the tap's light lands here), except
// that a tap farther than the pixel cannot spread over it beyond the pixel's own blur, so a sharp
// gun does not drown in the blurred room behind it and a blurred background does not creep over it.
namespace vk::gles {

// r(d) = uLens.y * (d - uLens.x) / d, clamped to +-uLens.z; uClip = near, far, orthographic (0/1).
inline constexpr const char* DepthOfFieldCommon = R"(
uniform sampler2D uDepth;
uniform vec3 uLens;
uniform vec3 uClip;
float ViewDistance(vec2 uv) {
    float z = texture(uDepth, uv).r;
    float n = uClip.x, f = uClip.y;
    if (uClip.z > 0.5) return n + z * (f - n);
    return 2.0 * n * f / (f + n - (z * 2.0 - 1.0) * (f - n));
}
float BlurRadius(vec2 uv) {
    float d = max(ViewDistance(uv), 1e-4);
    return clamp(uLens.y * (d - uLens.x) / d, -uLens.z, uLens.z);
}
)";

inline constexpr const char* DepthOfFieldPrefilter = R"(
uniform sampler2D uTexture;
in vec2 vUv;
out vec4 fragColor;
void main() {
    float r = BlurRadius(vUv);
    fragColor = vec4(texture(uTexture, vUv).rgb, 0.5 + 0.5 * r / uLens.z);
}
)";

// uMaxRadius and uSpacing (distance between tap rings) in half-size pixels; uTaps on the unit disc,
// spread evenly over its area; uTapArea = the area one tap stands for, in half-size pixels.
inline constexpr const char* DepthOfFieldBlur = R"(
uniform sampler2D uTexture;
uniform vec2 uTexel;
uniform float uMaxRadius;
uniform float uSpacing;
uniform float uTapArea;
uniform int uTapCount;
uniform vec2 uTaps[48];
in vec2 vUv;
out vec4 fragColor;
float Radius(float a) { return (a * 2.0 - 1.0) * uMaxRadius; }
void main() {
    float center = Radius(texture(uTexture, vUv).a);
    vec3 sum = vec3(0.0);
    float weights = 0.0;
    float nearSpread = 0.0;
    for (int i = 0; i < 48; ++i) {
        if (i >= uTapCount) break;
        vec2 offset = uTaps[i] * uMaxRadius;
        float r = length(offset);
        vec4 s = texture(uTexture, vUv + offset * uTexel);
        float sr = Radius(s.a);
        float reach = sr > center ? min(abs(sr), max(center, 0.0)) : abs(sr);
        float cover = clamp((reach - r) / uSpacing + 1.0, 0.0, 1.0);
        float w = cover * min(1.0, uTapArea / (3.14159265 * max(reach * reach, 0.25)));
        sum += s.rgb * w;
        weights += w;
        if (sr < 0.0) nearSpread = max(nearSpread, cover * -sr);
    }
    fragColor = vec4(sum / max(weights, 1e-4), clamp(max(abs(center), nearSpread) / uMaxRadius, 0.0, 1.0));
}
)";

// uBlurred: the blurred half-size picture, alpha = how far blur reaches this pixel / uLens.z. The
// depth is not read again at full size: on a software rasteriser that read costs more than the blur.
inline constexpr const char* DepthOfFieldComposite = R"(
uniform sampler2D uTexture;
uniform sampler2D uBlurred;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec4 sharp = texture(uTexture, vUv);
    vec4 blurred = texture(uBlurred, vUv);
    float reach = blurred.a * uLens.z;
    fragColor = vec4(mix(sharp.rgb, blurred.rgb, smoothstep(0.6, 1.8, reach)), sharp.a);
}
)";

} // namespace vk::gles
