/*
 * Keeps the last admission figures received and derives from them which kind of play is open. A
 * request passes a local access check before it reaches the server; a good reply replaces the
 * figures and pulses, while the daily reset clears the counts alone and pulses too. Pending
 * replies share the alive flag with the store and test it before touching any member.
 */
#include "app/stores/GlobalBonusStage.h"

#include <algorithm>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "app/PubSubSystem.h"
#include "proto/rules/GameRuleConstants.h"

namespace tavor {

// ---- Figures ----------------------------------------------------------------

void GlobalBonusStage::BonusStageInfo::Update(const proto::BonusStageAdmissionInfo* info) {
    // Only the flag drops here. The old figures stay in place, but the status reads Invalid
    // because it tests the flag first.
    if (info == nullptr) {
        bRecivedInfo = false;
        return;
    }
    bRecivedInfo = true;
    freeMax = info->systemfreelimit();
    paidMax = info->systempaidlimit();
    curFreeCount = info->currentfreecount();
    curPaidCount = info->currentpaidcount();
    Price = info->admissionprice();
    PaymentType = info->admissionpaymenttype();
}

void GlobalBonusStage::BonusStageInfo::ResetData() {
    // Limits, price and the received flag stay, so a used-up day turns back to Free when freeMax
    // is above zero.
    curFreeCount = 0;
    curPaidCount = 0;
}

BonusStageSatus GlobalBonusStage::BonusStageInfo::BonusStageStatus() const {
    if (!bRecivedInfo) return BonusStageSatus::Invalid;
    // Free plays go first. With freeMax 1 and paidMax 3, counts of 1 free and 2 paid give Paid; 1
    // and 3 give Inactive.
    if (curFreeCount < freeMax) return BonusStageSatus::Free;
    if (curPaidCount < paidMax) return BonusStageSatus::Paid;
    return BonusStageSatus::Inactive;
}

std::int32_t GlobalBonusStage::BonusStageInfo::RemainPaidCount() const {
    // The 64-bit subtraction cannot overflow, and a count above the limit gives zero: paidMax 3
    // with 5 played is 0, not -2.
    return std::max<std::int64_t>(0, std::int64_t{paidMax} - curPaidCount);
}

void GlobalBonusStage::BonusStageInfo::OnClickStartBonusStage() {
    // Same condition as the Paid status, but stored: a reply or daily reset that changes the
    // counts later leaves this answer as it was at the start.
    IsPaidPlay = bRecivedInfo && curFreeCount >= freeMax && curPaidCount < paidMax;
}

// ---- Store ------------------------------------------------------------------

GlobalBonusStage::GlobalBonusStage(GameServerRequests& server, const GlobalMaster& master, Services services)
    : _server(server), _master(master), _services(std::move(services)) {}

GlobalBonusStage::~GlobalBonusStage() {
    *_alive = false;
    EndListen();
}

void GlobalBonusStage::StartListen() {
    PubSubSystem::AddListener<EventDailyLimitResetMessage>(this, &GlobalBonusStage::OnDailyLimitReset);
}

void GlobalBonusStage::EndListen() { PubSubSystem::RemoveAllListeners(this); }

void GlobalBonusStage::OnDailyLimitReset(const EventDailyLimitResetMessage&) {
    _stageInfo.ResetData();
    Pulse();
}

void GlobalBonusStage::Pulse() {
    OnNotifyBonusStage.SetValue(true);
    OnNotifyBonusStage.SetValue(false);
}

void GlobalBonusStage::RequestBonusStageDailyProgress(ProgressCallback callback) {
    // Holds the callback by reference, so it serves only the early exits; the request below moves
    // the callback into its reply handler.
    auto answer = [&callback](proto::ErrorCode code) {
        if (callback) callback(code);
    };
    const auto highest = _services.highestStageMainIndex ? _services.highestStageMainIndex() : std::nullopt;
    const auto& master = _master.MasterData();
    const proto::ErrorCode access =
        CheckBonusStageAccess(master.has_systembasedata() ? &master.systembasedata() : nullptr, highest.has_value(),
                              highest.value_or(0));
    if (access != proto::NONE) {
        answer(access);
        return;
    }
    _server.Request<proto::BonusStageDailyProgressRes>(
        proto::BonusStageDailyProgressReq(),
        [this, alive = _alive, callback = std::move(callback)](std::optional<proto::BonusStageDailyProgressRes> res) {
            // Must come first, since `this` may no longer exist; the flag is readable because the
            // handler owns a share of it.
            if (!*alive) return;
            proto::ErrorCode code = proto::NONE;
            if (!res) {
                code = proto::NETWORK_ERROR;
            } else if (res->error() != proto::NONE) {
                code = res->error();
            } else {
                // A reply without admission info still pulses and answers NONE, but leaves the
                // status Invalid.
                _stageInfo.Update(res->has_admissioninfo() ? &res->admissioninfo() : nullptr);
                Pulse();
            }
            // Tested again because a watcher run by the pulse may have destroyed the store.
            if (callback && *alive) callback(code);
        },
        true);
}

std::string GlobalBonusStage::BonusRatio() const {
    const auto& master = _master.MasterData();
    return BonusRatioText(master.has_systembasedata() ? &master.systembasedata() : nullptr);
}

}  // namespace tavor
