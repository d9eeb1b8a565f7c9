/*
 * Draws frames with OpenGL ES 3: BeginDraw opens a frame, cameras, full-screen passes and overlays
 * draw into it, and EndDraw finishes it. Meshes and textures are uploaded when first drawn; their
 * GPU copies hang on backendData and are renewed when the version or the back end's token differs.
 * Impl holds what the calls share: programs, the pending screen clear and the optional offscreen
 * picture that stands for the window. Drawing goes to a target's drawFbo, and Resolve brings it
 * into the texture that later passes sample. Create and the drawing calls need a current context.
 */
#include "engine/render/gles/GlesRenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gles/GlesDepthOfFieldShaders.h"
#include "engine/render/gles/GlesEdgeSmoothingShaders.h"
#include "engine/render/gles/GlesShaders.h"
#include "engine/render/gles/GlesTrivialShaders.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>

namespace vk {

namespace {

// Shared by a back end and every GPU copy it made; a copy whose context has gone is dropped, not deleted.
struct ContextToken {
    // Impl's destructor sets this to false. GPU copies can outlive the back end because meshes and
    // textures hold them through backendData, and the flag is how they learn that their GL names
    // no longer mean anything.
    bool alive = true;
};

// The GPU copy of a Mesh: one interleaved vertex buffer, one index buffer with the submeshes laid
// end to end, and a vertex array that remembers the layout. `version` is the mesh version last
// uploaded, compared by Impl::Upload.
struct GpuMesh {
    std::shared_ptr<ContextToken> token;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    std::vector<std::pair<GLsizei, GLsizei>> ranges; // first index, count per submesh
    bool opaqueColors = true;                         // every vertex colour's alpha is 1
    // Runs when the last owner lets go, which may be a mesh destroyed long after the back end.
    // Deleting names then would act on no context, or on unrelated objects of another one.
    ~GpuMesh()
    {
        if (token && token->alive) {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ibo);
        }
    }
};

// The GPU copy of a Texture2D. Besides the pixel version it remembers the sampling settings last
// given to GL, so ApplySampling can skip the parameter calls while nothing has changed.
struct GpuTexture {
    std::shared_ptr<ContextToken> token;
    GLuint texture = 0;
    std::uint64_t version = 0;
    TextureWrapMode wrap{};
    FilterMode filter{};
    // Starts at a value outside the usual range of levels, so the first ApplySampling finds a
    // difference and sets the parameters.
    int aniso = -1;
    bool mipmapped = false;
    bool opaque = true; // every pixel's alpha is 1
    ~GpuTexture()
    {
        if (token && token->alive)
            glDeleteTextures(1, &texture);
    }
};

// The GPU side of a RenderTexture. `color` is what gets sampled and read back; drawing may go to
// another framebuffer first and reach `color` only through Impl::Resolve. At most one of the
// multisampled and smoothed variants exists, because a smoothed target is made with one sample.
struct GpuTarget {
    std::shared_ptr<ContextToken> token;
    GLuint fbo = 0, color = 0, depth = 0;       // resolved picture (what is sampled and read back)
                                                // and its depth (a texture, so effects can read it)
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    // In place of multisampling (Impl::smoothInsteadOfMultisampling): drawn with one sample into
    // smoothColor (with the same depth texture), smoothed along its edges into `color` at each resolve.
    GLuint smoothFbo = 0, smoothColor = 0;
    int width = 0, height = 0, samples = 1;
    // Kept so that Target can tell when the smoothing setting was switched after this copy was
    // made, and build a new one.
    bool smoothed = false;
    std::uint64_t version = 0;
    ~GpuTarget()
    {
        if (token && token->alive) {
            // Names that were never generated are 0, which the GL delete calls ignore, so unused
            // variants need no check.
            GLuint fbos[] = {fbo, msaaFbo, smoothFbo};
            glDeleteFramebuffers(3, fbos);
            GLuint textures[] = {color, depth, smoothColor};
            glDeleteTextures(3, textures);
            GLuint rbs[] = {msaaColor, msaaDepth};
            glDeleteRenderbuffers(2, rbs);
        }
    }
    // Where drawing has to go: the multisampled framebuffer if there is one, else the one smoothed
    // later, else the resolved picture itself. Whoever draws here must call Resolve before
    // sampling `color`.
    GLuint drawFbo() const { return msaaFbo ? msaaFbo : smoothFbo ? smoothFbo : fbo; }
};

// A linked program with its uniform locations. One struct serves all kinds of program: a uniform
// that a program lacks stays at -1, and GL ignores writes to location -1, so the drawing code can
// set shared uniforms without asking which program is in use.
struct Program {
    GLuint id = 0;
    GLint mvp = -1, model = -1, normalMatrix = -1, texSt = -1, texture = -1, color = -1, emission = -1, ambient = -1,
          eye = -1, mipBias = -1, smoothness = -1, metallic = -1, lightCount = -1, lightPos = -1, lightDir = -1, lightColor = -1,
          dirCount = -1, dirDir = -1, dirColor = -1, scaleOffset = -1, normalMap = -1, normalScale = -1;
    bool lit = false, pixelLights = false;
};

// One vertex as it lies in the buffer, 36 bytes: eight floats and four colour bytes. Upload passes
// sizeof and offsetof of this struct to GL, so a new field also needs its own attribute there.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

// Compiles one shader from a header and a source joined in that order. Returns 0 on failure, with
// the shader deleted and the compiler's message added to `log`, so messages of several shaders can
// gather in one string.
GLuint Compile(GLenum type, const char* source, const std::string& header, std::string& log)
{
    GLuint s = glCreateShader(type);
    const char* parts[] = {header.c_str(), source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetShaderInfoLog(s, sizeof buffer, nullptr, buffer);
        log += buffer;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// `defines` go after the version line of sources that do not carry their own.
bool Link(Program& p, const char* vs, const char* fs, std::string& log, const std::string& defines = {})
{
    // GLSL wants the version line before anything else. A source that brings its own therefore
    // gets an empty header, and `defines` are then not passed to the compiler. The vertex source
    // decides for both shaders, so the two must be written the same way.
    const std::string header = std::strncmp(vs, "#version", 8) == 0 ? std::string() : "#version 300 es\n" + defines;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, header, log), f = Compile(GL_FRAGMENT_SHADER, fs, header, log);
    // Both shaders are compiled before the check, so the log can name errors in each. Deleting 0
    // is harmless, so the one that did compile is freed here too.
    if (!v || !f) {
        glDeleteShader(v);
        glDeleteShader(f);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // Attached shaders are only marked for deletion; GL keeps them until the program itself goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    // On a failed link p.id stays set, and its owner deletes it: Impl's destructor for most
    // programs, Create for the edge smoothing.
    if (!ok) {
        char buffer[2048] = {};
        glGetProgramInfoLog(p.id, sizeof buffer, nullptr, buffer);
        log += buffer;
        return false;
    }
    auto u = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.mvp = u("uMvp");
    p.model = u("uModel");
    p.normalMatrix = u("uNormalMatrix");
    p.texSt = u("uTexSt");
    p.texture = u("uTexture");
    p.color = u("uColor");
    p.emission = u("uEmission");
    p.ambient = u("uAmbient");
    p.eye = u("uEye");
    p.mipBias = u("uMipBias");
    p.smoothness = u("uSmoothness");
    p.metallic = u("uMetallic");
    p.lightCount = u("uLightCount");
    p.lightPos = u("uLightPos");
    p.lightDir = u("uLightDir");
    p.lightColor = u("uLightColor");
    p.dirCount = u("uDirCount");
    p.dirDir = u("uDirDir");
    p.dirColor = u("uDirColor");
    p.scaleOffset = u("uScaleOffset");
    p.normalMap = u("uNormalMap");
    p.normalScale = u("uNormalScale");
    // Read off the text of the defines: the unlit, trivial and full-screen programs are built
    // without the word, so DrawCamera skips the normal matrix, material and light uniforms for
    // them.
    p.lit = defines.find("LIT") != std::string::npos;
    p.pixelLights = defines.find("PIXEL_LIGHTS") != std::string::npos;
    return true;
}

// Mesa's llvmpipe and softpipe, and SwiftShader (a browser's WebGL without a GPU).
bool IsSoftwareRasteriser(const char* renderer)
{
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader"})
        if (std::strstr(renderer, name))
            return true;
    return false;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }

// Maps the wrap mode to GL. Repeat leaves the switch and shares the final return with any value
// outside the enum.
GLint WrapOf(TextureWrapMode m)
{
    switch (m) {
    case TextureWrapMode::Clamp: return GL_CLAMP_TO_EDGE;
    case TextureWrapMode::Mirror: return GL_MIRRORED_REPEAT;
    case TextureWrapMode::Repeat: break;
    }
    return GL_REPEAT;
}

// The two programs of the depth-of-field pass (its last step is the full-screen copy's) and the
// uniforms the mesh programs do not have.
struct DepthOfFieldPrograms {
    // `ready` turns true only after both programs have linked and their uniforms are known. Until
    // then DrawDepthOfField copies the picture unchanged, so a driver that refuses these shaders
    // loses the effect and nothing else.
    Program prefilter, blur;
    GLint prefilterDepth = -1, prefilterLens = -1, prefilterClip = -1, prefilterTexel = -1;
    GLint blurTexel = -1, blurMaxRadius = -1, blurSpacing = -1, blurTapArea = -1, blurTapCount = -1, blurTaps = -1;
    GLint blurRegion = -1, blurEdgeScale = -1, blurEdgeBias = -1;
    bool ready = false;

    bool Build(std::string& log)
    {
        // The head begins with the version line, and BlitVertex is linked with these sources
        // without any defines, so the precision statement has to travel inside the fragment text.
        const std::string head = "#version 300 es\nprecision highp float;\n";
        const std::string prefilterSource = head + gles::DepthOfFieldPrefilter;
        const std::string blurSource = head + gles::DepthOfFieldBlur;
        if (!Link(prefilter, gles::BlitVertex, prefilterSource.c_str(), log) ||
            !Link(blur, gles::BlitVertex, blurSource.c_str(), log))
            return false;
        auto u = [](const Program& p, const char* name) { return glGetUniformLocation(p.id, name); };
        prefilterDepth = u(prefilter, "uDepth");
        prefilterLens = u(prefilter, "uLens");
        prefilterClip = u(prefilter, "uClip");
        prefilterTexel = u(prefilter, "uTexel");
        blurTexel = u(blur, "uTexel");
        blurMaxRadius = u(blur, "uMaxRadius");
        blurSpacing = u(blur, "uSpacing");
        blurTapArea = u(blur, "uTapArea");
        blurTapCount = u(blur, "uTapCount");
        blurTaps = u(blur, "uTaps");
        blurRegion = u(blur, "uRegion");
        blurEdgeScale = u(blur, "uEdgeScale");
        blurEdgeBias = u(blur, "uEdgeBias");
        ready = true;
        return true;
    }
    void Release()
    {
        glDeleteProgram(prefilter.id);
        glDeleteProgram(blur.id);
    }
};

// The depth-of-field blur works on a picture this many times narrower and lower than its source.
constexpr int DofReduction = 8;

// Taps on the unit disc spread evenly over its area, each with its distance from the centre: the
// centre and `rings` rings of 6, 12, 18 taps.
std::vector<Vec3> DiscTaps(int rings)
{
    // One, two or three rings give 7, 19 or 37 taps. 37 is also the size of the uTaps array in the
    // blur shader, so a fourth ring would need a larger array there.
    std::vector<Vec3> taps{{0, 0, 0}};
    for (int ring = 1; ring <= rings; ++ring) {
        const int count = 6 * ring;
        // Ring k of n lies at radius k / n and has 6k taps. Tap count grows with circumference,
        // which keeps the density even: with two rings, 6 taps lie at 0.5 and 12 at 1.
        const float radius = static_cast<float>(ring) / static_cast<float>(rings);
        for (int i = 0; i < count; ++i) {
            // Alternate rings are turned by half a step so taps do not line up along spokes.
            const float angle = (static_cast<float>(i) + 0.5f * static_cast<float>(ring % 2)) * 2 * math::Pi / static_cast<float>(count);
            taps.push_back({radius * std::cos(angle), radius * std::sin(angle), radius});
        }
    }
    return taps;
}

} // namespace

// Everything the back end keeps between calls. Helpers here change GL state freely, so each
// drawing routine sets the state it depends on; between routines the convention is blending and
// scissor off and depth writes on.
struct GlesRenderSystem::Impl {
    // Identifies this back end. A GPU copy carrying another token was made by a different one, and
    // its names must not be used here.
    std::shared_ptr<ContextToken> token = std::make_shared<ContextToken>();
    // Mesh programs by whether the material has a main texture ([1]) or not ([0]): most of a room is
    // untextured, and under a software rasteriser the texture fetch is a large part of a pixel's cost.
    // Normal-mapped materials light every pixel by all their lights (litMapped).
    Program lit[2], litPixel[2], litMapped[2], unlit[2];
    Program blit;
    Program edgeSmoothing; // none (id 0) when it did not build: the picture is copied instead
    // Images asked to multisample are drawn with one sample and smoothed along their edges when
    // resolved: on a software rasteriser every sample is drawn (two samples cost four to six times a
    // plain picture's fill) while the smoothing step costs about one plain copy.
    bool smoothInsteadOfMultisampling = false;
    Program trivial; // every mesh and overlay while trivialShading is on
    bool trivialShading = false;
    DrawCounts counting, counted; // this frame's so far, the last finished frame's
    DepthOfFieldPrograms dof;
    GLuint blitVao = 0, blitVbo = 0;
    GLuint white = 0;
    int screenWidth = 1, screenHeight = 1;
    float maxAniso = 1;
    int maxSamples = 1;
    std::vector<Vertex> scratch;
    std::vector<std::uint8_t> mipLevels[2]; // the mip chain's levels in turn, kept for the next upload
    bool reportedIncomplete = false;
    std::shared_ptr<RenderTexture> offscreenScreen; // the screen, when drawing without a window
    // Drawing into a part of the window (PlaceScreenInWindow): the window's size and where the screen,
    // then offscreenScreen, is copied at the end of each frame.
    bool letterboxed = false;
    int windowWidth = 0, windowHeight = 0;
    Rect windowArea{0, 0, 0, 0};
    // The depth-of-field pass's own eighth-size pictures (with blur radii, blurred), kept across
    // frames and resized with the source; neither has a depth buffer.
    std::shared_ptr<RenderTexture> dofRadii, dofBlurred;
    std::vector<Vec3> dofTaps[3]; // the blur's taps for one, two and three rings, made once
    int windowSamples = -1; // samples of the window's screen, asked on first need
    // The screen's clear at the start of a frame waits for the first drawing into the screen, which
    // makes it unless the overlay's first draw covers the whole screen opaquely (a menu's backdrop).
    bool screenClearPending = false;

    // Needs the context still current. The token is marked dead last; members such as the
    // offscreen screen are destroyed after this body, and their GPU copies then see the dead token
    // and make no GL calls.
    ~Impl()
    {
        for (int t = 0; t < 2; ++t) {
            glDeleteProgram(lit[t].id);
            glDeleteProgram(litPixel[t].id);
            glDeleteProgram(litMapped[t].id);
            glDeleteProgram(unlit[t].id);
        }
        glDeleteProgram(blit.id);
        glDeleteProgram(edgeSmoothing.id);
        glDeleteProgram(trivial.id);
        dof.Release();
        glDeleteVertexArrays(1, &blitVao);
        glDeleteBuffers(1, &blitVbo);
        glDeleteTextures(1, &white);
        token->alive = false;
    }

    // Takes the index count of a triangle list: 36 indices count as one draw of 12 triangles.
    // Warm-up draws are counted as well, since they pass through the same lambda in DrawCamera.
    void Counted(GLsizei indices)
    {
        ++counting.draws;
        counting.triangles += indices / 3;
    }
    // A full-screen pass: one draw of two triangles.
    void CountedQuad() { Counted(6); }

    // Returns the mesh's up-to-date GPU copy, creating or refilling it as needed. The pointer is
    // owned by mesh.backendData and stays valid until that is replaced. When anything is created
    // or filled, the vertex array is left bound, so callers bind the one they want afterwards.
    GpuMesh* Upload(const Mesh& mesh)
    {
        auto gpu = std::static_pointer_cast<GpuMesh>(mesh.backendData);
        // Covers a mesh never drawn and one last drawn by another back end. In the second case
        // assigning backendData below lets go of the old copy.
        if (!gpu || gpu->token != token) {
            gpu = std::make_shared<GpuMesh>();
            gpu->token = token;
            glGenVertexArrays(1, &gpu->vao);
            glGenBuffers(1, &gpu->vbo);
            glGenBuffers(1, &gpu->ibo);
            glBindVertexArray(gpu->vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
            // The index buffer binding is part of the vertex array's state, so binding the vertex
            // array later brings it back. The array buffer is not; only each attribute pointer
            // remembers which buffer it reads.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
            glEnableVertexAttribArray(3);
            // Normalised: bytes 0..255 reach the shader as 0..1.
            glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
            mesh.backendData = gpu;
        }
        if (gpu->version == mesh.version())
            return gpu.get();
        const size_t n = mesh.vertices().size();
        // A vertex attribute counts only when it has one entry per vertex. Otherwise the whole
        // attribute falls back to a default: normal up, uv zero, colour white.
        const bool hasN = mesh.normals().size() == n, hasUv = mesh.uv().size() == n, hasC = mesh.colors().size() == n;
        scratch.resize(n);
        gpu->opaqueColors = true;
        for (size_t i = 0; i < n; ++i) {
            Vertex& v = scratch[i];
            const Vec3 p = mesh.vertices()[i];
            const Vec3 nn = hasN ? mesh.normals()[i] : Vec3(0, 1, 0);
            const Vec2 t = hasUv ? mesh.uv()[i] : Vec2(0);
            const Color c = hasC ? mesh.colors()[i] : Color::White();
            v = {{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {t.x, t.y}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}};
            // Tested on the stored byte, not the float: an alpha of 0.999 rounds to 255 and counts
            // as opaque, which is what the GPU will see. DrawOverlay uses the result to leave out
            // blending.
            gpu->opaqueColors = gpu->opaqueColors && v.color[3] == 255;
        }
        std::vector<std::uint32_t> indices;
        gpu->ranges.clear();
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& tri = mesh.GetTriangles(s);
            // The start is taken before the indices are appended. Submeshes of 6 and 3 indices
            // become the ranges {0, 6} and {6, 3}, and an empty submesh keeps its place with a
            // count of 0, so submesh numbers still match.
            gpu->ranges.push_back({static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(tri.size())});
            indices.insert(indices.end(), tri.begin(), tri.end());
        }
        // Has to be bound before the index upload below, or the data would go into the index
        // buffer of whichever vertex array was bound.
        glBindVertexArray(gpu->vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vertex)), scratch.data(), GL_DYNAMIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_DYNAMIC_DRAW);
        gpu->version = mesh.version();
        return gpu.get();
    }

    // Returns the GPU side of a render texture, making it anew when the version, the back end or
    // the smoothing choice differs. A new one starts with undefined contents. Making it leaves one
    // of its framebuffers bound, while a hit changes no GL state.
    GpuTarget* Target(const RenderTexture& rt)
    {
        // The offscreen screen stands for a window, whose samples are what was asked for (pictures).
        const bool smoothed = smoothInsteadOfMultisampling && rt.antiAliasing() > 1 && &rt != offscreenScreen.get();
        auto gpu = std::static_pointer_cast<GpuTarget>(rt.backendData);
        if (gpu && gpu->token == token && gpu->version == rt.version() && gpu->smoothed == smoothed)
            return gpu.get();
        gpu = std::make_shared<GpuTarget>();
        gpu->token = token;
        gpu->width = rt.width();
        gpu->height = rt.height();
        // Requests above the device's limit are lowered to it. With a result of 1 no multisampled
        // buffers are made, and drawing goes straight into the resolved picture.
        gpu->samples = smoothed ? 1 : std::min(rt.antiAliasing(), maxSamples);
        gpu->smoothed = smoothed;
        gpu->version = rt.version();
        // A colour texture of the target's size and a framebuffer drawing into it, left bound.
        auto colourTarget = [&](GLuint& texture, GLuint& fbo) {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu->width, gpu->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        };
        colourTarget(gpu->color, gpu->fbo);
        if (rt.depth() > 0) {
            glGenTextures(1, &gpu->depth);
            glBindTexture(GL_TEXTURE_2D, gpu->depth);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, gpu->width, gpu->height, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            // Nearest is required, not a matter of taste: in ES 3 a depth texture with linear
            // filtering and no comparison mode is incomplete and does not return its contents.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, gpu->depth, 0);
        }
        if (smoothed) {
            // The second framebuffer gets its own colour texture but shares the depth texture, so
            // the depth is already in place for effects and Resolve has only colour to process.
            colourTarget(gpu->smoothColor, gpu->smoothFbo);
            if (gpu->depth)
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, gpu->depth, 0);
        }
        // Multisampled pictures live in renderbuffers, which cannot be sampled. Resolve copies
        // colour into `color` every time, and depth into `depth` on request.
        if (gpu->samples > 1) {
            glGenFramebuffers(1, &gpu->msaaFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, gpu->msaaFbo);
            glGenRenderbuffers(1, &gpu->msaaColor);
            glBindRenderbuffer(GL_RENDERBUFFER, gpu->msaaColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, gpu->samples, GL_RGBA8, gpu->width, gpu->height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gpu->msaaColor);
            if (rt.depth() > 0) {
                glGenRenderbuffers(1, &gpu->msaaDepth);
                glBindRenderbuffer(GL_RENDERBUFFER, gpu->msaaDepth);
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, gpu->samples, GL_DEPTH_COMPONENT24, gpu->width, gpu->height);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu->msaaDepth);
            }
        }
        // Checks the framebuffer bound last, which is the one that drawing will use. The flag
        // keeps a target that fails from filling the log.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE && !reportedIncomplete) {
            reportedIncomplete = true;
            Log::Error("GlesRenderSystem", "Render texture " + std::to_string(gpu->width) + "x" +
                                               std::to_string(gpu->height) + " cannot be drawn into.");
        }
        rt.backendData = gpu;
        return gpu.get();
    }

    // Acts on the texture bound to the active unit, so the caller binds gpu.texture first. The
    // parameters belong to the texture object and survive rebinding, which is why comparing with
    // the remembered values is enough.
    void ApplySampling(const Texture& t, GpuTexture& gpu)
    {
        const bool mips = t.hasMipMaps();
        if (gpu.wrap == t.wrapMode && gpu.filter == t.filterMode && gpu.aniso == t.anisoLevel && gpu.mipmapped == mips)
            return;
        gpu.wrap = t.wrapMode;
        gpu.filter = t.filterMode;
        gpu.aniso = t.anisoLevel;
        gpu.mipmapped = mips;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(t.wrapMode));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(t.wrapMode));
        GLint minFilter = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        // A filter that reads mip levels is chosen only when levels are uploaded. Without a
        // complete chain such a filter would make the texture incomplete, and it would sample as
        // black.
        if (mips)
            minFilter = t.filterMode == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
                        : t.filterMode == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                               : GL_LINEAR_MIPMAP_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
        // maxAniso stays 1 without the extension, and the parameter name would then be an error.
        // Levels are held between 1 and the limit: 16 on a device limited to 8 becomes 8.
        if (maxAniso > 1)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            std::clamp(static_cast<float>(t.anisoLevel), 1.0f, maxAniso));
    }

    // Binds the texture to unit 0 (uploading it first when needed); returns whether mipmaps exist.
    // *opaque: whether every pixel's alpha is 1 (a render texture's is not known: no).
    bool BindTexture(const Texture* t, bool* opaque = nullptr)
    {
        if (opaque)
            *opaque = !dynamic_cast<const RenderTexture*>(t);
        if (const auto* rt = dynamic_cast<const RenderTexture*>(t)) {
            // Sampling is set on every bind instead of being remembered, because DrawTexture and
            // the depth-of-field pass set their own filter and clamping on this same colour
            // texture.
            glBindTexture(GL_TEXTURE_2D, Target(*rt)->color);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, rt->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, rt->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(rt->wrapMode));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(rt->wrapMode));
            return false;
        }
        const auto* tex = dynamic_cast<const Texture2D*>(t);
        // No texture, or a kind this back end does not know, samples as white, which leaves the
        // material's colour unchanged. *opaque was already set to true above, which fits the white
        // pixel.
        if (!tex) {
            glBindTexture(GL_TEXTURE_2D, white);
            return false;
        }
        auto gpu = std::static_pointer_cast<GpuTexture>(tex->backendData);
        if (!gpu || gpu->token != token) {
            gpu = std::make_shared<GpuTexture>();
            gpu->token = token;
            glGenTextures(1, &gpu->texture);
            tex->backendData = gpu;
        }
        glBindTexture(GL_TEXTURE_2D, gpu->texture);
        // A new copy has version 0 while textures start at 1, so the first bind always uploads.
        // Later binds of an unchanged texture cost only the bind.
        if (gpu->version != tex->version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         tex->rawData().data());
            if (tex->hasMipMaps())
                UploadMipChain(tex->width(), tex->height(), tex->rawData().data());
            const std::vector<std::uint8_t>& pixels = tex->rawData();
            gpu->opaque = true;
            // Looks at the alpha bytes, every fourth from index 3, and stops at the first that is
            // not 255. It runs once per upload, so a large opaque picture is scanned in full only
            // then.
            for (size_t i = 3; i < pixels.size() && gpu->opaque; i += 4)
                gpu->opaque = pixels[i] == 255;
            gpu->version = tex->version();
            gpu->aniso = -1; // parameters are set again below
        }
        ApplySampling(*tex, *gpu);
        if (opaque)
            *opaque = gpu->opaque;
        return tex->hasMipMaps();
    }

    // The levels below level 0 of the bound texture, each a 2 x 2 box average of the one above (at an
    // odd edge the last row or column is left out, as a halved size rounds down). Made here rather
    // than by glGenerateMipmap: a software rasteriser makes mipmaps through a shader that it first
    // has to compile, which cost a program's first menu about 150 ms.
    void UploadMipChain(int width, int height, const std::uint8_t* pixels)
    {
        // Takes level 0 as tightly packed RGBA. The pointer moves down one level per turn,
        // together with width and height, which always describe the level being read.
        const std::uint8_t* above = pixels;
        // Runs until both sides are 1, as a complete chain requires: 8 x 2 gives 4 x 1, 2 x 1 and
        // 1 x 1.
        for (int level = 1; width > 1 || height > 1; ++level) {
            const int w = std::max(1, width / 2), h = std::max(1, height / 2);
            // Two buffers take turns because `above` points into the one filled last. With a
            // single buffer, the resize and writes would destroy the level being read.
            std::vector<std::uint8_t>& out = mipLevels[level % 2];
            out.resize(static_cast<size_t>(w) * h * 4);
            const size_t rowBytes = static_cast<size_t>(width) * 4;
            for (int y = 0; y < h; ++y) {
                // The limit matters once a side has shrunk to 1: at height 1 both rows are row 0,
                // so the average is taken along the width alone.
                const std::uint8_t* row0 = above + static_cast<size_t>(std::min(2 * y, height - 1)) * rowBytes;
                const std::uint8_t* row1 = above + static_cast<size_t>(std::min(2 * y + 1, height - 1)) * rowBytes;
                std::uint8_t* o = out.data() + static_cast<size_t>(y) * w * 4;
                for (int x = 0; x < w; ++x) {
                    const size_t a = static_cast<size_t>(std::min(2 * x, width - 1)) * 4;
                    const size_t b = static_cast<size_t>(std::min(2 * x + 1, width - 1)) * 4;
                    // Adding 2 before the division rounds to nearest instead of down: 10, 10, 11
                    // and 11 sum to 42 and give 11. Plain truncation would darken the picture a
                    // little at each level.
                    for (size_t c = 0; c < 4; ++c)
                        *o++ = static_cast<std::uint8_t>((row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
                }
            }
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
            above = out.data();
            width = w;
            height = h;
        }
    }

    // Makes the clear that BeginDraw put off. Anything that draws to the screen calls this first;
    // a call after drawing has begun would find the flag down and do nothing. It leaves the
    // screen's framebuffer bound.
    void ClearScreenIfPending()
    {
        if (!screenClearPending)
            return;
        screenClearPending = false;
        BindFramebuffer(nullptr, {0, 0, float(screenWidth), float(screenHeight)});
        // glClear obeys the scissor and the write masks, so they are reset here, or a leftover
        // setting would keep part of the last frame.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Gives a pass its own picture without depth, made on first use and resized when the source's
    // size changes, so a steady frame allocates nothing.
    static RenderTexture& PassTexture(std::shared_ptr<RenderTexture>& slot, int width, int height)
    {
        if (!slot)
            slot = std::make_shared<RenderTexture>(width, height, 0);
        else if (slot->width() != width || slot->height() != height)
            slot->Resize(width, height);
        return *slot;
    }

    // A null target means the screen: the offscreen one if it exists, else the window's
    // framebuffer 0. The target is fetched before the bind because making one changes the binding.
    void BindFramebuffer(RenderTexture* target, Rect viewport)
    {
        if (!target)
            target = offscreenScreen.get();
        glBindFramebuffer(GL_FRAMEBUFFER, target ? Target(*target)->drawFbo() : 0);
        glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y), static_cast<GLsizei>(viewport.width),
                   static_cast<GLsizei>(viewport.height));
    }

    // One full-viewport quad of `texture` with the blit program, nothing blended or depth-tested.
    void DrawTexture(GLuint texture, GLint filter, Vec2 scale, Vec2 offset) { DrawTexture(blit, texture, filter, scale, offset); }
    // As above with another program of the full-screen copy's kind (BlitVertex, uTexture).
    void DrawTexture(const Program& program, GLuint texture, GLint filter, Vec2 scale, Vec2 offset)
    {
        // Turns off whatever would keep the quad from replacing the viewport's pixels. The scissor
        // is not touched, so the caller decides on it. Depth writes come back on at the end; depth
        // test, culling and blending stay off.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glUseProgram(program.id);
        glUniform1i(program.texture, 0);
        glUniform4f(program.scaleOffset, scale.x, scale.y, offset.x, offset.y);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Changes the texture object itself. For a render texture BindTexture sets its own
        // sampling again at its next bind.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindVertexArray(blitVao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        CountedQuad();
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
    }

    // keepDepth: the resolved depth texture gets the multisampled depth too (effects read it).
    void Resolve(RenderTexture* target, bool keepDepth = false)
    {
        // The window's framebuffer is not resolved here, so the screen's pointer can be passed
        // along without a check.
        if (!target)
            return;
        GpuTarget* gpu = Target(*target);
        if (gpu->smoothFbo) {
            glBindFramebuffer(GL_FRAMEBUFFER, gpu->fbo);
            glViewport(0, 0, gpu->width, gpu->height);
            // A scissor left over from drawing would limit the smoothing to part of the picture.
            glDisable(GL_SCISSOR_TEST);
            DrawTexture(edgeSmoothing, gpu->smoothColor, GL_NEAREST, {1, 1}, {0, 0});
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        if (gpu->msaaFbo) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu->msaaFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu->fbo);
            // Depth is copied only when both sides have it. The blit's source and destination have
            // the same size and depth format, as ES 3 demands for a multisampled resolve, and
            // depth may be blitted only with GL_NEAREST.
            const GLbitfield mask = GL_COLOR_BUFFER_BIT | (keepDepth && gpu->depth && gpu->msaaDepth ? GL_DEPTH_BUFFER_BIT : 0);
            glBlitFramebuffer(0, 0, gpu->width, gpu->height, 0, 0, gpu->width, gpu->height, mask, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        // Comes last because the levels are made from `color`, which has just received the
        // finished picture.
        if (target->useMipMap) {
            glBindTexture(GL_TEXTURE_2D, gpu->color);
            glGenerateMipmap(GL_TEXTURE_2D);
        }
    }
};

// Builds the back end or returns null with a reason in *error. Mesh, copy and trivial programs are
// required; edge smoothing and depth of field may fail with a warning, and calls that need them
// fall back to a plain copy.
std::unique_ptr<GlesRenderSystem> GlesRenderSystem::Create(std::string* error)
{
    // glGetString returns null when no context is current, which makes it a cheap test before any
    // object is created.
    if (!glGetString(GL_VERSION)) {
        if (error)
            *error = "no current OpenGL ES context";
        return nullptr;
    }
    std::unique_ptr<GlesRenderSystem> self(new GlesRenderSystem());
    Impl& d = *self->impl_;
    std::string log;
    bool built = Link(d.blit, gles::BlitVertex, gles::BlitFragment, log) &&
                 Link(d.trivial, gles::TrivialVertex, gles::TrivialFragment, log);
    const std::string lighting = std::string("precision highp float;\n") + gles::MeshLighting;
    // Two rounds, untextured and then textured, give the [0] and [1] of each program pair. The
    // first failure ends the loop, so the log holds the error that matters.
    for (int t = 0; t < 2 && built; ++t) {
        const std::string textured = t ? "#define TEXTURED\n" : "";
        built = Link(d.lit[t], gles::MeshVertex, gles::LitFragment, log, "#define LIT\n" + textured + lighting) &&
                Link(d.litPixel[t], gles::MeshVertex, gles::LitFragment, log,
                     "#define LIT\n#define PIXEL_LIGHTS\n" + textured + lighting) &&
                Link(d.litMapped[t], gles::MeshVertex, gles::LitFragment, log,
                     "#define LIT\n#define PIXEL_LIGHTS\n#define NORMAL_MAP\n" + textured + lighting) &&
                Link(d.unlit[t], gles::MeshVertex, gles::UnlitFragment, log, textured);
    }
    if (!built) {
        if (error)
            *error = "shader build failed: " + log;
        // Returning destroys `self`, and Impl's destructor deletes the programs that were already
        // built.
        return nullptr;
    }
    std::string smoothingLog;
    if (!Link(d.edgeSmoothing, gles::BlitVertex, gles::EdgeSmoothingFragment, smoothingLog)) {
        // A failed link can leave a program name behind. It is deleted and set to 0, the value
        // DrawEdgeSmoothing and SetSmoothingInsteadOfMultisampling test for.
        glDeleteProgram(d.edgeSmoothing.id);
        d.edgeSmoothing.id = 0;
        Log::Warning("GlesRenderSystem", "Edge smoothing is unavailable: " + smoothingLog);
    } else if (const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
               renderer && IsSoftwareRasteriser(renderer)) {
        // Set only in the branch where the smoothing program linked, since Resolve draws with that
        // program without testing it.
        d.smoothInsteadOfMultisampling = true;
        Log::Info("GlesRenderSystem", std::string("Software rasteriser (") + renderer +
                                          "): images asked to multisample are smoothed along their edges instead.");
    }
    std::string dofLog;
    if (!d.dof.Build(dofLog))
        Log::Warning("GlesRenderSystem", "Depth of field is unavailable: " + dofLog);
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (ext && std::strstr(ext, "GL_EXT_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &d.maxAniso);
    glGetIntegerv(GL_MAX_SAMPLES, &d.maxSamples);
    // Kept at 1 or more, so the smaller of request and limit in Target cannot drop to 0.
    d.maxSamples = std::max(1, d.maxSamples);

    // Corners of clip space in strip order: bottom left, bottom right, top left, top right. Every
    // full-screen pass draws these four vertices and the viewport decides where they land.
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &d.blitVao);
    glGenBuffers(1, &d.blitVbo);
    glBindVertexArray(d.blitVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.blitVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);

    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &d.white);
    glBindTexture(GL_TEXTURE_2D, d.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    // The default minifying filter expects mip levels, and with just one level of pixels it should
    // not depend on them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return self;
}

GlesRenderSystem::GlesRenderSystem() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type; unique_ptr needs that to destroy it.
GlesRenderSystem::~GlesRenderSystem() = default;

// Starts a frame: takes the screen's size, restarts the counters and notes whether the screen
// needs clearing. Nothing is cleared yet, so a frame whose first overlay hides everything saves
// that fill.
void GlesRenderSystem::BeginDraw(int screenWidth, int screenHeight, bool clearScreen)
{
    impl_->screenWidth = std::max(1, screenWidth);
    impl_->screenHeight = std::max(1, screenHeight);
    impl_->counting = {};
    // The offscreen screen follows the frame's size. Target notices the resize at the next draw
    // through the texture's version.
    if (impl_->offscreenScreen && (impl_->offscreenScreen->width() != impl_->screenWidth ||
                                   impl_->offscreenScreen->height() != impl_->screenHeight))
        impl_->offscreenScreen->Resize(impl_->screenWidth, impl_->screenHeight);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // What no camera covers shows black, not the last frame.
    impl_->screenClearPending = clearScreen;
}

// Clears and draws one camera's view: warm-up items, then opaque ones, then transparent ones, in
// the order of the frame's lists. Nothing is sorted here, so correct layering of transparent items
// rests on the caller. A render texture is resolved at the end and ready to sample.
void GlesRenderSystem::DrawCamera(const CameraFrame& frame)
{
    Impl& d = *impl_;
    const Camera& camera = *frame.camera;
    if (!frame.target)
        d.ClearScreenIfPending();
    d.BindFramebuffer(frame.target, frame.viewport);

    // The viewport does not limit glClear, but the scissor does. Without it, a camera covering a
    // corner of the screen would wipe the other cameras' pictures.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(frame.viewport.x), static_cast<GLint>(frame.viewport.y),
              static_cast<GLsizei>(frame.viewport.width), static_cast<GLsizei>(frame.viewport.height));
    // glClear leaves depth alone while depth writes are masked, and the last material drawn may
    // have masked them.
    glDepthMask(GL_TRUE);
    GLbitfield clear = 0;
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color c = camera.clearFlags == CameraClearFlags::Skybox ? settings.skyColor : camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    // Every mode but Nothing clears depth, so a depth-only camera can draw over an earlier picture
    // without being hidden by its geometry.
    if (camera.clearFlags != CameraClearFlags::Nothing)
        clear |= GL_DEPTH_BUFFER_BIT;
    if (clear)
        glClear(clear);
    glDisable(GL_SCISSOR_TEST);

    // Front faces are clockwise here, the opposite of GL's default; the culling below relies on
    // it.
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    const Mat4 viewProjection = frame.projection * frame.view;

    // Lights in world terms, once per camera.
    struct GpuLight {
        // pos.w is 0 for a directional light, whose direction then sits in pos, and 1 for a light
        // with a position. dir.w holds the cosine of half the spot angle, and color.w the range.
        Vec4 pos, dir, color;
    };
    // Keeps the order of frame.lights, because items refer to lights by their index in that list.
    std::vector<GpuLight> lights;
    lights.reserve(frame.lights.size());
    for (const Light* l : frame.lights) {
        const Transform& t = l->transform();
        const Vec3 c = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
        GpuLight g;
        if (l->type == LightType::Directional)
            g.pos = Vec4(t.forward(), 0);
        else
            g.pos = Vec4(t.position(), 1);
        // A 60 degree spot gives cos 30, about 0.866. Other lights get -2, below any cosine, so no
        // direction can fall outside the cone. The angle is held within 1 to 179 degrees, which
        // keeps the half angle under 90.
        const float cosHalf = l->type == LightType::Spot ? std::cos(math::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * math::Deg2Rad) : -2.0f;
        g.dir = Vec4(t.forward(), cosHalf);
        // The range is kept above zero, so it can be divided by.
        g.color = Vec4(c, std::max(1e-3f, l->range));
        lights.push_back(g);
    }

    // The program in use. Switching is skipped while items share one, so lists grouped by material
    // cost fewer calls.
    const Program* current = nullptr;
    // Filled again for each item from its own light indices; only the first dirCount or pixelCount
    // entries are meaningful and sent.
    Vec4 lightPos[8], lightDir[8], lightColor[8];
    Vec3 dirDir[4], dirColor[4];
    // Draws one item. It sets all blend, depth and culling state from the material each time, so
    // no item depends on the one drawn before it.
    auto draw = [&](const DrawItem& item) {
        const Material& m = *item.material;
        int dirCount = 0, pixelCount = 0;
        if (m.shader() == ShaderKind::Lit)
            for (int i = 0; i < item.lightCount; ++i) {
                const GpuLight& l = lights[item.lights[static_cast<size_t>(i)]];
                if (l.pos.w == 0) {
                    // Directional lights beyond the fourth are left out, as the arrays hold four.
                    // The others go into the list of positioned lights.
                    if (dirCount < 4) {
                        dirDir[dirCount] = Vec3(l.pos);
                        dirColor[dirCount++] = Vec3(l.color);
                    }
                } else {
                    lightPos[pixelCount] = l.pos;
                    lightDir[pixelCount] = l.dir;
                    lightColor[pixelCount++] = l.color;
                }
            }
        const int textured = m.mainTexture && !d.trivialShading ? 1 : 0;
        // Only a picture can be a normal map; anything else draws the surface flat.
        const Texture2D* normalMap = m.shader() == ShaderKind::Lit ? dynamic_cast<const Texture2D*>(m.normalTexture.get()) : nullptr;
        // Trivial shading overrides everything, then unlit materials, then normal maps. Per-pixel
        // lighting is chosen only if a positioned light reaches the item; with directional lights
        // alone the plain lit program is used.
        const Program& p = d.trivialShading                        ? d.trivial
                           : m.shader() != ShaderKind::Lit           ? d.unlit[textured]
                           : normalMap                               ? d.litMapped[textured]
                           : pixelCount > 0 && m.perPixelLights ? d.litPixel[textured]
                                                                  : d.lit[textured];
        if (&p != current) {
            glUseProgram(p.id);
            current = &p;
            // These values are the same for the whole camera. Uniforms belong to the program and
            // keep their values, so setting them at each switch is enough.
            glUniform1i(p.texture, 0);
            if (p.normalMap >= 0)
                glUniform1i(p.normalMap, 1);
            if (p.ambient >= 0)
                glUniform3f(p.ambient, settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
            if (p.eye >= 0)
                glUniform3fv(p.eye, 1, glm::value_ptr(frame.position));
        }
        if (m.blended()) {
            glEnable(GL_BLEND);
            // Alpha gets its own factors so that drawing over an opaque picture leaves it opaque:
            // source 0.5 over 1 gives 0.5 + 1 x 0.5 = 1. With the colour factors it would drop to
            // 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        if (m.zTest) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        // Set for every item, and also outside the depth test's branch: GL writes no depth while
        // the test is off, whatever the mask says.
        glDepthMask(m.zWrite ? GL_TRUE : GL_FALSE);
        if (m.cullMode == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(m.cullMode == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        if (textured) {
            const bool mips = d.BindTexture(m.mainTexture.get());
            glUniform1f(p.mipBias, mips ? m.mainTexture->mipMapBias : 0.0f);
        }
        if (normalMap && !d.trivialShading) {
            // BindTexture works on the active unit. Unit 0 is made active again at once, since the
            // next main texture is bound without choosing a unit.
            glActiveTexture(GL_TEXTURE1);
            const bool mips = d.BindTexture(normalMap);
            glActiveTexture(GL_TEXTURE0);
            // The program has one mip bias. The main texture's takes precedence, and the normal
            // map's is used when there is no main texture.
            if (!textured)
                glUniform1f(p.mipBias, mips ? normalMap->mipMapBias : 0.0f);
            glUniform1f(p.normalScale, m.normalScale);
        }
        // The normal map follows the main texture's scale and offset, so these are needed when
        // either one is present.
        if (textured || normalMap)
            glUniform4f(p.texSt, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                        m.mainTextureOffset.y);
        glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
        const Mat4 mvp = viewProjection * item.model;
        glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
        if (p.lit) {
            glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
            // The inverse transpose keeps normals at right angles to surfaces under uneven scale:
            // a scale of (2, 1, 1) multiplies normals by (0.5, 1, 1).
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
            // Squares each channel, a cheap approximation of turning a display colour into linear
            // light: 0.5 becomes 0.25. Negative values are raised to 0 first, or squaring would
            // turn them into light.
            const Vec3 emission = glm::pow(glm::max(Vec3(m.emissionColor.r, m.emissionColor.g, m.emissionColor.b), Vec3(0)), Vec3(2.0f));
            glUniform3fv(p.emission, 1, glm::value_ptr(emission));
            glUniform1f(p.smoothness, math::Clamp01(m.smoothness));
            glUniform1f(p.metallic, math::Clamp01(m.metallic));
            glUniform1i(p.dirCount, dirCount);
            // The counts are always sent, even when 0, because the program still holds the
            // previous item's. The arrays need no update then.
            if (dirCount > 0) {
                glUniform3fv(p.dirDir, dirCount, glm::value_ptr(dirDir[0]));
                glUniform3fv(p.dirColor, dirCount, glm::value_ptr(dirColor[0]));
            }
            glUniform1i(p.lightCount, pixelCount);
            if (pixelCount > 0) {
                glUniform4fv(p.lightPos, pixelCount, glm::value_ptr(lightPos[0]));
                glUniform4fv(p.lightDir, pixelCount, glm::value_ptr(lightDir[0]));
                glUniform4fv(p.lightColor, pixelCount, glm::value_ptr(lightColor[0]));
            }
        }
        GpuMesh* gpu = d.Upload(*item.mesh);
        // A mesh may have fewer submeshes than the item asks for; such an item draws nothing.
        if (item.submesh >= static_cast<int>(gpu->ranges.size()))
            return;
        const auto [first, count] = gpu->ranges[static_cast<size_t>(item.submesh)];
        glBindVertexArray(gpu->vao);
        // GL takes the start as a byte offset into the index buffer: first index 6 with 4-byte
        // indices is offset 24.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 4));
        d.Counted(count);
    };
    if (!frame.warmUp.empty()) {
        // Drawn where no pixel is: the draw still readies its program, state and texture.
        glEnable(GL_SCISSOR_TEST);
        // An empty scissor rectangle rejects every pixel. Uploads, program switches and state
        // changes still happen, so the first visible use does not stall the frame.
        glScissor(0, 0, 0, 0);
        for (const DrawItem& item : frame.warmUp)
            draw(item);
        glDisable(GL_SCISSOR_TEST);
    }
    for (const DrawItem& item : frame.opaque)
        draw(item);
    for (const DrawItem& item : frame.transparent)
        draw(item);
    // Unbinding keeps later buffer calls from altering the last mesh's vertex array.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Does nothing for the screen, where target is null; its offscreen picture is resolved in
    // EndDraw.
    d.Resolve(frame.target, frame.keepDepth);
}

namespace {

// Whether an overlay draw writes every pixel of a w x h screen with an opaque colour: one unclipped
// quad whose corners are a rectangle around the screen, split along one of its diagonals.
bool CoversOpaquely(GlesRenderSystem::Impl& d, const OverlayDraw& item, float w, float h)
{
    const Mesh& mesh = *item.mesh;
    const Material& m = *item.material;
    // The cheap tests come first, so most draws are turned away before any texture or mesh is
    // touched.
    if (item.clip || m.color.a < 1 || mesh.vertexCount() != 4 || mesh.subMeshCount() != 1 || mesh.GetTriangles(0).size() != 6)
        return false;
    bool opaqueTexture = true;
    // May upload the texture, which the draw itself would do moments later anyway. Under trivial
    // shading the texture is not considered.
    if (m.mainTexture && !d.trivialShading)
        d.BindTexture(m.mainTexture.get(), &opaqueTexture);
    if (!opaqueTexture || !d.Upload(mesh)->opaqueColors)
        return false;
    const std::vector<Vec3>& v = mesh.vertices();
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (const Vec3& p : v) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Exact comparison is right here, since x0, x1, y0 and y1 are copies of these same
    // coordinates.
    for (const Vec3& p : v)
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1))
            return false; // not a rectangle's corner
    // The rectangle may reach beyond the screen but not stop short of it: for 1920 x 1080, corners
    // at (-1, -1) and (1921, 1081) pass, while a right edge at 1919.5 does not.
    if (x0 > 0 || y0 > 0 || x1 < w || y1 < h)
        return false;
    const std::vector<std::uint32_t>& t = mesh.GetTriangles(0);
    // Triangles with a repeated index have no area. Passing this test also means that each index
    // of the first triangle matches at most one of the second, so `shared` cannot take more than
    // three entries.
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2] || t[3] == t[4] || t[4] == t[5] || t[3] == t[5])
        return false;
    std::uint32_t shared[3];
    int count = 0;
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 3; j < 6; ++j)
            if (t[i] == t[j])
                shared[count++] = t[i];
    // Two distinct triangles meeting along a diagonal: its ends differ in both x and y.
    return count == 2 && v[shared[0]].x != v[shared[1]].x && v[shared[0]].y != v[shared[1]].y;
}

} // namespace

// Draws the overlay over the whole screen in list order, later items on top, with vertex positions
// in pixels. The size comes from BeginDraw, not from the last two arguments. The screen stays
// unresolved until EndDraw.
void GlesRenderSystem::DrawOverlay(const std::vector<OverlayDraw>& draws, int, int)
{
    Impl& d = *impl_;
    const float w = float(d.screenWidth), h = float(d.screenHeight);
    // Only the first draw can replace the clear: a later one might cover the screen too, but an
    // earlier item could already have blended with the old frame.
    if (d.screenClearPending && !draws.empty() && CoversOpaquely(d, draws.front(), w, h))
        d.screenClearPending = false;
    d.ClearScreenIfPending();
    d.BindFramebuffer(nullptr, {0, 0, w, h});
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // The factors are set once; the loop merely switches blending on and off.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // Screen pixels (origin bottom left) straight to clip space.
    const Mat4 mvp = glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
    // Untextured parts (backdrops, panels, bars) sample nothing: a software rasteriser's texture read
    // is a large part of a plain pixel's cost.
    const Program* programs[2] = {d.trivialShading ? &d.trivial : &d.unlit[0], d.trivialShading ? &d.trivial : &d.unlit[1]};
    // Both programs get the matrix up front, so switching between them in the loop needs no
    // further setup. Under trivial shading they are the same program, set twice.
    for (const Program* p : programs) {
        glUseProgram(p->id);
        glUniform1i(p->texture, 0);
        glUniformMatrix4fv(p->mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    }
    // The loop above ended with this one in use.
    const Program* current = programs[1];
    for (const OverlayDraw& item : draws) {
        const Material& m = *item.material;
        const Program& p = *programs[m.mainTexture ? 1 : 0];
        if (&p != current) {
            glUseProgram(p.id);
            current = &p;
        }
        if (item.clip) {
            glEnable(GL_SCISSOR_TEST);
            // Widened to whole pixels at the lower left. A negative size would be a GL error, so
            // it becomes 0 and hides the item.
            glScissor(static_cast<GLint>(std::floor(item.clipRect.x)), static_cast<GLint>(std::floor(item.clipRect.y)),
                      static_cast<GLsizei>(std::max(0.0f, std::ceil(item.clipRect.width))),
                      static_cast<GLsizei>(std::max(0.0f, std::ceil(item.clipRect.height))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        bool opaqueTexture = true;
        if (m.mainTexture) {
            // Bound even under trivial shading, because whether the texture is opaque still
            // decides on blending below. The bias is then 0.
            const bool mips = d.BindTexture(m.mainTexture.get(), &opaqueTexture) && !d.trivialShading;
            glUniform1f(p.mipBias, mips ? m.mainTexture->mipMapBias : 0.0f);
            glUniform4f(p.texSt, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
        }
        glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
        // Has to come before the blending choice, which reads opaqueColors of the current
        // vertices.
        GpuMesh* gpu = d.Upload(*item.mesh);
        // What covers everything below it is drawn without blending: the same pixels, and a software
        // rasteriser writes a plain pixel at a fraction of a blended one's cost (a full-screen backdrop
        // 4 ms blended).
        if (opaqueTexture && gpu->opaqueColors && m.color.a >= 1)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        glBindVertexArray(gpu->vao);
        // All submeshes are drawn with the item's one material.
        for (const auto& [first, count] : gpu->ranges) {
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 4));
            d.Counted(count);
        }
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Finishes the frame: makes a clear still waiting, resolves the offscreen screen and, when the
// screen fills only part of the window, copies it there with margins around it. The framebuffer
// left bound is the window's.
void GlesRenderSystem::EndDraw()
{
    Impl& d = *impl_;
    // A frame in which nothing was drawn to the screen still has to show black.
    d.ClearScreenIfPending();
    d.Resolve(d.offscreenScreen.get());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Taken before the copy into the window, so lastDrawCounts does not include that copy.
    d.counted = d.counting;
    if (!d.letterboxed || !d.offscreenScreen)
        return;
    // The margins are cleared every frame: a resize or fullscreen switch leaves no stale pixels.
    glViewport(0, 0, d.windowWidth, d.windowHeight);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.02f, 0.02f, 0.025f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(static_cast<GLint>(d.windowArea.x), static_cast<GLint>(d.windowArea.y),
               static_cast<GLsizei>(d.windowArea.width), static_cast<GLsizei>(d.windowArea.height));
    // Pixel for pixel: the picture is the area's size.
    d.DrawTexture(d.Target(*d.offscreenScreen)->color, GL_NEAREST, {1, 1}, {0, 0});
}

// Chooses between drawing straight into the window and drawing into an offscreen picture placed at
// `area`. Call it between frames, since it exchanges the target that the screen's drawing goes to.
void GlesRenderSystem::PlaceScreenInWindow(int windowWidth, int windowHeight, Rect area)
{
    Impl& d = *impl_;
    d.windowWidth = std::max(1, windowWidth);
    d.windowHeight = std::max(1, windowHeight);
    d.windowArea = area;
    const bool whole = area == Rect{0, 0, float(d.windowWidth), float(d.windowHeight)};
    // Only a picture made by this function is dropped. One from RenderScreenOffscreen leaves
    // letterboxed false, so neither branch touches it.
    if (whole && d.letterboxed) {
        d.offscreenScreen.reset();
        d.letterboxed = false;
    } else if (!whole && !d.letterboxed && !d.offscreenScreen) {
        // Sized to the area at the next BeginDraw, which gets the area's size as the screen's.
        d.offscreenScreen = std::make_shared<RenderTexture>(std::max(1, int(area.width)), std::max(1, int(area.height)), 24);
        d.letterboxed = true;
    }
}

const GlesRenderSystem::DrawCounts& GlesRenderSystem::lastDrawCounts() const { return impl_->counted; }

void GlesRenderSystem::SetTrivialShading(bool on)
{
    impl_->trivialShading = on;
    KeepDrawnPictures(!on);
}

void GlesRenderSystem::SetSmoothingInsteadOfMultisampling(bool on)
{
    // Refused when the program did not build. Existing targets are remade at their next use,
    // because Target compares the setting with the one they were made with.
    impl_->smoothInsteadOfMultisampling = on && impl_->edgeSmoothing.id != 0;
}

bool GlesRenderSystem::smoothsInsteadOfMultisampling() const { return impl_->smoothInsteadOfMultisampling; }

// Makes the screen a render texture, for running without a window. The sizes are read back from
// the texture, so they hold what it really has, even before the first BeginDraw.
void GlesRenderSystem::RenderScreenOffscreen(int width, int height, int antiAliasing)
{
    impl_->offscreenScreen = std::make_shared<RenderTexture>(width, height, 24, antiAliasing);
    impl_->screenWidth = impl_->offscreenScreen->width();
    impl_->screenHeight = impl_->offscreenScreen->height();
}

// Copies the source's resolved colour over the whole destination, or the screen when it is null,
// stretching it linearly if sizes differ. Scale and offset choose the part of the source that is
// read. The source must have been resolved before.
void GlesRenderSystem::Blit(const RenderTexture& source, RenderTexture* destination, Vec2 scale, Vec2 offset)
{
    Impl& d = *impl_;
    if (!destination)
        d.ClearScreenIfPending();
    // Fetched before the destination is bound, since making a target changes the bound
    // framebuffer.
    GpuTarget* src = d.Target(source);
    const Rect full = destination ? Rect{0, 0, float(destination->width()), float(destination->height())}
                                  : Rect{0, 0, float(d.screenWidth), float(d.screenHeight)};
    d.BindFramebuffer(destination, full);
    d.DrawTexture(src->color, GL_LINEAR, scale, offset);
    d.Resolve(destination ? destination : d.offscreenScreen.get());
}

// Smooths a finished picture along its edges into the destination. It reads one sample per pixel
// and neighbours directly, so nearest filtering is enough.
void GlesRenderSystem::DrawEdgeSmoothing(const RenderTexture& source, RenderTexture* destination)
{
    Impl& d = *impl_;
    if (!d.edgeSmoothing.id) {
        Blit(source, destination, {1, 1}, {0, 0});
        return;
    }
    if (!destination)
        d.ClearScreenIfPending();
    const Rect full = destination ? Rect{0, 0, float(destination->width()), float(destination->height())}
                                  : Rect{0, 0, float(d.screenWidth), float(d.screenHeight)};
    d.BindFramebuffer(destination, full);
    d.DrawTexture(d.edgeSmoothing, d.Target(source)->color, GL_NEAREST, {1, 1}, {0, 0});
    // The screen is resolved once at the end of the frame, after the overlays.
    if (destination)
        d.Resolve(destination);
}

bool GlesRenderSystem::SupportsDepthOfField() const { return impl_->dof.ready; }

// Blurs the source by distance from the focus, in the four steps described with the shaders. Needs
// the source's resolved depth, so its camera must have been drawn with keepDepth when it is
// multisampled.
void GlesRenderSystem::DrawDepthOfField(const RenderTexture& source, RenderTexture* destination, const DepthOfFieldPass& pass)
{
    Impl& d = *impl_;
    GpuTarget* src = d.Target(source);
    if (!destination)
        d.ClearScreenIfPending();
    // Without the programs, a depth texture or a radius there is nothing to blur by, but the
    // destination must still receive the picture.
    if (!d.dof.ready || !src->depth || pass.maxRadiusPixels <= 0) {
        Blit(source, destination, {1, 1}, {0, 0});
        return;
    }
    const DepthOfFieldPrograms& p = d.dof;
    // 1920 x 1080 becomes 240 x 135. Very small sources still get one pixel each way.
    const int smallWidth = std::max(1, src->width / DofReduction), smallHeight = std::max(1, src->height / DofReduction);
    // All targets are fetched before any drawing starts, because making one changes the
    // framebuffer binding.
    GpuTarget* radii = d.Target(Impl::PassTexture(d.dofRadii, smallWidth, smallHeight));
    GpuTarget* blurred = d.Target(Impl::PassTexture(d.dofBlurred, smallWidth, smallHeight));
    // The radius scales the value stored in alpha and is divided by in the shader, so very small
    // radii are raised to half a pixel.
    const float maxRadius = std::max(0.5f, pass.maxRadiusPixels);
    const Vec3 lens(pass.focusDistance, pass.radiusAtInfinity, maxRadius);
    const Vec3 clip(pass.nearClipPlane, pass.farClipPlane, pass.orthographic ? 1.0f : 0.0f);
    RenderTexture* target = destination ? destination : d.offscreenScreen.get();
    GpuTarget* out = target ? d.Target(*target) : nullptr;
    const int outWidth = out ? out->width : d.screenWidth, outHeight = out ? out->height : d.screenHeight;
    // GL_SAMPLES describes the bound framebuffer, so the window's is bound to ask. The answer is
    // kept for all later frames.
    if (!out && d.windowSamples < 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetIntegerv(GL_SAMPLES, &d.windowSamples);
    }

    // The part that may blur, in whole pixels of the destination; its edges inside the picture fade.
    // The small pictures are worked out over that part only (the radii as far around it as the blur
    // gathers from).
    const int x0 = static_cast<int>(std::floor(pass.region.x * float(outWidth)));
    const int y0 = static_cast<int>(std::floor(pass.region.y * float(outHeight)));
    const int x1 = std::min(outWidth, static_cast<int>(std::ceil((pass.region.x + pass.region.width) * float(outWidth))));
    const int y1 = std::min(outHeight, static_cast<int>(std::ceil((pass.region.y + pass.region.height) * float(outHeight))));
    // Worked out again from the whole pixels, so the shader's region and the viewport of the last
    // step agree exactly.
    const Vec4 region(float(x0) / float(outWidth), float(y0) / float(outHeight), float(x1) / float(outWidth),
                      float(y1) / float(outHeight));
    // The feather is in pixels of the source's height, and this makes it equally wide on both
    // axes. With a 540 line source and a 1920 x 1080 output, 10 pixels become 20 output pixels: 20
    // / 1920 across and 20 / 1080 up.
    const float fadeU = pass.featherPixels / float(outWidth) * float(outHeight) / float(src->height);
    const float fadeV = pass.featherPixels / float(src->height);
    auto edge = [](bool soft, float width) { return soft && width > 0 ? 1.0f / width : 0.0f; };
    // An edge is soft only where it lies inside the picture; at the picture's own border a fade
    // would leave a sharp rim.
    const Vec4 edgeScale(edge(x0 > 0, fadeU), edge(y0 > 0, fadeV), edge(x1 < outWidth, fadeU), edge(y1 < outHeight, fadeV));
    // A hard edge has scale 0 and bias 1, so its factor is 1 everywhere. A soft one has bias 0 and
    // rises from 0 at the edge to 1 at the fade width.
    const Vec4 edgeBias(edgeScale.x > 0 ? 0 : 1, edgeScale.y > 0 ? 0 : 1, edgeScale.z > 0 ? 0 : 1, edgeScale.w > 0 ? 0 : 1);
    const float smallRadius = maxRadius / float(DofReduction);
    // Limits a small pass to the region plus `margin` pixels, kept inside the picture. Pixels
    // outside hold old contents, so the margin must cover whatever the next step reads.
    auto smallScissor = [&](int margin) {
        const int sx0 = std::max(0, static_cast<int>(std::floor(region.x * float(smallWidth))) - margin);
        const int sy0 = std::max(0, static_cast<int>(std::floor(region.y * float(smallHeight))) - margin);
        const int sx1 = std::min(smallWidth, static_cast<int>(std::ceil(region.z * float(smallWidth))) + margin);
        const int sy1 = std::min(smallHeight, static_cast<int>(std::ceil(region.w * float(smallHeight))) + margin);
        glEnable(GL_SCISSOR_TEST);
        glScissor(sx0, sy0, std::max(0, sx1 - sx0), std::max(0, sy1 - sy0));
    };

    // 1. The sharp picture as it is. A framebuffer copy is nearly free where a full-screen pass is
    // not; a multisampled destination cannot take one and gets the full-screen copy.
    if (out ? out->msaaFbo == 0 : d.windowSamples <= 1) {
        // Copies colour only. Reading from src->fbo gives the resolved picture, and writing to
        // drawFbo lets a smoothed destination still go through its smoothing step.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, src->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out ? out->drawFbo() : 0);
        const bool sameSize = src->width == outWidth && src->height == outHeight;
        glBlitFramebuffer(0, 0, src->width, src->height, 0, 0, outWidth, outHeight, GL_COLOR_BUFFER_BIT,
                          sameSize ? GL_NEAREST : GL_LINEAR);
    } else {
        Blit(source, destination, {1, 1}, {0, 0});
    }

    // State for the three passes below, which draw directly instead of through DrawTexture. The
    // vertex array stays bound throughout.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(d.blitVao);
    auto bind = [](GLenum unit, GLuint texture, GLint filter) {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };
    // Sets what the passes have in common: framebuffer, full viewport, program, identity scale and
    // offset, and colour on unit 0. Uniforms set after it go to this program.
    auto start = [](const Program& program, GLuint fbo, int width, int height) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, width, height);
        glUseProgram(program.id);
        glUniform4f(program.scaleOffset, 1, 1, 0, 0);
        glUniform1i(program.texture, 0);
    };

    // 2. Eighth size: the colour of each 8 x 8 block with its blur radius.
    start(p.prefilter, radii->fbo, smallWidth, smallHeight);
    glUniform1i(p.prefilterDepth, 1);
    glUniform3fv(p.prefilterLens, 1, glm::value_ptr(lens));
    glUniform3fv(p.prefilterClip, 1, glm::value_ptr(clip));
    // Texel size of the full picture, not of the small one, because the colour taps are spaced in
    // source pixels.
    glUniform2f(p.prefilterTexel, 1.0f / float(src->width), 1.0f / float(src->height));
    // Depth goes first so that unit 0 is the active one when this pair is done, as the rest of the
    // code expects.
    bind(GL_TEXTURE1, src->depth, GL_NEAREST);
    bind(GL_TEXTURE0, src->color, GL_LINEAR);
    // The gather reads up to smallRadius pixels away, and its bilinear taps one more: a maximum
    // radius of 24 gives 3 small pixels and a margin of 4.
    smallScissor(static_cast<int>(std::ceil(smallRadius)) + 1);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    d.CountedQuad();

    // 3. Eighth size: the gather over a disc of the largest radius, with rings of taps at most two
    // pixels apart; bilinear taps fill the gaps between them, so no ghost copies show.
    const int rings = std::clamp(static_cast<int>(std::ceil(smallRadius / 2)), 1, 3);
    std::vector<Vec3>& taps = d.dofTaps[rings - 1];
    if (taps.empty())
        taps = DiscTaps(rings);
    start(p.blur, blurred->fbo, smallWidth, smallHeight);
    glUniform2f(p.blurTexel, 1.0f / float(smallWidth), 1.0f / float(smallHeight));
    glUniform1f(p.blurMaxRadius, smallRadius);
    glUniform1f(p.blurSpacing, smallRadius / float(rings));
    // The disc's area shared out among its taps: radius 3 with 19 taps gives about 1.49 pixels
    // each.
    glUniform1f(p.blurTapArea, math::Pi * smallRadius * smallRadius / float(taps.size()));
    glUniform1i(p.blurTapCount, static_cast<GLint>(taps.size()));
    glUniform3fv(p.blurTaps, static_cast<GLsizei>(taps.size()), glm::value_ptr(taps[0]));
    glUniform4fv(p.blurRegion, 1, glm::value_ptr(region));
    glUniform4fv(p.blurEdgeScale, 1, glm::value_ptr(edgeScale));
    glUniform4fv(p.blurEdgeBias, 1, glm::value_ptr(edgeBias));
    bind(GL_TEXTURE0, radii->color, GL_LINEAR);
    // One pixel more than the region, because the bilinear enlargement in the last step reads the
    // neighbour just outside it.
    smallScissor(1);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    d.CountedQuad();
    // The last step works in full-size pixels, where the small scissor would cut the picture off.
    glDisable(GL_SCISSOR_TEST);

    // 4. Full size: the blurred picture over the sharp one as far as its blur reaches (premultiplied,
    // keeping the destination's alpha), within the part that may blur.
    if (x1 > x0 && y1 > y0) {
        // An empty region leaves the sharp copy as the result.
        start(d.blit, out ? out->drawFbo() : 0, outWidth, outHeight);
        glViewport(x0, y0, x1 - x0, y1 - y0);
        // The quad now fills only the region's viewport, so its texture coordinates are narrowed
        // to match: a region from 0.25 to 0.75 across needs scale 0.5 and offset 0.25.
        glUniform4f(d.blit.scaleOffset, region.z - region.x, region.w - region.y, region.x, region.y);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        bind(GL_TEXTURE0, blurred->color, GL_LINEAR);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        d.CountedQuad();
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // The screen is resolved once at the end of the frame, after the overlays.
    if (destination)
        d.Resolve(destination);
}

// Blocks until the GPU has finished all commands given so far, which is useful for timing and
// costly in a normal frame.
void GlesRenderSystem::WaitForGpu() { glFinish(); }

// Copies a target's picture to memory, or the screen's when target is null. It reads the resolved
// framebuffer, so drawing not yet resolved is missing; for an offscreen screen that means calling
// it after EndDraw. Rows run from the bottom up, as in Texture2D.
std::optional<Image> GlesRenderSystem::ReadPixels(const RenderTexture* target)
{
    Impl& d = *impl_;
    Image out;
    if (!target)
        target = d.offscreenScreen.get();
    if (target) {
        GpuTarget* gpu = d.Target(*target);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu->fbo);
        out.width = gpu->width;
        out.height = gpu->height;
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        out.width = d.screenWidth;
        out.height = d.screenHeight;
    }
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    // Rows are packed without padding, matching the buffer's size of width x height x 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        Log::Warning("GlesRenderSystem", "Reading the picture back failed.");
        return std::nullopt;
    }
    return out;
}

} // namespace vk
