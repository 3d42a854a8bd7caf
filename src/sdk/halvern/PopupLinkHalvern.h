#pragma once
// The popup that connects the game to a platform-holder account. In the
// login scene (or before any scene) it is in switch mode: the connection may
// switch the device to the account's existing game data; elsewhere it links
// the account to the current data. After a connection it settles the
// account's country (an unsupported one: error 3013, which restarts the
// game; another one: the stored agreement is deleted, and a link asks for
// the agreement again before the server is told of the account) and closes
// with OK. Failures close with CANCEL after their box; a cancelled sign-in
// leaves it open. In switch mode an invalid platform user (9015) shows the
// deactivated-account notice and, on OK, signs in anew before the close.
// Openers read `HalvernLoginResult` after the close.
//
// Threading: main thread only; the account answers arrive in the frame pump.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/Error.h"
#include "assets/text/MsFileType.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

enum class EHalvernLoginResult : std::int32_t { None = 0, Switched = 1, Linked = 2 };

class PopupLinkHalvern : public PopupBase {
public:
    enum class EMessageType : std::int32_t { Tutorial = 0, SaveDataProtection = 1, HalvernLink = 2, ChangeAvvo = 3 };
    struct Args {
        EMessageType message = EMessageType::HalvernLink;
        // Written with the outcome as the popup closes: a close that comes
        // inside another popup's close reaches the opener after this popup
        // is gone.
        std::shared_ptr<EHalvernLoginResult> outcome;
    };

    using LinkAnswer = std::function<void(const Error& error, const std::string& country)>;
    // The account requests (AccountManager) and the game login; required.
    struct Services {
        std::function<void(bool orSwitch, LinkAnswer onDone)> linkHalvernAccount;
        std::function<void(std::function<void(const Error&)> onDone)> requestSetHalvernAccountInfo;
        std::function<bool()> gameLoggedIn;

        void DeclareRequired(RequiredHooks& hooks) const;
    };
    static void SetServices(Services services);
    static const Services& GetServices();

    PopupLinkHalvern() = default;
    PopupLinkHalvern(const PopupLinkHalvern& other);

    engine::Ref<engine::Button> btnLinkHalvern;
    engine::Ref<engine::Button> btnLater;
    engine::Ref<engine::Button> btnFaq;
    engine::Ref<engine::GameObject> rewardTextObj;
    engine::Ref<engine::GameObject> rewardItemObj;
    engine::Ref<engine::Text> messageText;

    // The outcome; None until the flow sets another.
    EHalvernLoginResult HalvernLoginResult = EHalvernLoginResult::None;
    // The variant of the last opening (HalvernLink without an argument).
    EMessageType MessageType() const { return _messageType; }

    void OnShow(const PopupParam& param) override;
    void OnClose() override;
    bool OnBackButtonClicked() override;
    static bool IsHalvernSwitchMode();
    // The message key and its file for a variant.
    static std::pair<MS_FILE_TYPE, const char*> MessageKey(EMessageType type);

    void OnClickLinkHalvernAccount();
    void ClosePopup();
    void OnClickLater() { Close(POPUP_RESULT_ID::CANCEL); }
    bool IsWaiting() const { return _indicator; }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnSwitchAnswer(const Error& error, const std::string& country);
    void OnLinkAnswer(const Error& error, const std::string& country);
    // Cancelled, failed, or `connected` with the account's country.
    void OnAnswer(const Error& error, const std::string& country, EHalvernLoginResult connected);
    void ShowCancelled(const Error& error);
    void FailThenClose(const Error& error);
    engine::Task CoConfirmCountry(std::string country);
    void SendAccountInfoThenClose();
    void HideIndicator();

    EMessageType _messageType = EMessageType::HalvernLink;
    std::shared_ptr<EHalvernLoginResult> _outcome;
    bool _indicator = false;
    bool _inFlow = false;  // a connection was started in this opening
};

}  // namespace tavor
