/*
 * Caches the event admission records and answers lookups from the cache, asking the server on a
 * miss. The lookups funnel into RequestAdmissionInfo, whose answer comes back through
 * OnReceivedAdmissionInfo, which rebuilds the map and the list together and then serves the queued
 * callbacks. The in-flight flag and the shared alive token tie these steps together.
 */
#include "app/stores/RichEventAdmissionInfoManager.h"

#include <algorithm>

#include "app/root/Global.h"
#include "proto/messages/ReplyErrors.h"

namespace tavor {

namespace {

RichEventAdmissionInfoManager* g_current = nullptr;

std::optional<ServerTime> RootClock() {
    const Global* root = Global::GetInstance();
    return root ? root->ServerClock() : std::nullopt;
}

}  // namespace

bool RichEventAdmissionInfoExtensions::IsFinished(const proto::RichEventAdmissionInfo* record) {
    return record != nullptr && tavor::IsFinished(record, RootClock());
}

bool RichEventAdmissionInfoExtensions::IsClosed(const proto::RichEventAdmissionInfo* record) {
    return record != nullptr && tavor::IsClosed(record, RootClock());
}

RichEventAdmissionInfoManager::RichEventAdmissionInfoManager(GameServerRequests& server, Services services)
    : _server(server), _services(std::move(services)) {}

RichEventAdmissionInfoManager::~RichEventAdmissionInfoManager() {
    *_alive = false;
    // Only the current manager clears the pointer, so destroying a replaced one leaves its
    // successor reachable.
    if (g_current == this) g_current = nullptr;
}

RichEventAdmissionInfoManager* RichEventAdmissionInfoManager::GetInstance() { return g_current; }

void RichEventAdmissionInfoManager::SetInstance(RichEventAdmissionInfoManager* manager) { g_current = manager; }

void RichEventAdmissionInfoManager::LoadEventWorld(std::string_view) {
    // An unset gate counts as a refusal: the scene is not loaded.
    if (!_services.checkServiceAvailable || !_services.checkServiceAvailable()) return;
    if (_services.loadEventWorldScene) _services.loadEventWorldScene();
}

void RichEventAdmissionInfoManager::SetPaid(std::string_view eventId) {
    if (!IsPaid(eventId)) _paidEvents.emplace_back(eventId);
}

bool RichEventAdmissionInfoManager::IsPaid(std::string_view eventId) const {
    return std::find(_paidEvents.begin(), _paidEvents.end(), eventId) != _paidEvents.end();
}

void RichEventAdmissionInfoManager::OnStart() {
    _callbackList.clear();
    _infoMap.clear();
    _infoList.clear();
    // If a request is already in flight no second one goes out; the answer to the earlier one then
    // fills the emptied records.
    RequestAdmissionInfo();
}

RichEventAdmissionInfoManager::Record RichEventAdmissionInfoManager::GetAdmissionInfo(std::string_view eventId) {
    const auto it = _infoMap.find(eventId);
    if (it != _infoMap.end()) return it->second;
    RequestAdmissionInfo();
    return nullptr;
}

void RichEventAdmissionInfoManager::GetAdmissionInfo(std::string_view eventId, Callback callback) {
    const auto it = _infoMap.find(eventId);
    if (it != _infoMap.end()) {
        if (callback) callback(it->second);
        return;
    }
    // Queued before the request is made, so the pair is already in the list whenever the answer
    // comes.
    if (callback) _callbackList.emplace_back(std::string(eventId), std::move(callback));
    RequestAdmissionInfo();
}

RichEventAdmissionInfoManager::Record RichEventAdmissionInfoManager::GetAdmissionInfo(int index) {
    if (index >= 0 && index < static_cast<int>(_infoList.size())) return _infoList[static_cast<std::size_t>(index)];
    RequestAdmissionInfo();
    return nullptr;
}

void RichEventAdmissionInfoManager::RequestAdmissionInfo() {
    if (_isRequesting) return;
    _isRequesting = true;
    _server.Request<proto::RichEventAdmissionInfoRes>(
        proto::RichEventAdmissionInfoReq{},
        [this, alive = _alive](std::optional<proto::RichEventAdmissionInfoRes> answer) {
            // The token is captured by value and so outlives the manager; it must be tested before
            // any member is touched.
            if (*alive) OnReceivedAdmissionInfo(answer);
        },
        false);
}

void RichEventAdmissionInfoManager::OnReceivedAdmissionInfo(
    const std::optional<proto::RichEventAdmissionInfoRes>& answer) {
    // Reset before the callbacks run, so that a lookup missing inside one of them can send a new
    // request.
    _isRequesting = false;
    if (ReplyError(answer) == proto::NONE) {
        _infoMap.clear();
        _infoList.clear();
        for (const proto::RichEventAdmissionInfo& info : answer->eventadmissioninfolist()) {
            auto record = std::make_shared<const proto::RichEventAdmissionInfo>(info);
            // Should an id occur twice, the map keeps the last record while the list keeps both:
            // ids A, B, A give two map entries and three list entries.
            _infoMap[info.eventid()] = record;
            _infoList.push_back(std::move(record));
        }
    }
    // A callback may ask again (and so queue new pending pairs): take the
    // list first.
    auto pending = std::move(_callbackList);
    _callbackList.clear();
    const auto alive = _alive;
    for (auto& [eventId, callback] : pending) {
        // Looked up afresh for each pair, since an earlier callback may have changed the map.
        const auto it = _infoMap.find(eventId);
        if (it == _infoMap.end()) continue;
        // This copy keeps the record alive even if the callback causes the map to be cleared.
        const Record record = it->second;
        callback(record);
        // After a callback has destroyed the manager, _infoMap is gone; only the local list and
        // token may still be used.
        if (!*alive) return;
    }
}

}  // namespace tavor
