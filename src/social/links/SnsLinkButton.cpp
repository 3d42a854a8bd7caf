/*
 * Drives a link button from click to result: the click asks for confirmation, the adapter or the
 * server is called, and the answer ends in a success box or an error box. Linking runs from Login
 * through CoSyncSnsFriends to OnResponseSyncSnsFriends; unlinking runs from Logout to
 * OnResponseDeleteSnsFriends and only then to the adapter. What differs between the networks sits
 * in the virtuals of the two subclasses. The hooks live in one shared Services that is read at the
 * moment of use, so SetServices must run before the first click.
 */
#include "social/links/SnsLinkButton.h"

#include <utility>

#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "engine/Debug.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/values/TextFormat.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "social/links/SocialFacebook.h"
#include "social/links/SocialZinnet.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor::social {

namespace {

// Forwards to the messenger's singleton, looked up at each call. An empty logout callback is
// replaced by one that does nothing, so the singleton is handed a callable one.
class ZinnetAccount final : public ISocialAccount {
public:
    bool IsLoggedIn() override { return SocialZinnet::Inst().IsLoggedIn(); }
    void Login(std::function<void(ErrorCode)> callback) override { SocialZinnet::Inst().Login(std::move(callback)); }
    void Logout(std::function<void(ErrorCode)> callback) override {
        SocialZinnet::Inst().Logout(callback ? std::move(callback) : [](ErrorCode) {});
    }
};

class FacebookAccount final : public ISocialAccount {
public:
    bool IsLoggedIn() override { return SocialFacebook::Inst().IsLoggedIn(); }
    void Login(std::function<void(ErrorCode)> callback) override { SocialFacebook::Inst().Login(std::move(callback)); }
    void Logout(std::function<void(ErrorCode)> callback) override {
        SocialFacebook::Inst().Logout(callback ? std::move(callback) : [](ErrorCode) {});
    }
};

// One set of hooks serves both kinds of button. It is made on first use, so it does not depend on
// the order of static initialisation.
SnsLinkButton::Services& Slot() {
    static SnsLinkButton::Services services;
    return services;
}

std::string FriendsText(const std::string& label) {
    return Localization::Inst().GetText(MS_FILE_TYPE::Popup_Friends, label).Text();
}

void ShowMini() {
    if (Global* root = Global::GetInstance()) root->Indicator().Show(INDICATOR_TYPE::MINI, false);
}

void HideMini() {
    if (Global* root = Global::GetInstance()) root->Indicator().Hide();
}

// Without a popup manager the error is dropped silently.
void ShowErrorBox(const Error& error) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    PopupMsgBox::Args box;
    box.Error = error;
    stack->Open<PopupMsgErrorBox>(std::move(box));
}

// Calls SetActive only on a real change, so a repeated RefreshStatus leaves the objects untouched.
void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

// The two adapters are not declared here because Account falls back to the built-in ones when they
// are unset.
void SnsLinkButton::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("syncSnsFriends", syncSnsFriends)
        .Need("deleteSnsFriends", deleteSnsFriends)
        .Need("gameLoggedIn", gameLoggedIn)
        .Need("friendLinkCondition", friendLinkCondition);
}

void SnsLinkButton::SetServices(Services services) { Slot() = std::move(services); }

const SnsLinkButton::Services& SnsLinkButton::GetServices() { return Slot(); }

// Any type other than ZINNET gets the Facebook adapter. An adapter from the Services is owned
// there, so use the reference at once and do not keep it across a SetServices call.
ISocialAccount& SnsLinkButton::Account() const {
    static ZinnetAccount zinnet;
    static FacebookAccount facebook;
    const Services& s = Slot();
    if (Type() == SnsType::ZINNET) return s.zinnet ? *s.zinnet : static_cast<ISocialAccount&>(zinnet);
    return s.facebook ? *s.facebook : static_cast<ISocialAccount&>(facebook);
}

bool SnsLinkButton::Linked() const { return Account().IsLoggedIn(); }

// A copy (a popup made from its template) points into its own objects.
void SnsLinkButton::OnCopied(const engine::CopyMap& map) {
    engine::Component::OnCopied(map);
    objLoggedIn = Remap(map, objLoggedIn);
    objLoggedOut = Remap(map, objLoggedOut);
    txtStatus = Remap(map, txtStatus);
    button = Remap(map, button);
}

void SnsLinkButton::Awake() {
    // A button that is already set wins; otherwise the one on this object is taken. With neither,
    // the status is still shown but no click is handled.
    if (!button) button = gameObject().GetComponent<engine::Button>();
    if (button) {
        // The callbacks in this class hold a Ref and test it before use, because an answer can
        // arrive after the component is gone.
        engine::Ref<SnsLinkButton> self(this);
        button->onClick
            .Subscribe([self] {
                if (self) self->OnClickLogin();
            })
            .AddTo(lifetime());
    }
    RefreshStatus();
}

void SnsLinkButton::Start() {
    engine::Ref<SnsLinkButton> self(this);
    // The status text is a finished string, not a key, so it has to be fetched again when the
    // language changes.
    Localization::Inst()
        .AddLanguageChangeListener([self] {
            if (self) self->RefreshStatus();
        })
        .AddTo(lifetime());
}

void SnsLinkButton::OnEnable() { RefreshStatus(); }

// Reads the login from the adapter each time and keeps no copy, so it must be called after every
// change of login. The text names what a click would do, not the state: a linked button takes the
// ZinnetLogout label.
void SnsLinkButton::RefreshStatus() {
    const bool linked = Linked();
    SetShown(objLoggedIn.Get(), linked);
    SetShown(objLoggedOut.Get(), !linked);
    if (txtStatus) txtStatus->text = FriendsText(Label(linked ? "ZinnetLogout" : "ZinnetLogin"));
}

// The flag is kept even when no button is set yet; OnClickLogin checks it as well.
void SnsLinkButton::SetInteractable(bool interactable) {
    bInteractable = interactable;
    if (button) button->interactable = interactable;
}

void SnsLinkButton::OnClickLogin() {
    if (SoundManager* sound = SoundManager::Inst()) {
        sound->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    }
    // Checked after the sound, so a click on a disabled button that still gets here is heard but
    // opens nothing.
    if (!bInteractable) return;
    engine::Ref<SnsLinkButton> self(this);
    if (Linked()) {
        ShowConfirm("SNS_Unlink", Label("ZinnetLogoutMessage"), [self] {
            if (self) self->Logout();
        });
    } else {
        ShowConfirm("SNS_Link", Label("ZinnetLoginMessage"), [self] {
            if (self) self->Login();
        });
    }
}

void SnsLinkButton::ShowConfirm(const char* title, const std::string& message, std::function<void()> onOk) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    PopupMsgBox::Args box;
    box.TitleFile = MS_FILE_TYPE::Popup_Friends;
    box.Title = title;
    box.MessageFile = MS_FILE_TYPE::Popup_Friends;
    box.Message = message;
    box.Style = PopupMsgBox::Style::OkCancel;
    stack->Open<PopupMsgBox>(std::move(box), [onOk = std::move(onOk)](PopupHandle& handle) {
        // Only OK runs the action. A box closed with another result, or with none, leaves the link
        // as it was.
        if (handle.ResultId() == POPUP_RESULT_ID::OK && onOk) onOk();
    });
}

// A successful login is only the first half of a link; the friend report follows in
// CoSyncSnsFriends. A cancelled login gets a plain OK box with the error's message, any other
// failure the error box.
void SnsLinkButton::Login() {
    engine::Ref<SnsLinkButton> self(this);
    Account().Login([self](ErrorCode code) {
        if (!self) return;
        if (code == ErrorCode::NONE) {
            self->StartTask(self->CoSyncSnsFriends());
            return;
        }
        if (code == ErrorCode::USER_CANCELED) {
            PopupManager* stack = PopupManager::Inst();
            if (!stack) return;
            PopupMsgBox::Args box;
            box.Message = Error(code).Message();
            box.Style = PopupMsgBox::Style::Ok;
            stack->Open<PopupMsgBox>(std::move(box));
            return;
        }
        ShowErrorBox(Error(code));
    });
}

engine::Task SnsLinkButton::CoSyncSnsFriends() {
    // Restarted for each link, so WaitChecks tells about the latest wait only.
    _waitChecks = 0;
    for (;;) {
        ++_waitChecks;
        const Services& s = Slot();
        if (s.gameLoggedIn && s.gameLoggedIn()) break;
        // Tested after the login check, so a login seen on the last check still counts. With 17
        // checks there are 16 waits of 1 s, and the task gives up after about 16 s.
        if (_waitChecks >= kMaxWaitChecks) co_return;
        co_await engine::WaitForSeconds(1.0);
    }
    ResetTokenFlags();
    SendLinkEvent(true);
    if (IndicatorBeforeFrame()) ShowMini();
    // The indicator is shown exactly once, on one side of this frame, as the network's
    // IndicatorBeforeFrame says.
    co_await engine::NextFrame();
    if (!IndicatorBeforeFrame()) ShowMini();
    const Services& s = Slot();
    if (!s.syncSnsFriends) {
        // No answer will come on this path, so the indicator has to be hidden here.
        HideMini();
        engine::Debug::LogError("SnsLinkButton: no friend report (syncSnsFriends)");
        co_return;
    }
    engine::Ref<SnsLinkButton> self(this);
    s.syncSnsFriends(Type(), [self](const Error& error, std::int32_t count) {
        if (self) self->OnResponseSyncSnsFriends(error, count);
    });
}

// The invalid-token flag has its own key per network, but the retry count is one key for both, so
// linking or unlinking either network sets it back to 0.
void SnsLinkButton::ResetTokenFlags() const {
    AdvancedPlayerPrefs::SetBool(InvalidTokenKey(), false);
    AdvancedPlayerPrefs::SetInt(RetryTokenCountKey, 0);
}

void SnsLinkButton::OnResponseSyncSnsFriends(const Error& error, std::int32_t) {
    HideMini();
    // The server did not take the friends, so the adapter must not stay logged in, or the button
    // would show a link the server does not know.
    if (error.Type() != ErrorCode::NONE) {
        ShowErrorBox(error);
        engine::Ref<SnsLinkButton> self(this);
        // The adapter is logged out again: the button shows that once done.
        Account().Logout([self](ErrorCode) {
            if (self) self->RefreshStatus();
        });
        return;
    }
    ShowPopupSuccess(FormatText(FriendsText("SNS_Login"), FriendsText(Label("Zinnet"))));
    RefreshStatus();
    if (Slot().friendLinkCondition) Slot().friendLinkCondition();
}

// The server is asked first and the adapter stays logged in until it agrees. If the deletion
// fails, the button still shows the link and the player can try again.
void SnsLinkButton::Logout() {
    ShowMini();
    const Services& s = Slot();
    if (!s.deleteSnsFriends) {
        HideMini();
        engine::Debug::LogError("SnsLinkButton: no friend deletion (deleteSnsFriends)");
        return;
    }
    engine::Ref<SnsLinkButton> self(this);
    s.deleteSnsFriends(Type(), [self](const Error& error) {
        if (self) self->OnResponseDeleteSnsFriends(error);
    });
}

void SnsLinkButton::OnResponseDeleteSnsFriends(const Error& error) {
    HideMini();
    if (error.Type() != ErrorCode::NONE) {
        ShowErrorBox(error);
        return;
    }
    engine::Ref<SnsLinkButton> self(this);
    Account().Logout([self](ErrorCode code) {
        if (!self) return;
        if (code != ErrorCode::NONE) {
            ShowErrorBox(Error(code));
            return;
        }
        // Runs only once the adapter has confirmed the logout, because RefreshStatus reads the
        // adapter's login and the event reports a finished unlink.
        self->ShowPopupSuccess(FormatText(FriendsText("SNS_Logout"), FriendsText(self->Label("Zinnet"))));
        self->RefreshStatus();
        self->ResetTokenFlags();
        self->SendLinkEvent(false);
    });
}

void SnsLinkButton::ShowPopupSuccess(const std::string& message) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    // Must come before Open, or the success box would be closed along with the others.
    if (ClosesMessageBoxes()) stack->ForceClose<PopupMsgBox>();
    PopupMsgBox::Args box;
    box.Message = message;
    box.Style = PopupMsgBox::Style::Ok;
    engine::Ref<SnsLinkButton> self(this);
    stack->Open<PopupMsgBox>(std::move(box), [self](PopupHandle& handle) {
        // A missing result is treated like NONE, and neither reaches the owner's callback.
        if (handle.ResultId().value_or(POPUP_RESULT_ID::NONE) == POPUP_RESULT_ID::NONE) return;
        if (self && self->onResult) self->onResult();
    });
}

void ZinnetButton::SendLinkEvent(bool linked) const { AttributionWrapper::Inst().SendZinnetLinkEvent(linked); }

// Derives Facebook's text keys from the messenger's by swapping the first "Zinnet" (6 characters):
// "ZinnetLogoutMessage" becomes "FacebookLogoutMessage". A label without that word comes back
// unchanged.
std::string FacebookButton::Label(const char* zinnetLabel) const {
    std::string label(zinnetLabel);
    const auto at = label.find("Zinnet");
    if (at != std::string::npos) label.replace(at, 6, "Facebook");
    return label;
}

void FacebookButton::SendLinkEvent(bool linked) const { AttributionWrapper::Inst().SendFBLinkEvent(linked); }

}  // namespace tavor::social
