// Every data-asset loader reads the same bytes: none may crash, hang or misbehave under sanitizers.
#include "FuzzWorld.h"

#include "Content/GameConfig.h"
#include "Content/RangeLevelDefinition.h"
#include "Content/TargetDefinition.h"
#include "Content/WeaponDefinition.h"
#include "ballistics/BallisticsAssetLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace velkaro;
    auto& world = fuzz::FuzzWorld::Get();
    // The input replaces Fuzz/Asset.json from the previous call, and the loaders get the path
    // without the extension that WriteAsset appends. Their results are dropped, since a rejected
    // input is as good an outcome as a loaded one.
    world.WriteAsset("Fuzz/Asset", data, size);
    (void)WeaponDefinition::Load("Fuzz/Asset");
    (void)RangeLevelDefinition::Load("Fuzz/Asset");
    (void)TargetDefinition::Load("Fuzz/Asset");
    (void)BallisticsAssetLoader::LoadProjectile("Fuzz/Asset");
    (void)BallisticsAssetLoader::LoadEnvironment("Fuzz/Asset");
    (void)BallisticsAssetLoader::LoadSimulationConfig("Fuzz/Asset");
    (void)GameConfig::Load("Fuzz/Asset");
    return 0;
}
