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

#include "engine/Object.h"
#include "engine/ui/Text.h"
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
        std::function<bool()> isZinnetLoggedIn;
        std::function<bool()> isFacebookLoggedIn;
    };
    void SetServices(Services services) { _services = std::move(services); }

    engine::Ref<engine::Text> messageText;
    engine::Ref<social::ZinnetButton> btnZinnet;
    engine::Ref<social::FacebookButton> btnFacebook;

    void OnAwake() override;
    void OnShow(const PopupParam& param) override;

    EPopupType CurrentPopup() const { return _currentPopup; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnLinkResult(social::SnsLinkButton* button, const std::function<bool()>& loggedIn);

    Services _services;
    EPopupType _currentPopup = EPopupType::Tutorial;
};

}  // namespace tavor
