#pragma once
// Puts the generated surface maps (SurfaceTextures) on the parts of the models built in code: the
// slides' serrations, the M1911's checkered walnut, the Glock's stippled polymer, turned brass on
// every case and bullet. Those models carry no texture coordinates, so a part that takes a map gets
// them from its own frame, projected across the gun (u along the bore, v up): the pictures are drawn
// for exactly that projection. Called on every model as it is loaded, before it is cached.
#include "engine/render/ModelTemplate.h"

namespace velkaro {

class ModelSurfaces {
public:
    static void Dress(vk::ModelTemplate& model);
    // Texture coordinates (z, y) in metres for a mesh that has none of its own (every vertex the same);
    // a mesh with real ones is left as it is. True when it was given them.
    static bool ProjectAcrossTheBore(vk::Mesh& mesh);
};

} // namespace velkaro
