#pragma once
// The event world's bonus star-piece reward: the bonus pieces against the
// current reward's condition ("{0}/{1}" and a bar), the first item of the
// current and of the next reward, and the normal or completed state. The
// receive button claims the current reward once the pieces reach it; on
// success the popup moves on at once (pieces less the condition, the next
// reward current, the server's next reward after it) and, when the reward
// popup closes, plays the reward sound. Closed after a claim, the popup
// returns its bonus state (a `RichEventInfoRes` with the pieces and the two
// rewards) in place of the close result.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Event.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "events/counting/EventRewardItemInfo.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Sounds.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PopupEventWorldBonusReward : public PopupBase, public HookOwner {
public:
    struct Args {
        std::int32_t CurrentBonusPieceCount = 0;
        proto::StarPieceReward CurrentReward;
        proto::StarPieceReward NextReward;
    };
    struct Services {
        Sounds& sounds;
        // Required. Claims the bonus reward `reward` from the server (false:
        // nothing sent). A failure shows its box. On success the reward popup
        // opens with its items and `onReceived` gets the reply's next reward;
        // `onRewardClosed` runs once that popup has closed and the items were
        // applied to the player.
        std::function<bool(const proto::StarPieceReward& reward,
                           std::function<void(const proto::StarPieceReward& next)> onReceived,
                           std::function<void()> onRewardClosed)>
            receiveBonusReward{};

        void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("receiveBonusReward", receiveBonusReward); }
    };

    PopupEventWorldBonusReward() = default;
    PopupEventWorldBonusReward(const PopupEventWorldBonusReward& other);

    engine::Ref<engine::Slider> _progressBar;
    engine::Ref<engine::Text> _progressText;
    engine::Ref<EventRewardItemInfo> _currentRewardInfo;
    engine::Ref<EventRewardItemInfo> _nextRewardInfo;
    engine::Ref<engine::GameObject> _normalState;
    engine::Ref<engine::GameObject> _completedState;
    engine::Ref<engine::Button> _receiveButton;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "PopupEventWorldBonusReward"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void OnShow(const PopupParam& param) override;
    void OnClose() override;
    // Claims the current reward; nothing while the pieces fall short.
    void OnClickReceive();

    std::int32_t CurrentBonusPieceCount() const { return _currentBonusPieceCount; }
    const proto::StarPieceReward& CurrentReward() const { return _currentReward; }
    const proto::StarPieceReward& NextReward() const { return _nextReward; }
    bool IsDirty() const { return _isDirty; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Refresh();

    std::optional<Services> _services;
    std::int32_t _currentBonusPieceCount = 0;
    proto::StarPieceReward _currentReward;
    proto::StarPieceReward _nextReward;
    bool _isDirty = false;
    engine::Subscription _receiveClick;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
