#pragma once
// The about page of the settings hub: the legal pages (the payment and
// commercial-law entries by the store's currency), the data-sharing page,
// the diamond balance, the recovery of store purchases and the deletion of
// the account. Deleting is three confirmations, `DeactivateAccountReq`, the
// local wipe and a quit message whose close ends the app; any other close
// of a confirmation ends the chain with nothing sent.
//
// A recovery whose store step succeeded waits, 0.1 s per check, for the
// game connection and its login, then one frame, and tells the game server;
// becoming inactive drops a waiting notice (the store keeps the purchase)
// and the indicator of a recovery under way, whose answers then reach
// nobody.
//
// Threading: main thread only; answers arrive from the request API's pump
// or the store's callbacks, and those after the popup is gone are dropped.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Error.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "settings/hub/HubClicks.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

// The first confirmation of the deletion: a message, OK and cancel.
class PopupSettingDeleteUserData : public PopupBase {
public:
    struct Args {
        std::string Message;
    };
    engine::Ref<engine::Text> txtMessage;

    void OnShow(const PopupParam& param) override;
    void SetData(const std::string& message);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

// The second and third confirmations: texts and buttons of their layouts.
class PopupSettingDeleteUserDataWarning : public PopupBase {};
class PopupConfirmDeleteUserData : public PopupBase {};

class PopupSettingAbout : public PopupBase, public HookOwner {
public:
    static constexpr double kRecoveryCheckSeconds = 0.1;

    engine::Ref<engine::Button> btnUserAgreement;
    engine::Ref<engine::Button> btnPrivacyPolicy;
    engine::Ref<engine::Button> btnCopyright;
    engine::Ref<engine::Button> btnHealthAndSafety;
    engine::Ref<engine::Button> btnSharingUsageData;
    engine::Ref<engine::Button> btnDeleteUserData;
    engine::Ref<engine::Button> btnDiamondBalance;
    engine::Ref<engine::Button> btnFundingAct;
    engine::Ref<engine::Button> btnSpecificCommercialLaw;
    engine::Ref<engine::Text> txtSpecificCommercialLaw;  // the label inside it
    engine::Ref<engine::Button> btnPurchaseRecovery;

    std::string HookOwnerName() const override { return "PopupSettingAbout"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;
    void RefreshStatus();

    void OnClickSharingUsageData();
    void OnClickDeleteUserData();
    void OnClickDiamondBalance();
    void OnClickPurchaseRecovery();
    void ShowPopupDeleteStoredData();
    void ShowPopupWarnDeleteStoredData();
    void ShowPopupConfirmDeleteStoredData();
    static void ShowPopupQuitGame();
    void ShowResultPurchaseRecovery(ErrorCode code);
    bool IsRecoveryWaiting() const { return _coPurchaseRecovery.valid(); }

protected:
    void OnAwake() override;
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;
    void OnDestroy() override;

private:
    void Deactivate();
    void StopRecovery();
    void DropRecovery();
    void EndRecovery();
    // Whether `page` is still alive (`alive`) and runs recovery `run`; reads
    // nothing of a page that is gone.
    static bool IsCurrentRecovery(const std::weak_ptr<bool>& alive, const PopupSettingAbout* page, std::uint64_t run);
    engine::Task CoNotifyPurchaseRecovered(std::uint64_t run);
    void OpenStep(const std::string& name, PopupParam param, void (PopupSettingAbout::*next)());
    void OpenWeb(int page);

    HubClicks _clicks;
    engine::TaskHandle _coPurchaseRecovery;
    // Each recovery's number; answers of an earlier one (or of one the page
    // dropped when it went) are not read.
    std::uint64_t _recoveryRun = 0;
    bool _recoveryShowsIndicator = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
