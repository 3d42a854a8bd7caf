#pragma once
// The missions popup: the player's missions as the server lists them
// (`MissionListReq`), one recycled row per normal mission (special ones take
// no place), a one-second ticker shared by the rows' count-downs, and the
// shortcuts of the rows' go buttons. Opened by the lobby's mission button
// with an `Args`, dimmed, at the default depth.
//
// While the loading indicator shows (the list or a row's request running)
// the back key is swallowed. A failed list answer shows the error box of its
// code (3 without an answer) and leaves the list empty; a re-login while the
// list answer is outstanding shows the network error (9), whose closing
// closes the popup.
//
// Threading: main thread only. Answers, the ticker and taps run there; an
// answer that arrives after the popup is gone is dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Mission.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "popups/missions/MissionInfo.h"
#include "popups/missions/MissionServices.h"
#include "popups/missions/NormalMissionSlotView.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/RecyclingList.h"
#include "ui/popup/LobbyMenuPopupArgs.h"

namespace tavor {

class LobbyMenu;

class PopupMission : public PopupBase, public HookOwner, public IRecyclingListSource, public IMissionListener {
public:
    using EMissionCategory = tavor::EMissionCategory;
    using EMissionType = tavor::EMissionType;
    using EMissionShortcut = tavor::EMissionShortcut;
    using MissionInfo = tavor::MissionInfo;
    using IMissionListener = tavor::IMissionListener;
    using Services = MissionServices;

    static constexpr float kNormalRowSize = 140.0f;
    static constexpr double kTickSeconds = 1.0;

    // The lobby menu that opened the popup; kept for it, not used here.
    using Args = LobbyMenuPopupArgs;

    PopupMission() = default;
    PopupMission(const PopupMission& other);

    // ---- Set in the template ----
    engine::Ref<engine::GameObject> missionSlotPrefab;
    engine::Ref<RecyclingList> scroller;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    // The installed services, or null (the popup then asks for nothing).
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "PopupMission"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void OnShow(const PopupParam& param) override;
    bool OnBackButtonClicked() override;

    // ---- List source ----
    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

    // ---- Listener ----
    void OnMissionShortcut(int dataIndex, std::int32_t missionId, EMissionShortcut shortcut) override;
    void OnChangeMission(int dataIndex, const proto::MissionData& mission) override;
    void OnAddTimerInterval(const TimerCallback& callback) override;
    void OnRemoveTimerInterval(const TimerCallback& callback) override;

    void SetLobbyMenu(tavor::LobbyMenu* menu) { _lobbyMenu = menu; }
    void LoadMissionList();
    void SubscribeDisconnectedNetwork();
    void OnLoadMissionList(const google::protobuf::RepeatedPtrField<proto::MissionData>& list);

    // ---- State (tests and the opener) ----
    const std::vector<MissionInfo>& normalMissionList() const { return _normalMissionList; }
    std::size_t TimerCallbackCount() const { return _timerCallbackList.size(); }
    bool bReceivedMissionList() const { return _bReceivedMissionList; }
    tavor::LobbyMenu* lobbyMenu() const { return _lobbyMenu; }
    bool IsIndicatorShown() const { return _indicatorCount > 0; }
    // The row view bound to `dataIndex`, null when it has none.
    NormalMissionSlotView* RowOf(int dataIndex) const;

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    PopupManager* Stack() const;
    // Shows the indicator on the first share and hides it with the last.
    void SetIndicator(bool on);
    void OpenErrorBox(proto::ErrorCode code, bool closePopupAfter);
    void ForceCloseSelf();
    void LogMissingHooks() const;
    engine::Task Ticker();

    std::optional<Services> _services;
    std::vector<MissionInfo> _normalMissionList;
    std::vector<TimerCallback> _timerCallbackList;
    bool _bReceivedMissionList = false;
    tavor::LobbyMenu* _lobbyMenu = nullptr;
    int _indicatorCount = 0;
    bool _locationSet = false;
    engine::TaskHandle _ticker;
    engine::Subscription _relogin;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
