#pragma once
// The control through which a screen offers to link the player's game data
// to a platform account: one look while linked and one while not, the link
// popup on a tap, the owner told the outcome, a thank-you box after a link,
// and, when the newly linked account is a child's, the messenger and
// Facebook links removed (their friends deleted first; a failed deletion
// keeps that link).
//
// The looks and buttons are laid out by the owning screen; a control without
// either look never changes them, but its buttons still work.
//
// Threading: main thread only. The popup's close runs inside the popup
// stack's task; the owner's callback runs there too.
#include <functional>

#include "engine/ui/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "sdk/halvern/PopupLinkHalvern.h"

namespace tavor {

class HalvernButton : public engine::Component {
public:
    using OnHalvernResult = std::function<void(EHalvernLoginResult result)>;

    static constexpr const char* kLinkSuccessLabel = "MSG_UseDataOnHalvern_DataSave";

    engine::Ref<engine::GameObject> objUnlinked;
    engine::Ref<engine::GameObject> objLinked;
    engine::Ref<engine::Button> btnLinkedHalvern;    // may be absent
    engine::Ref<engine::Button> btnUnlinkedHalvern;  // may be absent
    EHalvernLoginResult cachedLoginResult = EHalvernLoginResult::None;
    PopupLinkHalvern::EMessageType targetMessageType = PopupLinkHalvern::EMessageType::HalvernLink;
    OnHalvernResult onHalvernResult;

    void SetPopupLinkMessageType(PopupLinkHalvern::EMessageType type) { targetMessageType = type; }
    void SetInteractable(bool interactable);
    void RefreshHalvernStatus();
    void OnClickHalvern();
    void ShowPopupLinkHalvernSuccess();
    void CheckLegalRequestUser();
    void OnClickLinkToWebsite() {}

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void OnLinkPopupClosed(EHalvernLoginResult result);
};

}  // namespace tavor
