#pragma once
// GLSL 300 es sources of the depth-of-field pass. Under a software rasteriser every full-size pass
// costs about as much as a third of the whole frame, so the pass does its work at an eighth of the
// picture's width and height and touches the full picture once (at a quarter, the small passes alone
// still cost half a frame):
//   1. the sharp picture is copied to the destination (a framebuffer copy, no shader);
//   2. a small picture: each 8 x 8 block's colour with its signed blur radius;
//   3. a gather blur over a small disc at that size, written with premultiplied alpha = how much
//      of the blurred picture each pixel shows;
//   4. that picture drawn over the sharp copy with the full-screen copy's shaders and blending, over
//      the part of the picture that may blur only.
//
// Blur radii are in full-size pixels: negative nearer than the focus, positive beyond it. The
// small picture keeps the radius in alpha as 0.5 + radius / (2 x uLens.z). The gather treats
// every tap as a disc of its own radius spread over the picture (weight: how much of the tap's light
// lands here), except that a tap farther than the pixel cannot spread over it beyond the pixel's own
// blur, so a sharp gun does not drown in the blurred room behind it and a blurred background does not
// creep over it.
namespace vk::gles {

// r(d) = uLens.y * (d - uLens.x) / d, clamped to +-uLens.z; uClip = near, far, orthographic (0/1).
// uTexel: one full-size pixel in texture coordinates. The four bilinear colour taps sit at the
// centres of the block's 4 x 4 quarters, so they average a quarter of its pixels spread over the whole
// block (one tap alone leaves fine stripes shimmering); the radius is the depth's at the block's centre.
inline constexpr const char* DepthOfFieldPrefilter = R"(
uniform sampler2D uTexture;
uniform sampler2D uDepth;
uniform vec3 uLens;
uniform vec3 uClip;
uniform vec2 uTexel;
in vec2 vUv;
out vec4 fragColor;
float BlurRadius(vec2 uv) {
    float z = texture(uDepth, uv).r;
    float n = uClip.x, f = uClip.y;
    float d = uClip.z > 0.5 ? n + z * (f - n) : 2.0 * n * f / (f + n - (z * 2.0 - 1.0) * (f - n));
    d = max(d, 1e-4);
    return clamp(uLens.y * (d - uLens.x) / d, -uLens.z, uLens.z);
}
void main() {
    vec2 a = uTexel * 2.0, b = vec2(a.x, -a.y);
    vec3 colour = 0.25 * (texture(uTexture, vUv - a).rgb + texture(uTexture, vUv + a).rgb +
                          texture(uTexture, vUv - b).rgb + texture(uTexture, vUv + b).rgb);
    fragColor = vec4(colour, 0.5 + 0.5 * BlurRadius(vUv) / uLens.z);
}
)";

// uMaxRadius and uSpacing (distance between tap rings) in small-picture pixels; uTaps: offsets on the
// unit disc (xy) spread evenly over its area and their distance from the centre (z); uTapArea = the
// area one tap stands for, in small-picture pixels. uRegion: the part that may blur (min xy, max xy
// in texture coordinates); uEdgeScale and uEdgeBias fade the blur in from its left, bottom, right and
// top edges (scale 1 / fade width and bias 0 for a soft edge, 0 and 1 for a hard one).
inline constexpr const char* DepthOfFieldBlur = R"(
uniform sampler2D uTexture;
uniform vec2 uTexel;
uniform float uMaxRadius;
uniform float uSpacing;
uniform float uTapArea;
uniform int uTapCount;
uniform vec3 uTaps[37];
uniform vec4 uRegion;
uniform vec4 uEdgeScale;
uniform vec4 uEdgeBias;
in vec2 vUv;
out vec4 fragColor;
void main() {
    float toRadius = 2.0 * uMaxRadius;
    float center = texture(uTexture, vUv).a * toRadius - uMaxRadius;
    float farReach = max(center, 0.0);
    vec2 step = uTexel * uMaxRadius;
    float coverScale = 1.0 / uSpacing;
    vec3 sum = vec3(0.0);
    float weights = 0.0;
    float nearSpread = 0.0;
    for (int i = 0; i < 37; ++i) {
        if (i >= uTapCount) break;
        vec4 s = texture(uTexture, vUv + uTaps[i].xy * step);
        float sr = s.a * toRadius - uMaxRadius;
        float reach = sr > center ? min(abs(sr), farReach) : abs(sr);
        float cover = clamp((reach - uTaps[i].z * uMaxRadius) * coverScale + 1.0, 0.0, 1.0);
        float w = cover * min(1.0, uTapArea / max(reach * reach * 3.14159265, 0.8));
        sum += s.rgb * w;
        weights += w;
        nearSpread = max(nearSpread, cover * -sr);
    }
    // How far the blur reaches here, in small-picture pixels: it starts to show at 1.2 full-size
    // pixels and takes over at 3.6 (a blur narrower than a block would only look coarse).
    float shown = smoothstep(0.15, 0.45, max(abs(center), nearSpread));
    vec4 edge = clamp(vec4(vUv - uRegion.xy, uRegion.zw - vUv) * uEdgeScale + uEdgeBias, 0.0, 1.0);
    shown *= smoothstep(0.0, 1.0, edge.x * edge.y * edge.z * edge.w);
    fragColor = vec4(sum * (shown / max(weights, 1e-4)), shown);
}
)";

} // namespace vk::gles
