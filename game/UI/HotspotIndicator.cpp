/*
 * Keeps a user interface element over a control of the gun by projecting an anchor's world
 * position to the screen on each LateUpdate. The base class does the placing, turning and fading,
 * while the two derived classes supply the fallback anchor, the size and the outline picture.
 * Awake must have created the outline child and the canvas group before anything can show. The
 * outline pictures are drawn in code by MakeRingSprite on first use and then shared.
 */
#include "UI/HotspotIndicator.h"

#include "Input/RangeGestureInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

namespace {

// A white ring along the edge of a rounded square of side `size` (a circle when the radius is half
// the side), `thickness` pixels wide with a one-pixel soft edge; transparent elsewhere.
std::shared_ptr<vk::Sprite> MakeRingSprite(int size, float radius, float thickness, float border, const char* name)
{
    auto texture = std::make_shared<vk::Texture2D>(size, size);
    texture->SetName(name);
    texture->wrapMode = vk::TextureWrapMode::Clamp;
    texture->filterMode = vk::FilterMode::Bilinear;
    const float half = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Signed distance from the rounded square's edge (negative inside).
            const vk::Vec2 q = glm::abs(vk::Vec2(float(x) + 0.5f, float(y) + 0.5f) - vk::Vec2(half)) - vk::Vec2(half - radius);
            // The rounded square is a smaller square of half side (half - radius) grown by the
            // radius. For size 64 and radius 14, the pixel at x 63, y 32 has q = (13.5, -17.5) and
            // an edge distance of -0.5.
            const float edge = glm::length(glm::max(q, vk::Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
            // Opaque where the distance lies between -0.5 and 0.5 - thickness, fading to zero one
            // pixel further on either side. With thickness 5, a distance of -0.5 gives 1, and the
            // centre's -31.5 gives 0.
            const float alpha = std::clamp(std::min(-edge, edge + thickness) + 0.5f, 0.0f, 1.0f);
            texture->SetPixel(x, y, vk::Color{1, 1, 1, alpha});
        }
    texture->Apply(false);
    // For a sliced sprite the border must be at least the corner radius, or the curved corners
    // would be stretched with the edges.
    auto sprite = vk::Sprite::FromTexture(std::move(texture), vk::Vec4(border), 100);
    sprite->name = name;
    return sprite;
}

} // namespace

void HotspotIndicator::Configure(RangeGestureInput* gesture, vk::SceneObject* anchorNode, vk::Camera* camera)
{
    // A null argument keeps the reference set earlier, so Configure can replace one reference but
    // cannot clear any.
    if (gesture)
        gestureInput = gesture;
    if (anchorNode)
        anchor = anchorNode;
    if (camera)
        targetCamera = camera;
}

void HotspotIndicator::Awake()
{
    vk::EnsureRectTransform(gameObject());
    if (!GetComponent<vk::CanvasGroup>())
        gameObject()->AddComponent<vk::CanvasGroup>();
    vk::RectTransform* rect = vk::ui::CreateElement(scene(), "Outline", gameObject());
    rect->Stretch();
    vk::UiImage* image = vk::ui::AddImage(rect->gameObject(), outlineColour);
    image->raycastTarget = false;
    // The image has no sprite yet. LateUpdate asks StyleOutline for it the first time the outline
    // is visible.
    outline_ = image;
}

void HotspotIndicator::LateUpdate()
{
    // Assumed lost on each frame until every check below has passed. The element then keeps its
    // last place but is transparent.
    tracking_ = false;
    vk::RectTransform* rt = GetComponent<vk::RectTransform>();
    const RangeGestureInput* gesture = gestureInput.Get();
    const vk::Camera* camera = targetCamera ? targetCamera.Get()
                                            : (gesture && gesture->aimCamera ? gesture->aimCamera.Get() : vk::Camera::main(scene()));
    const vk::SceneObject* node = anchor ? anchor.Get() : (gesture ? GestureAnchor(*gesture) : nullptr);
    if (rt && camera && gesture && node && gesture->IsGunRotated() && gesture->LeftSideVisible()) {
        const vk::Vec3 screen = camera->WorldToScreenPoint(node->transform().position());
        vk::RectTransform* parent = rt->parentRect();
        vk::Vec2 local;
        // A point behind the camera also projects to screen coordinates, so the depth has to be
        // positive.
        if (screen.z > 0 && parent && parent->ScreenPointToLocalPoint({screen.x, screen.y}, local)) {
            tracking_ = true;
            float shift = 0;
            // Sizes are screen pixels; the parent's space may be scaled by the canvas.
            const auto corners = parent->GetWorldCorners();
            const vk::Rect pr = parent->rect();
            // A parent 1080 units wide that covers 540 pixels gives 2 units per pixel, so a
            // hotspot of 60 pixels becomes 120 units wide. An empty parent rectangle falls back to
            // 1 and avoids the division.
            const float unitsPerPixel = pr.width > 0 ? pr.width / glm::length(vk::Vec2(corners[3] - corners[0])) : 1;
            // Also fills in shift, so it has to run before shiftLocal is worked out.
            const vk::Vec2 size = ElementSize(*gesture, shift) * unitsPerPixel;
            float degrees = extraRotation;
            float anchorDegrees = 0;
            if (rotateWithAnchor &&
                RangeGestureInput::TryGetAnchorScreenRotationDegrees(*camera, node->transform(), anchorDegrees))
                degrees += anchorDegrees;
            const float rad = degrees * vk::math::Deg2Rad;
            // The shift follows the element's own turned x axis: a shift of -9 at 90 degrees moves
            // it 9 pixels down, not left.
            const vk::Vec2 shiftLocal = vk::Vec2(std::cos(rad), std::sin(rad)) * shift * unitsPerPixel;
            rt->sizeDelta = size;
            // Moves by the difference between the wanted and the present pivot position, which
            // works whatever the element's anchors are. A target of x 100 with the pivot at 90
            // adds 10.
            rt->anchoredPosition += local + shiftLocal - rt->localPivotPosition();
            rt->transform().SetLocalEulerAngles({0, 0, degrees});
        }
    }
    // Seen only when asked for, never in the way of a touch.
    outlineVisible_ = outlined && tracking_;
    if (vk::UiImage* image = outline_.Get(); image && outlineVisible_) {
        if (!image->sprite)
            StyleOutline(*image);
        // A slow pulse draws the eye without hiding the part under it.
        const float pulse = 0.55f + 0.45f * std::sin(float(time().unscaledTime) * 5.0f);
        image->color = vk::Color{outlineColour.r, outlineColour.g, outlineColour.b, outlineColour.a * pulse};
    }
    if (auto* group = GetComponent<vk::CanvasGroup>()) {
        group->alpha = outlineVisible_ ? 1.0f : 0.0f;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

void SlideReleaseHotspotIndicator::StyleOutline(vk::UiImage& image) const
{
    // Built once and shared by all indicators of this class. Slicing keeps the corners and the
    // line width unchanged when the hotspot is not square.
    static const auto frame = MakeRingSprite(64, 14, 5, 20, "RuntimeHotspotFrameSprite");
    image.SetSprite(frame, vk::ImageType::Sliced);
}

void MagazineReleaseHotspotIndicator::StyleOutline(vk::UiImage& image) const
{
    // A radius of half the side makes a circle. It is stretched as a whole, so a hotspot that is
    // not square shows an ellipse.
    static const auto ring = MakeRingSprite(128, 64, 7, 0, "RuntimeHotspotRingSprite");
    image.SetSprite(ring, vk::ImageType::Simple);
}

// Used only while the anchor field is unset.
vk::SceneObject* SlideReleaseHotspotIndicator::GestureAnchor(const RangeGestureInput& gesture) const
{
    return gesture.slideReleaseAnchor.Get();
}

vk::SceneObject* MagazineReleaseHotspotIndicator::GestureAnchor(const RangeGestureInput& gesture) const
{
    return gesture.magazineReleaseAnchor.Get();
}

vk::Vec2 SlideReleaseHotspotIndicator::ElementSize(const RangeGestureInput& gesture, float& shiftX) const
{
    const float scale = std::max(0.1f, sizeScale);
    const vk::Vec2 hotspot = gesture.SlideReleaseHotspotSize();
    const float w = hotspot.x * scale, h = hotspot.y * scale;
    const float trim = std::clamp(gesture.SlideReleaseRightTrimFraction(), 0.0f, 1.0f);
    const float width = std::max(1.0f, w * (1 - trim));
    // Trimming takes width off the right side only, so the centre moves left by half of what was
    // removed. A hotspot 100 wide at scale 1.25 with a trim of 0.2 goes from 125 to 100 with a
    // shift of -12.5, and its left edge stays at -62.5.
    shiftX = -(w - width) * 0.5f;
    return {width, h};
}

vk::Vec2 MagazineReleaseHotspotIndicator::ElementSize(const RangeGestureInput& gesture, float& shiftX) const
{
    const float scale = std::max(0.1f, sizeScale);
    // Must be written even without a trim, since the caller adds it to the position.
    shiftX = 0;
    return gesture.MagazineReleaseHotspotSize() * scale;
}

} // namespace velkaro
