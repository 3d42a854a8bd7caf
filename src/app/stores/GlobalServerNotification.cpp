/*
 * Collects the codes pushed by the server and follows up each non-empty notice with a service
 * check where the scene permits. StartListen routes notices into OnReceivedNotifications, which
 * fills the same list that the add, query and remove methods work on. The subscription captures
 * this object, so it has to end before the object does.
 */
#include "app/stores/GlobalServerNotification.h"

#include <algorithm>

namespace tavor {

GlobalServerNotification::GlobalServerNotification(ContentManagement& contents, Services services)
    : _contents(contents), _services(std::move(services)) {}

GlobalServerNotification::~GlobalServerNotification() { EndListen(); }

void GlobalServerNotification::AddNotification(proto::NotiMsgCode code) {
    if (!HasNotification(code)) _pending.push_back(code);
}

bool GlobalServerNotification::HasNotification(proto::NotiMsgCode code) const {
    return std::find(_pending.begin(), _pending.end(), code) != _pending.end();
}

void GlobalServerNotification::RemoveNotification(proto::NotiMsgCode code) {
    _pending.erase(std::remove(_pending.begin(), _pending.end(), code), _pending.end());
}

void GlobalServerNotification::OnReceivedNotifications(const proto::NoticeSigS& notice) {
    if (notice.notimsg_size() == 0 && notice.contentversion().empty()) return;
    _contents.SetContentsVersion(notice.contentversion());
    for (const int code : notice.notimsg()) AddNotification(static_cast<proto::NotiMsgCode>(code));
    // Without a scene hook the scene counts as NONE, so the check is not held back.
    const SCENE_TYPE scene = _services.currentScene ? _services.currentScene() : SCENE_TYPE::NONE;
    // The codes are queued before this return, so a notice arriving mid-game stays pending.
    if (scene == SCENE_TYPE::PuxsGameScene || scene == SCENE_TYPE::PuxmGameScene) return;
    if (_services.checkServiceAvailable) _services.checkServiceAvailable();
}

void GlobalServerNotification::StartListen(GameServerRequests& agent) {
    EndListen();
    _agent = &agent;
    _listener = agent.Subscribe<proto::NoticeSigS>(
        [this](const proto::NoticeSigS& notice) { OnReceivedNotifications(notice); });
}

void GlobalServerNotification::EndListen() {
    // Zero means no subscription; resetting both fields below makes a repeated call harmless, as
    // when the destructor follows an explicit EndListen.
    if (_agent != nullptr && _listener != 0) _agent->Unsubscribe(_listener);
    _agent = nullptr;
    _listener = 0;
}

}  // namespace tavor
