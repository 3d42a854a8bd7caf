#pragma once
// The confirmation of an event world's admission ticket: the question, the
// diamond price and the OK label of the support region (the European
// region's own). OK closes with OK only when the service gate lets the game
// go on (the gate shows its own notice otherwise, and the popup stays).
// The other buttons and the back key close as in every popup.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Account.h"
#include "roles/Connection.h"
#include "session/management/ServiceManagement.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupConfirmEventPurchase : public PopupBase, public HookOwner {
public:
    struct ItemData {
        std::int32_t price = 0;  // diamonds
    };
    struct Args {
        ItemData itemData;
    };

    struct Services {
        // OK closes only past the service gate.
        Connection& connection;
        // The support region (the EULA's) picks the texts.
        Account& account;

        void DeclareRequired(RequiredHooks&) const {}
    };

    PopupConfirmEventPurchase() = default;
    PopupConfirmEventPurchase(const PopupConfirmEventPurchase& other)
        : PopupBase(other),
          HookOwner(other),
          txtDesc(other.txtDesc),
          txtOk(other.txtOk),
          txtPrice(other.txtPrice),
          _services(other._services) {}

    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::Text> txtOk;
    engine::Ref<engine::Text> txtPrice;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PopupConfirmEventPurchase"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void OnShow(const PopupParam& param) override;
    void OnOkButtonClicked() override;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::optional<Services> _services;
};

}  // namespace tavor
