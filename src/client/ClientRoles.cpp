/*
 * Puts the process's managers, engine services and root stores behind the role interfaces that
 * components call, and hands them out as one struct of references. The usual method looks up the
 * live manager or root, forwards the call, and gives a fixed answer when the lookup finds nothing.
 * Two adapters instead hold a borrowed pointer, to the indicator and to the login, set through the
 * bind functions at the end. `Roles()` fills the struct from function-local statics on its first
 * call, so a component may keep the references while the objects behind them come and go.
 */
#include "client/ClientRoles.h"

#include <functional>
#include <string>
#include <utility>

#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/master/GlobalMaster.h"
#include "app/master/TutorialTable.h"
#include "app/player/GlobalMyInfo.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "assets/resources/SpriteResource.h"
#include "app/scene/GlobalScene.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "client/login/ClientLogin.h"
#include "client/RootParts.h"
#include "client/OpenPopupByName.h"
#include "client/social/SocialLinks.h"
#include "client/tutorial/Tutorials.h"
#include "engine/Engine.h"
#include "platform/device/DeviceInfo.h"
#include "realtime/agents/UserAgent.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/WebLink.h"
#include "session/BrisaNet.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "settings/tutorial/PopupTutorial.h"
#include "ui/system/SystemManager.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {

// Overriding one `Play` hides any other overloads of that name in the base class, so the
// using-declaration brings them back for callers holding this type. The manager is looked up on
// every call and not kept, so one made later is picked up without binding.
class ManagerSounds final : public Sounds {
public:
    using Sounds::Play;
    void Play(std::string_view key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) override {
        // A view need not end in a null byte and does not turn into a string by itself, so an
        // owning string is built for the manager here. `IsPlaying` passes its view straight on.
        if (SoundManager* sound = SoundManager::Inst()) sound->PlaySound(std::string(key), type, play);
    }
    void Stop(SOUND_DATA_TYPE type) override {
        if (SoundManager* sound = SoundManager::Inst()) sound->Stop(type);
    }
    bool IsPlaying(std::string_view key) const override {
        const SoundManager* sound = SoundManager::Inst();
        return sound != nullptr && sound->IsPlaying(key);
    }
};

// The text service is used as a reference with no null test, unlike the pointer lookups of other
// adapters. There is no fallback text here: whatever the service answers for an unknown label is
// what the caller gets.
class LocalizedTexts final : public Texts {
public:
    using Texts::RichText;
    std::string Text(MS_FILE_TYPE file, std::string_view label) const override {
        return Localization::Inst().GetText(file, label).Text();
    }
    std::string RichText(std::string_view fileName, std::string_view label, int fontSize) const override {
        return Localization::Inst().GetRichText(fileName, label, fontSize);
    }
};

class RootBusyIndicator final : public BusyIndicator {
public:
    void Show(INDICATOR_TYPE type) override {
        // The second argument is the indicator's switch for showing a value. This role has no way
        // to report progress, so it stays false; the board's `RootIndicator` passes the switch
        // through instead.
        if (_store) _store->Show(type, false);
    }
    void Hide() override {
        if (_store) _store->Hide();
    }
    bool IsShown() const override { return _store != nullptr && _store->IsShow(); }

    // Borrowed, and set only by `BindIndicatorRole`. It must be nulled before the indicator is
    // destroyed, because the calls above test for null and cannot tell a dead pointer from a live
    // one.
    GlobalIndicator* _store = nullptr;
};

// The relogin flag of the facade there is when a component subscribes.
class NetReloginFlag final : public FlagSink {
public:
    bool Value() const override {
        const BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr && net->IsReloggedIn.Value();
    }
    engine::Subscription Subscribe(std::function<void(bool)> onValue) override {
        BrisaNet* net = BrisaNet::GetInstance();
        // The subscription is tied to the facade found now. A default-made one does not attach
        // itself when a facade appears later, so a component that must hear of relogins has to
        // subscribe again then. `SubscribeChanges` follows the same rule.
        return net ? PropertyFlag(net->IsReloggedIn).Subscribe(std::move(onValue)) : engine::Subscription();
    }
    engine::Subscription SubscribeChanges(std::function<void(bool)> onChange) override {
        BrisaNet* net = BrisaNet::GetInstance();
        return net ? PropertyFlag(net->IsReloggedIn).SubscribeChanges(std::move(onChange)) : engine::Subscription();
    }
};

class NetConnection final : public Connection {
public:
    bool IsConnected() const override {
        const BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr && net->IsConnected();
    }
    bool IsConnectedAndLoggedIn() const override {
        BrisaNet* net = BrisaNet::GetInstance();
        // The socket is tested before the user, so an agent still marked as logged in does not
        // count once the connection is down.
        if (!net || !net->IsConnected()) return false;
        const Skarn::User::UserAgent* agent = net->User().UserAgent();
        return agent != nullptr && agent->IsLoggedIn();
    }
    bool PassServiceGate() override {
        SystemManager* gate = SystemManager::Inst();
        return gate == nullptr || gate->CheckServiceAvailable();
    }
    FlagSink& Relogin() override { return _relogin; }

private:
    NetReloginFlag _relogin;
};

// Three separate readings. Server time is optional, so callers must handle its absence and not
// read it as zero. The unscaled seconds come from the engine's own time, so they are not to be
// subtracted from a server time.
class DeviceClock final : public Clock {
public:
    std::optional<ServerTime> ServerNow() const override { return root_parts::ServerNow(); }
    double UnscaledSeconds() const override { return engine::Engine::Instance().time().unscaledTime(); }
    std::chrono::seconds LocalUtcOffset() const override {
        return std::chrono::seconds(platform::DeviceInfo().LocalOffsetSeconds());
    }
};

class SceneFlow final : public Scenes {
public:
    void GoToScene(SCENE_TYPE type) override {
        if (Global* root = Global::GetInstance()) root->Scene().GoToScene(type);
    }
    SCENE_TYPE CurrentScene() const override {
        const Global* root = Global::GetInstance();
        return root ? root->Scene().CurrentScene() : SCENE_TYPE::NONE;
    }
    void RestartGame() override {
        if (SystemManager* system = SystemManager::Inst()) system->RestartGame();
    }
};

// As with the sounds, each override would hide the base class's other overloads of its name, so
// both names are brought back by using-declarations.
class StackBoxes final : public Boxes {
public:
    using Boxes::OpenErrorBox;
    using Boxes::OpenMessageBox;
    void OpenErrorBox(const Error& error, Closed onClosed) override {
        // Both boxes take the same `Args`. The error travels in its `Error` field and the rest
        // keeps its defaults; the popup type given to `OpenWithResult` decides which box opens.
        PopupMsgBox::Args box;
        box.Error = error;
        OpenWithResult<PopupMsgErrorBox>(box, std::move(onClosed));
    }
    void OpenMessageBox(const PopupMsgBox::Args& box, Closed onClosed) override {
        OpenWithResult<PopupMsgBox>(box, std::move(onClosed));
    }
};

// Like the accessors below, this keeps its adapter in a function-local static: made once, on first
// use, at a fixed address. The order in which files initialise their statics therefore does not
// matter.
StackBoxes& BoxesAdapter() {
    static StackBoxes boxes;
    return boxes;
}

StorePlayerData& PlayerAdapter() {
    // The player data is given a lookup and not a pointer, so it does not have to hold a store
    // that may go away with the root.
    static StorePlayerData player{[] { return root_parts::MyInfo(); }};
    return player;
}

SceneFlow& ScenesAdapter() {
    static SceneFlow scenes;
    return scenes;
}

DeviceClock& ClockAdapter() {
    static DeviceClock clock;
    return clock;
}

NetConnection& ConnectionAdapter() {
    static NetConnection connection;
    return connection;
}

ManagerSounds& SoundsAdapter() {
    static ManagerSounds sounds;
    return sounds;
}

LocalizedTexts& TextsAdapter() {
    static LocalizedTexts texts;
    return texts;
}

RootBusyIndicator& IndicatorAdapter() {
    static RootBusyIndicator indicator;
    return indicator;
}

// Callers pass plain integers. The casts below change only the type: a number must already equal
// the value of the wanted enumerator, and renumbering an enum changes what is reported without any
// compile error.
class WrapperAnalytics final : public Analytics {
public:
    void Flush() override { UlmeterWrapper::Inst().FlushEvents(); }
    void TrackProperty(std::int32_t propertyType, std::int32_t reason, std::int32_t quantity, std::int32_t balance,
                       const std::string& detail) override {
        UlmeterWrapper::Inst().TrackPropertyEvent(static_cast<proto::PropertyType>(propertyType),
                                                  static_cast<UlmeterWrapper::PropertyChangeReason>(reason), quantity,
                                                  balance, detail);
    }
    void TrackDiamonds(std::int32_t reason, const std::string& detail) override {
        UlmeterWrapper::Inst().TrackDiamondsEvent(static_cast<UlmeterWrapper::PropertyChangeReason>(reason), detail);
    }
    void TrackItem(std::int32_t reason, std::int32_t itemId, std::int32_t quantity) override {
        UlmeterWrapper::Inst().TrackItemEvent(static_cast<UlmeterWrapper::ItemReason>(reason),
                                              static_cast<proto::ItemCode>(itemId), quantity);
    }
    void TrackStageItem(std::int32_t reason, std::int32_t itemId, std::int32_t quantity, std::int32_t world,
                        std::int32_t chapter, std::int32_t mapType) override {
        // Goes to the same `TrackItemEvent` as `TrackItem`, with world, chapter and map type
        // appended. World and chapter are both plain integers, so swapping them would still
        // compile.
        UlmeterWrapper::Inst().TrackItemEvent(static_cast<UlmeterWrapper::ItemReason>(reason),
                                              static_cast<proto::ItemCode>(itemId), quantity, world, chapter,
                                              static_cast<proto::GameMapType>(mapType));
    }
    void TrackFunnelStep(std::int32_t step) override {
        UlmeterWrapper::Inst().TrackSequentialEvent(static_cast<SequenceValueType>(step));
    }
    void TrackAchievement(std::int32_t category, const std::string& missionName, std::int32_t result) override {
        UlmeterWrapper::Inst().TrackAchievementEvent(static_cast<UlmeterWrapper::MissionCategory>(category),
                                                     missionName, static_cast<UlmeterWrapper::MissionResult>(result));
    }
    void TrackInGameEvent(std::int32_t category, std::int32_t result, std::int32_t eventId,
                          std::int32_t progress) override {
        UlmeterWrapper::Inst().TrackInGameEventsEvent(static_cast<UlmeterWrapper::InGameEventCategory>(category),
                                                      static_cast<UlmeterWrapper::InGameEventResult>(result), eventId,
                                                      progress);
    }
};

WrapperAnalytics& AnalyticsAdapter() {
    static WrapperAnalytics analytics;
    return analytics;
}

class SignInState final : public Account {
public:
    // The `tavor::` qualifier is needed: inside the class the bare name finds this method first,
    // and the call would recurse without end.
    bool IsSnsLoggedIn(SnsType type) const override { return tavor::IsSnsLoggedIn(type); }
    std::optional<SnsType> MainSns() const override {
        const GlobalMyInfo* me = root_parts::MyInfo();
        // The optional type is spelled out because the two branches of the conditional have no
        // common type otherwise. No player gives an empty optional, which differs from any network
        // the store could name.
        return me ? std::optional<SnsType>(me->mainSns) : std::nullopt;
    }
    bool IsHalvernLinked() const override { return SocialHalvern::Inst().IsLinkedHalvern(); }
    bool IsLegalRequestUser() const override { return SocialHalvern::Inst().IsLegalRequestUser(); }
    EulaRegionType EulaRegion() const override { return WebLink::EulaRegion; }
    std::string AppVersion() const override { return engine::Engine::Instance().application().version(); }
    std::string Language() const override { return SocialHalvern::Inst().GetLanguage(); }
    void SignalUpdateLinkSns() override {
        if (GlobalFriend* friends = root_parts::Friends()) friends->SignalUpdateLinkSns();
    }
};

SignInState& AccountAdapter() {
    static SignInState account;
    return account;
}

class NavigationBarShop final : public ShopDoor {
public:
    // False means there was no bar and nothing was opened, so the caller can turn to `Open`. True
    // says only that the click was passed on; the shop's result does not come back this way.
    bool OpenFromBar(ShopType page) override {
        PropertyInfoBar* bar = NavigationBar();
        if (bar == nullptr) return false;
        bar->OnClickShop(page);
        return true;
    }
    void Open(ShopType page, Closed onClosed) override {
        // The bar reports its result as an integer, which is cast to the popup result enum. The
        // callback is moved into the closure, since it may run after this call has returned, and
        // an empty one is allowed.
        PropertyInfoBar::OpenShopPopup(page, [onClosed = std::move(onClosed)](std::int32_t result) {
            if (onClosed) onClosed(static_cast<POPUP_RESULT_ID>(result));
        });
    }
};

NavigationBarShop& ShopDoorAdapter() {
    static NavigationBarShop shops;
    return shops;
}

// The process-wide asset source; downloads through the game-server facade.
class SourceAssets final : public GameAssets {
public:
    std::unique_ptr<AssetRequest> Load(AssetKind kind, std::string asset, std::string bundle) override {
        return Assets().LoadAssetAsync(kind, std::move(asset), std::move(bundle));
    }
    void DownloadTexture(const std::string& url, std::function<void(engine::Texture)> onTexture) override {
        BrisaNet* net = BrisaNet::GetInstance();
        // Without a facade the callback runs before this method returns, so the caller must have
        // finished its own set-up before asking. The callback is not tested for emptiness here and
        // must hold a target.
        if (!net) {
            onTexture(engine::Texture());
            return;
        }
        net->DownloadTexture(url, std::move(onTexture));
    }
};

SourceAssets& AssetsAdapter() {
    static SourceAssets assets;
    return assets;
}

class RootItems final : public Items {
public:
    engine::Sprite Icon(proto::ItemCode code) const override {
        const SpriteResource* sprites = UiResources::Sprites();
        return sprites ? sprites->GetItemIcon(code) : engine::Sprite();
    }
    engine::Sprite Icon(std::int32_t code, proto::ItemType type) const override {
        SpriteResource* sprites = UiResources::Sprites();
        return sprites ? sprites->GetItemIcon(code, type) : engine::Sprite();
    }
    std::string Name(proto::ItemCode code) const override {
        // The label is the enumerator's own identifier as protobuf spells it, so the item-name
        // texts must be keyed by those identifiers. Renaming an enumerator changes the key that is
        // looked up.
        return Localization::Inst().GetText(MS_FILE_TYPE::Glossary_ItemName, proto::ItemCode_Name(code)).Text();
    }
    std::int32_t Quantity(proto::ItemCode code) const override {
        const GlobalMyInfo* me = root_parts::MyInfo();
        return me ? me->GetItemQuantity(code) : 0;
    }
    // Unlike `Quantity`, this tells "no entry" from "an entry with none left": an item stored with
    // quantity 0 gives 0, while an item the store does not have gives an empty optional. Without a
    // player, `Quantity` gives 0 and this gives an empty optional.
    std::optional<std::int32_t> HeldQuantity(proto::ItemCode code) const override {
        const GlobalMyInfo* me = root_parts::MyInfo();
        const proto::ItemData* item = me ? me->GetItem(code) : nullptr;
        if (item == nullptr) return std::nullopt;
        return item->quantity();
    }
    const proto::InReadyGameItemBaseData* Row(proto::ItemCode code) const override {
        const Global* root = Global::GetInstance();
        return root ? root->Master().GetItemDataFromItemCode(code) : nullptr;
    }
};

RootItems& ItemsAdapter() {
    static RootItems items;
    return items;
}

// The tutorial manager there is at each call, and the bound login's table.
class ManagerTutorials final : public Tutorials {
public:
    bool IsClearedByManager(std::int32_t eventId) const override {
        const TutorialManager* manager = LiveTutorialManager();
        return manager != nullptr && manager->IsClearTutorial(eventId);
    }
    bool IsClearedInLoginTable(std::int32_t eventId) const override {
        // Reads the bound login's table and not the manager, so the two cleared tests can answer
        // differently. The table pointer is followed at each call, so a login bound early starts
        // to answer once its table is set.
        return _login != nullptr && _login->tutorials != nullptr && _login->tutorials->IsClearTutorial(eventId);
    }
    bool IsRunning() const override {
        const TutorialManager* manager = LiveTutorialManager();
        return manager != nullptr && manager->OnTutorial();
    }
    bool AreHidden() const override {
        const TutorialManager* manager = LiveTutorialManager();
        return manager != nullptr && manager->HideTutorial();
    }
    std::int32_t EventCondition() const override {
        const TutorialManager* manager = LiveTutorialManager();
        // Zero also stands for "no manager", so a caller cannot tell that from a manager that
        // reports 0. `PrevEventCondition` does the same.
        return manager != nullptr ? manager->CurEventConditionType() : 0;
    }
    std::int32_t PrevEventCondition() const override {
        const TutorialManager* manager = LiveTutorialManager();
        return manager != nullptr ? manager->PrevEventConditionType() : 0;
    }
    void SetEventCondition(std::int32_t condition) override {
        if (TutorialManager* manager = LiveTutorialManager()) manager->SetCurEventConditionType(condition);
    }
    void SetEventConditionByName(std::string_view name) override { ReportTutorialCondition(name); }
    void RestoreConditionBefore(std::int32_t condition) override {
        if (TutorialManager* manager = LiveTutorialManager()) {
            // The argument is the condition to step back from, not the one to set. If the manager
            // says A came before B, passing B makes A current.
            manager->SetCurEventConditionType(manager->GetPrevEventConditionType(condition));
        }
    }
    engine::Task SetEventConditionAndWait(std::int32_t condition) override {
        TutorialManager* manager = LiveTutorialManager();
        // Without a manager no condition is set and no frame is waited for, but the caller still
        // gets a task it can await.
        return manager != nullptr ? manager->SetCurEventConditionTypeAndWaitForOneFrame(condition) : Unheld();
    }

    // Borrowed, and set only by `BindTutorialsLogin`. Unbind it before the login is destroyed, as
    // only null is tested for.
    const ClientLogin* _login = nullptr;

private:
    // The lone `co_return` makes this a coroutine, and that is what produces the `Task`. With an
    // empty body the function would return no value at all.
    static engine::Task Unheld() { co_return; }
};

ManagerTutorials& TutorialsAdapter() {
    static ManagerTutorials tutorials;
    return tutorials;
}

// The running popup stack: an opening, a close or the blocker makes it when
// there is none (`Inst`); a question asked without one finds nothing open.
class StackPopups final : public Popups {
public:
    bool OpenPopup(std::string_view name, PopupParam param, Closed onClosed) override {
        PopupManager* stack = PopupManager::Inst();
        // On false the callback is dropped without being called, so the caller must not wait for
        // it. True says only that the opening was handed to the stack; the outcome comes through
        // the callback.
        if (!stack) return false;
        stack->Open(
            std::string(name), std::move(param),
            [onClosed = std::move(onClosed)](PopupHandle& handle) {
                // A popup may close with no result set. The caller is then told `NONE`, so it gets
                // a value in either case.
                if (onClosed) onClosed(handle.ResultId().value_or(POPUP_RESULT_ID::NONE));
            },
            true, POPUP_DEPTH::DEFAULT);
        return true;
    }
    bool IsPopupOpen(std::string_view name) const override {
        const PopupManager* stack = PopupManager::GetInstance();
        return stack != nullptr && stack->GetActivePopup(name) != nullptr;
    }
    bool IsPopupStackEmpty() const override {
        const PopupManager* stack = PopupManager::GetInstance();
        return stack == nullptr || stack->Handles().empty();
    }
    std::string TopPopupName() const override {
        const PopupBase* top = Top();
        return top ? top->PopupName() : std::string();
    }
    TopPopupKind TopPopup() const override {
        const PopupBase* top = Top();
        if (!top) return TopPopupKind::None;
        // `dynamic_cast` also matches derived classes, so the narrower type has to be tested
        // first. Were the error box a kind of message box, swapping these two lines would report
        // it as `MessageBox`.
        if (dynamic_cast<const PopupMsgErrorBox*>(top)) return TopPopupKind::ErrorBox;
        if (dynamic_cast<const PopupMsgBox*>(top)) return TopPopupKind::MessageBox;
        if (dynamic_cast<const PopupTutorial*>(top)) return TopPopupKind::Tutorial;
        return TopPopupKind::Other;
    }
    bool CloseTopPopup(POPUP_RESULT_ID result) override {
        PopupBase* top = Top();
        if (!top) return false;
        // `Top` found a popup, which proves that there is an instance, so the pointer needs no
        // test here. This holds because nothing runs between the two lookups.
        PopupManager::GetInstance()->Close(top, result);
        return true;
    }
    void ForceClosePopup(std::string_view name) override {
        if (PopupManager* stack = PopupManager::Inst()) stack->ForceClose(name);
    }
    void ShowBlocker() override {
        if (PopupManager* stack = PopupManager::Inst()) stack->ShowBlocker();
    }
    void HideBlocker() override {
        if (PopupManager* stack = PopupManager::Inst()) stack->HideBlocker();
    }
    bool IsBlockerShown() const override {
        const PopupManager* stack = PopupManager::GetInstance();
        return stack != nullptr && stack->IsBlocking();
    }

private:
    // Null has three causes: no stack, no current handle, or a handle with no popup behind it. In
    // the last case `IsPopupStackEmpty` can be false while `TopPopup` says `None`. The handle is
    // released on return and does not keep the popup alive for the caller, so use the pointer at
    // once and do not store it.
    static PopupBase* Top() {
        const PopupManager* stack = PopupManager::GetInstance();
        const std::shared_ptr<PopupHandle> handle = stack ? stack->GetCurrentPopupHandle() : nullptr;
        return handle ? handle->Popup.Get() : nullptr;
    }
};

StackPopups& PopupsAdapter() {
    static StackPopups popups;
    return popups;
}

// Nothing is returned or remembered, so a caller cannot learn that a refresh found no root. One
// asked for too early has to be asked for again.
class RootBadges final : public NotificationBadges {
public:
    void RefreshAll() override {
        if (Global* root = Global::GetInstance()) root->NotificationBadge().Refresh();
    }
    void Refresh(proto::NotificationType type) override {
        if (Global* root = Global::GetInstance()) root->NotificationBadge().Refresh(type);
    }
    void Refresh(const std::vector<proto::NotificationType>& types) override {
        if (Global* root = Global::GetInstance()) root->NotificationBadge().Refresh(types);
    }
};

RootBadges& BadgesAdapter() {
    static RootBadges badges;
    return badges;
}

}  // namespace

const ClientRoles& Roles() {
    // The initialisers must follow the order of the members in `ClientRoles`. A new role needs its
    // reference added at the same position in both places.
    static const ClientRoles roles{SoundsAdapter(), TextsAdapter(), IndicatorAdapter(), ConnectionAdapter(),
                                   ClockAdapter(), ScenesAdapter(), PlayerAdapter(), AnalyticsAdapter(),
                                   BoxesAdapter(), AccountAdapter(), ShopDoorAdapter(), AssetsAdapter(),
                                   ItemsAdapter(), TutorialsAdapter(), PopupsAdapter(), BadgesAdapter()};
    return roles;
}

// Changes the adapter itself, so references already handed out see the new indicator at their next
// call. It may run before the first `Roles()`, since the accessor makes the adapter on demand.
void BindIndicatorRole(GlobalIndicator* indicator) { IndicatorAdapter()._store = indicator; }

// One login is held at a time: a second call replaces the first, and the manager-based answers are
// not affected.
void BindTutorialsLogin(const ClientLogin* login) { TutorialsAdapter()._login = login; }

}  // namespace tavor
