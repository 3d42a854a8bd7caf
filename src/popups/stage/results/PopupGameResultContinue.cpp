/*
 * Runs the continue offer from its opening to either a resumed stage or a failed play. OnShow
 * resets the flags and draws the offer; OnClick_Price picks a free or paid route, both ending in
 * SendContinue, and OnContinueGame turns the answer into ResumeStage or an error box. Three flags
 * steer this: _onContinueReq while a request is outstanding, _onContinue once a continue is
 * accepted, _onClose once the player has declined. Timed steps pass through StartWait. Callbacks
 * that can outlive the popup hold a weak pointer to _alive, or use no member at all, and fetch the
 * services afresh.
 */
#include "popups/stage/results/PopupGameResultContinue.h"

#include <charconv>
#include <utility>

#include "app/BusMessages.h"
#include "app/PubSubSystem.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/GameServerRequests.h"
#include "assets/text/MsFileType.h"
#include "assets/text/TextService.h"
#include "foundation/values/TextFormat.h"
#include "stage/field/PuxsGameField.h"
#include "stage/result/PuxsPanelResult.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {

namespace {

using namespace result_popups;

void SetContinueText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->text = std::move(value);
}

// Reads the leading digits of a shown number; an absent, empty or non-numeric text gives 0. It
// suits the price texts because they are written with std::to_string, without separators: "1200"
// gives 1200, while "1,200" would stop at the comma and give 1.
std::int32_t ParseInt(const engine::Ref<engine::Text>& text) {
    if (!text) return 0;
    std::int32_t value = 0;
    const std::string& s = text->text;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

void OpenBox(const char* name, PopupMsgBox::Args args, PopupManager::CloseCallback onClose) {
    if (PopupManager* stack = PopupManager::Inst()) stack->Open(name, std::move(args), std::move(onClose));
}

}  // namespace

// Passes on the needs of the shared services. With no services linked there is nothing to ask, so
// a single entry named "services" is declared with a false condition instead.
void PopupGameResultContinueBase::DeclareRequired(RequiredHooks& hooks) const {
    if (const ResultPopupServices* s = Services()) {
        s->DeclareRequired(hooks);
    } else {
        hooks.NeedIf("services", false);
    }
}

// Null when the services, the play info or the map is absent. Both stage tests below are then
// false, so callers must cope with a stage that is neither timed nor pill-limited.
const MapInfo* PopupGameResultContinueBase::CurrentMap() const {
    const ResultPopupServices* s = Services();
    return s && s->playInfo ? s->playInfo->PuxMapData.get() : nullptr;
}

bool PopupGameResultContinueBase::IsTimeStage() const {
    const MapInfo* map = CurrentMap();
    return map && map->rule.playType == 1;
}

bool PopupGameResultContinueBase::IsPillStage() const {
    const MapInfo* map = CurrentMap();
    return map && map->rule.playType == 2;
}

// ---- Set-up ----

void PopupGameResultContinueBase::OnAwake() {
    // A changed event list can start or end the discount or the free continue, so the whole price
    // display is worked out again.
    PubSubSystem::AddListener<EventListChangedMessage>(
        this,
        std::function<void(const EventListChangedMessage&)>([this](const EventListChangedMessage&) { RefreshUI(); }));
    if (engine::Button* button = priceButton.Get()) {
        _watches.push_back(button->onClick.Subscribe([this] { OnClick_Price(); }));
    }
    const ResultPopupServices* s = Services();
    if (!s) return;
    if (s->myInfo) {
        // The balance is shown with thousands separators, 1200 as "1,200". That is fine here
        // because this text is not parsed back, unlike the price texts.
        _watches.push_back(s->myInfo->diamonds.Subscribe(
            [this](const std::int32_t& value) { SetContinueText(diamondsText, FormatText("{0:#,##0}", value)); }));
    }
    if (s->networkRetryShown) {
        _watches.push_back(s->networkRetryShown->Subscribe([this](const bool& shown) { OnNetworkRetry(shown); }));
    }
    // The row is copied into the popup, so later price lookups do not depend on the master table.
    // Without it the price texts stay empty and Price() gives 0.
    if (s->master) {
        if (const auto* row = s->master->GetItemDataFromItemCode(kContinueMovecount)) itemBaseData = *row;
    }
    const std::string price = itemBaseData ? std::to_string(itemBaseData->price()) : std::string();
    SetContinueText(priceText, price);
    SetContinueText(fixedPriceText, price);
}

void PopupGameResultContinueBase::OnDestroy() {
    // The listener and the subscriptions capture this popup, so they are released before the base
    // class tears it down.
    PubSubSystem::RemoveAllListeners(this);
    _watches.clear();
    *_alive = false;
    PopupBase::OnDestroy();
}

// Handles the retry indicator appearing while an answer is awaited. Clearing the request mark and
// the blocker makes the price and exit buttons usable again; the request itself is not cancelled,
// so its answer can still arrive and is sorted out in OnContinueGame. Once a continue is accepted
// the indicator is ignored.
void PopupGameResultContinueBase::OnNetworkRetry(bool shown) {
    if (!shown || _onContinue) return;
    if (_onContinueReq) OpenNetErrorPopup();
    _onContinueReq = false;
    SetBlocker(false);
}

void PopupGameResultContinueBase::SetBlocker(bool shown) { SetActive(inputBlocker, shown); }

void PopupGameResultContinueBase::SetTrigger(const char* name) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(name);
}

// ---- Showing ----

void PopupGameResultContinueBase::OnShow(const PopupParam& param) {
    // An argument of another type leaves the panel reference as it was; later uses test it for
    // null.
    if (const Args* args = ParamAs<Args>(param)) _panelResult = args->PanelResult;
    ShowContinue();
}

void PopupGameResultContinueBase::ShowContinue() {
    SetBlocker(false);
    // All three flags are cleared on each showing, so nothing from an earlier offer can block the
    // buttons or be taken for an accepted continue.
    _onContinue = false;
    _onContinueReq = false;
    _onClose = false;
    const ResultPopupServices* s = Services();
    if (s) s->sounds.StopBgm();
    PlaySound(KeyText(SOUND_GAME_PUXS::GameEnd_Fail));
    SetTrigger("Open");
    StartWait(kFailMusicDelay, [this] {
        // Checked when the delay ends, not when it starts: a continue accepted within those 3
        // seconds has already restarted the stage music, which the fail loop must not replace.
        if (!_onContinue) {
            PlaySound(KeyText(SOUND_GAME_PUXS::GameEnd_BGM_Fail), SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
        }
    });
    RefreshUI();
    if (s && s->showStageMissions) {
        PuxsPanelResult* panel = _panelResult.Get();
        // Without a mission view of its own the popup's transform serves as the parent. The game
        // field may be null when no panel was given.
        s->showStageMissions(missionView ? &missionView->transform() : &transform(),
                             panel ? panel->gameField() : nullptr);
    }
    ShowBox();
}

// Rebuilds the offer from the current stage, event and ticket state, and may run again at any time
// through the event listener. The order matters: both price flags are reset, the sale is chosen,
// and the free state is decided last so that its tag replaces the sale tag.
void PopupGameResultContinueBase::RefreshUI() {
    // The sale flag goes first because SetOnFree(false) hides the tag only while no sale is on. In
    // the other order a tag left from an earlier refresh could stay visible.
    SetOnSale(false);
    SetOnFree(false);
    for (const auto& mark : countMarks) SetActive(mark, false);
    const ResultPopupServices* s = Services();
    if (IsTimeStage()) {
        SetActive(timeItemGroup, true);
        SetActive(pillItemGroup, false);
        if (engine::Text* text = explanationText.Get()) {
            auto texts = TextService();
            text->text = texts ? texts->GetRichText("Scene_Game_Single", "Continue_Time", text->fontSize)
                               : std::string("Continue_Time");
        }
        const std::int32_t seconds =
            s && s->master ? s->master->MasterData().drquillobasedata().game().relaygametimelimit() : 0;
        SetContinueText(timeCountText, FormatText("+{0}s", seconds));
    } else if (IsPillStage()) {
        SetActive(pillItemGroup, true);
        SetActive(timeItemGroup, false);
        if (engine::Text* text = explanationText.Get()) {
            auto texts = TextService();
            text->text = texts ? texts->GetRichText("Scene_Game_Single", "Continue_Pill", text->fontSize)
                               : std::string("Continue_Pill");
        }
        const std::int32_t pills =
            s && s->master ? s->master->MasterData().drquillobasedata().game().relaygamepillmovelimitcount() : 0;
        // The label shows one less than the master value: 11 pills read "+10".
        SetContinueText(pillCountText, FormatText("+{0}", pills - 1));
    }
    if (s && s->continueDiscountEvent) {
        if (IContinueDiscountEvent* event = s->continueDiscountEvent()) {
            // When the event already has its data the sale is chosen at once. Otherwise the rows
            // are requested, and the rest of this method draws the offer without waiting for them.
            if (event->OnInit()) {
                SelectSale(*event);
            } else if (s->server) {
                std::weak_ptr<bool> alive = _alive;
                s->server->Request<proto::EventItemDiscountInfoRes>(
                    proto::EventItemDiscountInfoReq(),
                    [this, alive](std::optional<proto::EventItemDiscountInfoRes> response) {
                        // The answer may come after the popup is gone, so the weak pointer is
                        // tested before any member is touched. A missing response keeps the price
                        // already shown.
                        if (alive.expired() || !response) return;
                        const ResultPopupServices* now = Services();
                        IContinueDiscountEvent* event =
                            now && now->continueDiscountEvent ? now->continueDiscountEvent() : nullptr;
                        if (!event) return;
                        std::map<std::int32_t, proto::InReadyGameItemBaseData> rows(
                            response->inreadygameitembasedata().begin(), response->inreadygameitembasedata().end());
                        event->SetDiscountData(rows);
                        SelectSale(*event);
                        // The refresh that sent this request has already drawn its price groups,
                        // so they are switched again here for the sale just selected.
                        ShowPriceGroups();
                    },
                    true);
            }
        }
    }
    SetOnFree(OwnsTicket() || EventFreeContinue());
    SetActive(diamondIcon, !onFree);
    ShowPriceGroups();
}

void PopupGameResultContinueBase::SelectSale(IContinueDiscountEvent& event) {
    discountItemBaseData = event.ContinueRow();
    // A sale exists exactly when the event supplies a continue row; without one the flag goes off
    // and the sale text is emptied.
    SetOnSale(discountItemBaseData.has_value());
    SetContinueText(salePriceText,
                    discountItemBaseData ? std::to_string(discountItemBaseData->price()) : std::string());
}

// Shows at most one price group: none when the continue is free, the sale group when a sale is on,
// otherwise the fixed price. A free continue thus hides a sale without clearing its flag.
void PopupGameResultContinueBase::ShowPriceGroups() {
    SetActive(fixedPriceGroup, !onFree && !onSale);
    SetActive(salePriceGroup, !onFree && onSale);
}

// Each stage type counts its own ticket only, so a time ticket does not make a pill stage free. A
// stage of neither type, or absent player data, counts as no ticket.
bool PopupGameResultContinueBase::OwnsTicket() const {
    const ResultPopupServices* s = Services();
    if (!s || !s->myInfo) return false;
    if (IsTimeStage()) return s->myInfo->GetItemQuantity(kContinueTimeplus) > 0;
    if (IsPillStage()) return s->myInfo->GetItemQuantity(kContinueMovecount) > 0;
    return false;
}

bool PopupGameResultContinueBase::EventFreeContinue() const {
    const ResultPopupServices* s = Services();
    return s && s->canFreeContinue && s->canFreeContinue();
}

void PopupGameResultContinueBase::SetOnSale(bool value) {
    onSale = value;
    // The flag is stored even when the continue is free, but the tag is left alone, since the free
    // tag takes precedence. This also covers a discount answer that arrives after the free state
    // was decided.
    if (onFree) return;
    ReddotBalloon* t = tag.Get();
    if (!t) return;
    if (value) t->SetTag(ReddotBase::TAG_TYPE::Sale);
    t->SetActive(value);
}

void PopupGameResultContinueBase::SetOnFree(bool value) {
    onFree = value;
    if (engine::Transform* label = continueLabel.Get()) {
        // A free offer hides the diamond icon and the prices, so the label moves to x = 0;
        // otherwise it sits 78 units to the left.
        label->localPosition = value ? engine::Vector3{0.0f, 0.0f, 0.0f} : engine::Vector3{-78.0f, 0.0f, 0.0f};
    }
    ReddotBalloon* t = tag.Get();
    if (!t) return;
    if (value) t->SetTag(ReddotBase::TAG_TYPE::Free);
    // With a sale on, SetOnSale has charge of the tag's visibility, so turning the free state off
    // here does not hide the sale tag.
    if (!onSale) t->SetActive(value);
}

std::int32_t PopupGameResultContinueBase::Price() const {
    const auto& row = onSale ? discountItemBaseData : itemBaseData;
    return row ? row->price() : 0;
}

void PopupGameResultContinueBase::AdjustMissionPosition(MissionPosition position) {
    if (engine::RectTransform* view = missionView.Get()) {
        view->anchoredPosition =
            position == MissionPosition::Center ? engine::Vector2{5.3f, 439.0f} : engine::Vector2{-49.0f, 439.0f};
    }
}

// ---- The price button ----

void PopupGameResultContinueBase::OnClick_Price() {
    if (_onContinueReq) return;
    const ResultPopupServices* s = Services();
    if (!s) return;
    // A refusing gate has shown its own notice: no second box over it.
    if (s->checkServiceAvailable && !s->checkServiceAvailable()) return;
    if (!s->connection.IsConnected()) {
        OpenNetErrorPopup();
        return;
    }
    PlaySound(KeyText(SOUND_COMMON::Click_1));
    SetBlocker(true);
    const bool owned = OwnsTicket();
    const bool event = EventFreeContinue();
    // When the player has both a ticket and the event's free continue, the event's is used: the
    // request carries true and ResumeStage leaves the ticket count alone.
    _useFreeContinueTicket = event;
    const bool paying = !owned && !event;
    _freeContinue = !paying;
    // Absent player data counts as too few diamonds. With a price of 10, a balance of 9 leads to
    // the notice and a balance of 10 goes on to the confirmation.
    if (paying && (!s->myInfo || s->myInfo->diamonds.Value() < Price())) {
        PlaySound(KeyText(SOUND_GAME_PUXS::Continue_Payment_Unavailable));
        PopupMsgBox::Args box;
        box.TitleFile = MS_FILE_TYPE::Base_Common;
        box.Title = "Notice";
        box.MessageFile = MS_FILE_TYPE::Base_Error;
        box.Message = "NotEnoughDiamonds";
        box.Style = PopupMsgBox::Style::OkCancel;
        std::weak_ptr<bool> alive = _alive;
        OpenBox("PopupMsgBox", std::move(box), [this, alive](PopupHandle& handle) {
            if (alive.expired()) return;
            // The blocker is lifted whichever button closed the notice, since no request was sent.
            SetBlocker(false);
            if (handle.ResultId() == POPUP_RESULT_ID::OK) OpenShopForDiamonds();
        });
        return;
    }
    if (!paying) {
        SendContinue();
        return;
    }
    PopupConfirmPurchaseArgs confirm;
    confirm.productData.payType = PopupConfirmPurchaseArgs::kPayTypeDiamond;
    confirm.productData.payItemCode = 0;
    // The prices come from the shown texts, so the confirmation repeats what the button displayed.
    // Outside a sale the discount price is 0.
    confirm.productData.fixedPrice = ParseInt(fixedPriceText);
    confirm.productData.discountPrice = onSale ? ParseInt(salePriceText) : 0;
    confirm.productData.onSale = onSale;
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    std::weak_ptr<bool> alive = _alive;
    stack->Open(kConfirmPurchasePopup, confirm, [this, alive](PopupHandle& handle) {
        if (alive.expired()) return;
        if (handle.ResultId() == POPUP_RESULT_ID::OK) {
            SendContinue();
            PlaySound(KeyText(SOUND_GAME_PUXS::Continue_Payment));
        } else {
            _onContinueReq = false;
            SetBlocker(false);
        }
    });
}

// Hides the offer while the shop is open. A shop that is already open is closed first, so the new
// one starts with the diamond argument. The offer comes back when the shop closes with a result
// other than NONE; no result at all is treated as NONE.
void PopupGameResultContinueBase::OpenShopForDiamonds() {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    gameObject().SetActive(false);
    stack->Close(kShopPopup, POPUP_RESULT_ID::FORCE);
    std::weak_ptr<bool> alive = _alive;
    stack->Open(kShopPopup, PropertyInfoBar::ShopArgs{ShopType::Diamond}, [this, alive](PopupHandle& handle) {
        if (alive.expired()) return;
        if (handle.ResultId().value_or(POPUP_RESULT_ID::NONE) != POPUP_RESULT_ID::NONE) gameObject().SetActive(true);
    });
}

void PopupGameResultContinueBase::SendContinue() {
    const ResultPopupServices* s = Services();
    if (!s || !s->server) return;
    proto::ContinueGameReq req;
    req.set_usefreecontinueticket(_useFreeContinueTicket);
    std::weak_ptr<bool> alive = _alive;
    // From here until the answer or a network retry, a further price press and the exit button are
    // both ignored.
    _onContinueReq = true;
    s->server->Request<proto::ContinueGameRes>(
        req,
        [this, alive](std::optional<proto::ContinueGameRes> response) {
            if (alive.expired()) {
                // The offer is gone, but the server counted the continue:
                // its wallet and transaction still count.
                if (response && response->error() == ErrorCode::NONE) {
                    // The popup no longer exists on this path, so the services come from the
                    // static link and not from a member. The confirmation is sent without a
                    // callback.
                    if (const ResultPopupServices* now = ResultPopupLinks::Get()) {
                        if (now->myInfo && response->has_propertydata()) {
                            now->myInfo->UpdatePropertyInfo(response->propertydata());
                        }
                        if (!response->transactionid().empty() && now->completeTransaction) {
                            now->completeTransaction({response->transactionid()}, {});
                        }
                    }
                }
                return;
            }
            OnContinueGame(response);
        },
        true);
}

// ---- The answer ----

void PopupGameResultContinueBase::OnContinueGame(const std::optional<proto::ContinueGameRes>& response) {
    const bool success = response && response->error() == ErrorCode::NONE;
    if (_onContinue) {
        // A second answer: the continue already runs; only its spending counts.
        if (success) ApplyWalletAndConfirm(*response);
        return;
    }
    if (!_onContinueReq) {
        if (!success || _onClose) {
            if (success) ApplyWalletAndConfirm(*response);
            // For a failed late answer this starts the decline. If the offer is already closing
            // the call returns at once, so the close sequence does not run twice.
            OnExitButtonClicked();
            return;
        }
    }
    _onContinue = true;
    // The mark has to be cleared before the error box opens, because the exit behind its OK button
    // refuses to run while a request is outstanding.
    _onContinueReq = false;
    if (!success) {
        _onContinue = false;
        SetBlocker(false);
        PopupMsgBox::Args box;
        // A missing response has no code of its own and is reported as INVALID_RESPONSE.
        box.Error =
            Error(response ? static_cast<int>(response->error()) : static_cast<int>(ErrorCode::INVALID_RESPONSE));
        std::weak_ptr<bool> alive = _alive;
        OpenBox("PopupMsgErrorBox", std::move(box), [this, alive](PopupHandle& handle) {
            if (alive.expired()) return;
            if (handle.ResultId() == POPUP_RESULT_ID::OK) OnExitButtonClicked();
        });
        return;
    }
    ResumeStage(*response);
}

// Applies the property data the answer carries, then confirms its transaction if it has an id. The
// confirmation's totals arrive later and overwrite the diamond counts.
void PopupGameResultContinueBase::ApplyWalletAndConfirm(const proto::ContinueGameRes& response) {
    const ResultPopupServices* s = Services();
    if (!s) return;
    if (s->myInfo && response.has_propertydata()) s->myInfo->UpdatePropertyInfo(response.propertydata());
    if (response.transactionid().empty() || !s->completeTransaction) return;
    // Both facts are copied now because the confirmation may arrive after the popup has closed;
    // the callback therefore captures no popup pointer.
    const bool paid = !_freeContinue;
    const bool time = IsTimeStage();
    s->completeTransaction({response.transactionid()},
                           [paid, time](const Error& error, std::int32_t total, std::int32_t free) {
                               const ResultPopupServices* now = ResultPopupLinks::Get();
                               if (!now || error.Type() != ErrorCode::NONE) return;
                               if (now->myInfo) now->myInfo->UpdateDiamonadInfo(total, free);
                               // Continues paid by ticket or event spend no diamonds, so they are
                               // not tracked as diamond spending.
                               if (!paid) return;
                               if (now->trackDiamondsEvent) {
                                   now->trackDiamondsEvent("U_GAME_CONTINUE", time ? "Timeplus" : "Movecount");
                               }
                               Flush();
                           });
}

// Carries out an accepted continue in two parts: bookkeeping at once, then after a delay the
// actual return to play. Until that delayed step the game state stays at Continue.
void PopupGameResultContinueBase::ResumeStage(const proto::ContinueGameRes& response) {
    const ResultPopupServices* s = Services();
    if (!s || !s->playInfo) return;
    GlobalPlayInfo& play = *s->playInfo;
    play.SetGameState(GameState::Continue);
    SetTrigger("Active");
    // A non-zero time limit marks a timed continue, for which a pause is sent first. The release
    // follows in the delayed step, on time stages.
    if (response.gametimelimit() != 0 && s->server) {
        proto::GamePause pause;
        pause.set_ispause(true);
        s->server->Send(pause);
    }
    if (!_useFreeContinueTicket && s->myInfo) {
        const proto::ItemCode ticket = IsTimeStage()   ? kContinueTimeplus
                                       : IsPillStage() ? kContinueMovecount
                                                       : proto::ITEM_CODE_NONE;
        // Takes one ticket off the local count, 3 becoming 2. A continue paid with diamonds finds
        // no ticket here and changes nothing, because an owned ticket would have made it free.
        if (ticket != proto::ITEM_CODE_NONE && s->myInfo->GetItemQuantity(ticket) >= 1) {
            proto::ItemData item = *s->myInfo->GetItem(ticket);
            item.set_quantity(item.quantity() - 1);
            s->myInfo->AddItem(ticket, item);
        }
    }
    if (PuxsPanelResult* panel = _panelResult.Get()) {
        if (PuxsGameField* field = panel->gameField()) field->PlayIngameBGM();
    }
    // The wallet first, then the confirmation's diamonds over it.
    ApplyWalletAndConfirm(response);
    // Counted by stage type, not by means of payment, so free and paid continues both add 1. Any
    // stage that is not a pill stage counts under the time item.
    play.usedItemCounts[IsPillStage() ? kContinueMovecount : kContinueTimeplus] += 1;
    play.continueLimitCount -= 1;
    // Copied out because the response is only a reference and may be gone when the delayed step
    // runs.
    const std::int32_t timeLimit = response.gametimelimit();
    const std::int32_t pills = response.pillmovelimitcount();
    StartWait(kResumeDelay, [this, timeLimit, pills] {
        const ResultPopupServices* now = Services();
        if (!now || !now->playInfo) return;
        GlobalPlayInfo& info = *now->playInfo;
        PuxsPanelResult* panel = _panelResult.Get();
        if (panel) panel->Hide();
        if (IsTimeStage() && now->server) {
            proto::GamePause pause;
            pause.set_ispause(false);
            now->server->Send(pause);
        }
        info.SetGameState(GameState::Play);
        if (timeLimit != 0) {
            // The extra second is added before converting to milliseconds: a limit of 15 gives (15
            // + 1) * 1000 = 16000. If an answer has both a time limit and pills, the time is used.
            info.SetGameTime(static_cast<std::int64_t>(static_cast<float>(timeLimit + 1) * 1000.0f));
        } else if (pills != 0) {
            info.User[0].moveCountLimit.SetValue(pills);
            info.isContinueByPillCount = true;
        }
        if (now->refreshSkillButton) now->refreshSkillButton();
        if (now->showExtraCountOrTimeEffect) now->showExtraCountOrTimeEffect();
        if (panel) {
            // The field is told after the state and the new limit are set, so its handler already
            // finds the resumed values.
            if (PuxsGameField* field = panel->gameField()) field->OnContinue();
        }
        Close(std::any());
    });
}

// ---- Closing ----

void PopupGameResultContinueBase::OnExitButtonClicked() {
    // While a request is outstanding its answer decides the outcome, so declining is refused. The
    // second test makes repeated presses harmless.
    if (_onContinueReq || _onClose) return;
    // Set before the delay starts, so that a success arriving during it updates the wallet but
    // does not resume the stage.
    _onClose = true;
    SetBlocker(true);
    SetTrigger("Close");
    PlaySound(KeyText(SOUND_COMMON::Click_1));
    StartWait(kCloseDelay, [this] {
        const MapInfo* map = CurrentMap();
        PuxsPanelResult* panel = _panelResult.Get();
        if (map && map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE) {
            if (panel) panel->Hide();
            const ResultPopupServices* s = Services();
            if (s && s->forceToClearAllMission) s->forceToClearAllMission();
        } else if (panel) {
            // An ordinary stage goes on to the panel's fail result, so the panel is not hidden
            // here as it is for a bonus stage.
            panel->ShowFail(0.0f, false);
        }
        Close(std::any());
    });
}

void PopupGameResultContinueBase::OpenNetErrorPopup() {
    PopupMsgBox::Args box;
    box.TitleFile = MS_FILE_TYPE::Base_Error;
    box.Title = "NetError_Title";
    box.MessageFile = MS_FILE_TYPE::Base_Error;
    box.Message = "NetError_Explain";
    box.Style = PopupMsgBox::Style::Ok;
    OpenBox("PopupMsgBox", std::move(box), {});
}

// The delay is a minimum. If a 0.5 s step loses its connection at 0.4 s and regains it at 2.0 s,
// the action runs at about 2.0 s.
engine::Task PopupGameResultContinueBase::CoWaitTimeAfterAction(double seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    // Without services there is no link to wait for: the step runs, so the
    // offer still ends.
    auto connected = engine::WaitUntil([this] {
        const ResultPopupServices* s = Services();
        return !s || s->connection.IsConnected();
    });
    co_await connected;
    if (action) action();
}

void PopupGameResultContinueBase::StartWait(double seconds, std::function<void()> action) {
    // On an inactive popup no task is started and the action does not run; it is not kept for
    // later.
    if (!gameObject().activeInHierarchy()) return;
    StartTask(CoWaitTimeAfterAction(seconds, std::move(action)));
}

// ---- World-map stages ----

void PopupGameResultContinue::ShowBox() {
    const ResultPopupServices* s = Services();
    const MapInfo* map = CurrentMap();
    if (!s || !s->myInfo || !map) return;
    const SingleGameInfo& progress = s->myInfo->singleGameInfo;
    const auto record = progress.GetStageData(map->mainIndex, map->subIndex, map->mapType);
    // A stage without a record counts as not cleared.
    const bool cleared = record && record->stage.clear();
    const bool hidden = !cleared && map->mapType == proto::GAME_MAP_TYPE_HIDDEN_STAGE;
    const bool crossway = !cleared && SingleGameInfo::IsSubStage(*map);
    SetActive(hiddenBoxPicture, hidden);
    SetActive(crosswayBoxPicture, crossway);
    // Exactly one of the two frames is visible. A cleared stage always gets the common one, since
    // both box flags require an uncleared stage.
    SetActive(commonMapFrame, !hidden && !crossway);
    SetActive(specialMapFrame, hidden || crossway);
    if (cleared) {
        _questionBoxShown = false;
        if (s->showQuestionBoxIcon) s->showQuestionBoxIcon(false);
        AdjustMissionPosition(MissionPosition::Center);
        return;
    }
    // The empty check keeps "no question box set" from matching a map whose id is also empty.
    _questionBoxShown = !progress.questionBoxStageId.empty() && map->id == progress.questionBoxStageId;
    if (s->showQuestionBoxIcon) s->showQuestionBoxIcon(_questionBoxShown);
    const bool anyBox = hidden || crossway || _questionBoxShown;
    // Any box moves the mission list to the left; without one it is centred.
    AdjustMissionPosition(anyBox ? MissionPosition::Left : MissionPosition::Center);
}

}  // namespace tavor
