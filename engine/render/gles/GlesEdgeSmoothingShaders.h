#pragma once
// The edge-smoothing pass's program (a full-screen step drawn with BlitVertex): anti-aliasing from one
// read of the picture and its four direct neighbours, for where drawing every pixel several times over
// (multisampling) costs too much.
namespace vk::gles {

// Where the neighbourhood's contrast is high, a pixel is blended towards the neighbour across the edge
// by how far it stands out from the average of its neighbours: a pixel on a straight edge (one neighbour
// differs) barely moves, a stair step's corner (two or three differ) takes a share of the other side,
// as a multisampled pixel would. Unfiltered reads and no branches: a software rasteriser runs every
// pixel of a block through both sides of a branch, and its filtered reads cost several times more.
// highp throughout: Mesa's software rasteriser carries mediump arithmetic out as 16-bit floats with a
// conversion at every step, which made this program three to four times slower.
inline constexpr const char* EdgeSmoothingFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 last = textureSize(uTexture, 0) - 1;
    ivec2 at = min(ivec2(vUv * vec2(last + 1)), last);
    vec4 c = texelFetch(uTexture, at, 0);
    vec3 n = texelFetch(uTexture, min(at + ivec2(0, 1), last), 0).rgb;
    vec3 s = texelFetch(uTexture, max(at - ivec2(0, 1), ivec2(0)), 0).rgb;
    vec3 e = texelFetch(uTexture, min(at + ivec2(1, 0), last), 0).rgb;
    vec3 w = texelFetch(uTexture, max(at - ivec2(1, 0), ivec2(0)), 0).rgb;
    float lc = Luma(c.rgb), ln = Luma(n), ls = Luma(s), le = Luma(e), lw = Luma(w);
    float lo = min(lc, min(min(ln, ls), min(le, lw)));
    float hi = max(lc, max(max(ln, ls), max(le, lw)));
    float range = hi - lo;
    float standsOut = smoothstep(0.0, 1.0, clamp(abs(0.25 * (ln + ls + le + lw) - lc) / max(range, 1e-4), 0.0, 1.0));
    float amount = standsOut * standsOut * 0.75 * step(max(0.0312, hi * 0.125), range);
    bool horizontal = abs(ln + ls - 2.0 * lc) >= abs(le + lw - 2.0 * lc);
    vec3 across = horizontal ? (abs(ln - lc) >= abs(ls - lc) ? n : s) : (abs(le - lc) >= abs(lw - lc) ? e : w);
    fragColor = vec4(mix(c.rgb, across, amount), c.a);
}
)";

} // namespace vk::gles
