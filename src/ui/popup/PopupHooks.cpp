/*
 * Answers the popup code's questions through the installed hooks, with a default for each empty
 * slot.
 */
#include "ui/popup/PopupHooks.h"

#include "assets/bundle/AssetBundleLoader.h"
#include "engine/Engine.h"

namespace tavor {

bool PopupHooks::IsTutorialRunning() {
    const auto& query = tutorialRunning.Get();
    return query && query();
}

bool PopupHooks::IsLoggedIn() {
    const auto& query = loggedIn.Get();
    return query && query();
}

bool PopupHooks::IsBundleLoaderReady() {
    // An installed query decides alone: if it returns false, the loader is not consulted.
    if (const auto& query = bundleLoaderReady.Get()) return query();
    const AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
    return loader != nullptr && loader->Initialized();
}

void PopupHooks::ApplicationQuit() {
    if (const auto& quit = applicationQuit.Get()) {
        quit();
        // Returning here keeps the engine's own quit from running after an installed one.
        return;
    }
    engine::Engine::Instance().application().Quit();
}

void PopupHooks::ResetForTests() {
    tutorialRunning.Reset();
    loggedIn.Reset();
    uiCamera.Reset();
    bundleLoaderReady.Reset();
    applicationQuit.Reset();
    restartGame.Reset();
}

}  // namespace tavor
