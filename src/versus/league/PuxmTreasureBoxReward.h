#pragma once
// The treasure-box pick: the box's possible rewards face up for 2.5 s, then
// shuffled into closed boxes for 4 s, then the player taps boxes, one
// blocking select request per tap, until no pick is left; the rewards
// granted with the opening are shown on random boxes without a tap. OK (or
// the back key) closes it: the rewards are reported, the box state is asked
// for again and the lobby refreshes through its door.
//
// Picks left (`GlobalPlayInfo::TreasureBoxRewardCount`) = max(0, picks
// allowed - rewards obtained), 0 once the server says no next box. The first
// doctor medal ever (preference "tavor.gain.first-dr-medal", true until then)
// opens the medal tip 1 s after its reveal; a revealed medal opens it again
// when tapped.
//
// Threading and re-entrancy: main thread only. The select answer arrives
// inside the request API's pump.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/BusyIndicator.h"
#include "roles/PlayerData.h"
#include "roles/Sounds.h"
#include "session/user/LeagueBoxRequests.h"
#include "versus/league/PuxmTreasureBoxRewardItem.h"

namespace tavor {

class GlobalMaster;
class GlobalMyInfo;
class GlobalPlayInfo;
class PuxmMainScene;

class PuxmTreasureBoxReward : public MonoBehaviourUI, public HookOwner {
public:
    static constexpr double kPreviewSeconds = 2.5;
    static constexpr double kShuffleSeconds = 4.0;
    static constexpr double kMedalTipDelay = 1.0;
    static constexpr const char* kMessageFile = "Scene_Game_Multi";

    struct Services {
        // Roles first; the hooks start empty. The indicator is also the
        // input blocker above the popups.
        Sounds& sounds;
        BusyIndicator& indicator;
        // The location, worked out again once the pick closes.
        PlayerData& player;
        GlobalPlayInfo* play = nullptr;
        GlobalMyInfo* myInfo = nullptr;
        const GlobalMaster* master = nullptr;
        // The box view's requests (owned there).
        LeagueBoxRequests* requests = nullptr;
        // Shuffle in place with the root's random source.
        std::function<void(std::vector<proto::RewardData>*)> shuffleRewards{};
        std::function<void(std::vector<std::int32_t>*)> shuffleSlots{};
        // The text of a label of the versus message file, filled with `count`.
        std::function<std::string(const std::string& label, std::int32_t count)> selectText{};
        // The medal tip: open now? and (force-closed first) open again.
        std::function<bool()> medalTipOpen{};
        std::function<void()> openMedalTip{};
        // Optional door the lobby fills: its character info and currency
        // drama after the pick closes.
        std::function<void(PuxmMainScene& scene)> refreshLobby{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("play", play)
                .Need("myInfo", myInfo)
                .Need("master", master)
                .Need("requests", requests)
                .Need("shuffleRewards", shuffleRewards)
                .Need("shuffleSlots", shuffleSlots)
                .Need("selectText", selectText)
                .Need("medalTipOpen", medalTipOpen)
                .Need("openMedalTip", openMedalTip);
        }
    };

    PuxmTreasureBoxReward() = default;
    PuxmTreasureBoxReward(const PuxmTreasureBoxReward&) = delete;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "PuxmTreasureBoxReward"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void ShowBoxReward(const LeagueBoxOpening& opening, PuxmMainScene* mainScene);
    void OnClick_Ok();
    // The pick closed (by OK or after a failed select): the rest of closing.
    void OnPicksClosed();
    void OnSelectedRewardItem(std::int32_t index);
    void UpdateSelectText(std::int32_t count);

    bool IsDramaOver() const { return bEndDramaOpenLeagueBox; }
    const std::vector<engine::Ref<PuxmTreasureBoxRewardItem>>& Items() const { return _item; }
    // The reward shown on a slot, if any.
    const proto::RewardData* RewardAt(std::int32_t slot) const;

    // ---- Views ----
    std::vector<engine::Sprite> sprBox;
    std::vector<engine::Sprite> sprShakeBox;
    std::vector<engine::Sprite> sprOpenBox;
    engine::Ref<engine::Image> imgBox;
    engine::Ref<engine::Image> imgShakeBox;
    engine::Ref<engine::Image> imgOpenBox;
    std::vector<engine::Ref<engine::Transform>> trItem;
    std::vector<engine::Ref<engine::Transform>> trBoxItem;
    engine::Ref<PuxmTreasureBoxRewardItem> itemTemplate;
    engine::Ref<engine::Animator> animReward;
    engine::Ref<engine::GameObject> objBtn;
    engine::Ref<engine::Button> btnOk;
    engine::Ref<engine::Text> textSelect;
    engine::Ref<engine::GameObject> objNotouchPanel;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void InitReward();
    void SetNineBox();
    void MakeSlots();
    void PlaceSlot(PuxmTreasureBoxRewardItem& slot, engine::Transform* under);
    std::int32_t PicksLeft() const;
    void OnPicked(const std::optional<proto::RewardData>& won);
    void ShowMedalGainRootTip();
    engine::Task CoStartDrama();
    engine::Task CoLoadLeagueBox();
    engine::Task CoMedalTipAfter(double seconds);

    // The installed services' session and requests, or null.
    GlobalPlayInfo* PlayInfo() const { return _services ? _services->play : nullptr; }
    LeagueBoxRequests* Requests() const { return _services ? _services->requests : nullptr; }

    std::optional<Services> _services;
    std::int32_t _rewardMaxCount = 0;
    std::vector<proto::RewardData> _previewItems;
    std::vector<proto::RewardData> _rewardedItems;
    std::map<std::int32_t, proto::RewardData> _rewardItemIndexTable;
    std::vector<engine::Ref<PuxmTreasureBoxRewardItem>> _item;
    std::int32_t _cachedSelectedIndex = -1;
    std::int32_t _boxGrade = 0;
    bool bEndDramaOpenLeagueBox = false;
    bool _pickInFlight = false;
    engine::TaskHandle _dramaTask;
    engine::TaskHandle _loadTask;
    engine::Ref<PuxmMainScene> _mainScene;
    bool _started = false;
};

}  // namespace tavor
