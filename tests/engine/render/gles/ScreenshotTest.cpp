// Drawing through the GLES back end offscreen (SDL's offscreen driver or Xvfb): scripted scenes whose
// colours are known, read back and checked with tolerances.
#include "support/TestWorld.h"

#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/EdgeSmoothing.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gles/GlesRenderSystem.h"
#include "engine/render/gles/GlesWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace vk {
namespace {

constexpr int W = 180, H = 320;

struct Rgb {
    int r, g, b;
};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlesWindowOptions o = GlesWindowOptions::ContextOnly();
        std::string error;
        window = GlesWindow::Create(o, &error);
        ASSERT_TRUE(window) << error;
        auto r = GlesRenderSystem::Create(&error);
        ASSERT_TRUE(r) << error;
        r->RenderScreenOffscreen(W, H);
        renderer = r.get();
        world = std::make_unique<test::TestWorld>();
        world->input().SetScreen(W, H);
        world->engine().SetRenderer(std::move(r));
        SceneObject* c = world->scene().CreateObject("Main Camera");
        cam = c->AddComponent<Camera>();
        cam->taggedMain = true;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 1, 1};
    }
    void TearDown() override
    {
        world.reset();
        window.reset();
    }
    SceneObject* Shape(PrimitiveType type, const char* name, Vec3 at, Color colour, ShaderKind shader = ShaderKind::Unlit)
    {
        SceneObject* o = Primitives::Create(world->scene(), type, name);
        o->transform().SetPosition(at);
        Material* m = o->GetComponent<MeshRenderer>()->material();
        m->SetShader(shader);
        m->color = colour;
        return o;
    }
    Image Frame()
    {
        world->Step();
        auto image = renderer->ReadPixels(nullptr);
        EXPECT_TRUE(image);
        return image ? *image : Image{};
    }
    static Rgb At(const Image& image, Vec3 screen)
    {
        const int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
        const int y = std::clamp(static_cast<int>(screen.y), 0, image.height - 1);
        const std::uint8_t* p = image.Pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    // Pixels between black and white (their red): what softened edges leave.
    static int Greys(const Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                count += image.Pixel(x, y)[0] > 40 && image.Pixel(x, y)[0] < 215;
        return count;
    }
    static void ExpectColour(Rgb got, Rgb want, int tol, const char* what)
    {
        EXPECT_NEAR(got.r, want.r, tol) << what;
        EXPECT_NEAR(got.g, want.g, tol) << what;
        EXPECT_NEAR(got.b, want.b, tol) << what;
    }

    std::unique_ptr<GlesWindow> window;
    std::unique_ptr<test::TestWorld> world;
    GlesRenderSystem* renderer = nullptr;
    Camera* cam = nullptr;
};

TEST_F(ScreenshotTest, ObjectsAppearWhereTheCameraProjectsThem)
{
    Shape(PrimitiveType::Box, "Red", {0, 0, 5}, {1, 0, 0, 1});
    Shape(PrimitiveType::Sphere, "Green", {-1, 1.5f, 6}, {0, 1, 0, 1});
    // Behind the red box: hidden by the depth test.
    Shape(PrimitiveType::Box, "HiddenYellow", {0, 0, 8}, {1, 1, 0, 1})->transform().SetLocalScale(Vec3(0.5f));
    const Image image = Frame();
    ASSERT_EQ(image.width, W);
    ExpectColour(At(image, cam->WorldToScreenPoint({0, 0, 5})), {255, 0, 0}, 2, "red box");
    ExpectColour(At(image, cam->WorldToScreenPoint({-1, 1.5f, 6})), {0, 255, 0}, 2, "green sphere");
    ExpectColour(At(image, {2, H - 3, 0}), {0, 0, 255}, 2, "clear colour");
}

TEST_F(ScreenshotTest, LightsReachOnlyTheirLayers)
{
    world->engine().renderer().settings.ambientLight = {0.2f, 0.2f, 0.2f, 1};
    SceneObject* light = world->scene().CreateObject("Room");
    Light* l = light->AddComponent<Light>();
    l->cullingMask = ~(1u << 8);
    Shape(PrimitiveType::Box, "Wall", {-0.8f, 0, 5}, {1, 1, 1, 1}, ShaderKind::Lit);
    Shape(PrimitiveType::Box, "Gun", {0.8f, 0, 5}, {1, 1, 1, 1}, ShaderKind::Lit)->SetLayer(8);
    for (auto* r : world->scene().FindObjectsOfType<MeshRenderer>())
        r->material()->smoothness = 0;
    // The light shines the way the camera looks, onto the faces turned to the camera: the room box
    // lights up near white (the tone curve's shoulder), the gun on layer 8 keeps the ambient light
    // only, a dark grey (linear 0.14 shows as ~96 of 255), never black.
    const Image lit = Frame();
    const Rgb ambientOnly = At(lit, cam->WorldToScreenPoint({0.8f, 0, 4.5f}));
    ExpectColour(At(lit, cam->WorldToScreenPoint({-0.8f, 0, 4.5f})), {243, 243, 243}, 6, "room box lit");
    ExpectColour(ambientOnly, {96, 96, 96}, 8, "gun layer unlit by room light");
    l->cullingMask = 1u << 8;
    const Image gunLit = Frame();
    ExpectColour(At(gunLit, cam->WorldToScreenPoint({0.8f, 0, 4.5f})), {243, 243, 243}, 6, "gun lit by its own light");
    // Turned round, the light reaches only the far faces.
    l->cullingMask = ~0u;
    light->transform().SetEulerAngles({0, 180, 0});
    ExpectColour(At(Frame(), cam->WorldToScreenPoint({-0.8f, 0, 4.5f})), ambientOnly, 2, "light from behind");
}

// A normal map bends the light across a flat face: the half whose normals lean towards the light is
// brighter than the unmapped face, the half leaning away darker; a flat map draws as no map at all.
TEST_F(ScreenshotTest, NormalMapBendsTheLightAcrossAFlatFace)
{
    world->engine().renderer().settings.ambientLight = {0.05f, 0.05f, 0.05f, 1};
    SceneObject* sun = world->scene().CreateObject("Sun");
    Light* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 0.5f;
    sun->transform().SetEulerAngles({0, 60, 0}); // from the left, behind the camera
    SceneObject* face = Shape(PrimitiveType::Box, "Face", {0, 0, 5}, {0.8f, 0.8f, 0.8f, 1}, ShaderKind::Lit);
    face->transform().SetLocalScale({2, 2, 0.1f});
    Material* m = face->GetComponent<MeshRenderer>()->material();
    m->smoothness = 0;
    const auto map = [](std::uint8_t left, std::uint8_t right) {
        auto t = std::make_shared<Texture2D>(2, 1);
        t->filterMode = FilterMode::Point;
        t->wrapMode = TextureWrapMode::Clamp;
        t->SetPixels({Color(left / 255.0f, 0.5f, 0.87f, 1), Color(right / 255.0f, 0.5f, 0.87f, 1)});
        t->Apply();
        return t;
    };
    const Image plain = Frame();
    const Vec3 leftHalf = cam->WorldToScreenPoint({-0.5f, 0, 4.95f}), rightHalf = cam->WorldToScreenPoint({0.5f, 0, 4.95f});
    m->normalTexture = map(128, 128);
    const Image flat = Frame();
    ExpectColour(At(flat, leftHalf), At(plain, leftHalf), 3, "flat map, left");
    ExpectColour(At(flat, rightHalf), At(plain, rightHalf), 3, "flat map, right");
    // Leaning 30 degrees to -x (towards the light) on the left, to +x on the right.
    m->normalTexture = map(64, 192);
    const Image bent = Frame();
    EXPECT_GT(At(bent, leftHalf).r, At(plain, leftHalf).r + 20);
    EXPECT_LT(At(bent, rightHalf).r, At(plain, rightHalf).r - 20);
}

// A spot light straight down on a large floor shows its cone whether worked out per pixel or at the
// vertices of a tessellated floor, and both agree where the vertices are dense enough.
TEST_F(ScreenshotTest, SpotLightConesOnLargeSurfacesPerPixelAndPerVertex)
{
    world->engine().renderer().settings.ambientLight = {0.02f, 0.02f, 0.02f, 1};
    cam->transform().SetPosition({0, 6, 0});
    cam->transform().SetEulerAngles({90, 0, 0});
    SceneObject* floor = Shape(PrimitiveType::Box, "Floor", {0, -0.05f, 0}, {0.6f, 0.6f, 0.6f, 1}, ShaderKind::Lit);
    const Vec3 floorSize(12, 0.1f, 12);
    floor->transform().SetLocalScale(floorSize);
    SceneObject* spot = world->scene().CreateObject("Spot");
    spot->transform().SetPosition({0, 3, 0});
    spot->transform().SetEulerAngles({90, 0, 0});
    Light* l = spot->AddComponent<Light>();
    l->type = LightType::Spot;
    l->spotAngle = 40;
    l->range = 8;
    l->intensity = 2;
    Material* m = floor->GetComponent<MeshRenderer>()->material();
    m->smoothness = 0;
    const Vec3 centre(0, 0, 0), outside(2.2f, 0, 0); // the cone's radius on the floor is ~1.1 m
    int centreLevel[2] = {};
    for (bool perPixel : {true, false}) {
        m->perPixelLights = perPixel;
        if (!perPixel)
            floor->GetComponent<MeshFilter>()->SetSharedMesh(Primitives::TessellatedBox(floorSize, 0.25f));
        const Image image = Frame();
        const Rgb in = At(image, cam->WorldToScreenPoint(centre)), out = At(image, cam->WorldToScreenPoint(outside));
        EXPECT_GT(in.r, 150) << (perPixel ? "per pixel" : "per vertex");
        EXPECT_LT(out.r, 60) << (perPixel ? "per pixel" : "per vertex");
        centreLevel[perPixel ? 0 : 1] = in.r;
    }
    EXPECT_NEAR(centreLevel[0], centreLevel[1], 12);
}

// A turned white box on black: smoothing blends its stair-stepped edges into intermediate greys and
// leaves the flat parts (the box's middle, the background) exactly as they were.
TEST_F(ScreenshotTest, EdgeSmoothingSoftensStairStepsAndKeepsFlatAreas)
{
    cam->backgroundColor = {0, 0, 0, 1};
    Shape(PrimitiveType::Box, "Tilted", {0, 0, 5}, {1, 1, 1, 1})->transform().SetEulerAngles({0, 0, 17});
    const Image hard = Frame();
    cam->gameObject()->AddComponent<EdgeSmoothing>();
    const Image smooth = Frame();
    EXPECT_EQ(Greys(hard), 0) << "no multisampling on the screen";
    EXPECT_GT(Greys(smooth), 40) << "the box's outline is about 4 x 60 pixels";
    ExpectColour(At(smooth, cam->WorldToScreenPoint({0, 0, 4.5f})), {255, 255, 255}, 0, "inside");
    ExpectColour(At(smooth, {3, 3, 0}), {0, 0, 0}, 0, "background");
}

TEST_F(ScreenshotTest, CpuTexturesUploadOnApplyAndTransparentsBlend)
{
    auto tex = std::make_shared<Texture2D>(2, 2);
    tex->Fill({1, 0, 0, 1});
    tex->filterMode = FilterMode::Point;
    tex->Apply();
    SceneObject* quad = Shape(PrimitiveType::Quad, "Face", {0, 0, 3}, {1, 1, 1, 1});
    quad->GetComponent<MeshRenderer>()->material()->mainTexture = tex;
    const Vec3 centre = cam->WorldToScreenPoint({0, 0, 3});
    ExpectColour(At(Frame(), centre), {255, 0, 0}, 2, "uploaded texture");
    tex->Fill({0, 1, 0, 1});
    ExpectColour(At(Frame(), centre), {255, 0, 0}, 2, "not applied yet");
    tex->Apply();
    ExpectColour(At(Frame(), centre), {0, 255, 0}, 2, "applied");

    // A half-transparent white sprite in front mixes with what is behind it.
    Shape(PrimitiveType::Quad, "Glass", {0, 0, 2}, {1, 1, 1, 0.5f}, ShaderKind::Sprite);
    ExpectColour(At(Frame(), centre), {128, 255, 128}, 3, "blended");
}

// Drawn far smaller than its size, a mipmapped texture shows the average of its pixels from its
// smallest levels; a broken chain reads black (incomplete texture) or one of the two colours. The odd
// size checks the levels whose halving rounds down.
TEST_F(ScreenshotTest, AMipmappedTextureDrawnSmallShowsItsAverage)
{
    for (const int size : {64, 45}) {
        auto tex = std::make_shared<Texture2D>(size, size, true);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                tex->SetPixel(x, y, (x + y) % 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
        tex->Apply();
        SceneObject* quad = Shape(PrimitiveType::Quad, "Checker", {0, 0, 60}, {1, 1, 1, 1});
        quad->GetComponent<MeshRenderer>()->material()->mainTexture = tex;
        const Rgb seen = At(Frame(), cam->WorldToScreenPoint({0, 0, 60}));
        EXPECT_NEAR(seen.r, 128, 12) << size;
        EXPECT_NEAR(seen.b, 128, 12) << size;
        EXPECT_LE(seen.g, 2) << size;
        world->scene().DestroyImmediate(quad);
    }
}

class Flip : public ImageEffect {
public:
    void OnRenderImage(RenderTexture& source, RenderTexture* destination, RenderSystem& renderer) override
    {
        renderer.Blit(source, destination, {-1, -1}, {1, 1});
    }
};

TEST_F(ScreenshotTest, RenderTexturesAndTheFlippedCopy)
{
    Shape(PrimitiveType::Box, "Red", {1, 1.5f, 5}, {1, 0, 0, 1});
    const Vec3 p = cam->WorldToScreenPoint({1, 1.5f, 5});
    ExpectColour(At(Frame(), p), {255, 0, 0}, 2, "upright");

    cam->gameObject()->AddComponent<Flip>();
    const Image flipped = Frame();
    ExpectColour(At(flipped, p), {0, 0, 255}, 2, "moved away by the flip");
    ExpectColour(At(flipped, {W - p.x, H - p.y, 0}), {255, 0, 0}, 2, "turned by 180 degrees");

    auto target = std::make_shared<RenderTexture>(64, 64, 24, 4);
    SceneObject* second = world->scene().CreateObject("Magnifier");
    Camera* magnifier = second->AddComponent<Camera>();
    magnifier->targetTexture = target;
    magnifier->clearFlags = CameraClearFlags::SolidColor;
    magnifier->backgroundColor = {0, 0, 0, 1};
    magnifier->cullingMask = 1u << 0;
    second->transform().SetPosition({1, 1.5f, 0});
    world->Step();
    auto pixels = renderer->ReadPixels(target.get());
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 64);
    ExpectColour(At(*pixels, {32, 32, 0}), {255, 0, 0}, 2, "magnifier sees the box in its middle");
    ExpectColour(At(*pixels, {1, 1, 0}), {0, 0, 0}, 2, "magnifier clear colour");
}

// An image asked to multisample shows soft edges either way: multisampled, or (as on a software
// rasteriser) drawn with one sample and smoothed when resolved, which leaves its flat parts exact.
TEST_F(ScreenshotTest, MultisampledImagesSmoothedInsteadKeepSoftEdgesAndFlatAreas)
{
    cam->cullingMask = 0;
    Shape(PrimitiveType::Box, "Tilted", {0, 0, 5}, {1, 1, 1, 1})->transform().SetEulerAngles({0, 0, 17});
    auto target = std::make_shared<RenderTexture>(96, 96, 24, 2);
    Camera* picture = world->scene().CreateObject("Picture")->AddComponent<Camera>();
    picture->targetTexture = target;
    picture->clearFlags = CameraClearFlags::SolidColor;
    picture->backgroundColor = {0, 0, 0, 1};
    for (const bool smoothed : {false, true}) {
        renderer->SetSmoothingInsteadOfMultisampling(smoothed);
        ASSERT_EQ(renderer->smoothsInsteadOfMultisampling(), smoothed);
        world->Step();
        const auto image = renderer->ReadPixels(target.get());
        ASSERT_TRUE(image);
        const char* what = smoothed ? "smoothed" : "multisampled";
        EXPECT_GT(Greys(*image), 20) << what;
        ExpectColour(At(*image, {48, 48, 0}), {255, 255, 255}, 0, what);
        ExpectColour(At(*image, {2, 2, 0}), {0, 0, 0}, 0, what);
    }
}

// The screen is cleared only when its first camera does not write all of it; whatever that camera
// leaves shows black, never the last frame's colour or depth.
TEST_F(ScreenshotTest, WhatTheFirstCameraLeavesShowsBlack)
{
    ExpectColour(At(Frame(), {W - 3, H / 2, 0}), {0, 0, 255}, 2, "full camera clear");
    cam->rect = {0, 0, 0.5f, 1};
    const Image half = Frame();
    ExpectColour(At(half, {3, H / 2, 0}), {0, 0, 255}, 2, "half camera's clear");
    ExpectColour(At(half, {W - 3, H / 2, 0}), {0, 0, 0}, 2, "beside a half camera");
    cam->rect = {0, 0, 1, 1};
    cam->clearFlags = CameraClearFlags::Depth;
    ExpectColour(At(Frame(), {W - 3, H / 2, 0}), {0, 0, 0}, 2, "camera clearing depth only");

    // A near box leaves its depth in the screen; next frame the first camera draws through an effect
    // (which leaves the screen's depth alone) and a second one that clears nothing draws a box farther
    // away: it must not be hidden by the stale depth.
    cam->clearFlags = CameraClearFlags::SolidColor;
    SceneObject* nearBox = Shape(PrimitiveType::Box, "Near", {0, 0, 2}, {1, 0, 0, 1});
    const Vec3 centre = cam->WorldToScreenPoint({0, 0, 5});
    ExpectColour(At(Frame(), centre), {255, 0, 0}, 2, "near box");
    nearBox->SetActive(false);
    cam->gameObject()->AddComponent<Flip>();
    Camera* second = world->scene().CreateObject("Overlay Camera")->AddComponent<Camera>();
    second->clearFlags = CameraClearFlags::Nothing;
    second->depth = 1;
    second->cullingMask = 1u << 9;
    cam->cullingMask = ~second->cullingMask;
    Shape(PrimitiveType::Box, "Far", {0, 0, 5}, {0, 1, 0, 1})->SetLayer(9);
    ExpectColour(At(Frame(), centre), {0, 255, 0}, 2, "far box of the second camera");
}

// Screen-space quads over the whole screen, in order.
class Quads : public ScreenOverlay {
public:
    std::vector<std::pair<std::shared_ptr<Mesh>, std::shared_ptr<Material>>> quads;
    // The whole screen by default: corners 0 bottom left, 1 bottom right, 2 top left, 3 top right.
    void Add(Color materialColour, Color vertexColour, std::shared_ptr<Texture2D> texture, float width = W,
             std::vector<std::uint32_t> triangles = {0, 2, 1, 1, 2, 3})
    {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{0, 0, 0}, {width, 0, 0}, {0, float(H), 0}, {width, float(H), 0}});
        mesh->SetUVs({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        mesh->SetColors(std::vector<Color>(4, vertexColour));
        mesh->SetTriangles(std::move(triangles));
        auto material = std::make_shared<Material>(ShaderKind::Unlit);
        material->color = materialColour;
        material->mainTexture = std::move(texture);
        quads.emplace_back(std::move(mesh), std::move(material));
    }
    void CollectOverlayDraws(int, int, std::vector<OverlayDraw>& out) override
    {
        for (const auto& [mesh, material] : quads)
            out.push_back({mesh.get(), material.get()});
    }
};

// Overlays that cover what is below them are drawn unblended; any alpha below 1 (the material's, a
// vertex's or a texture pixel's) still blends with what the camera drew.
TEST_F(ScreenshotTest, OverlaysBlendUnlessEveryPartIsOpaque)
{
    auto texture = [](float alpha) {
        auto t = std::make_shared<Texture2D>(2, 2);
        t->Fill({1, 1, 1, 1});
        t->SetPixel(0, 0, {1, 1, 1, alpha});
        t->filterMode = FilterMode::Point;
        t->Apply();
        return t;
    };
    struct Case {
        const char* what;
        Color material, vertex;
        float textureAlpha; // below 0: no texture
        Rgb want;           // at the bottom-left texel, over the camera's blue
    } cases[] = {
        {"opaque colour", {1, 0, 0, 1}, {1, 1, 1, 1}, -1, {255, 0, 0}},
        {"opaque texture", {1, 0, 0, 1}, {1, 1, 1, 1}, 1, {255, 0, 0}},
        {"half-alpha material", {1, 0, 0, 0.5f}, {1, 1, 1, 1}, -1, {128, 0, 128}},
        {"half-alpha vertices", {1, 0, 0, 1}, {1, 1, 1, 0.5f}, -1, {128, 0, 128}},
        {"a clear texel", {1, 0, 0, 1}, {1, 1, 1, 1}, 0, {0, 0, 255}},
    };
    auto* quads = world->scene().CreateObject("Quads")->AddComponent<Quads>();
    for (const Case& c : cases) {
        quads->quads.clear();
        quads->Add(c.material, c.vertex, c.textureAlpha < 0 ? nullptr : texture(c.textureAlpha));
        ExpectColour(At(Frame(), {W / 8.0f, H / 8.0f, 0}), c.want, 3, c.what);
    }
}

// With no camera on the screen, the frame starts black unless its first overlay covers every pixel
// opaquely: what a later frame's overlays leave uncovered never shows an earlier frame.
TEST_F(ScreenshotTest, WhatTheOverlaysLeaveUncoveredShowsBlack)
{
    cam->SetEnabled(false);
    auto* quads = world->scene().CreateObject("Quads")->AddComponent<Quads>();
    struct Case {
        const char* what;
        float width;
        std::vector<std::uint32_t> triangles;
        Color colour;
        Vec3 at;  // a pixel the second frame's quad leaves black or half black
        Rgb want;
    } cases[] = {
        {"the left half", W / 2.0f, {0, 2, 1, 1, 2, 3}, {0, 1, 0, 1}, {W * 0.75f, H / 2.0f, 0}, {0, 0, 0}},
        {"two halves along an edge, not a diagonal", W, {0, 2, 1, 0, 1, 3}, {0, 1, 0, 1}, {W / 2.0f, H - 4.0f, 0}, {0, 0, 0}},
        {"the whole screen half see-through", W, {0, 2, 1, 1, 2, 3}, {0, 1, 0, 0.5f}, {W / 2.0f, H / 2.0f, 0}, {0, 128, 0}},
    };
    for (const Case& c : cases) {
        quads->quads.clear();
        quads->Add({1, 0, 0, 1}, {1, 1, 1, 1}, nullptr);
        ExpectColour(At(Frame(), {W / 2.0f, H / 2.0f, 0}), {255, 0, 0}, 2, "a red screen first");
        quads->quads.clear();
        quads->Add(c.colour, {1, 1, 1, 1}, nullptr, c.width, c.triangles);
        ExpectColour(At(Frame(), c.at), c.want, 3, c.what);
    }
}

// The measuring floor of the benchmarks: the frame's draws and triangles are counted over every pass,
// and the trivial shading draws exactly those with the material's flat colour (no light, no texture).
TEST_F(ScreenshotTest, TrivialShadingDrawsTheSameTrianglesInFlatColour)
{
    world->engine().renderer().settings.ambientLight = {0.2f, 0.2f, 0.2f, 1};
    world->scene().CreateObject("Light")->AddComponent<Light>()->transform().SetEulerAngles({30, 20, 0});
    SceneObject* box = Shape(PrimitiveType::Box, "LitBox", {-0.8f, 0, 5}, {0.8f, 0.6f, 0.4f, 1}, ShaderKind::Lit);
    box->transform().SetEulerAngles({20, 30, 0});
    SceneObject* sphere = Shape(PrimitiveType::Sphere, "TexturedSphere", {0.8f, 0, 5}, {1, 1, 1, 1});
    auto tex = std::make_shared<Texture2D>(2, 2);
    tex->Fill({0, 1, 0, 1});
    tex->Apply();
    sphere->GetComponent<MeshRenderer>()->material()->mainTexture = tex;
    const std::int64_t sphereTriangles = static_cast<std::int64_t>(sphere->GetComponent<MeshFilter>()->sharedMesh()->GetTriangles(0).size() / 3);
    const Vec3 boxAt = cam->WorldToScreenPoint({-0.8f, 0, 4.6f}), sphereAt = cam->WorldToScreenPoint({0.8f, 0, 4.6f});

    const Image shaded = Frame();
    const GlesRenderSystem::DrawCounts counts = renderer->lastDrawCounts();
    EXPECT_EQ(counts.draws, 2);
    EXPECT_EQ(counts.triangles, 12 + sphereTriangles);
    const Rgb litBox = At(shaded, boxAt);
    EXPECT_GT(std::abs(litBox.r - 204) + std::abs(litBox.g - 153) + std::abs(litBox.b - 102), 10) << "the box is lit";
    ExpectColour(At(shaded, sphereAt), {0, 255, 0}, 2, "textured sphere");

    renderer->SetTrivialShading(true);
    const Image flat = Frame();
    EXPECT_EQ(renderer->lastDrawCounts().draws, counts.draws);
    EXPECT_EQ(renderer->lastDrawCounts().triangles, counts.triangles);
    ExpectColour(At(flat, boxAt), {204, 153, 102}, 2, "flat box");
    ExpectColour(At(flat, sphereAt), {255, 255, 255}, 2, "sphere without its texture");

    // A warm-up draws once more and writes no pixel.
    renderer->SetTrivialShading(false);
    world->engine().renderer().WarmUp(std::make_shared<Material>(ShaderKind::Unlit, "Red"), 0);
    world->Step();
    EXPECT_EQ(renderer->lastDrawCounts().draws, counts.draws + 1);
    auto warmed = renderer->ReadPixels(nullptr);
    ASSERT_TRUE(warmed);
    EXPECT_EQ(warmed->rgba, shaded.rgba) << "the warm-up left a mark";

    // A copy through an effect counts as one more draw of two triangles.
    renderer->SetTrivialShading(false);
    cam->gameObject()->AddComponent<Flip>();
    Frame();
    EXPECT_EQ(renderer->lastDrawCounts().draws, counts.draws + 1);
    EXPECT_EQ(renderer->lastDrawCounts().triangles, counts.triangles + 2);
}

TEST(SimScreenshotTest, WritesANonBlankPngOfTheRequestedSize)
{
    const auto file = std::filesystem::temp_directory_path() / ("velkaro-shot-" + std::to_string(::getpid()) + ".png");
    const std::string command = std::string(VELKARO_SIM_PATH) + " --screenshot " + file.string() + " --size 200x300 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto bytes = files::ReadBytes(file);
    ASSERT_TRUE(bytes);
    auto image = image::Decode(*bytes);
    std::filesystem::remove(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 200);
    EXPECT_EQ(image->height, 300);
    std::set<std::uint32_t> colours;
    for (size_t i = 0; i + 3 < image->rgba.size(); i += 4 * 7)
        colours.insert(image->rgba[i] << 16 | image->rgba[i + 1] << 8 | image->rgba[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "a lit room has many shades";

    EXPECT_NE(std::system((std::string(VELKARO_SIM_PATH) + " --screenshot x.png --size 12 2> /dev/null").c_str()), 0);
}

} // namespace
} // namespace vk
