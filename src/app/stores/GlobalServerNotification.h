#pragma once
// The service notices the server pushed (`NoticeSigS`): the pending notice
// codes, without duplicates and in order of arrival, and the content
// versions the notices announce. Outside the game scenes each notice runs
// the service check at once; during a game the codes wait for the next
// check point after it.
//
// The pending list is emptied when the store starts and at every game login;
// between logins it only grows.
//
// Threading and re-entrancy: main thread only. Notices arrive from the
// request API's pump between `StartListen` and `EndListen`; the service
// check runs inside that delivery. The request API given to `StartListen`
// must outlive the listening (`EndListen`, also run by the destructor).
#include <cstdint>
#include <functional>
#include <vector>

#include "User.pb.h"
#include "app/stores/ContentManagement.h"
#include "app/root/GameServerRequests.h"
#include "app/root/GlobalBase.h"
#include "app/scene/SceneType.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class GlobalServerNotification final : public GlobalBase, public HookOwner {
public:
    struct Services {
        // The scene on screen, and the service check (maintenance and
        // forced-update boxes); both required.
        std::function<SCENE_TYPE()> currentScene;
        std::function<void()> checkServiceAvailable;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("currentScene", currentScene).Need("checkServiceAvailable", checkServiceAvailable);
        }
    };

    // The content versions must outlive the store.
    GlobalServerNotification(ContentManagement& contents, Services services);
    ~GlobalServerNotification() override;
    GlobalServerNotification(const GlobalServerNotification&) = delete;
    GlobalServerNotification& operator=(const GlobalServerNotification&) = delete;

    std::string HookOwnerName() const override { return "GlobalServerNotification"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void OnStart() override { ClearAllNotifications(); }

    void AddNotification(proto::NotiMsgCode code);
    bool HasNotification(proto::NotiMsgCode code) const;
    void RemoveNotification(proto::NotiMsgCode code);
    void ClearAllNotifications() { _pending.clear(); }
    const std::vector<proto::NotiMsgCode>& Pending() const { return _pending; }

    // An empty notice is ignored. Otherwise the content version to the
    // content versions, each code added unless pending, then the service
    // check unless a game scene is on screen.
    void OnReceivedNotifications(const proto::NoticeSigS& notice);

    // One notice listener on the agent (a second call replaces the first).
    void StartListen(GameServerRequests& agent);
    void EndListen();

private:
    ContentManagement& _contents;
    Services _services;
    std::vector<proto::NotiMsgCode> _pending;
    GameServerRequests* _agent = nullptr;
    GameServerRequests::SubscriptionId _listener = 0;
};

}  // namespace tavor
