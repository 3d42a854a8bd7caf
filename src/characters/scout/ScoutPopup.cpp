// Sections: services; pay types and prices; price-down event; the draw and
// its sequence; showing, switching and the banner; leaving; the scout's
// purchase confirmation.
#include "characters/scout/ScoutPopup.h"

#include <cmath>
#include <limits>
#include <utility>

#include "assets/sound/SoundKeys.h"
#include "assets/text/Localization.h"
#include "assets/text/NumberExtensions.h"
#include "engine/Engine.h"
#include "foundation/logging/ErrorReport.h"
#include "shop/screens/ShopScreenServices.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

// A function-local static: the slot is built on first use, so installing services does not depend
// on the order in which other static objects are built.
ServicesSlot<ScoutServices>& Storage() {
    static ServicesSlot<ScoutServices> slot;
    return slot;
}
const ScoutServices& Scout() { return ScoutServices::Get(); }

// Reasons of the analytics wrapper, by their place in its lists.
constexpr std::int32_t kPropertyCoin = 1;
constexpr std::int32_t kPropertyDoctorMedal = 4;
constexpr std::int32_t kReasonUGacha = 25;
constexpr std::int32_t kTicketGBuyBy1st = 0;
constexpr std::int32_t kTicketGBuyByCoin = 1;
constexpr std::int32_t kTicketUGacha = 13;

// Both ends count: 1 and 35 are doctors, 0 and 36 are not. OnDraw uses this to decide on the door
// decoration.
bool IsDoctor(std::int32_t code) { return code >= 1 && code <= 35; }

void Show(const engine::Ref<engine::GameObject>& object, bool shown) { MonoBehaviourUI::SetObjectActive(object, shown); }
// Switches the component's whole GameObject, not the component's enabled flag; an empty reference
// is skipped.
template <class T>
void ShowOf(const engine::Ref<T>& component, bool shown) {
    if (component) MonoBehaviourUI::SetObjectActive(&component->gameObject(), shown);
}
void PlayOn(engine::Animator* animator, const char* state) {
    if (animator) animator->Play(state);
}

std::string Grouped(std::int32_t value) {
    return NumberExtensions::ToLocalizedString(static_cast<int>(value),
                                               Scout().languageCode ? Scout().languageCode() : "");
}

// A stack hook, when given, replaces the global manager. Callers test the result for null before
// they open or look up a popup.
PopupManager* Stack() { return Scout().stack ? Scout().stack() : PopupManager::Inst(); }

void Log(const std::string& line) {
    if (Scout().log) Scout().log(line);
}

// A purchase confirmation's label of the scout texts, in the agreement
// region's form when `regional`.
void SetScoutPurchaseText(const engine::Ref<engine::Text>& text, const char* purchaseLabel, bool regional) {
    if (!text) return;
    const ShopScreenServices& shop = ShopScreenServices::Get();
    const std::string shown = regional ? shop.RegionText(MS_FILE_TYPE::Scene_Scout, purchaseLabel)
                                       : shop.texts.Text(MS_FILE_TYPE::Scene_Scout, purchaseLabel);
    text->text = Localization::ConvertToRichText(shown, text->fontSize);
}

}  // namespace

// ---- Services ----

std::shared_ptr<const engine::AnimatorController> MakeScoutAnimatorController(double stateSeconds) {
    // Registers one clip per state under the same name, on layer 0 and with one common length. The
    // list holds the state names this file plays on its animators, so a new name passed to PlayOn
    // needs an entry here too. The length also drives timing for animators on this controller:
    // CoMainAppear waits for half a clip and CoScoutChange for a whole one, so 2 seconds per state
    // means waits of about 1 and 2 seconds.
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const char* state :
         {"AN_Scout_BG_Appear", "AN_Scout_BG_Change_01", "AN_Scout_BG_Change_02", "AN_Scout_BG_Idle",
          "AN_Scout_BG_Open", "AN_Scout_Screen_Active", "AN_Scout_Screen_Appear", "AN_Scout_Screen_Open",
          "AN_Scout_Open", "AN_Scout_Appear", "AN_Scout_Idle"}) {
        controller->AddClip({state, stateSeconds, false});
        controller->AddState(0, {state, state});
    }
    return controller;
}

// Names the hooks this popup relies on. The function hooks left out of the list are optional, and
// the code below tests them before it calls them; a new optional hook needs the same test at its
// call.
void ScoutServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("myInfo", myInfo)
        .Need("playInfo", playInfo)
        .Need("makeRequests", makeRequests)
        .Need("boxes", boxes)
        .Need("random", random)
        .Need("priceDown", priceDown)
        .Need("requestDiscount", requestDiscount)
        .Need("trackScoutTicketEvent", trackScoutTicketEvent)
        .Need("openScoutInfo", openScoutInfo);
}

void ScoutServices::Set(ScoutServices services) { Storage().Install(std::move(services)); }
void ScoutServices::Clear() { Storage().Clear(); }
const ScoutServices* ScoutServices::Installed() { return Storage().Get(); }
const ScoutServices& ScoutServices::Get() {
    static const ScoutServices uninstalled{.sounds = NoSounds(),
                                           .connection = NoConnection(),
                                           .player = NoPlayerData(),
                                           .indicator = NoBusyIndicator(),
                                           .analytics = NoAnalytics(),
                                           .texts = NoTexts(),
                                           .assets = NoAssets(),
                                           .shops = NoShopDoor(),
                                           .badges = NoNotificationBadges()};
    const ScoutServices* installed = Storage().Get();
    return installed ? *installed : uninstalled;
}

// ---- Pay types and prices ----

proto::ItemType ScoutPopup::ItemTypeOf(PayType pay) {
    // A ticket is paid as a game item, so the type alone does not say which item it is. IconCodeOf
    // supplies the matching item code for tickets and NONE for the other pay types.
    switch (pay) {
        case PayType::Coin: return proto::ITEM_TYPE_COIN;
        case PayType::Dia: return proto::ITEM_TYPE_DIAMOND;
        case PayType::Ticket: return proto::ITEM_TYPE_GAME_ITEM;
        case PayType::DoctorMedal: return proto::ITEM_TYPE_DOCTOR_MEDAL;
        default: return proto::ITEM_TYPE_NONE;
    }
}

proto::ItemCode ScoutPopup::IconCodeOf(PayType pay) {
    return pay == PayType::Ticket ? proto::ITEM_CODE_GACHA_TICKET_NORMAL : proto::ITEM_CODE_NONE;
}

// The callbacks given away below hold a weak_ptr to _alive and test expired(). They are cut off
// when the member is released along with the popup, so nothing may keep a second shared_ptr to it:
// a callback would then still reach into the destroyed object.
ScoutPopup::~ScoutPopup() { *_alive = false; }

GlobalMyInfo* ScoutPopup::MyInfo() const { return Scout().myInfo ? Scout().myInfo() : nullptr; }

ScoutState ScoutPopup::State() const {
    // The draw's state lives in the shared play info and not in the popup, so it outlasts a closed
    // popup; OnShow sets it back to Idle for that reason. Without play info the state reads as
    // Idle and SetState does nothing.
    GlobalPlayInfo* play = Scout().playInfo ? Scout().playInfo() : nullptr;
    return play ? play->scoutState : ScoutState::Idle;
}

void ScoutPopup::SetState(ScoutState state) {
    if (GlobalPlayInfo* play = Scout().playInfo ? Scout().playInfo() : nullptr) play->scoutState = state;
}

// The price of one draw as it is charged now: a sale entry wins over the group's regular price, so
// 100 with a sale entry of 70 gives 70. A ticket draw costs one ticket whatever the sale says.
// Before the first scout group has arrived the answer is 0.
std::int32_t ScoutPopup::GetPay(PayType pay) const {
    if (!scoutGroup) return 0;
    const auto reduced = [this](PayType p, std::int32_t regular) {
        const auto it = discountInfos.find(p);
        return it != discountInfos.end() ? it->second : regular;
    };
    switch (pay) {
        case PayType::Coin: return reduced(pay, scoutGroup->paycountcoin());
        case PayType::Dia: return reduced(pay, scoutGroup->paycountdia());
        case PayType::Ticket: return 1;
        case PayType::DoctorMedal: return reduced(pay, scoutGroup->paycountdoctormedal());
        default: return 0;
    }
}

void ScoutPopup::SetScoutData(const proto::ScoutGroup* group) {
    // A null group keeps the one already held. The order below matters: scoutGroup is stored first
    // because GetPay reads it, then the regular prices are written, and the button methods come
    // last because they lay the sale price over those texts. Writing the regular prices after them
    // would wipe a running sale from the labels.
    if (group == nullptr) return;
    scoutGroup = *group;
    for (const auto* text : {&textGoldValue, &textGoldOffValue}) {
        if (*text) (*text)->SetNormalText(Grouped(group->paycountcoin()));
    }
    if (textDiaValue) textDiaValue->SetNormalText(Grouped(group->paycountdia()));
    for (const auto* text : {&textDoctorMedalValue, &textDoctorMedalOffValue}) {
        if (*text) (*text)->SetNormalText(Grouped(group->paycountdoctormedal()));
    }
    SetDoctorMedalButton();
    SetTicketButton();
    SetGoldButton();
    isPossibleScout = group->ispossiblescout();
    isPossibleScoutOnlyDoctor = group->ispossiblescoutonlydoctor();
}

void ScoutPopup::SetGoldButton() {
    // The button and the "off" price label exclude each other, and the price compared is the
    // reduced one. With 80 coins, a regular price of 100 and a sale price of 70 the button shows;
    // without the sale the label takes its place. Missing player data counts as 0 coins. Start
    // calls this again whenever the coins change.
    const GlobalMyInfo* my = MyInfo();
    const std::int32_t coins = my ? my->coins.Value() : 0;
    const std::int32_t price = GetPay(PayType::Coin);
    if (btnScout.size() > 0) ShowOf(btnScout[0], coins >= price);
    ShowOf(textGoldOffValue, coins < price);
    const auto sale = discountInfos.find(PayType::Coin);
    if (sale != discountInfos.end() && scoutGroup) {
        for (const auto* text : {&textGoldValue, &textGoldOffValue}) {
            if (*text) (*text)->SetDiscountText(Grouped(scoutGroup->paycountcoin()), Grouped(sale->second));
        }
        if (reddotGold) reddotGold->SetTag(ReddotBase::TAG_TYPE::Sale);
    } else if (reddotGold) {
        reddotGold->SetActive(false);
    }
}

void ScoutPopup::SetTicketButton() {
    // Tickets and diamonds share one place: a held ticket shows button 2 and hides the diamond
    // button 1, and with none left it is the other way round. The diamond sale is therefore marked
    // only while no ticket is held. The diamond button does not depend on the balance;
    // OpenPurchasePopup handles a shortage.
    const std::int32_t held = scoutTicketCount.Value();
    if (textTicketValue) textTicketValue->text = std::to_string(held);
    if (btnScout.size() > 2) ShowOf(btnScout[2], held > 0);
    if (btnScout.size() > 1) ShowOf(btnScout[1], held < 1);
    const auto sale = discountInfos.find(PayType::Dia);
    if (held < 1 && sale != discountInfos.end() && scoutGroup) {
        if (textDiaValue) textDiaValue->SetDiscountText(Grouped(scoutGroup->paycountdia()), Grouped(sale->second));
        if (reddotDia) reddotDia->SetTag(ReddotBase::TAG_TYPE::Sale);
    } else if (reddotDia) {
        reddotDia->SetActive(false);
    }
}

void ScoutPopup::SetDoctorMedalButton() {
    // Follows the rule of SetGoldButton with the medal balance. Update calls it when the medals
    // change, and SetScoutData when the prices do.
    const GlobalMyInfo* my = MyInfo();
    const std::int32_t medals = my ? my->doctorMedals.Value() : 0;
    const std::int32_t price = GetPay(PayType::DoctorMedal);
    ShowOf(btnDoctorScout, medals >= price);
    ShowOf(textDoctorMedalOffValue, medals < price);
    const auto sale = discountInfos.find(PayType::DoctorMedal);
    if (sale != discountInfos.end() && scoutGroup) {
        for (const auto* text : {&textDoctorMedalValue, &textDoctorMedalOffValue}) {
            if (*text) (*text)->SetDiscountText(Grouped(scoutGroup->paycountdoctormedal()), Grouped(sale->second));
        }
        if (reddotDoctorMedal) reddotDoctorMedal->SetTag(ReddotBase::TAG_TYPE::Sale);
    } else if (reddotDoctorMedal) {
        reddotDoctorMedal->SetActive(false);
    }
}

void ScoutPopup::UpdateTicketCount() {
    const GlobalMyInfo* my = MyInfo();
    // Setting the value is enough to refresh the screen: once Start has run, its subscription
    // calls SetTicketButton on a change. Missing player data counts as no tickets.
    scoutTicketCount.SetValue(my ? my->GetItemQuantity(proto::ITEM_CODE_GACHA_TICKET_NORMAL) : 0);
}

bool ScoutPopup::IsPossibleScout() const {
    switch (CurrentScoutType()) {
        case proto::SCOUT_TYPE_DOCTOR: return isPossibleScoutOnlyDoctor;
        case proto::SCOUT_TYPE_BASIS: return isPossibleScout;
        default: return false;
    }
}

proto::ScoutType ScoutPopup::CurrentScoutType() const {
    // The machine on screen is the source of truth; no separate field records it. While
    // CoScoutChange runs, both machines can be active, and then the doctor's wins: a switch to the
    // doctor counts from its activation, a switch back only once the doctor's object is turned off
    // at the end.
    engine::Animator* doctor = doctorScout.Get();
    const bool onDoctor = doctor && doctor->gameObject().activeInHierarchy() && doctor->enabled();
    return onDoctor ? proto::SCOUT_TYPE_DOCTOR : proto::SCOUT_TYPE_BASIS;
}

void ScoutPopup::OnRequestScoutData(std::function<void()> onDone, std::function<void()> onError) {
    // Without a request object neither callback runs. OnInit therefore tests _requests itself
    // before it waits for one of them.
    if (!_requests) return;
    _requests->LoadScoutData(std::move(onDone), std::move(onError));
}

// ---- Price-down event ----

void ScoutPopup::OnCheckEvent() {
    // Starts from the regular prices whatever was shown before: the sale entries go first, and
    // SetScoutData then rewrites the texts without them. After that the event is either open,
    // still to come, or absent. The event list's watcher from OnShow leads here too, so this must
    // stay repeatable.
    discountInfos.clear();
    for (auto* tag : {reddotGold.Get(), reddotDia.Get(), reddotDoctorMedal.Get()}) {
        if (tag) tag->SetActive(false);
    }
    if (scoutGroup) {
        // A copy, because SetScoutData assigns to scoutGroup from the group it is given.
        const proto::ScoutGroup held = *scoutGroup;
        SetScoutData(&held);
    }
    const std::optional<ScoutPriceDown> event = Scout().priceDown ? Scout().priceDown() : std::nullopt;
    if (!event) return;
    if (event->isOpen) {
        OnRequestEventScoutDiscountInfo(nullptr);
        // The timer starts without waiting for the sale prices. A remaining time below 0 is raised
        // to 0, so an event that has just run out still ends through OnEndEvent.
        StartTimer(std::max(0.0, event->remainSeconds), [this] { OnEndEvent(); });
        return;
    }
    // An opening time of zero or in the past sets no timer. Otherwise an event that is not
    // reported as open would bring this method back again and again without a pause. With 30
    // seconds to go, the check repeats once after 30 seconds and then finds the event open or not.
    if (event->openRemainSeconds < 1e-7) return;
    StartTimer(event->openRemainSeconds, [this] { OnCheckEvent(); });
}

void ScoutPopup::OnEndEvent() {
    // Drops the sale at once and then asks for the scout data again; the onScoutData hook puts a
    // loaded group with its regular prices on screen.
    discountInfos.clear();
    for (auto* tag : {reddotGold.Get(), reddotDia.Get(), reddotDoctorMedal.Get()}) {
        if (tag) tag->SetActive(false);
    }
    OnRequestScoutData(nullptr, nullptr);
}

void ScoutPopup::OnRequestEventScoutDiscountInfo(std::function<void()> onDone) {
    if (!Scout().requestDiscount) return;
    // The entries are replaced as a whole, so a price the answer leaves out falls back to the
    // regular one. They must be filled before SetScoutData runs, because the button methods it
    // calls read them for the price, the label and the sale tag. Without the hook, onDone is not
    // called.
    Scout().requestDiscount(
        [this, alive = std::weak_ptr<bool>(_alive), onDone = std::move(onDone)](const ScoutDiscount& d) {
            if (alive.expired()) return;
            discountInfos.clear();
            if (d.coin) discountInfos[PayType::Coin] = *d.coin;
            if (d.diamond) discountInfos[PayType::Dia] = *d.diamond;
            if (d.doctorMedal) discountInfos[PayType::DoctorMedal] = *d.doctorMedal;
            SetScoutData(&d.scoutGroup);
            std::string line = "scout: sale prices";
            for (const auto& [pay, price] : discountInfos) {
                line += std::string(pay == PayType::Coin ? " coin " : pay == PayType::Dia ? " diamond " : " medal ") +
                        std::to_string(price);
            }
            Log(line);
            if (onDone) onDone();
        });
}

void ScoutPopup::StartTimer(double seconds, std::function<void()> action) {
    // One timer at a time: waiting for an event's start and waiting for its end share the same
    // handle.
    StopTimer();
    eventDisposable = StartTask(CoTimer(seconds, std::move(action)));
}

void ScoutPopup::StopTimer() {
    if (eventDisposable) StopTask(*eventDisposable);
    eventDisposable.reset();
}

engine::Task ScoutPopup::CoTimer(double seconds, std::function<void()> action) {
    auto wait = engine::WaitForSeconds(seconds);
    co_await wait;
    // The handle is dropped before the action because the action may start the next timer, as
    // OnCheckEvent does. With the handle still set, StartTimer would stop the very task that is
    // running, and dropping it afterwards would lose the handle of the new timer.
    eventDisposable.reset();
    action();
}

// ---- The draw ----

void ScoutPopup::OpenPurchasePopup(PayType pay) {
    // The checks run from the general to the particular: service gate, loaded prices, something
    // left to draw on the current machine, enough diamonds. A failed one ends the attempt before
    // the confirmation opens, and no draw has been sent by then.
    if (!Scout().connection.PassServiceGate()) return;
    if (!scoutGroup) return;
    if (!IsPossibleScout()) {
        SessionUi* boxes = Scout().boxes ? Scout().boxes() : nullptr;
        if (!boxes) return;
        SessionMessageBox exhausted;
        exhausted.titleLabel = "Notice";
        exhausted.messageLabel = pay == PayType::DoctorMedal ? "Doctor_Ticket_Max" : "Scout_Notice_AllUpgrade";
        exhausted.messageFile = MS_FILE_TYPE::Scene_Scout;
        boxes->ShowMessageBox(exhausted, nullptr);
        return;
    }
    _payType = pay;
    _payCount = GetPay(pay);
    const GlobalMyInfo* my = MyInfo();
    // Only diamonds are compared here. The coin and medal buttons are hidden below their price,
    // and the ticket button when no ticket is held, but the diamond button stays visible without
    // enough diamonds and leads to this offer of the diamond shop.
    if (pay == PayType::Dia && (my ? my->diamonds.Value() : 0) < _payCount) {
        PlaySound(SoundKeyText(SOUND_COMMON::SFX_Button_Pay_Fail01));
        SessionUi* boxes = Scout().boxes ? Scout().boxes() : nullptr;
        if (!boxes) return;
        SessionMessageBox shortage;
        shortage.titleLabel = "Notice";
        shortage.messageLabel = "NotEnoughDiamonds";
        shortage.messageFile = MS_FILE_TYPE::Base_Error;
        boxes->ShowMessageBox(shortage, [](SessionBoxResult result) {
            if (result == SessionBoxResult::OK) Scout().shops.Open(ShopType::Diamond, {});
        });
        return;
    }
    PlaySound(SoundKeyText(SOUND_COMMON::Click_1));
    PopupConfirmPurchase_Scout::Args args;
    args.scoutType = CurrentScoutType();
    auto& product = args.purchase.productData;
    product.payType = ItemTypeOf(pay);
    product.payItemCode = IconCodeOf(pay);
    // The confirmation needs both prices: the regular one from the group here and the charged one
    // from GetPay below. With 100 regular and 70 on sale it gets 100, 70 and onSale; without a
    // sale both are 100. Tickets take the default branch, 1 and 1.
    switch (pay) {
        case PayType::Coin: product.fixedPrice = scoutGroup->paycountcoin(); break;
        case PayType::Dia: product.fixedPrice = scoutGroup->paycountdia(); break;
        case PayType::DoctorMedal: product.fixedPrice = scoutGroup->paycountdoctormedal(); break;
        default: product.fixedPrice = 1; break;
    }
    product.discountPrice = _payCount;
    product.onSale = discountInfos.count(pay) > 0;
    PopupManager* stack = Stack();
    if (!stack) return;
    stack->Open(
        kConfirmPopup, args,
        [this, alive = std::weak_ptr<bool>(_alive), pay](PopupHandle& handle) {
            if (alive.expired()) return;
            // Dismissing the confirmation in one of these ways returns to Idle, and OK starts the
            // draw. A popup closed without a result reads as NONE and changes nothing. The pay
            // type is captured by value, so a later change of _payType does not alter what this
            // confirmation pays with.
            switch (handle.ResultId().value_or(POPUP_RESULT_ID::NONE)) {
                case POPUP_RESULT_ID::EXIT:
                case POPUP_RESULT_ID::CANCEL:
                case POPUP_RESULT_ID::NO:
                case POPUP_RESULT_ID::BACK: SetState(ScoutState::Idle); break;
                case POPUP_RESULT_ID::OK:
                    PlaySound(SoundKeyText(SOUND_COMMON::SFX_Button_Pay_Success01));
                    ClickScoutButton(ItemTypeOf(pay));
                    break;
                default: break;
            }
        },
        true, POPUP_DEPTH::DEFAULT);
}

void ScoutPopup::SetInteractableScoutButton(bool on) {
    for (auto& button : btnScout) {
        if (button) button->interactable = on;
    }
    if (btnDoctorScout) btnDoctorScout->interactable = on;
}

void ScoutPopup::ClickScoutButton(proto::ItemType itemType) {
    if (itemType == proto::ITEM_TYPE_NONE || !_requests) return;
    // One draw per confirmation: only from Idle does a request go out.
    if (State() != ScoutState::Idle) return;
    // From here the screen is locked: the extra controls are hidden, the buttons are off and the
    // touch blocker lies on top. Two ways lead out: CoScout followed by ShowResult after an
    // answer, or ResetScoutSetting after a failure. A control locked here has to be released on
    // both.
    ShowOf(btnScoutDetailInfo, false);
    Show(goScoutCaution, false);
    Show(goBottomButton, false);
    Show(touchBlocker, true);
    SetInteractableScoutButton(false);
    // An idle wait left from an earlier draw would otherwise switch the mascot's clip in the
    // middle of this one.
    if (_coScoutMurbelAnim) StopTask(*_coScoutMurbelAnim);
    PlaySound(SoundKeyText(SOUND_SCOUT::ScoutWait), SOUND_DATA_TYPE::EffectLoop, SOUND_PLAY_TYPE::Loop);
    if (engine::Animation* mascot = GetAnimationCurrentScoutMurbel()) mascot->Play("AN_Scout_Character_02");
    PlayOn(CurrentScoutScreen(), "AN_Scout_Screen_Active");
    _coScoutMurbelAnim = StartTask(CoMurbel());
    // The request goes out last, after the lock and the waiting animation. If it failed within
    // this call, ResetScoutSetting would have the final say; sent earlier, the lock would be laid
    // over a screen that was already reset.
    if (_requests->Draw(itemType)) Log("scout: draw paid with " + std::to_string(static_cast<int>(itemType)));
}

engine::Task ScoutPopup::CoMurbel() {
    // Lets the mascot's active clip run to its end and then moves on to the idle one. The mascot
    // is looked up again in each check, and a missing one ends the wait instead of holding the
    // task forever.
    auto wait = engine::WaitUntil([this] {
        engine::Animation* mascot = GetAnimationCurrentScoutMurbel();
        return mascot == nullptr || !mascot->isPlaying();
    });
    co_await wait;
    if (engine::Animation* mascot = GetAnimationCurrentScoutMurbel()) mascot->Play("AN_Scout_Character_02_Idle");
}

ScoutRequests::Services ScoutPopup::RequestHooks() {
    // The hooks that touch the popup carry a weak_ptr and do nothing once it is gone, since an
    // answer can come in after the popup was destroyed. The download hook uses only the services
    // and needs no such test.
    ScoutRequests::Services s{.indicator = Scout().indicator};
    const std::weak_ptr<bool> alive = _alive;
    s.onScoutData = [this, alive](const proto::ScoutGroup& group) {
        if (!alive.expired()) SetScoutData(&group);
    };
    s.onTicketCount = [this, alive](std::int32_t tickets) {
        if (!alive.expired()) scoutTicketCount.SetValue(tickets);
    };
    s.onDraw = [this, alive](const ScoutDrawResult& result) {
        if (!alive.expired()) OnDraw(result);
    };
    s.onDrawFailed = [this, alive] {
        if (!alive.expired()) OnDrawFailed();
    };
    s.onDrawCost = [this, alive](proto::ItemType paidWith, std::int32_t spent) {
        if (!alive.expired()) OnDrawCost(paidWith, spent);
    };
    s.downloadTexture = [](const std::string& url, std::function<void(engine::Texture)> onTexture) {
        // The address comes from the server: only a TLS download is made.
        if (url.rfind("https://", 0) == 0) {
            Scout().assets.DownloadTexture(url, std::move(onTexture));
        } else {
            // A refused address is answered too, with an empty texture, so the caller's callback
            // still runs.
            onTexture(engine::Texture());
        }
    };
    s.showBanner = [this, alive](const engine::Texture& picture, const std::string& label) {
        if (!alive.expired()) OnScoutBannerShown(picture, label);
    };
    s.hideBanner = [this, alive] {
        if (!alive.expired()) Show(goBanner, false);
    };
    return s;
}

void ScoutPopup::OnDrawCost(proto::ItemType paidWith, std::int32_t spent) {
    const GlobalMyInfo* my = MyInfo();
    if (!my) return;
    // The tickets left after the draw. A draw paid with another currency is reported as two ticket
    // events, one bought and one used: with 3 tickets left, a coin draw reports a purchase with
    // balance 4 and then a use with balance 3. A draw paid with a ticket reports the use alone.
    // The purchase has to come before the use for the balances to follow each other.
    const std::int32_t remain = my->GetItemQuantity(proto::ITEM_CODE_GACHA_TICKET_NORMAL);
    _payCount = spent;
    // A draw that cost nothing sends no analytics, though _payCount already holds the new amount.
    if (spent < 1) return;
    const auto track = [](std::int32_t property, std::int32_t amount, std::int32_t balance) {
        Scout().analytics.TrackProperty(property, kReasonUGacha, amount, balance, "");
    };
    const auto ticket = [](std::int32_t reason, std::int32_t balance) {
        if (Scout().trackScoutTicketEvent) Scout().trackScoutTicketEvent(reason, 1, balance);
    };
    switch (paidWith) {
        case proto::ITEM_TYPE_COIN:
            track(kPropertyCoin, spent, my->coins.Value());
            ticket(kTicketGBuyByCoin, remain + 1);
            break;
        case proto::ITEM_TYPE_DIAMOND:
            Scout().analytics.TrackDiamonds(kReasonUGacha, "");
            ticket(kTicketGBuyBy1st, remain + 1);
            break;
        case proto::ITEM_TYPE_DOCTOR_MEDAL:
            track(kPropertyDoctorMedal, spent, my->doctorMedals.Value());
            ticket(kTicketGBuyByCoin, remain + 1);
            break;
        default: break;
    }
    ticket(kTicketUGacha, remain);
    Scout().analytics.Flush();
}

void ScoutPopup::OnDrawFailed() {
    Log("scout: draw ended without a result");
    // The same two steps as in ResultNotShown: free the screen, then return to Idle, without which
    // ClickScoutButton would refuse the next draw.
    ResetScoutSetting();
    SetState(ScoutState::Idle);
}

void ScoutPopup::ShowDoorDecoration(bool shown) {
    Show(goDoorDeco_1, shown);
    Show(goDoorDeco_2, shown);
    Show(goDoorFrame, shown);
}

void ScoutPopup::OnDraw(const ScoutDrawResult& result) {
    bool decoration = false;
    // Any doctor drawn, with or without items; the items are what shows.
    if (result.answer.has_upgradecharacter() && IsDoctor(result.answer.upgradecharacter().charactercode())) {
        // The door decoration hints at a doctor but does not promise or exclude one to the viewer
        // reliably: a drawn doctor shows it about nine times in ten, while a draw without a doctor
        // leaves it off. The roll comes from the popup's own generator, seeded anew for this draw.
        const double now = engine::Engine::Instance().time().time();
        // The sum can exceed the signed 32-bit range, which is why the seed takes two casts: 10
        // plus 2147483640 is 2147483650 and wraps to -2147483646. Casting such a double straight
        // to a 32-bit int would be undefined behaviour.
        const double draw = DrawInRange(Scout().random, 0, std::numeric_limits<std::int32_t>::max());
        // Truncated to 64 bits first, then wrapped into the seed's 32 bits.
        const auto seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(now + draw)));
        _rand.Seed(seed);
        decoration = _rand.Range(0, 100) < 90;
    }
    ShowDoorDecoration(decoration);
    // An answer replaces a sequence that is still running, so two of them cannot play their steps
    // over each other.
    if (_coScout) StopTask(*_coScout);
    _coScout.reset();
    if (!gameObject().activeInHierarchy()) return;
    // The gate is closed before both tasks start. A value of true left from earlier would let
    // CoScout open the screen without the wait that CoScreenCheck measures.
    _isScreenOneTime = false;
    if (_coScoutScreenCheck) StopTask(*_coScoutScreenCheck);
    _coScoutScreenCheck = StartTask(CoScreenCheck());
    _coScout = StartTask(CoScout(result));
}

engine::Task ScoutPopup::CoScreenCheck() {
    auto wait = engine::WaitForSeconds(kScreenGateSeconds);
    co_await wait;
    _isScreenOneTime = true;
}

// The result is taken by value on purpose. The task goes on over several waits, long after the
// reference OnDraw received may have ended, and needs its own copy in the coroutine frame until
// ShowResult.
engine::Task ScoutPopup::CoScout(ScoutDrawResult result) {
    auto gate = engine::WaitUntil([this] { return _isScreenOneTime; });
    co_await gate;
    _isScreenOneTime = false;
    PlayOn(CurrentScoutScreen(), "AN_Scout_Screen_Open");
    // Ends the waiting loop that ClickScoutButton started; ResetScoutSetting does the same when
    // the draw fails.
    Scout().sounds.Stop(SOUND_DATA_TYPE::EffectLoop);
    PlaySound(SoundKeyText(SOUND_SCOUT::ScoutActive));
    PlayOn(CurrentScout(), "AN_Scout_Open");
    PlayOn(animatorMain.Get(), "AN_Scout_BG_Open");
    auto open = engine::WaitForSeconds(kOpenSeconds);
    co_await open;
    if (engine::Animation* mascot = GetAnimationCurrentScoutMurbel()) mascot->Play("AN_Scout_Character_01");
    if (engine::Animation* active = GetAnimationCurrentActiveMurbel()) active->Play();
    auto mascot = engine::WaitForSeconds(kMascotSeconds);
    co_await mascot;
    // The controls come back here, but the touch blocker stays on top until ShowResult lifts it,
    // so a second draw cannot be tapped between the sequence and its result.
    SetInteractableScoutButton(true);
    Show(goScoutCaution, false);
    Show(goBottomButton, true);
    ShowOf(btnScoutDetailInfo, true);
    PlayOn(animatorMain.Get(), "AN_Scout_BG_Idle");
    // The sequence counts as finished before the result is shown, so the next OnDraw finds no old
    // task to stop.
    _coScout.reset();
    ShowResult(result);
}

void ScoutPopup::ShowResult(const ScoutDrawResult& result) {
    ScoutResult* view = scoutResult.Get();
    if (!view || (result.items.empty() && !result.character)) {
        // A success with nothing to show: the screen is left usable instead
        // of locked in a result that never closes.
        ErrorReport::Send(proto::INVALID_CHARACTER_DATA, "Scout result has neither items nor a character");
        ResultNotShown();
        return;
    }
    view->gameObject().SetActive(true);
    // Shared by both result views: the flag says which one was closed. The request object is told
    // first, and after a character the machine goes back to its idle state as well. It can run
    // long after this method has returned, hence its own test of _alive.
    const auto closed = [this, alive = std::weak_ptr<bool>(_alive)](bool character) {
        if (alive.expired()) return;
        Log("scout: result closed");
        if (_requests) _requests->CloseResult();
        if (character) OnClosePopupResultCharacter();
    };
    // Items take precedence: when a result holds both items and a character, the item view is
    // shown and the character view is left alone.
    if (!result.items.empty()) {
        Log("scout: result items " + std::to_string(result.items.size()));
        if (view->scoutResultItem) view->scoutResultItem->onOk = [closed] { closed(false); };
        view->SetScoutResultItem(result.items);
        // Plays the costume ticket once per ticket drawn, and not at all without the widget.
        for (int i = 0; i < result.costumeTickets && costumeTicket; ++i) costumeTicket->ShowScoutCostumeTicket();
    } else {
        Log("scout: result character " + std::to_string(static_cast<std::int32_t>(result.character->charactercode())));
        if (view->scoutResultCharacter) view->scoutResultCharacter->onOk = [closed] { closed(true); };
        // The view can refuse the character. The screen is then reset as after a failed draw, and
        // ResultShown is not called.
        if (!view->SetScoutResultCharacter(result.answer, result.isNew)) {
            ResultNotShown();
            return;
        }
    }
    if (_requests) _requests->ResultShown();
    Show(touchBlocker, false);
}

void ScoutPopup::ResultNotShown() {
    ResetScoutSetting();
    SetState(ScoutState::Idle);
}

void ScoutPopup::OnClosePopupResultCharacter() { PlayOn(CurrentScout(), "AN_Scout_Idle"); }

void ScoutPopup::ResetScoutSetting() {
    // Stops the popup's tasks together, the price-down timer included. The handles are cleared
    // right after, since they would otherwise name stopped tasks and later code would try to stop
    // them again. The rest brings back the look and the controls from before the draw. The state
    // is not touched: callers set Idle themselves afterwards.
    StopAllTasks();
    _coScout.reset();
    _coScoutMurbelAnim.reset();
    _coScoutScreenCheck.reset();
    eventDisposable.reset();
    Scout().sounds.Stop(SOUND_DATA_TYPE::EffectLoop);
    ShowOf(btnScoutDetailInfo, true);
    Show(goScoutCaution, true);
    Show(goBottomButton, true);
    if (engine::Animation* mascot = GetAnimationCurrentScoutMurbel()) mascot->Play("AN_Scout_Character_01");
    PlayOn(animatorMain.Get(), "AN_Scout_BG_Appear");
    PlayOn(CurrentScoutScreen(), "AN_Scout_Screen_Appear");
    PlayOn(CurrentScout(), "AN_Scout_Idle");
    SetInteractableScoutButton(true);
    Show(touchBlocker, false);
    if (_requests) _requests->Reset();
}

void ScoutPopup::CheckRequestRetryScoutReq() {
    if (!_requests || State() != ScoutState::Scout_Wait) return;
    // A login that comes back in the middle of a draw leads to one more attempt at most: the
    // request was sent, no reply has come and it was not repeated yet. In the other cases, such as
    // a second relogin during the same draw, the screen is freed and the state returns to Idle.
    if (_requests->RequestSent() && !_requests->ReplyReceived() && !_requests->AskedAgain()) {
        Log("scout: draw asked again");
        _requests->OnRelogin();
        return;
    }
    ResetScoutSetting();
    SetState(ScoutState::Idle);
}

// ---- Showing, switching and the banner ----

engine::Animator* ScoutPopup::CurrentScout() const {
    // This and the three pickers after it look at the machine on screen at the moment of the call.
    // Code that waits asks again afterwards instead of keeping the pointer, so it follows a change
    // of machine. The result can be null, which PlayOn accepts and the mascot callers test.
    return CurrentScoutType() == proto::SCOUT_TYPE_DOCTOR ? doctorScout.Get() : defaultScout.Get();
}
engine::Animator* ScoutPopup::CurrentScoutScreen() const {
    return CurrentScoutType() == proto::SCOUT_TYPE_DOCTOR ? animatorDoctorScoutScreen.Get() : animatorScoutScreen.Get();
}
engine::Animation* ScoutPopup::GetAnimationCurrentScoutMurbel() const {
    return CurrentScoutType() == proto::SCOUT_TYPE_DOCTOR ? animationDoctorScoutMurbel.Get()
                                                          : animationScoutMurbel.Get();
}
engine::Animation* ScoutPopup::GetAnimationCurrentActiveMurbel() const {
    return CurrentScoutType() == proto::SCOUT_TYPE_DOCTOR ? animationDoctorActiveMurbel.Get()
                                                          : animationActiveMurbel.Get();
}

void ScoutPopup::PlaySound(const std::string& key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) {
    Scout().sounds.Play(key, type, play);
}

void ScoutPopup::Checked(std::function<void()> action) {
    // With the hook, the action is handed over and may run later than the tap; without it, the
    // action runs at once. A condition the action depends on therefore belongs inside it, as the
    // buddy button does with its test for Idle.
    if (Scout().updateCharacterDataIfAvailable) {
        Scout().updateCharacterDataIfAvailable(std::move(action));
    } else {
        action();
    }
}

engine::Task ScoutPopup::OnInit(const PopupParam& param) {
    (void)param;
    // OnEnable creates the request object in the same way; whichever comes first makes it, and the
    // other finds it in place.
    if (!_requests && Scout().makeRequests) _requests = Scout().makeRequests(RequestHooks());
    scoutTicketCount.SetValue(0);
    // The popup's opening waits on this flag at the end of the method, so each path below has to
    // set it.
    _initialised = false;
    if (_requests) {
        OnRequestScoutData(
            [this, alive = std::weak_ptr<bool>(_alive)] {
                if (alive.expired()) return;
                // The event check needs the loaded group: it writes the regular prices from it
                // before a sale is laid over them.
                OnCheckEvent();
                _initialised = true;
                Log("scout: prices coin " + std::to_string(GetPay(PayType::Coin)) + " diamond " +
                    std::to_string(GetPay(PayType::Dia)) + " medal " + std::to_string(GetPay(PayType::DoctorMedal)));
            },
            [this, alive = std::weak_ptr<bool>(_alive)] {
                // A failed load lets the popup open too; without this the wait below would not
                // end. The prices then read as 0 until a group arrives, and OpenPurchasePopup
                // returns early.
                if (!alive.expired()) _initialised = true;
            });
    } else {
        _initialised = true;
    }
    auto wait = engine::WaitUntil([this] { return _initialised; });
    co_await wait;
}

void ScoutPopup::OnShow(const PopupParam& param) {
    (void)param;
    ShowPropertyInfo();
    callByScout = false;
    SetState(ScoutState::Idle);
    Show(noticePopup, false);
    Show(doctorScoutDetailInfoPopup, false);
    StartTask(CoMainAppear());
    StartTask(CoStart());
    // Dropping the old watch before adding the new one keeps a single event watch however often
    // the popup is shown. OnClose clears it as well, so a closed popup no longer reacts to the
    // event list.
    _shown.clear();
    if (Scout().watchEventList) {
        _shown.push_back(Scout().watchEventList([this, alive = std::weak_ptr<bool>(_alive)] {
            if (!alive.expired()) OnCheckEvent();
        }));
    }
}

engine::Task ScoutPopup::CoMainAppear() {
    Show(touchBlocker, true);
    if (defaultScout) defaultScout->gameObject().SetActive(true);
    if (doctorScout) doctorScout->gameObject().SetActive(false);
    if (defaultScout) {
        // Both animators are rebound before they play, so the entrance starts from its beginning
        // even if the popup was left in another state.
        defaultScout->Rebind();
        defaultScout->Play("AN_Scout_Appear");
    }
    if (animatorMain) {
        animatorMain->Rebind();
        animatorMain->Play("AN_Scout_BG_Appear");
    }
    // Half of the background's entrance is enough to hand over: the buddy popup that led here
    // closes at that point, while the scout already covers the change, and touches are let
    // through. A missing animator ends the wait immediately, so the touch blocker cannot stay on
    // for lack of one.
    auto half = engine::WaitUntil([this] {
        return !animatorMain || animatorMain->GetCurrentAnimatorStateInfo(0).normalizedTime >= 0.5f;
    });
    co_await half;
    if (Scout().isCalledByBuddy && Scout().isCalledByBuddy() && Scout().closeBuddy) Scout().closeBuddy();
    Show(touchBlocker, false);
}

engine::Task ScoutPopup::CoStart() {
    PlaySound(SoundKeyText(SOUND_COMMON::SCOUT_BGM), SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    Show(goBottomButton, true);
    ShowOf(btnScoutDetailInfo, true);
    SetInteractableScoutButton(true);
    if (Scout().setTutorialCondition) Scout().setTutorialCondition(kConditionScoutSceneStay);
    co_await engine::NextFrame();
}

void ScoutPopup::OnAwake() { BindButtons(); }

void ScoutPopup::BindButtons() {
    const auto bind = [this](const engine::Ref<engine::Button>& button, std::function<void()> action) {
        // Unset buttons are skipped, and the subscriptions are tied to lifetime().
        if (button) button->onClick.Subscribe(std::move(action)).AddTo(lifetime());
    };
    bind(btnBack, [this] {
        // Back is ignored during a draw; OnBackButtonClicked applies the same rule.
        if (State() == ScoutState::Idle) OnBtnBack();
    });
    bind(btnBuddy, [this] {
        Checked([this] {
            if (State() != ScoutState::Idle) return;
            callByScout = true;
            if (PopupManager* stack = Stack()) stack->Open(kBuddyPopup, {}, {}, true, POPUP_DEPTH::DEFAULT);
        });
        PlaySound(SoundKeyText(SOUND_COMMON::Click_1));
    });
    // The index is the pay type: the button at position 0 pays coins, 1 diamonds, 2 a ticket, in
    // step with SetGoldButton and SetTicketButton. Reordering the list or the enum would make a
    // button charge another currency. Medals have their own button below.
    for (std::size_t i = 0; i < btnScout.size() && i < 3; ++i) {
        bind(btnScout[i], [this, i] { Checked([this, i] { OpenPurchasePopup(static_cast<PayType>(i)); }); });
    }
    bind(btnDoctorScout, [this] { Checked([this] { OpenPurchasePopup(PayType::DoctorMedal); }); });
    for (auto& info : btnDoctorScoutInfo) {
        bind(info, [this] {
            Show(doctorScoutDetailInfoPopup, true);
            PlaySound(SoundKeyText(SOUND_COMMON::SFX_Button_in01));
        });
    }
    bind(btnScoutDetailInfo, [this] {
        PlaySound(SoundKeyText(SOUND_COMMON::Click_1));
        Checked([this] {
            if (!_requests) return;
            _requests->RequestScoutPercent(
                CurrentScoutType(), ScoutRequests::RatesFrom::ScoutScreen,
                [](const google::protobuf::RepeatedPtrField<proto::ScoutPercentData>& rates, proto::ScoutType machine) {
                    // The rates are copied into the hook's own container by the iterator pair, so
                    // the receiver does not depend on the reply staying alive.
                    if (Scout().openScoutInfo) Scout().openScoutInfo({rates.begin(), rates.end()}, machine);
                });
        });
    });
    bind(btnShiftDoctorScout, [this] { OnClick_ShiftButton(proto::SCOUT_TYPE_DOCTOR); });
    bind(btnShiftDefaultScout, [this] { OnClick_ShiftButton(proto::SCOUT_TYPE_BASIS); });
    bind(noticeOk, [this] { Show(noticePopup, false); });
}

void ScoutPopup::Start() {
    // Keeps a second call from subscribing again, which would refresh the buttons several times
    // for one change.
    if (_started) return;
    _started = true;
    if (Scout().tutorialsHidden && Scout().tutorialsHidden() && Scout().completeAutoScoutTutorials) {
        Scout().completeAutoScoutTutorials();
    }
    const std::weak_ptr<bool> alive = _alive;
    // The subscriptions are held in _lifetime, not in _shown, so they last across closing and
    // showing the popup again.
    _lifetime.push_back(scoutTicketCount.SubscribeChanges([this, alive](const std::int32_t&) {
        if (!alive.expired()) SetTicketButton();
    }));
    if (GlobalMyInfo* my = MyInfo()) {
        _lifetime.push_back(my->coins.SubscribeChanges([this, alive](const std::int32_t&) {
            if (!alive.expired()) SetGoldButton();
        }));
    }
    _lifetime.push_back(Scout().connection.Relogin().SubscribeChanges([this, alive](bool reloggedIn) {
        // Only the change to logged in matters; losing the login leaves a waiting draw as it is.
        if (reloggedIn && !alive.expired()) CheckRequestRetryScoutReq();
    }));
}

void ScoutPopup::Update() {
    // The medals are polled: they have no change stream of their own here.
    const GlobalMyInfo* my = MyInfo();
    const std::int32_t medals = my ? my->doctorMedals.Value() : 0;
    // Without a change the method ends here, so the number is not formatted and the labels are not
    // rewritten in every frame.
    if (medals == _shownMedals) return;
    _shownMedals = medals;
    for (auto& text : textDoctorMedal) {
        if (text) text->text = Grouped(medals);
    }
    SetDoctorMedalButton();
}

void ScoutPopup::OnEnable() {
    Scout().player.SetLocation(proto::SCOUT);
    if (Scout().setScoutTutorialContent) Scout().setScoutTutorialContent();
    // The scene's canvases go away and the character display moves in while the popup is enabled.
    // OnDisable undoes both, so a step added here usually needs its counterpart there.
    if (Scout().sceneCanvases) Scout().sceneCanvases(false);
    if (Scout().placeCharacterDisplay) Scout().placeCharacterDisplay();
    // The banner stays hidden until its picture and label have come in through OnScoutBannerShown.
    Show(goBanner, false);
    if (!_requests && Scout().makeRequests) _requests = Scout().makeRequests(RequestHooks());
    // Starts with the basic machine's banner because CoMainAppear brings up that machine first;
    // SwitchBanner follows later changes.
    if (_requests) _requests->StartBanner(proto::SCOUT_TYPE_BASIS);
}

void ScoutPopup::OnDisable() {
    if (defaultScout) {
        if (auto* rect = defaultScout->gameObject().GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = {0, 0};
        }
    }
    // The request object and its draw are not reset here, only the popup's own tasks and the
    // banner. The handles are cleared with the tasks they name, as in ResetScoutSetting.
    StopAllTasks();
    _coScout.reset();
    _coScoutMurbelAnim.reset();
    _coScoutScreenCheck.reset();
    eventDisposable.reset();
    if (_requests) _requests->StopBanner();
    if (Scout().restoreCharacterDisplay) Scout().restoreCharacterDisplay();
    // With the stage-ready popup open beneath, the scene's canvases stay hidden and that popup's
    // character info is refreshed instead, since a draw may have changed it. Otherwise the
    // canvases return.
    if (Scout().stageReadyWithStageOpen && Scout().stageReadyWithStageOpen()) {
        if (Scout().stageReadySetCharacterInfo) Scout().stageReadySetCharacterInfo();
    } else if (Scout().sceneCanvases) {
        Scout().sceneCanvases(true);
    }
    if (Scout().setTutorialContentFromScene) Scout().setTutorialContentFromScene();
}

void ScoutPopup::OnClose() {
    _shown.clear();
    // Leaves the basic machine as the active one, which CurrentScoutType then reports at the next
    // opening.
    if (defaultScout) defaultScout->gameObject().SetActive(true);
    if (doctorScout) doctorScout->gameObject().SetActive(false);
    for (const proto::NotificationType type :
         {proto::NOTIFICATION_TYPE_MISSION, proto::NOTIFICATION_TYPE_MAILBOX, proto::NOTIFICATION_TYPE_SCOUT}) {
        Scout().badges.Refresh(type);
    }
}

void ScoutPopup::OnClick_ShiftButton(proto::ScoutType target) {
    PlaySound(SoundKeyText(SOUND_COMMON::Click_1));
    Checked([this, target] {
        // The machines and the banner change side by side; neither waits for the other.
        StartTask(CoScoutChange(target));
        if (_requests) _requests->SwitchBanner(target);
    });
}

engine::Task ScoutPopup::CoScoutChange(proto::ScoutType target) {
    // Both machines are active during the change: the new one is switched on before the background
    // moves, and the old one goes off only when that clip has run to its end. Touches are blocked
    // in between. Rebinding the background first clears its old progress, so the wait below does
    // not take a finished earlier clip for this one.
    const bool toDoctor = target == proto::SCOUT_TYPE_DOCTOR;
    engine::Animator* machine = toDoctor ? doctorScout.Get() : defaultScout.Get();
    engine::Animator* other = toDoctor ? defaultScout.Get() : doctorScout.Get();
    Show(touchBlocker, true);
    if (animatorMain) animatorMain->Rebind();
    if (machine) {
        machine->Rebind();
        machine->gameObject().SetActive(true);
    }
    PlayOn(animatorMain.Get(), toDoctor ? "AN_Scout_BG_Change_01" : "AN_Scout_BG_Change_02");
    PlayOn(machine, "AN_Scout_Appear");
    auto end = engine::WaitUntil([this] {
        return !animatorMain || animatorMain->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
    });
    co_await end;
    if (other) other->gameObject().SetActive(false);
    PlayOn(animatorMain.Get(), "AN_Scout_BG_Idle");
    Show(touchBlocker, false);
}

void ScoutPopup::OnScoutBannerShown(const engine::Texture& picture, const std::string& label) {
    if (bannerImage) bannerImage->texture = picture;
    if (bannerText) bannerText->text = Scout().texts.Text(MS_FILE_TYPE::Scene_Scout, label);
    Show(goBanner, true);
    Log("scout: banner " + label);
}

// ---- Leaving ----

void ScoutPopup::OnExitButtonClicked() {
    PopupBase::OnExitButtonClicked();
    if (Scout().clearCalledByBuddy) Scout().clearCalledByBuddy();
}

bool ScoutPopup::OnBackButtonClicked() {
    // True reports the key as handled, so during a draw the press is swallowed and the popup stays
    // open.
    if (State() != ScoutState::Idle) return true;
    if (Scout().isCalledByBuddy && Scout().isCalledByBuddy()) {
        // When the buddy popup led here, it is opened again after this one has closed, which takes
        // the user back to where they came from.
        Checked([this] {
            OnBtnBack();
            if (PopupManager* stack = Stack()) stack->Open(kBuddyPopup, {}, {}, true, POPUP_DEPTH::DEFAULT);
        });
    } else {
        OnBtnBack();
    }
    PlaySound(SoundKeyText(SOUND_COMMON::SFX_Button_Out01));
    return true;
}

void ScoutPopup::OnBtnBack() {
    PopupManager* stack = Stack();
    // Leaving depends on what lies below. With the event stage or the stage-ready popup
    // underneath, only the music and a tutorial condition change and the method ends early;
    // otherwise the main scene decides what is refreshed and played. The open popups are looked up
    // before Close, while the stack still holds them.
    const bool eventStage = stack && stack->GetActivePopup(kEventStagePopup) != nullptr;
    const bool stageReady = Scout().stageReadyWithStageOpen && Scout().stageReadyWithStageOpen();
    if (eventStage || stageReady) {
        const SCENE_TYPE scene = Scout().mainScene ? Scout().mainScene() : SCENE_TYPE::NONE;
        std::string music;
        // The main scene is asked first, so in PuxmMainScene the match music plays even over an
        // event stage. Outside it, a stage-ready popup of an event stage gets the event's music
        // and the remaining cases the ready music.
        if (scene == SCENE_TYPE::PuxmMainScene) {
            music = SoundKeyText(SOUND_MAIN_PUXM::Match_BGM);
        } else if (Scout().stageReadyOfEventStage && Scout().stageReadyOfEventStage()) {
            music = SoundKeyText(SOUND_EVENT_STAGE::Event_Stage_BGM);
        } else {
            music = SoundKeyText(SOUND_GAME_PUXS::POPUP_READY_BGM);
        }
        PlaySound(music, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
        PlaySound(SoundKeyText(SOUND_COMMON::SFX_Button_Out01));
        Log("scout: left for the popup below, music " + music);
        Close(POPUP_RESULT_ID::EXIT);
        if (stageReady && Scout().setTutorialCondition) Scout().setTutorialCondition(kConditionStageReadyOpen);
        return;
    }
    switch (Scout().mainScene ? Scout().mainScene() : SCENE_TYPE::NONE) {
        case SCENE_TYPE::LobbyScene:
            if (Scout().refreshLobbyWorld) Scout().refreshLobbyWorld();
            if (Scout().setTutorialCondition) Scout().setTutorialCondition(kConditionWorldMapStay);
            break;
        case SCENE_TYPE::PuxsGameScene:
            // A failed stage gets its fail screen and music back, because the scout can be opened
            // from there; a running one gets the ready music.
            if (Scout().isStageFail && Scout().isStageFail()) {
                if (Scout().showStageFail) Scout().showStageFail();
                PlaySound(SoundKeyText(SOUND_GAME_PUXS::GameEnd_BGM_Fail), SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
            } else {
                PlaySound(SoundKeyText(SOUND_GAME_PUXS::POPUP_READY_BGM), SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
            }
            if (Scout().setTutorialCondition) Scout().setTutorialCondition(kConditionIngamePlaying);
            break;
        case SCENE_TYPE::PuxmMainScene:
            if (!stageReady) {
                if (Scout().refreshVersusLobby) Scout().refreshVersusLobby();
                PlaySound(SoundKeyText(SOUND_MAIN_PUXM::Match_BGM), SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
            }
            break;
        case SCENE_TYPE::PuxmGameScene:
            if (Scout().showVersusResult) Scout().showVersusResult();
            PlaySound(SoundKeyText(SOUND_MAIN_SPLASH::Game_BGM_1), SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
            break;
        default: break;
    }
    Log("scout: left");
    Close(POPUP_RESULT_ID::EXIT);
    Scout().player.RestorePrevLocation();
}

// ---- The scout's purchase confirmation ----

void PopupConfirmPurchase_Scout::OnAwake() {
    PopupConfirmPurchase::OnAwake();
    if (!btnDetail) return;
    btnDetail->onClick.Subscribe([this] {
        PopupManager* stack = Stack();
        // This popup has no requests of its own, so the rates are asked through the scout popup on
        // the stack. It is looked up at each click and not stored; if it is gone, the click makes
        // its sound and nothing more.
        ScoutPopup* scout = stack ? stack->GetActivePopup<ScoutPopup>() : nullptr;
        Scout().sounds.Effect(SOUND_COMMON::Click_1);
        if (!scout || !scout->Requests()) return;
        scout->Requests()->RequestScoutPercent(
            _scoutType, ScoutRequests::RatesFrom::PriceConfirmation,
            [](const google::protobuf::RepeatedPtrField<proto::ScoutPercentData>& rates, proto::ScoutType machine) {
                if (Scout().openScoutInfo) Scout().openScoutInfo({rates.begin(), rates.end()}, machine);
            });
    }).AddTo(lifetime());
}

void PopupConfirmPurchase_Scout::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    if (args == nullptr) return;
    // The base fills prices and balances first; the scout's own texts below then replace what it
    // may have written into the same labels.
    PopupConfirmPurchase::OnShow(PopupParam(args->purchase));
    _scoutType = args->scoutType;
    const std::int32_t pay = args->purchase.productData.payType;
    // The first match decides. Outside the character info the item message is used whatever the
    // currency. Coins and tickets share a plain message, the one text here that is not taken in
    // the agreement region's form, while medals and the remaining currencies have regional ones.
    if (!_isCharacterInfo) {
        SetScoutPurchaseText(textDesc, "Scout_PurchaseMsgItem", true);
    } else if (pay == kPayCoin || pay == kPayGameItem) {
        SetScoutPurchaseText(textDesc, "Scout_PurchaseMsgCoinOrTicket", false);
    } else if (pay == kPayDoctorMedal) {
        SetScoutPurchaseText(textDesc, "Scout_Doctor_PurchaseMsg", true);
    } else {
        SetScoutPurchaseText(textDesc, "Scout_PurchaseMsg", true);
    }
    SetScoutPurchaseText(textPurchaseBtn, "Scout_PurchaseBtn", true);
    SetScoutPurchaseText(textTitle, pay == kPayDoctorMedal ? "Scout_Doctor_PurchaseTitle" : "Scout_PurchaseTitle", true);
}

}  // namespace tavor
