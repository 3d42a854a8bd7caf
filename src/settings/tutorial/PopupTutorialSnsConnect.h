#pragma once
// The social link prompt: as the tutorial's invitation it asks to link the
// messenger or Facebook account and closes with OK once the account of a
// button's result is logged in; as the retry prompt after an expired token
// it shows only the buttons of the networks whose token was found invalid
// ("tavor.sns.invalid-token-*") and counts its showings in
// "tavor.sns.rety-token-count"; a button there stays pressable only while
// its account is logged out.
//
// Threading: main thread only.
#include <functional>
#include <optional>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "roles/Account.h"
#include "social/links/SnsLinkButton.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupTutorialSnsConnect : public PopupBase {
public:
    enum class EPopupType : int { Tutorial = 0, RetryConnect = 1 };
    struct Args {
        EPopupType popupType = EPopupType::Tutorial;
    };
    struct Services {
        // A link's result is read back from the network's login.
        Account& account;
    };
    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }

    engine::Ref<engine::Text> messageText;
    engine::Ref<social::ZinnetButton> btnZinnet;
    engine::Ref<social::FacebookButton> btnFacebook;

    void OnAwake() override;
    void OnShow(const PopupParam& param) override;

    EPopupType CurrentPopup() const { return _currentPopup; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnLinkResult(social::SnsLinkButton* button, SnsType network);

    std::optional<Services> _services;
    EPopupType _currentPopup = EPopupType::Tutorial;
};

}  // namespace tavor
