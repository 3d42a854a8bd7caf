#pragma once
// One main star-piece reward on the progress panel: its piece count, one of
// three looks by state (below its count, reached and waiting, collected) and
// a detail canvas with the reward's items. A tap on a reward below its count
// opens or closes the detail (while it is open the UI manager's blocker
// catches taps and closes it); a tap on a reached one collects it through
// the panel's services, and 0.33 s after the reward popup has closed the
// icon shows it collected.
//
// Threading: main thread only; the delays run as tasks of the icon.
#include <cstdint>
#include <vector>

#include "Event.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "world/event/astrine/MainStarPieceRewardItemController.h"

namespace tavor {

class AstrineEventProgressInfo;

class MainStarPieceRewardIconController : public MonoBehaviourUI {
public:
    enum class State : int { Off = 0, On = 1, Checked = 2 };

    static constexpr double OpenDetailDelaySeconds = 0.15;
    static constexpr double CheckedDelaySeconds = 0.33;

    MainStarPieceRewardIconController() = default;
    // A copy starts without items, panel or reward.
    MainStarPieceRewardIconController(const MainStarPieceRewardIconController& other);

    engine::Ref<engine::Text> _countForReward;
    engine::Ref<engine::GameObject> _off;
    engine::Ref<engine::GameObject> _on;
    engine::Ref<engine::GameObject> _checked;
    engine::Ref<engine::Canvas> _detail;
    engine::Ref<engine::Animation> _openDetailAnimation;
    engine::Ref<engine::Transform> _rewardItemContainer;
    engine::Ref<MainStarPieceRewardItemController> _itemOrigin;
    // The icon's own button (bound to OnClick when the icon wakes).
    engine::Ref<engine::Button> _button;

    void Initialize(int index, const proto::StarPieceReward& reward, AstrineEventProgressInfo* panel);
    void InitIconState();
    void InitItems();
    void ToggleDetail();
    void OpenDetail();
    // The reward is collected: the collected look follows 0.33 s later.
    void OnRewardReceived();
    void OnClick();

    State state() const { return _state; }
    bool IsDetailOpen() const { return _isDetailOpen; }
    int Index() const { return _index; }
    const proto::StarPieceReward& RewardInfo() const { return _rewardInfo; }
    const std::vector<engine::Ref<MainStarPieceRewardItemController>>& RewardItems() const { return _rewardItemList; }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::vector<engine::Ref<MainStarPieceRewardItemController>> _rewardItemList;
    engine::Ref<AstrineEventProgressInfo> _astrineEventProgressInfo;
    int _index = 0;
    proto::StarPieceReward _rewardInfo;
    State _state = State::Off;
    bool _isDetailOpen = false;
};

}  // namespace tavor
