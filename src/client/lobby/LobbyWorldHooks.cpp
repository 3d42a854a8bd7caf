/*
 * Fills the hook fields of `LobbyWorld::Services` with small lambdas over the client's stores, so
 * that the world itself needs no knowledge of them. Many hooks look their store up again on each
 * call and give a neutral answer (false, zero, empty) when it is absent. Others keep a plain
 * pointer taken at wiring time: the root for the app-review questions, and the login road's
 * recovery and tutorial table. The two functions set different fields and so can run in either
 * order, but both need the application root to exist already.
 */
#include "client/lobby/LobbyWorldHooks.h"
#include "client/RootParts.h"
#include "client/tutorial/Tutorials.h"

#include <memory>
#include <string>
#include <utility>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/master/TutorialTable.h"
#include "app/stores/GlobalBonusStage.h"
#include "app/stores/GlobalDrestle.h"
#include "app/stores/GlobalFriend.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "client/root/ClientLooks.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "session/BrisaNet.h"
#include "settings/platform/NativeFunctionManager.h"
#include "settings/tutorial/PopupTutorialSnsConnect.h"
#include "session/recovery/NetworkRecovery.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

using root_parts::MyInfo;
using root_parts::PlayInfo;
using root_parts::Friends;

}  // namespace

void AddPostGameHooks(LobbyWorld::Services& s) {
    s.checkServiceAvailable = [] { return Roles().connection.PassServiceGate(); };
    // The lobby keeps these as hooks of its own: unset, its waits on the
    // stack pass at once (see LobbyWorld::Services).
    s.openPopup = [](std::string_view popupName, PopupParam param, std::function<void(POPUP_RESULT_ID)> onClosed) {
        // Without a stack nothing opens: the close is answered here.
        if (!Roles().popups.OpenPopup(popupName, std::move(param), onClosed) && onClosed) {
            // A caller that waits for its popup to close would wait forever if a refused open
            // stayed silent. For this reason `onClosed` is handed to OpenPopup without a move and
            // can still be called here, while `param` is used up by the attempt.
            onClosed(POPUP_RESULT_ID::NONE);
        }
    };
    s.isPopupOpen = [](std::string_view popupName) { return Roles().popups.IsPopupOpen(popupName); };
    s.isPopupStackEmpty = [] { return Roles().popups.IsPopupStackEmpty(); };
    // Asked during the world's dramas, while the root is there.
    const Global* root = &Global::Inst();
    s.isShowFirstAppReview = [root] { return root->IsShowFirstAppReview(); };
    s.isShowReservedAppReview = [root] { return root->IsShowReservedAppReview(); };
    s.showRequestReview = [] { NativeFunctionManager::ShowRequestReview(); };
    s.isShowPopupRetryConnectSNS = [] {
        const GlobalFriend* friends = Friends();
        return friends != nullptr && friends->IsShowPopupRetryConnectSNS();
    };
    // Opened by type with its own arguments, not by name through `openPopup`. Without a stack the
    // call simply returns, and nothing reports a close.
    s.openRetryConnectSns = [] {
        if (PopupManager* stack = PopupManager::Inst()) {
            stack->Open<PopupTutorialSnsConnect>(
                PopupTutorialSnsConnect::Args{PopupTutorialSnsConnect::EPopupType::RetryConnect}, {}, true,
                POPUP_DEPTH::DEFAULT);
        }
    };
    // Without a player the answer is false, so a sequence that waits on this flag is not held up.
    s.waitForAppReview = [] {
        const GlobalMyInfo* me = MyInfo();
        return me != nullptr && me->waitForAppReview.Value();
    };
    s.setWaitForAppReview = [](bool waiting) {
        if (GlobalMyInfo* me = MyInfo()) me->waitForAppReview.SetValue(waiting);
    };
    // Reading leaves the total in place: two reads before `resetClearGainCoins` both give, say,
    // 120, and the first read after it gives 0.
    s.clearGainCoins = [] {
        const GlobalPlayInfo* play = PlayInfo();
        return play ? play->gameClearGainTotalMoney : 0;
    };
    s.resetClearGainCoins = [] {
        if (GlobalPlayInfo* play = PlayInfo()) {
            play->gameClearGainTotalMoney = 0;
            play->UserSkillRewardCoin = 0;
        }
    };
    // The balance and the bar are separate. With 500 coins and an amount of 30 the balance becomes
    // 530 in every display mode; None stops there, and the other modes also pass the 30, not the
    // new total, to the bar. AtOnce differs from the rest only in the flag handed on.
    s.addCoins = [](std::int32_t amount, LobbyWorld::CoinDisplay display) {
        if (GlobalMyInfo* info = MyInfo()) info->coins.SetValue(info->coins.Value() + amount);
        if (display == LobbyWorld::CoinDisplay::None) return;
        if (PropertyInfoBar* bar = NavigationBar())
            bar->AddDisplayedValue(ControllerType::Coin, amount, display == LobbyWorld::CoinDisplay::AtOnce);
    };
    // The result leaves an empty reward when the chapter gave none.
    s.chapterClearReward = []() -> std::optional<proto::RewardData> {
        const GlobalPlayInfo* play = PlayInfo();
        // A quantity of 0 counts as no reward. Otherwise the caller gets a copy, which stays valid
        // after `clearChapterClearReward` has emptied the stored one.
        if (!play || play->chapterClearReward.quantity() <= 0) return std::nullopt;
        return play->chapterClearReward;
    };
    s.clearChapterClearReward = [] {
        if (GlobalPlayInfo* play = PlayInfo()) play->chapterClearReward.Clear();
    };
    // A missing bar and a missing target both give the zero vector, which the caller cannot tell
    // from a real position at the origin.
    s.coinGetTarget = []() -> engine::Vector3 {
        const PropertyInfoBar* bar = NavigationBar();
        const engine::RectTransform* target = bar ? bar->CoinGetRt.Get() : nullptr;
        return target ? target->transform().position() : engine::Vector3{};
    };
    s.playCoinAndDiamondGetDrama = [] {
        if (PropertyInfoBar* bar = NavigationBar()) bar->PlayCoinAndDiamondGetDrama();
    };
    s.trackSequentialEvent = [](std::int32_t eventType) {
        // The world passes a plain number and the cast does not check it, so it has to be a value
        // of SequenceValueType.
        UlmeterWrapper::Inst().TrackSequentialEvent(static_cast<SequenceValueType>(eventType));
    };
    s.friendInviteToken = [] {
        const GlobalFriend* friends = Friends();
        return friends ? friends->CachedFriendInviteToken.Value() : std::string();
    };
    s.inviteTokenFriendRequest = [] {
        if (GlobalFriend* friends = Friends()) friends->InviteTokenFriendRequest();
    };
}

void AddEntryCheckHooks(LobbyWorld::Services& s, const ClientLogin* login) {
    Global& root = Global::Inst();
    s.registerCountResetTimer = [] {
        if (GlobalMyInfo* info = MyInfo()) info->RegisterCountResetTimer();
    };
    s.targetResetTime = [](ServerTime now) -> std::optional<ServerTime> {
        GlobalMyInfo* info = MyInfo();
        return info ? info->GetTargetResetTime(now) : std::nullopt;
    };
    s.loginBonusContext = &LobbyWorld::LoginBonusFromRegistry;
    s.showMailBoxTrail = &LobbyWorld::ShowMailBoxTrailOnBar;
    s.isServerLoggedIn = [] {
        const BrisaNet* net = BrisaNet::GetInstance();
        // Both conditions are needed: a connection that is open but has not finished its login
        // still counts as not logged in.
        return net && net->IsConnected() && net->IsLoggedIn;
    };
    if (login && login->recovery) {
        // The hook keeps a plain pointer while `login` holds the owner, so the login road's
        // recovery object must outlive every call of this hook. The tutorial table below follows
        // the same rule.
        const NetworkRecovery* recovery = login->recovery.get();
        s.isNetworkAvailable = [recovery] {
            return recovery->DeviceStatus.Value() == NetworkRecovery::EDeviceStatus::Available;
        };
    }
    if (login && login->tutorials) {
        const TutorialTable* table = login->tutorials.get();
        // A tutorial without a begin bound begins at once.
        s.tutorialBeginMainIndex = [table](std::int32_t id) -> std::optional<std::int32_t> {
            const TutorialInfo* info = table->GetTutorialInfo(id);
            // An unknown id and an unbounded tutorial are kept apart: the first gives no value,
            // the second gives 0, and a tutorial bound to main index 12 gives 12.
            if (!info) return std::nullopt;
            return info->beginStageCondition ? info->beginStageCondition->mainIndex : 0;
        };
    }
    // These two are null when the root's store is absent or of another type, so users must check
    // them. The badge store and the master are taken from references and are always set.
    s.drestle = dynamic_cast<GlobalDrestle*>(root.Drestle());
    s.bonusStage = dynamic_cast<GlobalBonusStage*>(root.BonusStage());
    s.notificationBadge = &root.NotificationBadge();
    s.master = &root.Master();
}

}  // namespace tavor
