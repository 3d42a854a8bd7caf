#pragma once
// The heart tab's link step: asking friends for hearts needs the player's
// main social account linked, and this popup offers that one link (the
// messenger's or Facebook's button, with its message). A finished link or
// unlink pulses the friend store's link signal and closes the popup with OK;
// the opener then looks at the link again.
//
// Threading: main thread only.
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "social/links/SnsLinkButton.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupHeartShopLoginSns : public PopupBase {
public:
    engine::Ref<engine::Text> txtMessage;
    engine::Ref<social::ZinnetButton> btnZinnet;
    engine::Ref<social::FacebookButton> btnFacebook;

    PopupHeartShopLoginSns() = default;
    PopupHeartShopLoginSns(const PopupHeartShopLoginSns& other);

    void OnShow(const PopupParam& param) override;
    // Taken while the busy indicator shows (a link is running).
    bool OnBackButtonClicked() override;

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnLinkResult();
};

}  // namespace tavor
