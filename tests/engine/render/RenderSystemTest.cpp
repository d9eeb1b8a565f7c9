/*
 * Checks what the renderer decides to draw, without a graphics device: which objects, in what
 * order, with which lights and into which target. Each test sets up a small scene, steps the
 * world, and reads the CameraFrame records that the null back end leaves behind. Scene changes
 * show up after the next Step, so the tests step first and then look up the frame again. Two small
 * image effects record the textures they are handed, which lets the tests follow a picture from
 * the camera to the screen.
 */
#include "support/TestWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace vk {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own world holding
// one camera. That camera is left unplaced and looks along +z: boxes at positive z are in front of
// it.
class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The image effect test expects the camera's off-screen picture to have exactly this size.
        world.input().SetScreen(720, 1280);
        camObject = world.scene().CreateObject("Cam");
        cam = camObject->AddComponent<Camera>();
    }
    // Makes a unit box centred on the given point, so one at z = 1 spans 0.5 to 1.5. Names should
    // be unique within a test, as the checks identify boxes by them.
    SceneObject* Box(const std::string& name, Vec3 at, int layer = 0)
    {
        SceneObject* o = Primitives::Create(world.scene(), PrimitiveType::Box, name);
        o->transform().SetPosition(at);
        o->SetLayer(layer);
        return o;
    }
    // Keeps the draw order, so comparing the result checks both which objects are drawn and in
    // what sequence.
    std::vector<std::string> Drawn(const std::vector<DrawItem>& items)
    {
        std::vector<std::string> out;
        for (const auto& i : items)
            out.push_back(i.renderer->gameObject()->name());
        return out;
    }
    RenderSystem& renderer() { return world.engine().renderer(); }
    // Throws when the camera has no frame, as there is nothing to refer to; GoogleTest reports
    // that as a failure of the running test.
    const CameraFrame& FrameOf(const Camera* c)
    {
        for (const auto& f : renderer().lastFrames())
            if (f.camera == c)
                return f;
        throw std::runtime_error("camera not rendered");
    }

    test::TestWorld world;
    SceneObject* camObject = nullptr;
    Camera* cam = nullptr;
};

TEST_F(RenderSystemTest, NullBackEndIsTheDefaultAndRendersEveryFrame)
{
    EXPECT_STREQ(renderer().backendName(), "null");
    world.Step(3);
    EXPECT_EQ(renderer().framesRendered(), 3u);
}

TEST_F(RenderSystemTest, CullingMaskAndViewVolumeChooseWhatIsDrawn)
{
    // Each box but the first two has one reason to be left out: behind the camera, too far away,
    // inactive, or its renderer disabled.
    Box("Default", {0, 0, 5});
    Box("Gun", {0, 0, 1}, 8);
    Box("Behind", {0, 0, -5});
    Box("FarAway", {0, 0, 5000});
    Box("Hidden", {1, 0, 5})->SetActive(false);
    Box("Disabled", {-1, 0, 5})->GetComponent<MeshRenderer>()->SetEnabled(false);

    world.Step();
    EXPECT_EQ(Drawn(FrameOf(cam).opaque), (std::vector<std::string>{"Gun", "Default"}));

    // Bit n of the mask stands for layer n. Clearing bit 8 drops Gun; the mask further down sets
    // that bit alone and keeps nothing else.
    cam->cullingMask = ~(1u << 8);
    world.Step();
    EXPECT_EQ(Drawn(FrameOf(cam).opaque), (std::vector<std::string>{"Default"}));

    cam->cullingMask = 1u << 8;
    world.Step();
    EXPECT_EQ(Drawn(FrameOf(cam).opaque), (std::vector<std::string>{"Gun"}));
}

// The sort keys apply in turn: queue, then sorting order, then distance. Opaque boxes go nearest
// first, transparent ones farthest first so that they blend over what lies behind.
TEST_F(RenderSystemTest, OpaqueFrontToBackTransparentBackToFrontQueueAndSortingOrderFirst)
{
    auto glass = std::make_shared<Material>(ShaderKind::UnlitTransparent, "Glass");
    // Created in the order 3, 1, 2, so neither creation order nor its reverse gives the expected
    // result.
    for (auto [name, z] : {std::pair{"O3", 3.0f}, std::pair{"O1", 1.0f}, std::pair{"O2", 2.0f}})
        Box(name, {0, 0, z});
    for (auto [name, z] : {std::pair{"T1", 1.5f}, std::pair{"T3", 3.5f}, std::pair{"T2", 2.5f}})
        Box(name, {0, 0, z})->GetComponent<MeshRenderer>()->SetSharedMaterial(glass);
    // A higher sorting order draws later within its queue, whatever the distance.
    Box("T0Top", {0, 0, 9})->GetComponent<MeshRenderer>()->SetSharedMaterial(glass);
    // At z = 9 this is the farthest transparent box and distance alone would draw it first; the
    // sorting order moves it behind T1.
    world.scene().Find("T0Top")->GetComponent<MeshRenderer>()->sortingOrder = 5;
    // An overlay queue draws after every ordinary transparent.
    SceneObject* overlay = Box("Overlay", {0, 0, 0.8f});
    // Edits through material() must stay with this one renderer: the O boxes are expected to
    // remain opaque.
    overlay->GetComponent<MeshRenderer>()->material()->SetShader(ShaderKind::Sprite);
    // Overlay keeps the default sorting order and still has to come after T0Top with its 5, which
    // shows that the queue outranks the sorting order.
    overlay->GetComponent<MeshRenderer>()->material()->renderQueue = renderqueue::Overlay;

    world.Step();
    EXPECT_EQ(Drawn(FrameOf(cam).opaque), (std::vector<std::string>{"O1", "O2", "O3"}));
    EXPECT_EQ(Drawn(FrameOf(cam).transparent), (std::vector<std::string>{"T3", "T2", "T1", "T0Top", "Overlay"}));
}

TEST_F(RenderSystemTest, LightsReachOnlyTheLayersOfTheirMaskAndTheirRange)
{
    auto light = [&](const std::string& name, LightType type, std::uint32_t mask, Vec3 at, float range = 10) {
        SceneObject* o = world.scene().CreateObject(name);
        o->transform().SetPosition(at);
        Light* l = o->AddComponent<Light>();
        l->type = type;
        l->cullingMask = mask;
        l->range = range;
        return l;
    };
    // Takes each layer but 8, so the mask alone keeps this light off Gun; a directional light has
    // no distance to rule it out.
    Light* room = light("Room", LightType::Directional, ~(1u << 8), {0, 3, 0});
    Light* fill = light("Fill", LightType::Spot, 1u << 8, {0, 0, 0.8f}, 1.35f);
    // Its mask accepts Gun, but it stands 9 units away with a range of 1.35, so range alone must
    // exclude it. Fill has the same range and is 0.2 away.
    light("FarFill", LightType::Spot, 1u << 8, {0, 0, 10}, 1.35f);
    Box("Wall", {0, 0, 5});
    Box("Gun", {0, 0, 1}, 8);

    world.Step();
    const CameraFrame& f = FrameOf(cam);
    // An item stores indices into its frame's light list, not lights, and just the first
    // lightCount entries count.
    auto lightsOf = [&](const std::string& name) {
        std::vector<Light*> out;
        for (const auto& item : f.opaque)
            if (item.renderer->gameObject()->name() == name)
                for (int i = 0; i < item.lightCount; ++i)
                    out.push_back(f.lights[item.lights[static_cast<size_t>(i)]]);
        return out;
    };
    EXPECT_EQ(lightsOf("Wall"), std::vector<Light*>{room});
    EXPECT_EQ(lightsOf("Gun"), std::vector<Light*>{fill});
}

// A material to warm up is drawn once, by the next frame only, in each camera that takes its layer,
// with the lights that may reach that layer (whatever their range).
TEST_F(RenderSystemTest, AWarmUpIsDrawnOnceByEachCameraOfItsLayer)
{
    SceneObject* gunObject = world.scene().CreateObject("GunCam");
    Camera* gunCam = gunObject->AddComponent<Camera>();
    gunCam->cullingMask = 1u << 8;
    cam->cullingMask = ~(1u << 8);
    SceneObject* lightObject = world.scene().CreateObject("FarFill");
    // At 500 units with a range of 1 this light would reach no real object near the cameras, yet
    // the warm-up must include it, because its mask takes layer 8.
    lightObject->transform().SetPosition({0, 0, 500});
    Light* fill = lightObject->AddComponent<Light>();
    fill->type = LightType::Point;
    fill->range = 1;
    fill->cullingMask = 1u << 8;
    auto flash = std::make_shared<Material>(ShaderKind::Lit, "Flash");
    auto hole = std::make_shared<Material>(ShaderKind::Sprite, "Hole");
    renderer().WarmUp(flash, 8);
    renderer().WarmUp(hole, 0);
    // A null material must be ignored: the main camera's frame is expected to hold one warm-up,
    // not two.
    renderer().WarmUp(nullptr, 0);

    world.Step();
    const CameraFrame& gunFrame = FrameOf(gunCam);
    ASSERT_EQ(gunFrame.warmUp.size(), 1u);
    EXPECT_EQ(gunFrame.warmUp[0].material, flash.get());
    ASSERT_EQ(gunFrame.warmUp[0].lightCount, 1);
    EXPECT_EQ(gunFrame.lights[gunFrame.warmUp[0].lights[0]], fill);
    ASSERT_EQ(FrameOf(cam).warmUp.size(), 1u);
    EXPECT_EQ(FrameOf(cam).warmUp[0].material, hole.get());
    EXPECT_TRUE(FrameOf(cam).opaque.empty() && FrameOf(cam).transparent.empty()) << "nothing else is drawn for it";

    world.Step();
    EXPECT_TRUE(FrameOf(gunCam).warmUp.empty());
    EXPECT_TRUE(FrameOf(cam).warmUp.empty());
}

// A camera that redraws only on change keeps its target's picture while nothing it would draw moves
// or changes, and draws again for any change that shows.
TEST_F(RenderSystemTest, KeptPicturesAreDrawnAgainOnlyWhenSomethingChanges)
{
    // The option works on a target texture, whose picture survives between frames; the end of this
    // test shows that it has no effect on the screen.
    cam->targetTexture = std::make_shared<RenderTexture>(64, 64);
    cam->redrawOnlyWhenChanged = true;
    SceneObject* box = Box("Box", {0, 0, 5});
    Material* material = box->GetComponent<MeshRenderer>()->material();
    auto texture = std::make_shared<Texture2D>(2, 2);
    material->mainTexture = texture;
    world.Step();
    ASSERT_TRUE(FrameOf(cam).drawn) << "the first picture";
    world.Step();
    EXPECT_FALSE(FrameOf(cam).drawn) << "nothing changed";

    // The changes run in this order on one scene, each on top of those before it. After each, the
    // first Step must draw and the second must not, so a change counts once and does not keep the
    // camera redrawing.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"an object moves", [&] { box->transform().SetPosition({0.1f, 0, 5}); }},
        {"a material's colour", [&] { material->color = {1, 0, 0, 1}; }},
        {"its texture's pixels", [&] { texture->SetPixel(0, 0, {0, 1, 0, 1}), texture->Apply(); }},
        {"the camera turns", [&] { camObject->transform().SetEulerAngles({0, 1, 0}); }},
        {"a light comes on", [&] { world.scene().CreateObject("Light")->AddComponent<Light>(); }},
        {"the ambient light", [&] { renderer().settings.ambientLight = {0.3f, 0.3f, 0.3f, 1}; }},
        {"its target is resized", [&] { cam->targetTexture->Resize(32, 32); }},
        {"an object appears", [&] { Box("Second", {0.5f, 0, 5}); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        world.Step();
        EXPECT_TRUE(FrameOf(cam).drawn) << what;
        world.Step();
        EXPECT_FALSE(FrameOf(cam).drawn) << what << ", then still";
    }

    // Two steps, because swapping the texture is itself a change and explains the first redraw.
    // The second can come only from the rule for render textures. The checks below step twice for
    // the same reason.
    material->mainTexture = std::make_shared<RenderTexture>(8, 8);
    world.Step(2);
    EXPECT_TRUE(FrameOf(cam).drawn) << "a render texture's pixels change unseen";
    cam->redrawOnlyWhenChanged = false;
    material->mainTexture = texture;
    world.Step(2);
    EXPECT_TRUE(FrameOf(cam).drawn) << "every frame without the option";
    cam->redrawOnlyWhenChanged = true;
    // The option is on and the plain texture is back, so the missing target is the one remaining
    // cause for a redraw.
    cam->targetTexture.reset();
    world.Step(2);
    EXPECT_TRUE(FrameOf(cam).drawn) << "the screen is drawn every frame";
}

TEST_F(RenderSystemTest, CamerasRenderInDepthOrderIntoTheirTargets)
{
    SceneObject* second = world.scene().CreateObject("Second");
    Camera* magnifier = second->AddComponent<Camera>();
    // Lower depth renders first, so this camera precedes the main one although it was created
    // later.
    magnifier->depth = -1;
    magnifier->targetTexture = std::make_shared<RenderTexture>(64, 32, 24, 3);
    // Asked for 3 samples, the texture settles on 2.
    EXPECT_EQ(magnifier->targetTexture->antiAliasing(), 2);
    SceneObject* off = world.scene().CreateObject("Off");
    off->AddComponent<Camera>()->SetEnabled(false);

    world.Step();
    const auto& frames = renderer().lastFrames();
    // Three cameras exist, but the disabled one gets no frame at all.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].camera, magnifier);
    EXPECT_EQ(frames[0].target, magnifier->targetTexture.get());
    EXPECT_EQ(frames[0].viewport, (Rect{0, 0, 64, 32}));
    EXPECT_EQ(frames[1].camera, cam);
    // A null target stands for the screen.
    EXPECT_EQ(frames[1].target, nullptr);

    const auto pixels = renderer().ReadPixels(magnifier->targetTexture.get());
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 64);
    // Four values per pixel: 64 * 32 * 4 = 8192.
    EXPECT_EQ(pixels->rgba.size(), 64u * 32u * 4u);
}

// Notes the textures it was given and passes the picture on. The blit is needed for the counts
// checked below.
class FlipEffect : public ImageEffect {
public:
    void OnRenderImage(RenderTexture& source, RenderTexture* destination, RenderSystem& renderer) override
    {
        seenSource = &source;
        seenDestination = destination;
        renderer.Blit(source, destination, {-1, -1}, {1, 1});
    }
    RenderTexture* seenSource = nullptr;
    // Starts as a made-up address that is not null and must never be dereferenced. Finding nullptr
    // here later proves that the effect ran and was sent to the screen, which a null start could
    // not tell apart from never having run.
    RenderTexture* seenDestination = reinterpret_cast<RenderTexture*>(1);
};

TEST_F(RenderSystemTest, ImageEffectsReceiveTheCameraPictureAndBlitToTheScreen)
{
    auto* flip = camObject->AddComponent<FlipEffect>();
    world.Step();
    // The cast holds because the null back end is the default, as the first test checks.
    auto& null = static_cast<NullRenderSystem&>(renderer());
    ASSERT_NE(flip->seenSource, nullptr);
    EXPECT_EQ(flip->seenSource->width(), 720);
    EXPECT_EQ(flip->seenSource->height(), 1280);
    EXPECT_EQ(flip->seenDestination, nullptr);
    // With an effect active, the camera draws into an off-screen texture and the effect reads
    // that; once the effect is disabled, the target is the screen again.
    EXPECT_EQ(FrameOf(cam).target, flip->seenSource);
    EXPECT_EQ(null.blitCount(), 1);
    EXPECT_EQ(null.lastBlit().scale, Vec2(-1, -1));

    flip->SetEnabled(false);
    world.Step();
    // The count adds up over frames, so staying at 1 means the second frame made no blit.
    EXPECT_EQ(null.blitCount(), 1);
    EXPECT_EQ(FrameOf(cam).target, nullptr);
}

TEST_F(RenderSystemTest, EqualKeysKeepCreationOrderAndABrokenPlacementSortsLast)
{
    auto glass = std::make_shared<Material>(ShaderKind::UnlitTransparent, "Glass");
    // Not in alphabetical order, so sorting by name would show. The boxes share one position,
    // which leaves creation order to decide.
    for (const char* name : {"C", "A", "B"})
        Box(name, {0, 0, 2});
    for (const char* name : {"Tc", "Ta", "Tb"})
        Box(name, {0, 0, 2})->GetComponent<MeshRenderer>()->SetSharedMaterial(glass);
    world.Step();
    EXPECT_EQ(Drawn(FrameOf(cam).opaque), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(Drawn(FrameOf(cam).transparent), (std::vector<std::string>{"Tc", "Ta", "Tb"}));

    // Not a number anywhere in a placement must not upset the order of the rest.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with everything. Used directly as a sort key it breaks the strict
    // ordering that std::sort requires, and could scramble the valid items as well.
    Box("Broken", {0, 0, nan});
    Box("Near", {0, 0, 1});
    world.Step();
    auto drawn = Drawn(FrameOf(cam).opaque);
    // Removed before comparing, so the check covers the order of the others and leaves open where
    // Broken was drawn.
    std::erase(drawn, "Broken");
    EXPECT_EQ(drawn, (std::vector<std::string>{"Near", "C", "A", "B"}));
}

class DepthEffect : public FlipEffect {
public:
    bool UsesCameraDepth() const override { return true; }
};

TEST_F(RenderSystemTest, EffectsReadingDepthRunFirstThenTheRestInComponentOrder)
{
    auto* plain = camObject->AddComponent<FlipEffect>();
    // Stands ahead of the active depth reader and is one itself, so an effect chosen without
    // checking that it is enabled would be caught.
    auto* disabled = camObject->AddComponent<DepthEffect>();
    disabled->SetEnabled(false);
    auto* depth = camObject->AddComponent<DepthEffect>();
    auto* last = camObject->AddComponent<FlipEffect>();
    world.Step();
    EXPECT_TRUE(FrameOf(cam).keepDepth);
    EXPECT_EQ(depth->seenSource, FrameOf(cam).target) << "the depth reader gets the camera's own picture";
    // Components were added as plain, depth, last, but run as depth, plain, last. Each effect's
    // destination is the next one's source, and the final one writes to the screen.
    EXPECT_EQ(plain->seenSource, depth->seenDestination);
    EXPECT_EQ(last->seenSource, plain->seenDestination);
    EXPECT_EQ(last->seenDestination, nullptr);
    EXPECT_EQ(disabled->seenSource, nullptr);
}

} // namespace
} // namespace vk
