/*
 * Connects the shop's popups, purchase rows and offer views to the rest of the client by filling
 * tables of callbacks. ClientShop builds a table for each screen class in its constructor and
 * clears them in its destructor. Most callbacks look up their singleton (store SDK, player info,
 * popup stack) when called and fall back to a neutral answer if it is absent. Those that need the
 * login object hold a weak token owned by ClientShop and test it first. A purchase goes from a row
 * to SocialHalvern, then to the login's verification, which ClientShop's interval task keeps
 * updating.
 */
#include "client/shop/ShopWiring.h"

#include <chrono>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "assets/sound/SoundManager.h"
#include "client/RootParts.h"
#include "client/OpenPopupByName.h"
#include "assets/text/Localization.h"
#include "assets/text/NumberExtensions.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/tasks/Observable.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "sdk/halvern/SocialHalvern.h"
#include "session/SessionUi.h"
#include "session/shop/PurchaseVerification.h"
#include "assets/bundle/AssetBundleLoader.h"

#include "session/events/PuxEventContext.h"
#include "session/events/PuxEventManager.h"
#include "session/shop/GlobalSpecialOffers.h"
#include "shop/offers/BaseSpecialOfferView.h"
#include "shop/offers/SpecialOfferPopups.h"
#include "shop/offers/SpecialOfferShop.h"
#include "shop/products/PopupDiamondBalance.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "shop/purchase/BasePurchaseItem.h"
#include "shop/purchase/PopupShopPaymentLimit.h"
#include "shop/screens/PopupHeartShopLoginSns.h"
#include "shop/screens/PopupShop.h"
#include "assets/resources/SpriteResource.h"
#include "ui/widgets/icons/UiResources.h"
#include "shop/screens/ShopScreenServices.h"
#include "shop/bonus/BonusStagePopups.h"
#include "shop/bonus/BonusStageServices.h"
#include "app/stores/GlobalBonusStage.h"
#include "app/scene/GlobalScene.h"
#include "client/root/ClientLooks.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "client/social/MailboxPopupTemplates.h"
#include "client/OpenPopupByName.h"
#include "client/events/EventWiring.h"
#include "client/social/SocialLinks.h"
#include "app/stores/GlobalFriend.h"
#include "platform/PlatformUtil.h"
#include "sdk/login/WebLink.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

// Non-owning pointer to the ClientShop constructed last. The balance popup's error callback
// reaches the login's UI through it, so it can be null before construction and after destruction.
ClientShop* current = nullptr;

// The string is the popup's identity on the stack: it closes the shop from several callbacks and
// decides whether an unprocessed-purchase answer is still wanted. It must match the name the shop
// is opened under.
constexpr const char* kShopPopupName = "PopupShop";
constexpr const char* kOfferPopupName = "PopupEventSpecialOffers";

using root_parts::MyInfo;
using root_parts::Offers;
using root_parts::ServerNow;

void ForceClose(std::string_view name) {
    if (PopupManager* stack = PopupManager::Inst()) stack->ForceClose(name);
}
using root_parts::LocalizedText;

// `alive` belongs to ClientShop, not to the login. It stops callbacks once the shop object is
// gone, so the login must outlive the ClientShop that was built on it. The Roles() members are
// read once, here, while the lambdas look up their singletons on each call.
BasePurchaseItem::Services PurchaseRowServices(ClientLogin& login, std::weak_ptr<bool> alive) {
    BasePurchaseItem::Services s{
        .sounds = Roles().sounds,
        .indicator = Roles().indicator,
        .connection = Roles().connection,
        .clock = Roles().clock,
        .texts = Roles().texts};
    s.marketCurrencyCode = [] { return SocialHalvern::Inst().GetMarketCurrencyCode(); };
    s.isLoggedIn = [] { return SocialHalvern::Inst().IsLoggedIn(); };
    s.isAdultUser = [] { return SocialHalvern::Inst().IsAdultUser(); };
    s.getThisMonthPurchasedAmount = [](std::function<void(ErrorCode, std::int32_t)> onDone) {
        SocialHalvern::Inst().GetThisMonthPurchasedAmount(std::move(onDone));
    };
    s.purchasePhase = [] { return SocialHalvern::Inst().PurchasePhase(); };
    s.resetPendingPurchase = [] { SocialHalvern::Inst().ResetPendingPurchase(); };
    // Reads the same GlobalMyInfo that the offer view's savePurchaseItem writes to. Product and
    // sale round are both passed, so a product sold again in a later round is asked about
    // separately. With no player info the answer is false.
    s.isSavedPurchaseItem = [](std::string_view sku, std::int32_t round) {
        Global* root = Global::GetInstance();
        const GlobalMyInfo* info = root ? MyInfo(*root) : nullptr;
        return info != nullptr && info->CheckSavedPurchaseItem(sku, round);
    };
    s.purchase = [](const std::string& sku, std::function<void(ErrorCode)> onDone) {
        SocialHalvern::Inst().Purchase(sku, std::move(onDone));
    };
    ClientLogin* owner = &login;
    // Two conditions are tested before use: the token for the shop's lifetime, then
    // `verification`, which may be unset on a living login. If either fails, the purchase is not
    // handed on and `onBought` is not called from here.
    s.verify = [alive, owner](const VCPurchase& purchase, PurchaseVerification::Bought onBought) {
        if (!alive.expired() && owner->verification) owner->verification->Verify(purchase, std::move(onBought));
    };
    s.showErrorBox = [alive, owner](const Error& error) {
        if (!alive.expired() && owner->ui) owner->ui->ShowErrorBox(error, kPopupDepthDefault, {});
    };
    s.showNotice = [alive, owner](const std::string& title, const std::string& message, const std::string&) {
        if (!alive.expired() && owner->ui) {
            owner->ui->ShowMessageBox(SessionMessageBox::Literal(title, message, kPopupDepthDefault), {});
        }
    };
    s.forceCloseShop = [] { ForceClose(kShopPopupName); };
    // The answer is delivered in both cases, so the purchase row is not left waiting: without a
    // popup stack it gets an empty optional at once, otherwise it gets what AnswerOf reads from
    // the popup's handle.
    s.openPaymentLimit = [](std::function<void(std::optional<BasePurchaseItem::EUserTarget>)> onAnswer) {
        PopupManager* stack = PopupManager::Inst();
        if (stack == nullptr) {
            onAnswer(std::nullopt);
            return;
        }
        stack->Open<PopupShopPaymentLimit>({}, [onAnswer = std::move(onAnswer)](PopupHandle& handle) {
            onAnswer(PopupShopPaymentLimit::AnswerOf(handle));
        });
    };
    s.market = [] { return SocialHalvern::Inst().GetMarket(); };
    s.trackPurchase = [](const std::string& store, const VCMItemProduct& p, std::int64_t elapsed, bool ok) {
        UlmeterWrapper::Inst().TrackPurchaseEvent(store, p.SKU, p.Price, p.CurrencyCode, p.Title, p.Detail, elapsed,
                                                  ok);
    };
    return s;
}

BaseSpecialOfferView::Services OfferViewServices(ClientLogin& login, std::weak_ptr<bool> alive) {
    BaseSpecialOfferView::Services s{.sounds = Roles().sounds, .clock = Roles().clock, .texts = Roles().texts};
    s.product = [](const std::string& sku) { return SocialHalvern::Inst().GetVCMProduct(sku); };

    s.savePurchaseItem = [](const std::string& sku, std::int32_t round) {
        if (GlobalMyInfo* info = MyInfo()) info->SavePurchaseItem(sku, round);
    };
    // An empty optional means the character is not owned, or that there is no player info yet. It
    // is distinct from an owned character whose rank is 0.
    s.ownedCharacterRank = [](std::int32_t code) -> std::optional<std::int32_t> {
        const GlobalMyInfo* info = MyInfo();
        const auto* owned = info ? info->GetCharacterInfo(static_cast<proto::CharacterCode>(code)) : nullptr;
        return owned ? std::optional<std::int32_t>(owned->data.rank()) : std::nullopt;
    };
    // `label` is a text key looked up in the Popup_Shop file, not finished text, and the title
    // comes from Base_Common. The callback also runs when no popup stack exists, with NONE, and a
    // popup that closes without a result id reports NONE too. Callers should therefore treat NONE
    // as "no choice made".
    s.showMessage = [](const std::string& label, bool okCancel, std::function<void(POPUP_RESULT_ID)> onClose) {
        PopupManager* stack = PopupManager::Inst();
        if (stack == nullptr) {
            if (onClose) onClose(POPUP_RESULT_ID::NONE);
            return;
        }
        const PopupMsgBox::Args box{MS_FILE_TYPE::Base_Common, "Notice", MS_FILE_TYPE::Popup_Shop, label, {}, {},
                                    okCancel ? PopupMsgBox::Style::OkCancel : PopupMsgBox::Style::Ok, std::nullopt};
        stack->Open<PopupMsgBox>(box, [onClose = std::move(onClose)](PopupHandle& handle) {
            if (onClose) onClose(handle.ResultId().value_or(POPUP_RESULT_ID::NONE));
        });
    };
    ClientLogin* owner = &login;
    // The view's callback takes no argument, so the button that closed the box is dropped here.
    // The shop screens' own showErrorBox does pass the result on.
    s.showErrorBox = [alive, owner](const Error& error, std::function<void()> onClose) {
        if (alive.expired() || !owner->ui) return;
        owner->ui->ShowErrorBox(error, kPopupDepthDefault, [onClose = std::move(onClose)](SessionBoxResult) {
            if (onClose) onClose();
        });
    };
    s.forceCloseOfferPopup = [] { ForceClose(kOfferPopupName); };
    s.refreshBadges = [] {
        if (Global* root = Global::GetInstance()) {
            root->NotificationBadge().Refresh(
                {proto::NOTIFICATION_TYPE_MISSION, proto::NOTIFICATION_TYPE_MAILBOX, proto::NOTIFICATION_TYPE_SHOP});
        }
    };
    s.setPopupClose = [](const std::string& sku, std::int32_t round) {
        if (GlobalSpecialOffers* offers = Offers()) offers->SetPopupClose(sku, round);
    };
    // The contents popups come with the offer popups; opened by name.
    s.openDetail = [](bool character, const std::string& titleKey, std::vector<proto::ShopItemData> items) {
        PopupManager* stack = PopupManager::Inst();
        if (stack == nullptr) return;
        stack->Open(character ? "PopupShopCharacterOfferDetail" : "PopupShopSpecialOfferDetail",
                    PopupParam(SpecialOfferDetailPopup::Args{titleKey, std::move(items)}));
    };
    return s;
}

// The running spot-diamond event keeps the state the lobby's diamond tag
// reads.
void SetSpotDiamondSoldOut(bool soldOut) {
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    auto* event = registry ? registry->GetEventOfContext<PuxEventSpotDiamond, PuxEventSpotDiamondContext>() : nullptr;
    if (event) event->SoldOut = soldOut;
}

SpecialOfferShop::Services OfferPanelServices() {
    SpecialOfferShop::Services s{.sounds = Roles().sounds, .indicator = Roles().indicator, .texts = Roles().texts};
    s.existProduct = [](const std::string& sku) { return SocialHalvern::Inst().ExistVCMProduct(sku); };
    s.isSavedPurchaseItem = [](std::string_view sku, std::int32_t round) {
        const GlobalMyInfo* info = MyInfo();
        return info != nullptr && info->CheckSavedPurchaseItem(sku, round);
    };
    // Starts the bundle load and returns a function to be polled. The poll has three outcomes: an
    // empty optional while loading, a null object if the load failed, and the template on success.
    // A caller must not read null as "still loading". Without a loader the returned poll itself is
    // empty, so it has to be tested before it is called.
    s.loadTemplate = [](const std::string& asset) -> SpecialOfferShop::TemplatePoll {
        AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
        if (loader == nullptr) return {};
        auto request = loader->LoadAssetAsync<engine::GameObject*>(asset, SpecialOfferShop::kBundle);
        // The request is captured by value, so the poll carries its own handle to the load after
        // loadTemplate has returned.
        return [request]() -> std::optional<engine::GameObject*> {
            if (request->keepWaiting()) return std::nullopt;
            return request->Error() ? nullptr : request->Asset();
        };
    };
    s.purchasePhase = [] { return SocialHalvern::Inst().PurchasePhase(); };
    s.deleteSpecialOffers = [](const std::string& sku, std::int32_t round) {
        if (GlobalSpecialOffers* offers = Offers()) offers->DeleteSpecialOffers(sku, round);
    };
    s.setSpotDiamondSoldOut = SetSpotDiamondSoldOut;
    return s;
}

PopupDiamondBalance::Services BalanceServices() {
    PopupDiamondBalance::Services s{.indicator = Roles().indicator};
    s.getWalletBalance = [](auto onDone) { SocialHalvern::Inst().GetWalletBalance(std::move(onDone)); };
    // This table is built without the login, so errors go through the current ClientShop. With
    // none alive the error is not shown.
    s.showErrorBox = [](const Error& error) {
        if (ClientShop* shop = ClientShop::GetInstance()) shop->ShowErrorBox(error);
    };
    s.localizedNumber = [](std::int32_t value) { return NumberExtensions::ToLocalizedString(value); };
    return s;
}

// Translates the session's box results into the popup results that shop screens expect. Any result
// without a case of its own becomes NONE, so a new SessionBoxResult value needs a case here if
// screens must tell it apart.
POPUP_RESULT_ID ResultOf(SessionBoxResult result) {
    switch (result) {
        case SessionBoxResult::OK: return POPUP_RESULT_ID::OK;
        case SessionBoxResult::CANCEL: return POPUP_RESULT_ID::CANCEL;
        case SessionBoxResult::FORCE: return POPUP_RESULT_ID::FORCE;
        default: return POPUP_RESULT_ID::NONE;
    }
}

// Returns null until both the root and the heart table exist. The pointer refers into the master
// data, so the callers below fetch it again on each call instead of keeping it.
const proto::HeartBaseData* HeartTable() {
    Global* root = Global::GetInstance();
    return root && root->Master().MasterData().has_heartbasedata() ? &root->Master().MasterData().heartbasedata()
                                                                    : nullptr;
}

ShopScreenServices ShopScreenServicesOf(ClientLogin& login, std::weak_ptr<bool> alive) {
    ShopScreenServices s{.sounds = Roles().sounds,
                         .indicator = Roles().indicator,
                         .connection = Roles().connection,
                         .player = Roles().player,
                         .clock = Roles().clock,
                         .account = Roles().account,
                         .items = Roles().items,
                         .texts = Roles().texts,
                         .boxes = Roles().boxes};
    Global* root = Global::GetInstance();
    // Unlike the callbacks below, this pointer is taken once, while the table is built. The root
    // therefore has to exist before ClientShop is constructed, or `server` stays null for as long
    // as this table is in use.
    s.server = root ? &root->Server() : nullptr;
    // Hearts, heart limit and medals read as 0 when their source is absent, so a screen that opens
    // early shows zeros instead of failing.
    s.hearts = [] { return MyInfo() ? MyInfo()->hearts.Value() : 0; };
    s.heartUnlimitedUntil = [] { return MyInfo() ? MyInfo()->remainingHeartUnlimitedTime.Value() : std::int64_t{0}; };

    s.userHeartLimit = [] { return HeartTable() ? HeartTable()->userheartlimit() : 0; };
    s.isHeartFree = [] {
        const GlobalMyInfo* my = MyInfo();
        const proto::HeartBaseData* table = HeartTable();
        if (!my || !table) return false;
        // A player with no highest stage counts as stage 0. The comparison is strict: with an
        // unlimitedstage of 20, a highest index of 19 still plays free and 20 does not.
        const std::int32_t highest = my->singleGameInfo.highestStage ? my->singleGameInfo.GetHighestStageMainIndex() : 0;
        return highest < table->unlimitedstage();
    };
    s.applyPropertyData = [](const proto::UserPropertyData& data) {
        if (GlobalMyInfo* my = MyInfo()) my->UpdatePropertyInfo(data);
    };
    // Entering sets the location to SHOP. Leaving names no location but steps back with
    // PrevLocation, so each call with false should follow one with true.
    s.setShopLocation = [](bool inShop) {
        GlobalMyInfo* my = MyInfo();
        if (!my) return;
        if (inShop) {
            my->Location().SetValue(proto::SHOP);
        } else {
            my->PrevLocation();
        }
    };
    s.existProduct = [](const std::string& sku) { return SocialHalvern::Inst().ExistVCMProduct(sku); };
    s.product = [](const std::string& sku) { return SocialHalvern::Inst().GetVCMProduct(sku); };
    s.marketCurrencyCode = [] { return SocialHalvern::Inst().GetMarketCurrencyCode(); };
    s.country = [] { return SocialHalvern::Inst().GetCountry(); };
    s.resetPendingPurchase = [] { SocialHalvern::Inst().ResetPendingPurchase(); };
    // The check answers later, when the player may already have left. An answer that arrives with
    // no shop on the stack is dropped and `onDone` is not called, so no code may depend on always
    // hearing back.
    s.checkUnprocessedPurchase = [](std::function<void(ErrorCode, bool)> onDone) {
        SocialHalvern::Inst().CheckUnprocessedPurchase([onDone = std::move(onDone)](ErrorCode code, bool has) {
            // Only while a shop is still open.
            PopupManager* stack = PopupManager::Inst();
            if (stack && stack->GetActivePopup(kShopPopupName)) onDone(code, has);
        });
    };
    s.clearUnprocessedPurchaseCallback = [] { SocialHalvern::Inst().ClearUnprocessedPurchaseCalback(); };
    ClientLogin* owner = &login;
    s.showErrorBox = [alive, owner](const Error& error, ShopScreenServices::Closed onClose) {
        if (alive.expired() || !owner->ui) return;
        owner->ui->ShowErrorBox(error, kPopupDepthDefault, [onClose = std::move(onClose)](SessionBoxResult result) {
            if (onClose) onClose(ResultOf(result));
        });
    };
    s.openHeartPurchase = [](const HeartPurchaseArgs& args, ShopScreenServices::Closed onClose) {
        OpenWithResult<PopupHeartPurchase>(args, std::move(onClose));
    };
    s.closeAllShops = [] { ForceClose(kShopPopupName); };
    s.localizedNumber = [](std::int32_t value) { return NumberExtensions::ToLocalizedString(value); };
    s.isVisibleCommercialLaw = [](const std::string& currency) {
        return WebLink::IsVisibleSpecifiedCommercialTransactionsLaw(currency);
    };
    s.commercialLawTitle = [](const std::string& currency) {
        return Localization::Inst().GetSpecificCommercialLawTitle(currency);
    };
    s.openUrl = [](const std::string& url) { WebLink::OpenPage(url); };
    s.openPaymentServicePage = [](const std::string& currency) { WebLink::OpenPaymentServiceUrl(currency); };
    s.openCommercialLawPage = [](const std::string& currency) {
        WebLink::OpenSpecifiedCommercialTransactionsLawPage(currency);
    };
    s.isStageReadyOpen = [] {
        PopupManager* stack = PopupManager::Inst();
        return stack != nullptr && stack->GetActivePopup("PopupStageReady") != nullptr;
    };
    s.isHeartIntervalEventOpen = [] { return OpenHeartIntervalEvent().has_value(); };
    // The shop and any open mailbox are closed first, so the mailbox opens afresh on the friend
    // tab. Friend and mailbox badges are refreshed only if it closes with a result other than
    // NONE.
    s.openFriendMailbox = [] {
        ForceClose(kShopPopupName);
        ForceClose("PopupMailbox");
        OpenMailbox({EMailMenu::FriendMailBox, EMailMenu::FriendMailBox}, [](std::int32_t result) {
            if (result == static_cast<std::int32_t>(POPUP_RESULT_ID::NONE)) return;
            if (Global* g = Global::GetInstance()) {
                g->NotificationBadge().Refresh({proto::NOTIFICATION_TYPE_FRIENDS, proto::NOTIFICATION_TYPE_MAILBOX});
            }
        });
    };
    s.openHeartRequest = [] {
        ForceClose("PopupFriendHeartRequest");
        OpenPopupThenCall("shop", "PopupFriendHeartRequest", {}, true, {});
    };
    // An already open copy is closed before the new one is opened, so the new popup carries this
    // caller's `onClose`. The name is derived from the type, which keeps the close and the open in
    // step.
    s.openLoginSns = [](ShopScreenServices::Closed onClose) {
        ForceClose(PopupNameOf<PopupHeartShopLoginSns>());
        OpenWithResult<PopupHeartShopLoginSns>(PopupParam{}, std::move(onClose));
    };
    s.doctorMedals = [] { return MyInfo() ? MyInfo()->doctorMedals.Value() : 0; };
    // The diamond event is sent for every purchase, the heart event only if hearts were gained.
    // With gained 5 and hearts 12 both go out, the second carrying 5 and 12; with gained 0 only
    // the first does. The flush comes last so that it covers both.
    s.trackHeartPurchase = [](std::int32_t gained, std::int32_t hearts) {
        UlmeterWrapper& analytics = UlmeterWrapper::Inst();
        analytics.TrackDiamondsEvent(UlmeterWrapper::PropertyChangeReason::U_BUY_HEART, "");
        if (gained > 0) {
            analytics.TrackPropertyEvent(proto::HEART, UlmeterWrapper::PropertyChangeReason::G_BUY_BY_1ST, gained,
                                         hearts, "");
        }
        analytics.FlushEvents();
    };
    return s;
}

BonusStageServices BonusStageServicesOf() {
    BonusStageServices s{.shops = Roles().shops};
    // The root hands out the bonus stage store under a more general type. The cast gives null if
    // the store is missing or is of another type, so callers must check the result.
    s.store = []() -> GlobalBonusStage* {
        Global* root = Global::GetInstance();
        return root ? dynamic_cast<GlobalBonusStage*>(root->BonusStage()) : nullptr;
    };
    s.isTutorialCleared = [](proto::TutorialEventKey key) {
        const TutorialManager* tutorials = TutorialManager::GetInstance();
        return tutorials != nullptr && tutorials->IsClearTutorial(key);
    };
    s.remainingResetTime = []() -> std::optional<Ticks> {
        GlobalMyInfo* my = MyInfo();
        return my ? my->GetRemainingCountResetTime(ServerNow()) : std::nullopt;
    };
    s.isInLobbies = [] {
        const Global* root = Global::GetInstance();
        if (!root) return false;
        const SCENE_TYPE scene = root->Scene().CurrentMainScene();
        return scene == SCENE_TYPE::LobbyScene || scene == SCENE_TYPE::PuxmMainScene;
    };
    s.mapInfo = [](const std::string& mapId) -> std::shared_ptr<const MapInfo> {
        const Global* root = Global::GetInstance();
        return root ? root->Master().GetMapInfo(mapId) : nullptr;
    };
    // The task finishes only after WaitForOpenPopup has, so code that awaits it can go on with the
    // stage popup open. Without a popup stack it finishes at once with nothing opened, so
    // completion alone does not prove that the popup is there.
    s.openStageReady = [](const MapInfo& map) -> engine::Task {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) co_return;
        stack->Open(PopupNameOf<PopupStageReady>(), PopupStageReady::Args{nullptr, nullptr, map}, {}, true,
                    POPUP_DEPTH::DEFAULT);
        engine::Task opened = stack->WaitForOpenPopup<PopupStageReady>();
        co_await opened;
    };
    s.forceClose = ForceClose;
    s.showBlocker = [] {
        if (PopupManager* stack = PopupManager::Inst()) stack->ShowBlocker();
    };
    s.hideBlocker = [] {
        if (PopupManager* stack = PopupManager::Inst()) stack->HideBlocker();
    };
    s.prepareTutorialCondition = []() -> engine::Task {
        if (TutorialManager* tutorials = TutorialManager::GetInstance()) {
            engine::Task waited = tutorials->SetNeedConditionDataAndWaitForOneFrame(
                proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_BONUS_STAGE, true);
            co_await waited;
        }
    };
    s.openRewardDetail = [] {
        if (PopupManager* stack = PopupManager::Inst()) {
            stack->Open<PopupConfirmPurchase_BonusStageDetail>(PopupConfirmPurchase_BonusStageDetail::Args{}, {}, true,
                                                                POPUP_DEPTH::DEFAULT);
        }
    };
    // The order is fixed: base coin, coin ratio, base medal, medal ratio. The popup receives a
    // plain array, so swapping two entries would show wrong numbers without any compile error. If
    // the table is absent, all four read "0".
    s.rewardDetailValues = []() -> std::array<std::string, 4> {
        const Global* root = Global::GetInstance();
        if (!root || !root->Master().MasterData().has_systembasedata()) return {"0", "0", "0", "0"};
        const auto& base = root->Master().MasterData().systembasedata();
        return {NumberExtensions::ToLocalizedString(base.bonusstagepaidvirusbasecoin()),
                NumberExtensions::ToLocalizedString(base.bonusstagepaidratiotocoin()),
                NumberExtensions::ToLocalizedString(base.bonusstagepaidvirusbasemedal()),
                NumberExtensions::ToLocalizedString(base.bonusstagepaidratiotomedal())};
    };
    return s;
}

}  // namespace

// Every table is installed before the pump starts. The purchase and offer tables and the shop
// screens' table receive `_alive`, which converts to a weak pointer, so they do not prolong the
// shop's life.
ClientShop::ClientShop(ClientLogin& login) : _login(login) {
    current = this;
    SocialHalvern::Inst().SetPurchaseEventSink(
        [](double usdPrice) { AttributionWrapper::Inst().SendPurchaseEvent(usdPrice); });
    BasePurchaseItem::SetServices(PurchaseRowServices(login, _alive));
    BaseSpecialOfferView::SetServices(OfferViewServices(login, _alive));
    SpecialOfferShop::SetServices(OfferPanelServices());
    PopupDiamondBalance::SetServices(BalanceServices());
    ShopScreenServices::Set(ShopScreenServicesOf(login, _alive));
    BonusStageServices::Set(BonusStageServicesOf());
    PopupShopPaymentLimit::SetText(LocalizedText);
    auto& engine = engine::Engine::Instance();
    // Verification does no work between calls on its own account here; this interval task drives
    // its Update with the engine's unscaled time. `verification` is tested on each tick because
    // the login may not have one at that moment.
    _pump = engine::Interval(
        engine.tasks(), 0,
        [this](std::int64_t) {
            if (_login.verification) _login.verification->Update(engine::Engine::Instance().time().unscaledTime());
        },
        true);
}

ClientShop::~ClientShop() {
    // The pump captures `this`, so it is stopped before anything else is taken apart.
    _pump.Dispose();
    *_alive = false;
    BasePurchaseItem::ClearServices();
    BaseSpecialOfferView::ClearServices();
    SpecialOfferShop::ClearServices();
    PopupDiamondBalance::ClearServices();
    ShopScreenServices::Clear();
    BonusStageServices::Clear();
    PopupShopPaymentLimit::SetText({});
    // Uses GetInstance with a null check, since the SDK wrapper may already be gone at shutdown.
    // The sink is removed so that later purchases are not reported through a shop that no longer
    // exists.
    if (SocialHalvern* halvern = SocialHalvern::GetInstance()) halvern->SetPurchaseEventSink(nullptr);
    // If another ClientShop has been constructed since, `current` already points to that one and
    // must be left alone.
    if (current == this) current = nullptr;
}

ClientShop* ClientShop::GetInstance() { return current; }

// Handles a purchase credited on a retry, where no open purchase row reports the result. Open
// panels are told first, then the offer store counts the purchase, and the updated count decides
// the spot-diamond flag. If there is no store, or it returns no offer for this product and round,
// the flag stays as it was.
void CountRetryCreditedPurchase(const VCPurchase& purchase) {
    engine::Debug::Log("shop: " + purchase.productId + " round " + std::to_string(purchase.saleRound) +
                       " credited on the retry");
    for (SpecialOfferShop* panel : engine::FindObjectsOfType<SpecialOfferShop>()) {
        panel->OnPurchasedSpeicalOffer(purchase.productId, purchase.saleRound);
    }
    GlobalSpecialOffers* offers = Offers();
    const auto counted = offers ? offers->CountPurchase(purchase.productId, purchase.saleRound) : std::nullopt;
    if (counted && counted->specialoffertype() == proto::SPECIAL_OFFER_TYPE_SPOT_DIAMOND) {
        // Reads the count after this purchase was added. With 3 available, the third purchase
        // gives 3 >= 3 and marks the event sold out, while the second gives 2 >= 3 and leaves it
        // open.
        SetSpotDiamondSoldOut(counted->purchasedcount() >= counted->availablecount());
    }
}

void ClientShop::ShowErrorBox(const Error& error) const {
    if (_login.ui) _login.ui->ShowErrorBox(error, kPopupDepthDefault, {});
}

// The caller owns the returned item and may keep it longer than this ClientShop. For that reason
// the callbacks capture the weak token and the login pointer, never `this`.
std::unique_ptr<StorePurchase> ClientShop::MakePurchaseItem(const std::string& productId,
                                                               std::int32_t saleRound) const {
    StorePurchase::Services services;
    const std::weak_ptr<bool> alive = _alive;
    services.purchase = [alive](const std::string& sku, StorePurchase::StoreResult onDone) {
        if (alive.expired()) return;
        SocialHalvern::Inst().Purchase(sku, std::move(onDone));
    };
    // An unknown product is priced at 0.0, so a zero here can mean "not found" as well as a price
    // of zero.
    services.usdPrice = [](const std::string& sku) {
        const auto product = SocialHalvern::Inst().GetVCMProduct(sku);
        return product ? product->USDPrice : 0.0;
    };
    // Reports not idle once the shop is gone, so an item that outlives it sees no moment at which
    // a new purchase may start.
    services.isPurchaseIdle = [alive] {
        return !alive.expired() && SocialHalvern::Inst().PurchasePhase() == EPurchasePhase::None;
    };
    ClientLogin* login = &_login;
    services.verify = [alive, login](const VCPurchase& purchase, PurchaseVerification::Bought onBought) {
        if (!alive.expired() && login->verification) login->verification->Verify(purchase, std::move(onBought));
    };
    return std::make_unique<StorePurchase>(productId, saleRound, std::move(services));
}

}  // namespace tavor
