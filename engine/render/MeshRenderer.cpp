/*
 * Looks up the MeshFilter on each call, so a replaced mesh counts from the next call on.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"

namespace vk {

Bounds MeshRenderer::bounds() const
{
    const MeshFilter* filter = GetComponent<MeshFilter>();
    // Without a mesh the bounds shrink to a point at the object's position.
    if (!filter || !filter->sharedMesh())
        return {transform().position(), Vec3(0)};
    return filter->sharedMesh()->bounds().Transformed(transform().localToWorldMatrix());
}

const Mesh* MeshRenderer::PrepareMesh(const Camera&)
{
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

} // namespace vk
