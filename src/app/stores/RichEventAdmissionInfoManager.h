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

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class RichEventAdmissionInfoManager final : public GlobalBase {
public:
    using Record = std::shared_ptr<const proto::RichEventAdmissionInfo>;
    using Callback = std::function<void(const Record& record)>;

    // The server must outlive the manager.
    explicit RichEventAdmissionInfoManager(GameServerRequests& server);
    ~RichEventAdmissionInfoManager() override;
    RichEventAdmissionInfoManager(const RichEventAdmissionInfoManager&) = delete;
    RichEventAdmissionInfoManager& operator=(const RichEventAdmissionInfoManager&) = delete;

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

private:
    void OnReceivedAdmissionInfo(const std::optional<proto::RichEventAdmissionInfoRes>& answer);

    GameServerRequests& _server;
    std::map<std::string, Record, std::less<>> _infoMap;
    std::vector<Record> _infoList;
    bool _isRequesting = false;
    std::vector<std::pair<std::string, Callback>> _callbackList;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
