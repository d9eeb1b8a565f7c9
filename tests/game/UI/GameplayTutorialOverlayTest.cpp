// The tutorial speaks the platform's controls: the phone's texts by default, the desktop's (mouse,
// Space, J) in the desktop window, where a player has no volume key, no finger and no device to bump.
#include "support/TestWorld.h"

#include "Content/WeaponDefinition.h"
#include "Session/RuntimeBootstrapState.h"
#include "UI/GameplayTutorialOverlay.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace velkaro {
namespace {

// Puts a weapon and the tutorial overlay into a small world and compares the message on show with
// the one expected for the platform and the gun's state. The weapon is configured, reset and
// brought to the wanted state before the overlay's Configure, which picks its first message from
// what it finds. RuntimeBootstrap's state lives outside the world, so each case resets it before
// and after. Wordings are lowered before the search for phone terms, so a capital letter cannot
// hide one.
std::string Lower(std::string text)
{
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

TEST(GameplayTutorialTexts, TheDesktopWindowShowsTheDesktopsControls)
{
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        RuntimeBootstrap::ResetState();
        vk::test::TestWorld world;
        // The platform flag is set before the overlay exists, so that its first message already
        // has the right wording.
        world.engine().platform().desktopControls = desktop;
        vk::SceneObject* root = world.scene().CreateObject("Root");
        auto* weapon = root->AddComponent<WeaponState>();
        WeaponDefinition definition;
        weapon->ConfigureWeapon(&definition);
        weapon->ResetWeapon();
        // With the magazine out, the first thing the tutorial has to ask for is inserting one.
        weapon->TryEjectMagazine();
        vk::SceneObject* panel = world.scene().CreateObject("Panel");
        vk::Text* label = vk::ui::AddText(panel, "", 20, vk::TextAnchor::MiddleCenter, vk::Color::White());
        auto* tutorial = root->AddComponent<GameplayTutorialOverlay>();
        tutorial->Configure(nullptr, weapon, nullptr, nullptr, panel, label);
        EXPECT_EQ(tutorial->CurrentMessage(), GameplayTutorialOverlay::MessageFor(TutorialStep::InsertMagazine, desktop));
        EXPECT_EQ(label->text, tutorial->CurrentMessage());
        RuntimeBootstrap::ResetState();
    }
    // Leaving out the second argument must give the phone's wording.
    EXPECT_EQ(std::string(GameplayTutorialOverlay::MessageFor(TutorialStep::InsertMagazine)),
              "Insert the magazine by dragging it up. You can also gently bump the bottom of your device to push it in.");

    // Every instruction has a desktop wording without the phone's controls in it.
    for (int s = int(TutorialStep::InsertMagazine); s <= int(TutorialStep::Complete); ++s) {
        const auto step = static_cast<TutorialStep>(s);
        const std::string phone = GameplayTutorialOverlay::MessageFor(step);
        const std::string text = Lower(GameplayTutorialOverlay::MessageFor(step, true));
        SCOPED_TRACE(text);
        // A step without a phone text must have no desktop text either, and the other way round.
        EXPECT_EQ(text.empty(), phone.empty());
        for (const char* word : {"volume", "finger", "swipe", "device", "screen"})
            EXPECT_EQ(text.find(word), std::string::npos) << word;
    }
}

// A 15-round magazine outlasts a 10-shot round: the call to turn the gun must not say the magazine is empty.
TEST(GameplayTutorialTexts, TheLastShotsCallSaysWhetherTheGunIsEmpty)
{
    struct Case {
        std::int32_t magazineSize;
        std::string message;
    };
    for (const Case& c : {Case{15, "Round complete. Swipe right to enter operation mode."},
                          Case{10, "Magazine is empty. Swipe right to enter operation mode."}}) {
        SCOPED_TRACE(c.magazineSize);
        RuntimeBootstrap::ResetState();
        vk::test::TestWorld world;
        vk::SceneObject* root = world.scene().CreateObject("Root");
        auto* weapon = root->AddComponent<WeaponState>();
        WeaponDefinition definition;
        definition.magazineSize = c.magazineSize;
        definition.chamberLoadedOnStart = true;
        weapon->ConfigureWeapon(&definition);
        // The ten-shot limit is the same in both cases, so only the magazine size decides which
        // message is due.
        weapon->ConfigureRound(10, true);
        weapon->ResetWeapon();
        vk::SceneObject* panel = world.scene().CreateObject("Panel");
        vk::Text* label = vk::ui::AddText(panel, "", 20, vk::TextAnchor::MiddleCenter, vk::Color::White());
        auto* tutorial = root->AddComponent<GameplayTutorialOverlay>();
        tutorial->Configure(nullptr, weapon, nullptr, nullptr, panel, label);
        ASSERT_TRUE(tutorial->IsTutorialActive());
        bool fired = false;
        // Each shot is reported to the overlay by hand. The loop ends when a pull is refused or
        // fires nothing.
        while (weapon->TryPullTrigger(fired) && fired)
            tutorial->HandleShotFired();
        // Makes sure the loop stopped because the round was used up, since an earlier stop would
        // make the message below meaningless.
        ASSERT_TRUE(weapon->IsRoundComplete());
        EXPECT_EQ(tutorial->Step(), TutorialStep::ReturnToOperateAfterLastShot);
        EXPECT_EQ(tutorial->CurrentMessage(), c.message);
        RuntimeBootstrap::ResetState();
    }
}

} // namespace
} // namespace velkaro
