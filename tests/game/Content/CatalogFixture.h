/*
 * Gives catalog tests a clean starting point: the shared RuntimeBootstrap state is reset around a
 * test, and helpers fill its catalogs, switch the active level, reach the world's settings and
 * turn target lists into comparable ids. The catalogs have to be resolved before a level is
 * switched by id, since that search runs over the list the first step fills.
 */
#pragma once
// A headless world with the shipped assets and a fresh session state, for the catalog, selection and
// round-rule tests. ResolveShippedCatalogs builds the catalogs the way start-up does.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "Content/GameConfig.h"
#include "Content/LevelCatalog.h"
#include "Session/RuntimeBootstrapState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkaro::test {

class CatalogFixture : public ::testing::Test {
protected:
    // The state outlives a single fixture, so it is cleared on both sides. Both bodies run while
    // world exists: members are built before the constructor body and destroyed after the
    // destructor body.
    CatalogFixture() { RuntimeBootstrap::ResetState(); }
    ~CatalogFixture() override { RuntimeBootstrap::ResetState(); }

    void ResolveShippedCatalogs()
    {
        RuntimeBootstrap::state.catalog.activeConfig = GameConfig::Load();
        ASSERT_TRUE(RuntimeBootstrap::state.catalog.activeConfig);
        RuntimeBootstrap::ResolveLevelCatalog(RuntimeBootstrap::state.catalog.activeConfig.get());
        RuntimeBootstrap::ResolveTargetCatalog(RuntimeBootstrap::state.catalog.activeConfig.get());
    }

    void ActivateLevel(const std::string& levelId)
    {
        for (const auto& level : RuntimeBootstrap::state.catalog.availableLevels)
            if (level->levelId == levelId) {
                RuntimeBootstrap::SetActiveLevelDefinition(level);
                return;
            }
        // FAIL returns from this helper alone, so the calling test carries on with the previous
        // level. The id must match exactly, with no trimming or case folding.
        FAIL() << "no level " << levelId;
    }

    vk::SettingsStore& settings() { return world.engine().settings(); }

    static std::vector<std::string> TargetIds(const std::vector<std::shared_ptr<TargetDefinition>>& targets)
    {
        std::vector<std::string> ids;
        for (const auto& t : targets)
            ids.push_back(t ? t->targetId : "(none)");
        return ids;
    }

    vk::test::TestWorld world;
    vk::test::LogCapture log;
};

inline const std::string Popper = "plinking_popper";
inline const std::string Hostage = "plinking_hostage_steel";
inline const std::string TexasStar = "plinking_texas_star";
inline const std::string Spinning = "plinking_spinning_plate_rack";
inline const std::string PlateRack = "plinking_plate_rack";
inline const std::string DuelTree = "plinking_duel_tree";
inline const std::string Steel66 = "plinking_steel66";
inline const std::string Steel10 = "plinking_steel10inch";

} // namespace velkaro::test
