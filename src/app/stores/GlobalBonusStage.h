#pragma once
// The bonus stage's admission figures of the day: free plays, then plays paid
// with a currency, up to the server's daily limits. The store asks the server
// for them, pulses `OnNotifyBonusStage` (true, then at once false) whenever
// they change, zeroes the day's counts when the daily reset passes, decides
// whether the play being started is a paid one, and gives the medal ratio of
// a paid play over a free one.
//
// Threading and re-entrancy: main thread only. Replies arrive from the
// request API's pump; the caller's callback and the pulse's watchers run
// there. A reply that arrives after the store is destroyed is dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Single.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/root/GlobalBase.h"
#include "app/play/UserData.h"
#include "engine/tasks/Observable.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class GlobalMaster;
class EventDailyLimitResetMessage;

class GlobalBonusStage final : public GlobalBase, public HookOwner {
public:
    static constexpr const char* kMapId = "7-10001-0";

    class BonusStageInfo {
    public:
        // With a record: received, counts, limits, price and currency from
        // it; without one: not received.
        void Update(const proto::BonusStageAdmissionInfo* info);
        // The day's free and paid counts to 0.
        void ResetData();
        BonusStageSatus BonusStageStatus() const;
        std::int32_t RemainPaidCount() const;
        // The play being started is paid: received, no free play left and a
        // paid one left.
        void OnClickStartBonusStage();
        static std::string MapId() { return kMapId; }

        bool bRecivedInfo = false;
        std::int32_t Price = 0;
        proto::ItemType PaymentType = proto::ITEM_TYPE_NONE;
        bool IsPaidPlay = false;
        std::int32_t curPaidCount = 0;
        std::int32_t paidMax = 0;
        std::int32_t curFreeCount = 0;
        std::int32_t freeMax = 0;
    };

    struct Services {
        // The main index of the player's highest single-player stage; none
        // while the progress has none. Required.
        std::function<std::optional<std::int32_t>()> highestStageMainIndex;

        void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("highestStageMainIndex", highestStageMainIndex); }
    };

    using ProgressCallback = std::function<void(proto::ErrorCode error)>;

    // The server and the master data must outlive the store.
    GlobalBonusStage(GameServerRequests& server, const GlobalMaster& master, Services services);
    ~GlobalBonusStage() override;
    GlobalBonusStage(const GlobalBonusStage&) = delete;
    GlobalBonusStage& operator=(const GlobalBonusStage&) = delete;

    std::string HookOwnerName() const override { return "GlobalBonusStage"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // Hears `EventDailyLimitResetMessage` on the bus; EndListen drops every
    // subscription of the store (also done by the destructor).
    void StartListen();
    void EndListen();

    // Without progress or master data: INVALID_BASE_DATA; below the minimum
    // level: BONUS_STAGE_BELOW_MIN_LEVEL; both without a request. Otherwise
    // one blocking request: no reply gives NETWORK_ERROR, a reply's error its
    // code, a good reply updates the figures, pulses and gives NONE. The
    // callback may be empty.
    void RequestBonusStageDailyProgress(ProgressCallback callback);

    BonusStageInfo& StageInfo() { return _stageInfo; }
    const BonusStageInfo& StageInfo() const { return _stageInfo; }
    // (paid medals / paid base) / (free medals / free base) in single
    // precision, shortest text; "0" without the system table or with a zero
    // divisor.
    std::string BonusRatio() const;

    engine::ReactiveProperty<bool> OnNotifyBonusStage{false};

private:
    void OnDailyLimitReset(const EventDailyLimitResetMessage& message);
    void Pulse();

    GameServerRequests& _server;
    const GlobalMaster& _master;
    Services _services;
    BonusStageInfo _stageInfo;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
