#pragma once
// Two pages of the settings hub. `PopupSettingOption`: the device's push
// state (read again on show, focus and resume), the text language with its
// list, and the messenger and Facebook link buttons. `PopupSettingSharingData`:
// stopping or resuming the sharing of usage data; the choice is stored and,
// outside the GDPR regime, switches the attribution client and the crash
// reporter.
//
// Threading: main thread only; the device's push answer and the language
// list's close come in a later frame.
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "settings/hub/HubClicks.h"
#include "social/links/SnsLinkButton.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/SwitchButton.h"

namespace tavor {

class PopupSettingOption : public PopupBase, public HookOwner {
public:
    engine::Ref<SwitchButton> switchGamePush;
    engine::Ref<engine::Button> btnGamePush;
    engine::Ref<engine::Button> btnLanguage;
    engine::Ref<engine::Text> txtLanguage;
    engine::Ref<social::ZinnetButton> btnZinnet;
    engine::Ref<social::FacebookButton> btnFacebook;

    std::string HookOwnerName() const override { return "PopupSettingOption"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;
    bool OnBackButtonClicked() override;
    void SetData();
    void SetGamePush(bool isOn);
    void OnClickLanguage();
    void ChangeLanguageCode(const std::string& languageCode);
    void OnClickGamePush();

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;
    void OnDestroy() override;

private:
    void RefreshLinks();

    HubClicks _clicks;
    // The app's focus and pause changes (re-subscribed by each copy).
    struct AppWatch {
        AppWatch() = default;
        AppWatch(const AppWatch&) {}
        AppWatch& operator=(const AppWatch&) { return *this; }
        engine::Subscription focus;
        engine::Subscription pause;
    } _app;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class PopupSettingSharingData : public PopupBase, public HookOwner {
public:
    engine::Ref<engine::Text> txtSharing;
    engine::Ref<engine::Button> btnSharingOn;
    engine::Ref<engine::Button> btnSharingOff;

    std::string HookOwnerName() const override { return "PopupSettingSharingData"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;
    void RefreshStatus();
    void OnClickSharingUsageDataOn();
    void OnClickSharingUsageDataOff();

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void SetSharing(bool optOut);

    HubClicks _clicks;
};

}  // namespace tavor
