#pragma once
// The admission records of the event world, one per event id, as the game
// server answers `RichEventAdmissionInfoReq`. The lobby's entry icon and
// event rows and the event world's stages and progress panel ask it for a
// record and test it with `IsFinished` / `IsClosed` on the server clock
// (proto/RichEventAdmission.h).
//
// A lookup that misses asks the server again, one request at a time; while
// one is in flight further misses wait for its answer. A successful answer
// replaces all records (in list order, by `eventId`); an error or no answer
// keeps them. Pending callbacks are answered from the records after every
// answer, and dropped when their id is still missing.
//
// `LoadEventWorld` starts the event world's scene when the service gate
// lets it (the gate shows its own notice otherwise). The client runs one
// manager, reached through `GetInstance` while it lives.
//
// Threading and re-entrancy: main thread only. Callbacks run either inside
// `GetAdmissionInfo` (the id is held) or inside the server's answer callback.
// Records are shared: one handed out stays valid after a rebuild. Answers
// that arrive after the manager is destroyed are dropped.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Event.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/root/GlobalBase.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/RichEventAdmission.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class RichEventAdmissionInfoManager final : public GlobalBase, public HookOwner {
public:
    using Record = std::shared_ptr<const proto::RichEventAdmissionInfo>;
    using Callback = std::function<void(const Record& record)>;

    static constexpr const char* ASTRINE_EVENT_ID = kAstrineEventId;

    struct Services {
        // The service gate: true when the game may go on (it shows its own
        // maintenance or update notice otherwise). Required.
        std::function<bool()> checkServiceAvailable;
        // Starts loading the event world's scene through the scene loader.
        // Required.
        std::function<void()> loadEventWorldScene;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("checkServiceAvailable", checkServiceAvailable).Need("loadEventWorldScene", loadEventWorldScene);
        }
    };

    // The server must outlive the manager.
    explicit RichEventAdmissionInfoManager(GameServerRequests& server, Services services = {});
    ~RichEventAdmissionInfoManager() override;
    RichEventAdmissionInfoManager(const RichEventAdmissionInfoManager&) = delete;
    RichEventAdmissionInfoManager& operator=(const RichEventAdmissionInfoManager&) = delete;

    // The manager the client runs (made the current one by `SetInstance`), or
    // null. A manager destroyed while current leaves none.
    static RichEventAdmissionInfoManager* GetInstance();
    static void SetInstance(RichEventAdmissionInfoManager* manager);

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "RichEventAdmissionInfoManager"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // Drops pending callbacks and the records, then asks the server.
    void OnStart() override;

    // The record of the id, or null (and a request) when it is not held.
    Record GetAdmissionInfo(std::string_view eventId);
    // Calls back at once when the id is held; otherwise after the next answer
    // that holds it (never, when that answer lacks it).
    void GetAdmissionInfo(std::string_view eventId, Callback callback);
    // The record at that position of the answer's list, or null (and a
    // request).
    Record GetAdmissionInfo(int index);
    int GetAdmissionInfoCount() const { return static_cast<int>(_infoMap.size()); }

    // Sends `RichEventAdmissionInfoReq` unless one is in flight.
    void RequestAdmissionInfo();
    bool IsRequesting() const { return _isRequesting; }

    // Loads the event world when the service gate allows; there is one event
    // world scene, whatever the id.
    void LoadEventWorld(std::string_view eventId = ASTRINE_EVENT_ID);

    // The player bought admission to the event (the server's answer said so);
    // kept for the run.
    void SetPaid(std::string_view eventId);
    bool IsPaid(std::string_view eventId) const;

private:
    void OnReceivedAdmissionInfo(const std::optional<proto::RichEventAdmissionInfoRes>& answer);

    GameServerRequests& _server;
    Services _services;
    std::vector<std::string> _paidEvents;
    std::map<std::string, Record, std::less<>> _infoMap;
    std::vector<Record> _infoList;
    bool _isRequesting = false;
    std::vector<std::pair<std::string, Callback>> _callbackList;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The admission record's moments on the root's server clock (false without
// a record, without the root or before its clock has a value).
struct RichEventAdmissionInfoExtensions {
    static bool IsFinished(const proto::RichEventAdmissionInfo* record);
    static bool IsClosed(const proto::RichEventAdmissionInfo* record);
    static bool IsFinished(const RichEventAdmissionInfoManager::Record& record) { return IsFinished(record.get()); }
    static bool IsClosed(const RichEventAdmissionInfoManager::Record& record) { return IsClosed(record.get()); }
};

struct AstrineEventInfoResExtensions {
    // Some main star-piece reward is reached and not received.
    static bool IsRewardToReceiveExist(const proto::RichEventInfoRes& info) {
        return tavor::IsRewardToReceiveExist(info);
    }
};

}  // namespace tavor
