/*
 * Samples the screen size and safe area at each end of frame until they settle, then builds the
 * menu from the values Configure stored. ShowMenu records the menu in the shared state, and
 * CloseMenu or the menu's own start action clears that record. A menu still recorded when the
 * routine is ready to build is closed first.
 */
#include "Session/InitialMenuPresenter.h"

#include "Menu/MainMenu.h"
#include "Session/RuntimeBootstrap.h"
#include "Session/RuntimeBootstrapState.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <cmath>
#include <memory>

namespace velkaro {

void InitialMenuPresenter::Configure(vk::SceneObject* parent, std::function<void()> onStartAction, int score, int xCount)
{
    menuParent = parent;
    onStart = std::move(onStartAction);
    finalScore = score;
    finalXCount = xCount;
    ++requestVersion;
    if (routine != 0) {
        StopRoutine(routine);
        routine = 0;
    }
    routine = StartRoutine(BuildWhenDisplayIsReady(requestVersion));
}

vk::Routine InitialMenuPresenter::BuildWhenDisplayIsReady(int version)
{
    int lastWidth = -1, lastHeight = -1;
    vk::Rect lastSafe{-1, -1, -1, -1};
    int frames = 0, stableFrames = 0;
    for (;;) {
        RuntimeBootstrap::ApplyAppScreenOrientationLock();
        co_await vk::WaitForEndOfFrame();
        const vk::Input& input = vk::Engine::Current()->input();
        const int width = input.screenWidth(), height = input.screenHeight();
        const vk::Rect safe = input.safeArea();
        // The first reading is compared with -1 and cannot match, so a steady portrait display
        // counts 0, 1, 2 and leaves the loop at the third reading. A landscape size sets the count
        // back to zero.
        const bool stable = width > 0 && height > 0 && height >= width && safe.width > 0 && safe.height > 0 &&
                            width == lastWidth && height == lastHeight && std::fabs(safe.x - lastSafe.x) < 0.5f &&
                            std::fabs(safe.y - lastSafe.y) < 0.5f && std::fabs(safe.width - lastSafe.width) < 0.5f &&
                            std::fabs(safe.height - lastSafe.height) < 0.5f;
        stableFrames = stable ? stableFrames + 1 : 0;
        lastWidth = width;
        lastHeight = height;
        lastSafe = safe;
        ++frames;
        if (stableFrames > 1 || frames > 11)
            break;
    }
    routine = 0;
    if (version != requestVersion || !menuParent)
        co_return;
    if (RuntimeBootstrap::state.scene.activeMenu) {
        RuntimeBootstrap::CloseMenu();
        // The closed menu goes at the end of the frame; the parent is checked again because it may
        // go during the wait.
        co_await vk::NextFrame();
        if (!menuParent)
            co_return;
    }
    RuntimeBootstrap::ShowMenu(menuParent.Get(), onStart, finalScore, finalXCount);
}

namespace RuntimeBootstrap {

void ShowMenu(vk::SceneObject* parent, std::function<void()> onStart, int finalScore, int finalXCount)
{
    // The start action is made before its menu exists, so it shares a holder that is filled in
    // once BuildMenu returns, and it clears the record only while that still names this menu.
    auto shown = std::make_shared<vk::Ref<vk::SceneObject>>();
    vk::SceneObject* menu = BuildMenu(parent, [shown, onStart = std::move(onStart)] {
        if (state.scene.activeMenu.Get() == shown->Get())
            state.scene.activeMenu = nullptr;
        if (onStart)
            onStart();
    }, {finalScore, finalXCount, state.round.lastRoundWasTimedPlinking});
    *shown = menu;
    state.scene.activeMenu = menu;
}

void CloseMenu()
{
    if (vk::SceneObject* menu = state.scene.activeMenu.Get()) {
        menu->SetActive(false);
        menu->scene().Destroy(menu);
    }
    state.scene.activeMenu = nullptr;
}

} // namespace RuntimeBootstrap

} // namespace velkaro
