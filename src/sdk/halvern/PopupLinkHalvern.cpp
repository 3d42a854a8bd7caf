/*
 * Carries an account connection from the button tap to the close. OnClickLinkHalvernAccount calls
 * the linkHalvernAccount hook; its answer passes through OnSwitchAnswer or OnLinkAnswer to
 * OnAnswer, and a success starts CoConfirmCountry, which checks the country before closing.
 * HalvernLoginResult holds the outcome along the way and OnClose copies it to the opener's slot,
 * so it must be final before Close is called. The hooks sit in one process-wide slot and must be
 * set before the first tap.
 */
#include "sdk/halvern/PopupLinkHalvern.h"

#include <utility>

#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/scene/GlobalScene.h"
#include "assets/text/Localization.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/login/LoginPopups.h"
#include "sdk/login/WebLink.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

namespace {

constexpr int kInvalidPlatformUser = 9015;

// A function-local static is built on first use, so SetServices does not depend on the order in
// which other statics are initialised.
PopupLinkHalvern::Services& Slot() {
    static PopupLinkHalvern::Services services;
    return services;
}

// Without a popup stack nothing opens and onClose is not called.
void OpenErrorBox(const Error& error, std::function<void(PopupHandle&)> onClose) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    PopupMsgBox::Args box;
    box.Error = error;
    stack->Open<PopupMsgErrorBox>(std::move(box), std::move(onClose));
}

}  // namespace

void PopupLinkHalvern::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("linkHalvernAccount", linkHalvernAccount)
        .Need("requestSetHalvernAccountInfo", requestSetHalvernAccountInfo)
        .Need("gameLoggedIn", gameLoggedIn);
}

void PopupLinkHalvern::SetServices(Services services) { Slot() = std::move(services); }

const PopupLinkHalvern::Services& PopupLinkHalvern::GetServices() { return Slot(); }

// Copies the base and the laid-out references only. The outcome slot, flags, result and message
// type start at their defaults, so a copy neither inherits a running connection nor writes to
// another opener's slot.
PopupLinkHalvern::PopupLinkHalvern(const PopupLinkHalvern& other)
    : PopupBase(other),
      btnLinkHalvern(other.btnLinkHalvern),
      btnLater(other.btnLater),
      btnFaq(other.btnFaq),
      rewardTextObj(other.rewardTextObj),
      rewardItemObj(other.rewardItemObj),
      messageText(other.messageText) {}

// The references taken over by the copy constructor still name the source's objects; each is
// exchanged here through the copy map.
void PopupLinkHalvern::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    btnLinkHalvern = Remap(map, btnLinkHalvern.Get());
    btnLater = Remap(map, btnLater.Get());
    btnFaq = Remap(map, btnFaq.Get());
    rewardTextObj = Remap(map, rewardTextObj.Get());
    rewardItemObj = Remap(map, rewardItemObj.Get());
    messageText = Remap(map, messageText.Get());
}

bool PopupLinkHalvern::IsHalvernSwitchMode() {
    // A missing Global reads as SCENE_TYPE::NONE and therefore as switch mode.
    const Global* root = Global::GetInstance();
    const SCENE_TYPE scene = root != nullptr ? root->Scene().CurrentScene() : SCENE_TYPE::NONE;
    return scene == SCENE_TYPE::NONE || scene == SCENE_TYPE::LoginScene;
}

std::pair<MS_FILE_TYPE, const char*> PopupLinkHalvern::MessageKey(EMessageType type) {
    switch (type) {
        case EMessageType::Tutorial: return {MS_FILE_TYPE::Popup_Login, "MSG_HalvernLink_After_Stage10"};
        case EMessageType::SaveDataProtection: return {MS_FILE_TYPE::Popup_Login, "MSG_SaveDataProtection"};
        case EMessageType::ChangeAvvo: return {MS_FILE_TYPE::Popup_Setting, "ChangeAvvoDescriptionNoVexa"};
        // Serves HalvernLink and any value without a case of its own.
        default: return {MS_FILE_TYPE::Popup_Login, "MSG_HalvernLink"};
    }
}

void PopupLinkHalvern::OnAwake() {
    // The reward objects are shown for a link only. This is settled once on waking, while a tap
    // asks for the mode again.
    const bool switchMode = IsHalvernSwitchMode();
    if (rewardTextObj) rewardTextObj->SetActive(!switchMode);
    if (rewardItemObj) rewardItemObj->SetActive(!switchMode);
    engine::Ref<PopupLinkHalvern> self(this);
    if (btnLinkHalvern) {
        btnLinkHalvern->onClick
            .Subscribe([self] {
                if (self) self->OnClickLinkHalvernAccount();
            })
            .AddTo(lifetime());
    }
    if (btnLater) {
        btnLater->onClick
            .Subscribe([self] {
                if (self) self->OnClickLater();
            })
            .AddTo(lifetime());
    }
    if (btnFaq) {
        btnFaq->onClick.Subscribe([] { WebLink::OpenCustomerSupportPageForPlayer(); }).AddTo(lifetime());
    }
}

void PopupLinkHalvern::OnShow(const PopupParam& param) {
    // Shown again when a popup above it (the agreement) closes: the running
    // connection keeps its outcome.
    if (_inFlow) return;
    const Args* args = ParamAs<Args>(param);
    _messageType = args ? args->message : EMessageType::HalvernLink;
    _outcome = args ? args->outcome : nullptr;
    // Clears what an earlier opening left, so that OnClose cannot report an old outcome.
    HalvernLoginResult = EHalvernLoginResult::None;
    // Without arguments the text already in the layout stays.
    if (args && messageText) {
        const auto [file, key] = MessageKey(_messageType);
        messageText->text = Localization::Inst().GetText(file, key).Text();
    }
}

void PopupLinkHalvern::ClosePopup() {
    // Reset before Close, because OnClose hands this value to the opener.
    HalvernLoginResult = EHalvernLoginResult::None;
    Close(POPUP_RESULT_ID::CANCEL);
}

void PopupLinkHalvern::OnClose() {
    if (_outcome) *_outcome = HalvernLoginResult;
    // Lets the next OnShow read its arguments again. Hiding the indicator here covers a close
    // while the request is still running.
    _inFlow = false;
    HideIndicator();
}

bool PopupLinkHalvern::OnBackButtonClicked() {
    // Reports the press as handled while an answer is pending, so the back button cannot close the
    // popup under the request.
    if (_indicator) return true;
    return PopupBase::OnBackButtonClicked();
}

void PopupLinkHalvern::HideIndicator() {
    // The indicator belongs to Global and is shared, so it is hidden only if this popup showed it;
    // later calls do nothing.
    if (!_indicator) return;
    _indicator = false;
    if (Global* root = Global::GetInstance()) root->Indicator().Hide();
}

void PopupLinkHalvern::OnClickLinkHalvernAccount() {
    if (_indicator) return;
    PlayButtonSound();
    const Services& s = Slot();
    if (!s.linkHalvernAccount) {
        FailThenClose(Error(ErrorCode::UNKNOWN));
        return;
    }
    // Both flags are set before the request goes out: an answer delivered inside the call must
    // find them set, or the indicator would not be hidden again.
    _indicator = true;
    _inFlow = true;
    if (Global* root = Global::GetInstance()) root->Indicator().Show(INDICATOR_TYPE::MINI, false);
    // Fixed at the tap and captured, so the answer is handled in the mode it was requested in even
    // if the scene has changed since.
    const bool switchMode = IsHalvernSwitchMode();
    engine::Ref<PopupLinkHalvern> self(this);
    s.linkHalvernAccount(switchMode, [self, switchMode](const Error& error, const std::string& country) {
        if (!self) return;
        // Comes before the answer is handled, so after a cancelled sign-in the link button and the
        // back button respond again.
        self->HideIndicator();
        if (switchMode) {
            self->OnSwitchAnswer(error, country);
        } else {
            self->OnLinkAnswer(error, country);
        }
    });
}

void PopupLinkHalvern::ShowCancelled(const Error& error) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    PopupMsgBox::Args box;
    box.Message = error.Message();
    box.Style = PopupMsgBox::Style::Ok;
    stack->Open<PopupMsgBox>(std::move(box));
}

void PopupLinkHalvern::FailThenClose(const Error& error) {
    engine::Ref<PopupLinkHalvern> self(this);
    OpenErrorBox(error, [self](PopupHandle& handle) {
        // Only OK on the error box closes this popup, and ClosePopup then reports None.
        if (self && handle.ResultId() == POPUP_RESULT_ID::OK) self->ClosePopup();
    });
}

void PopupLinkHalvern::OnSwitchAnswer(const Error& error, const std::string& country) {
    // Compares Code(), whereas OnAnswer sorts by Type(); it has to come first, or this error would
    // get the general error box.
    if (error.Code() == kInvalidPlatformUser) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        PopupMsgBox::Args box;
        box.Error = error;
        engine::Ref<PopupLinkHalvern> self(this);
        stack->Open<PopupDeactivatedHalvernAccount>(std::move(box), [self](PopupHandle& handle) {
            if (!self || handle.ResultId() != POPUP_RESULT_ID::OK) return;
            // The sign-in's error code is ignored: success or failure, the popup closes with
            // CANCEL and the outcome None.
            SocialHalvern::Inst().AuthorizeByHalvernAccount([self](ErrorCode) {
                if (self) self->ClosePopup();
            });
        });
        return;
    }
    OnAnswer(error, country, EHalvernLoginResult::Switched);
}

void PopupLinkHalvern::OnLinkAnswer(const Error& error, const std::string& country) {
    OnAnswer(error, country, EHalvernLoginResult::Linked);
}

void PopupLinkHalvern::OnAnswer(const Error& error, const std::string& country, EHalvernLoginResult connected) {
    // Tested before the general failure, since a cancel also differs from NONE and would otherwise
    // close the popup after its box.
    if (error.Type() == ErrorCode::USER_CANCELED) {
        ShowCancelled(error);
        return;
    }
    if (error.Type() != ErrorCode::NONE) {
        FailThenClose(error);
        return;
    }
    // Set before the task starts, because CoConfirmCountry reads it to tell a link from a switch.
    HalvernLoginResult = connected;
    StartTask(CoConfirmCountry(country));
}

// Takes the country by value: the coroutine may be suspended for many frames, and a reference to
// the caller's string could dangle by then.
engine::Task PopupLinkHalvern::CoConfirmCountry(std::string country) {
    if (!IsHalvernSwitchMode()) {
        for (;;) {
            // Looked up again each frame, so hooks replaced during the wait are noticed.
            const Services& s = Slot();
            if (s.gameLoggedIn && s.gameLoggedIn()) break;
            co_await engine::NextFrame();
        }
    }
    Global* root = Global::GetInstance();
    // A missing Global counts as an unsupported country. The outcome falls back to None, and the
    // box has no close handler, so this popup is not closed from here.
    if (root == nullptr || !root->Languages().IsSupportedCountry(country)) {
        HalvernLoginResult = EHalvernLoginResult::None;
        OpenErrorBox(Error(ErrorCode::NOT_SUPPORTED_COUNTRY), {});
        co_return;
    }
    const bool linked = HalvernLoginResult == EHalvernLoginResult::Linked;
    // With GetCountry() at "JP" and an account from "US", the stored agreement is deleted. A
    // switch then closes with OK at once; a link opens the agreement for "US" with country
    // selection disabled.
    if (SocialHalvern::Inst().GetCountry() != country) {
        AdvancedPlayerPrefs::DeleteKey(AuthenticationController::UserAgreementKey);
        if (!linked) {
            Close(POPUP_RESULT_ID::OK);
            co_return;
        }
        // Written before the agreement opens, so the cleared flag is in place even if the player
        // never accepts.
        AdvancedPlayerPrefs::SetBool(PrefKeys::SyncHalvernAccountInfo, false);
        PopupManager* stack = PopupManager::Inst();
        if (!stack) co_return;
        PopupUserAgreement::Args args;
        args.CountryCode = country;
        args.EnableSelectCountry = false;
        engine::Ref<PopupLinkHalvern> self(this);
        stack->Open<PopupUserAgreement>(std::move(args), [self](PopupHandle& handle) {
            // Any result other than OK sends nothing and leaves this popup open.
            if (self && handle.ResultId() == POPUP_RESULT_ID::OK) self->SendAccountInfoThenClose();
        });
        co_return;
    }
    if (linked) {
        SendAccountInfoThenClose();
    } else {
        Close(POPUP_RESULT_ID::OK);
    }
}

void PopupLinkHalvern::SendAccountInfoThenClose() {
    const Services& s = Slot();
    if (!s.requestSetHalvernAccountInfo) {
        Close(POPUP_RESULT_ID::OK);
        return;
    }
    engine::Ref<PopupLinkHalvern> self(this);
    // The error is ignored: the account is already connected, so the popup closes with OK and
    // keeps its Linked outcome.
    s.requestSetHalvernAccountInfo([self](const Error&) {
        if (self) self->Close(POPUP_RESULT_ID::OK);
    });
}

}  // namespace tavor
