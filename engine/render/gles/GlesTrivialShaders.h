#pragma once
// The trivial program of the back end's measuring mode (GlesRenderSystem::SetTrivialShading): the
// position transformed and one flat colour, nothing interpolated, sampled or lit. A frame drawn with
// it costs what the rasteriser, the draws and the blending cost on their own.
namespace vk::gles {

inline constexpr const char* TrivialVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uMvp;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* TrivialFragment = R"(
precision mediump float;
uniform highp vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)";

} // namespace vk::gles
