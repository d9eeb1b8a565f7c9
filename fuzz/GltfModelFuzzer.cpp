// A model file under the asset root, as binary glTF and as glTF text: loading never crashes, and a
// model that loads can be placed in the scene, written out and read back.
#include "FuzzWorld.h"

#include "engine/render/ModelTemplate.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    auto& world = velkaro::fuzz::FuzzWorld::Get();
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    auto model = vk::ModelTemplate::FromGlb(bytes, "fuzz", &error);
    // External buffers and images resolve against the world's own scratch folder.
    auto text = vk::ModelTemplate::FromGltfText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz",
                                                world.assetRoot(), &error);
    for (const auto& loaded : {model, text}) {
        if (!loaded)
            continue;
        vk::Scene& scene = world.engine().scene();
        if (vk::SceneObject* root = loaded->Instantiate(scene))
            scene.DestroyImmediate(root);
        if (!vk::ModelTemplate::FromGlb(loaded->ToGlb(), "fuzz-rewritten", &error))
            __builtin_trap();
    }
    return 0;
}
