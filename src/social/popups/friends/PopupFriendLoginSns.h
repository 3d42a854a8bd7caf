#pragma once
// The two social-account link buttons in a popup of their own. A finished
// link or unlink pulses the friend store's link signal, so that an open
// friends popup fetches again.
//
// Threading: main thread only.
#include <functional>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Account.h"
#include "roles/BusyIndicator.h"
#include "social/links/SnsLinkButton.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

struct FriendLoginSnsServices {
    // While it shows, the back key does nothing.
    BusyIndicator& indicator;
    // A finished link or unlink signals the friend store.
    Account& account;

    void DeclareRequired(RequiredHooks&) const {}
};

class PopupFriendLoginSns : public PopupBase, public HookOwner {
public:
    engine::Ref<social::ZinnetButton> btnZinnet;
    engine::Ref<social::FacebookButton> btnFacebook;

    PopupFriendLoginSns() = default;
    PopupFriendLoginSns(const PopupFriendLoginSns& other);

    void SetServices(FriendLoginSnsServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PopupFriendLoginSns"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void OnShow(const PopupParam& param) override;
    bool OnBackButtonClicked() override;

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::optional<FriendLoginSnsServices> _services;
};

}  // namespace tavor
