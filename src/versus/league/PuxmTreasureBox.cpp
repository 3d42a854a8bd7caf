/*
 * Drives the treasure box of the versus lobby: it asks for the box state, draws it as unknown,
 * openable or cooling down, and starts openings and diamond resets. RequestSyncLeagueBoxRewardTime
 * starts a sync, the request object does the asking, and its hooks lead back into OnStateArrived
 * and SetTreasureBoxProperty, the central redraw. The pending flag keeps syncs from overlapping,
 * and the running flag keeps the countdown loop alive. BindRequestHooks ties the request object to
 * this view.
 */
#include "versus/league/PuxmTreasureBox.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "app/play/GameState.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/sound/SoundKeys.h"
#include "assets/text/NumberExtensions.h"
#include "engine/Engine.h"
#include "foundation/values/TextFormat.h"
#include "proto/messages/MasterRowLookup.h"
#include "ui/util/UIUtilities.h"
#include "versus/league/PuxmTreasureBoxReward.h"

namespace tavor {

namespace {

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->interactable = on;
}

void SetFill(const engine::Ref<engine::Image>& image, float fill) {
    if (engine::Image* i = image.Get()) i->SetFillAmount(fill);
}

}  // namespace

PuxmTreasureBox::~PuxmTreasureBox() { *_alive = false; }

void PuxmTreasureBox::DeclareRequired(RequiredHooks& hooks) const {
    DeclareInstalled(hooks, _services);
    hooks.Need("requests", _requests.get());
}

// The hooks hold a Ref and resolve it when called, not when bound, so a call that finds no box
// does nothing.
void PuxmTreasureBox::BindRequestHooks(LeagueBoxRequests::Services& services) {
    engine::Ref<PuxmTreasureBox> self(this);
    services.refreshBox = [self] {
        if (PuxmTreasureBox* box = self.Get()) box->SetTreasureBoxProperty();
    };
    services.onOpened = [self](const LeagueBoxOpening& opening) {
        if (PuxmTreasureBox* box = self.Get()) box->OnOpened(opening);
    };
    services.onPicksClosed = [self] {
        PuxmTreasureBox* box = self.Get();
        if (PuxmTreasureBoxReward* reward = box ? box->boxReward.Get() : nullptr) reward->OnPicksClosed();
    };
    services.onStateArrived = [self] {
        if (PuxmTreasureBox* box = self.Get()) box->OnStateArrived();
    };
    services.askAgain = [self] {
        if (PuxmTreasureBox* box = self.Get()) box->RequestSyncLeagueBoxRewardTime();
    };
    // Takes off the panel that OnOpenBox put up; otherwise it would stay after a failed open.
    services.onOpenFailed = [self] {
        if (PuxmTreasureBox* box = self.Get()) SetObjectActive(box->objNoTouchPanel, false);
    };
}

// ---- Lifecycle ----

void PuxmTreasureBox::Start() {
    // Both price buttons lead to the same handler, which works out for itself whether a sale is
    // on.
    if (objEventCooltime) {
        if (btnNormalCost) btnNormalCost->onClick.Subscribe([this] { OnResetCost(); }).AddTo(lifetime());
        if (btnSaleCost) btnSaleCost->onClick.Subscribe([this] { OnResetCost(); }).AddTo(lifetime());
    }
    if (btnBoxRewradInfo) btnBoxRewradInfo->gameObject().SetActive(false);
    if (btnOpenBox) btnOpenBox->onClick.Subscribe([this] { OnOpenBox(); }).AddTo(lifetime());
    if (GlobalMyInfo* me = _services ? _services->myInfo : nullptr) {
        // The grade number is used directly as the box kind, so grade 3 picks the ELeagueBox value
        // 3. The state is redrawn as well, since the grade decides which box is shown.
        me->leagueGrade
            .Subscribe([this](const std::int32_t& grade) {
                if (LeagueBox* box = imgBox.Get()) box->SetBox(static_cast<ELeagueBox>(grade));
                SetTreasureBoxProperty();
            })
            .AddTo(lifetime());
        // A changed balance can turn a reset from payable to unpayable or back, so the price views
        // are redrawn without touching the countdown.
        me->diamonds.Subscribe([this](const std::int32_t&) { UpdateLeagueBoxCooltime(); }).AddTo(lifetime());
    }
    if (_services) {
        // The current value is delivered first; only a change to true syncs.
        auto last = std::make_shared<std::optional<bool>>();
        _services->relogin
            .Subscribe([this, last](bool on) {
                // For the values false, true, true, the first is just remembered, the second syncs
                // and the third is ignored. A first value of true also syncs.
                const bool changed = !last->has_value() || **last != on;
                *last = on;
                if (!changed || !on) return;
                // Cleared first, because a flag left from an earlier request would make the sync
                // below return at once.
                bPendingLeagueBoxRewardTime = false;
                RequestSyncLeagueBoxRewardTime();
            })
            .AddTo(lifetime());
    }
    // Back from a pause: the box may have changed meanwhile.
    engine::Engine::Instance()
        .application()
        .PauseChanged()
        .Subscribe([this](const bool& paused) {
            if (!paused && !bPendingLeagueBoxRewardTime) RequestSyncLeagueBoxRewardTime();
        })
        .AddTo(lifetime());
    // When the relogin subscription has already started a sync, the pending flag turns this one
    // away, so the state is not asked for twice.
    RequestSyncLeagueBoxRewardTime();
}

void PuxmTreasureBox::OnDisable() {
    // Disabling ends the tasks; a later sync starts afresh.
    _syncTask = {};
    // The ended task may not have asked yet, so no answer would come to clear the flag, and it
    // would keep turning syncs away until the next relogin.
    bPendingLeagueBoxRewardTime = false;
}

void PuxmTreasureBox::OnDestroy() { *_alive = false; }

void PuxmTreasureBox::StopAllBoxTasks() {
    StopAllTasks();
    if (PuxmTreasureBoxReward* reward = boxReward.Get()) reward->StopAllTasks();
}

// ---- Lobby calls ----

void PuxmTreasureBox::SetTreasureBox(PuxmMainScene* mainScene) {
    _mainScene = engine::Ref<PuxmMainScene>(mainScene);
    const GlobalPlayInfo* play = PlayInfo();
    // The panel stays as it is while keys or coins from the last game are still counted here.
    if (play != nullptr && play->getBoxKey == 0 && play->multiGetCoin == 0) SetObjectActive(objNoTouchPanel, false);
    if (play == nullptr || play->gameState.Value() != GameState::Rematch) {
        if (PuxmTreasureBoxReward* reward = boxReward.Get()) reward->gameObject().SetActive(false);
    }
}

// Redraws the whole box from the state held by the request object, and can be called at any time.
// During a rematch it leaves the views alone; without a state it falls back to the unknown look.
void PuxmTreasureBox::SetTreasureBoxProperty() {
    const GlobalPlayInfo* play = PlayInfo();
    if (play != nullptr && play->gameState.Value() == GameState::Rematch) return;
    if (!_requests || !_requests->HasBoxState()) {
        ShowAbnormal();
        return;
    }
    _boxState = _requests->IsCooldown() ? BOX_STATE::COOL_TIME : BOX_STATE::POSSIBLE_OPEN;
    // The old countdown is ended before the new look is chosen, so repeated refreshes never leave
    // two timers writing the time. ShowCoolTime starts a fresh one when needed.
    bRunningCooltime = false;
    StopTask(_timerTask);
    if (_boxState == BOX_STATE::POSSIBLE_OPEN) {
        ShowPossibleOpen();
    } else {
        ShowCoolTime();
    }
    UpdateLeagueBoxCooltime();
}

// The look while no box state is known: zero keys, an empty gauge, no price or time, and a button
// that cannot be pressed.
void PuxmTreasureBox::ShowAbnormal() {
    StopTask(_timerTask);
    bRunningCooltime = false;
    UIHelper::SetText(textKeyCount, FormatText(kKeyTextFormat, 0, 0));
    SetFill(imgBoxGauge, 0.0f);
    SetInteractable(btnOpenBox, false);
    SetObjectActive(objGuageRoot, false);
    SetObjectActive(objOpenState, false);
    SetObjectActive(objRunningState, true);
    SetObjectActive(objEventCooltime, false);
    SetObjectActive(objNormalCooltime, false);
}

void PuxmTreasureBox::ShowPossibleOpen() {
    const LeagueBoxData& data = _services->myInfo->leagueBoxData;
    const std::int32_t keys = data.currentLeagueKey;
    const std::int32_t max = data.leageKeyMax;
    UIHelper::SetText(textKeyCount, FormatText(kKeyTextFormat, keys, max));
    // A small share is lifted to 0.2 so the gauge is visibly started: 1 key of 10 gives 0.2 rather
    // than 0.1, while 5 of 10 gives 0.5. Zero keys or a zero maximum gives 0, which also avoids
    // dividing by zero.
    const float fill =
        keys != 0 && max != 0 ? std::max(0.2f, static_cast<float>(keys) / static_cast<float>(max)) : 0.0f;
    SetFill(imgBoxGauge, fill);
    const bool openable = data.IsOpenLeagueBox();
    // The animation and the sound start again on each refresh that finds the box openable, not
    // just on the first.
    if (openable) {
        if (animBox) animBox->Play("AN_Box_M_Active");
        if (_services) _services->sounds.Effect(SOUND_MAIN_PUXM::Box_Shining);
    } else if (animBox) {
        animBox->Play("AN_Box_M_Idle");
    }
    SetObjectActive(objOpenState, openable);
    SetObjectActive(objRunningState, !openable);
    SetObjectActive(objGuageRoot, true);
    SetInteractable(btnOpenBox, openable);
}

void PuxmTreasureBox::ShowCoolTime() {
    SetObjectActive(objGuageRoot, false);
    SetObjectActive(objOpenState, false);
    SetObjectActive(objRunningState, false);
    SetInteractable(btnOpenBox, false);
    if (animBox) animBox->Play("AN_Box_M_Idle");
    SetFill(imgBoxGauge, 0.0f);
    // Set before the timer starts, because the loop in CoTimer runs only while this is true.
    bRunningCooltime = true;
    // An inactive object gets no timer; the time is then written once, below, and stands until the
    // next refresh.
    if (gameObject().activeInHierarchy()) _timerTask = StartTask(CoTimer());
    ShowRemaining();
}

// Splits whole seconds and drops the rest: 3,725,900 ms is 3725 s, shown as 1 hour, 2 minutes, 5
// seconds. Hours are not wrapped at 24, so 90,000 s shows 25 hours.
void PuxmTreasureBox::ShowRemaining() {
    const std::int64_t left = _requests ? _requests->CooldownLeftMilliseconds() : 0;
    const std::int64_t seconds = left / 1000;
    UpdateCooltime(seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

engine::Task PuxmTreasureBox::CoTimer() {
    // The first pass is the refresh's own display; the ticks follow.
    co_await engine::WaitForSeconds(1.0);
    while (bRunningCooltime) {
        if (!_requests || !_requests->IsCooldown()) {
            // Zero is written and left for one frame before the redraw replaces the countdown. The
            // loop then returns, because that redraw may have started a new timer.
            UpdateCooltime(0, 0, 0);
            co_await engine::NextFrame();
            SetTreasureBoxProperty();
            co_return;
        }
        ShowRemaining();
        co_await engine::WaitForSeconds(1.0);
    }
}

void PuxmTreasureBox::UpdateCooltime(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
    const std::string text = FormatText(kCooltimeFormat, hours, minutes, seconds);
    // The time goes to one of two texts: the plain one when resets are disabled in the master data
    // or the state carries no reset offer, otherwise the one beside the price.
    const bool timeOnly = !_services->master->MasterData().systembasedata().leagueboxcooltimeresetenable() ||
                          !_services->myInfo->leagueBoxData.cooltimeData().has_value();
    UIHelper::SetText(timeOnly ? txtNormalCooltime : txtEventCooltime, text);
}

bool PuxmTreasureBox::IsSaleLeagueBoxCooltime() const { return _requests && _requests->IsResetSale(); }

// Chooses the price views from the group that the request object works out. It does nothing
// without a box state or when either root view is absent.
void PuxmTreasureBox::UpdateLeagueBoxCooltime() {
    using Group = LeagueBoxRequests::ResetPriceGroup;
    if (!_requests || !_requests->HasBoxState() || !objEventCooltime || !objNormalCooltime) return;
    const Group group = _requests->PriceGroup();
    if (group == Group::None) {
        SetObjectActive(objEventCooltime, false);
        SetObjectActive(objNormalCooltime, false);
        return;
    }
    if (group == Group::TimeOnly) {
        SetObjectActive(objUnableCost, false);
        SetObjectActive(objNormalCost, false);
        SetObjectActive(objUnableSaleCost, false);
        SetObjectActive(objSaleCost, false);
        SetObjectActive(objEventCooltime, false);
        SetObjectActive(objNormalCooltime, true);
        return;
    }
    SetObjectActive(objEventCooltime, true);
    SetObjectActive(objNormalCooltime, false);
    // The pair of the other price kind is left as it is.
    switch (group) {
        case Group::SaleBuy:
        case Group::SaleUnable:
            SetObjectActive(objUnableSaleCost, group == Group::SaleUnable);
            SetObjectActive(objSaleCost, group == Group::SaleBuy);
            break;
        default:
            SetObjectActive(objUnableCost, group == Group::NormalUnable);
            SetObjectActive(objNormalCost, group == Group::NormalBuy);
            break;
    }
    // All price texts are written, whichever pair is visible. Without an offer both prices read 0.
    const auto& offer = _services->myInfo->leagueBoxData.cooltimeData();
    const std::string original = NumberExtensions::ToLocalizedString(offer ? offer->originalcost() : 0);
    const std::string sale = NumberExtensions::ToLocalizedString(offer ? offer->salecost() : 0);
    UIHelper::SetText(txtNormalCost, original);
    UIHelper::SetText(txtUnableCost, original);
    UIHelper::SetText(txtUnableOriginalCost, original);
    UIHelper::SetText(txtSaleOriginalCost, original);
    UIHelper::SetText(txtUnableSaleCost, sale);
    UIHelper::SetText(txtSaleSaleCost, sale);
    if (dotUnableTag) dotUnableTag->SetTag(ReddotBase::TAG_TYPE::Sale);
    if (dotSaleTag) dotSaleTag->SetTag(ReddotBase::TAG_TYPE::Sale);
}

// ---- State sync ----

void PuxmTreasureBox::RequestSyncLeagueBoxRewardTime() {
    const GlobalPlayInfo* play = PlayInfo();
    if (play != nullptr && play->gameState.Value() == GameState::MatchingWait) return;
    if (bPendingLeagueBoxRewardTime || !_requests) return;
    StopTask(_syncTask);
    // This check comes before the flag is set, so an inactive box does not stay marked as waiting
    // for an answer it never asked for.
    if (!gameObject().activeInHierarchy()) return;
    bPendingLeagueBoxRewardTime = true;
    _syncTask = StartTask(CoSyncRewardTime());
}

// Waits for the connection instead of failing, checking again after each pause. The pending flag
// is already set, so further sync calls while offline do not queue more requests.
engine::Task PuxmTreasureBox::CoSyncRewardTime() {
    while (!_services || !_services->isOnline || !_services->isOnline()) co_await engine::WaitForSeconds(kOnlineCheckSeconds);
    co_await engine::NextFrame();
    // Shown before asking, so that OnStateArrived hides it even if the answer comes during the
    // call.
    _services->indicator.Show(INDICATOR_TYPE::MINI);
    _requests->AskBoxState();
}

// Ends the span in which syncs are turned away. The drawing itself is left to the refreshBox hook.
void PuxmTreasureBox::OnStateArrived() {
    bPendingLeagueBoxRewardTime = false;
    if (_services) _services->indicator.Hide();
}

// ---- Opening ----

void PuxmTreasureBox::OnOpenBox() {
    if (!_requests || !_requests->CanOpen()) return;
    // Put up before the request goes out, so that a failure reported during the call finds it
    // there to take off.
    SetObjectActive(objNoTouchPanel, true);
    if (_services) _services->sounds.Effect(SOUND_COMMON::Click_1);
    _requests->Open();
}

void PuxmTreasureBox::OnOpened(const LeagueBoxOpening& opening) {
    if (PuxmTreasureBoxReward* reward = boxReward.Get()) reward->ShowBoxReward(opening, _mainScene.Get());
}

// Follows the player's grade to its league row, from there to the box type, and from the box row
// to the reward group that the list opens with. A gap in that chain reports an invalid response
// and opens nothing.
void PuxmTreasureBox::OnShowRewardDetail() {
    const GlobalMaster* master = _services->master;
    const auto* league = master->GetLeagueInfoFromGrade(_services->myInfo->leagueGrade.Value());
    const auto* row = league != nullptr ? master->GetLeagueBoxData(league->leagueboxtypeid()) : nullptr;
    if (row == nullptr) {
        if (_services && _services->showError) _services->showError(proto::INVALID_RESPONSE);
        return;
    }
    if (_services) _services->sounds.Effect(SOUND_COMMON::Click_1);
    if (_services && _services->openRewardList) _services->openRewardList(row->rewardgroupid());
}

// ---- Diamond reset ----

void PuxmTreasureBox::OnResetCost() {
    if (!_requests) return;
    if (_services) _services->sounds.Effect(SOUND_COMMON::Click_1);
    const auto& offer = _services->myInfo->leagueBoxData.cooltimeData();
    ResetConfirmArgs args;
    args.productData.payType = ResetConfirmArgs::kPayTypeDiamond;
    args.productData.payItemCode = proto::ITEM_CODE_NONE;
    // Both prices are handed over and the sale flag tells the popup which one counts. Without an
    // offer they are 0.
    args.productData.fixedPrice = offer ? offer->originalcost() : 0;
    args.productData.discountPrice = offer ? offer->salecost() : 0;
    args.productData.onSale = IsSaleLeagueBoxCooltime();
    // Nothing is sent until the popup answers; a cancel ends here without a request. The request
    // object is checked again because the answer comes later than the tap.
    _services->openResetConfirm(args, [this, alive = std::weak_ptr<bool>(_alive)](bool ok) {
        if (alive.expired() || !ok || !_requests) return;
        _services->sounds.Effect(SOUND_COMMON::SFX_Button_Pay_Success01);
        _requests->ResetCooldown({});
    });
}

// ---- Key trails ----

void PuxmTreasureBox::GetBoxKey() {
    GlobalPlayInfo* play = PlayInfo();
    if (play == nullptr || play->getBoxKey <= 0) return;
    const std::int32_t n = play->getBoxKey;
    SetObjectActive(objNoTouchPanel, true);
    const engine::Vector3 from = trEffctTrailStart ? trEffctTrailStart->position() : engine::Vector3{};
    const engine::Vector3 to = imgKey ? imgKey->transform().position() : engine::Vector3{};
    // Shared by all the callbacks, because they run after this method has returned. With 3 keys,
    // the landing that raises it to 3 triggers the redraw, whichever trail that is.
    auto landed = std::make_shared<std::int32_t>(0);
    for (std::int32_t i = 0; i < n; ++i) {
        _services->showTrail(Effect_Particle_Type::MULTI_GET_KEY_TRAIL, from, to, static_cast<float>(i) * kTrailGap,
                            kTrailFlight, 1.0f, [this, alive = std::weak_ptr<bool>(_alive), landed, n, to] {
                                if (alive.expired()) return;
                                _services->showParticle(Effect_Particle_Type::MULTI_GET_KEY_EFFECT, to);
                                _services->sounds.Effect(SOUND_MAIN_PUXM::Key_Shining);
                                if (++*landed == n) SetTreasureBoxProperty();
                            });
    }
    // The keys count as shown from here, so a second call does not replay them. The callbacks use
    // the copy in n and are not affected.
    play->getBoxKey = 0;
    // An earlier wait is stopped so that it cannot hide the panel while the new trails are flying.
    StopTask(_panelTask);
    if (gameObject().activeInHierarchy()) {
        // The wait runs one gap past the last landing: with 3 keys the last trail lands after 2
        // gaps plus the flight, and the panel goes after 3 gaps plus the flight.
        _panelTask = StartTask(CoHidePanelAfter(static_cast<double>(n) * kTrailGap + kTrailFlight));
    }
}

engine::Task PuxmTreasureBox::CoHidePanelAfter(double seconds) {
    co_await engine::WaitForSeconds(seconds);
    SetObjectActive(objNoTouchPanel, false);
}

}  // namespace tavor
