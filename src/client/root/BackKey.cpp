/*
 * Sets both platform reports to Android and fills the root's back-key hooks. The hooks look up
 * their manager on each call instead of capturing it, so they can be installed before the managers
 * exist.
 */
#include "client/root/BackKey.h"

#include "app/root/Global.h"
#include "engine/Engine.h"
#include "platform/PlatformUtil.h"
#include "ui/popup/PopupManager.h"
#include "ui/system/SystemManager.h"

namespace tavor {

void UseAndroidPlatform() {
    engine::Engine::Instance().application().SetPlatform(engine::RuntimePlatform::Android);
    platform::PlatformUtil::SetCurrent(platform::PhonePlatform::Android);
}

void AddBackKeyServices(GlobalServices& services) {
    services.systemCanGoBack = [] {
        // Without a system manager the answer is false, meaning there is nothing to go back from.
        const SystemManager* system = SystemManager::Inst();
        return system != nullptr && system->CanGoBack();
    };
    services.systemGoBack = [] {
        if (SystemManager* system = SystemManager::Inst()) system->GoBack();
    };
    // The stack that is there: a back key makes no stack of its own.
    services.popupBackKey = [] {
        PopupManager* stack = PopupManager::GetInstance();
        return stack != nullptr && stack->OnBackButtonClicked();
    };
    services.openExitPopup = [] { PopupManager::OpenExitPopup(); };
}

}  // namespace tavor
