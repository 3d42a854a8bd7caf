#pragma once
// The event world's bonus star-piece rewards: the bonus pieces against the
// current bonus reward's count, the current reward's items, and a receive
// button while the pieces reach it. Each receipt goes through the services
// (the request, the reward popup, the items credited) and moves the rewards
// on: the next becomes current and the server's next reward follows it.
// Closed after at least one receipt, the popup returns the bonus state it
// ends with (a `RichEventInfoRes` holding the pieces and the two bonus
// rewards); otherwise it closes as any popup does.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "Event.pb.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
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
        // Collects the current bonus reward of `held`; false (nothing sent)
        // when its pieces do not reach it. `onReceived` with the bonus state
        // that follows, once the reward popup has closed.
        std::function<bool(const proto::RichEventInfoRes& held,
                           std::function<void(const proto::RichEventInfoRes& after)> onReceived)>
            receiveBonusReward;

        void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("receiveBonusReward", receiveBonusReward); }
    };

    PopupEventWorldBonusReward() = default;
    PopupEventWorldBonusReward(const PopupEventWorldBonusReward& other);

    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Button> receiveButton;

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "PopupEventWorldBonusReward"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void OnShow(const PopupParam& param) override;
    void OnClickReceive();
    void OnExitButtonClicked() override;
    void OnOkButtonClicked() override;
    bool OnBackButtonClicked() override;

    const proto::RichEventInfoRes& Held() const { return _held; }
    bool HasReceived() const { return _received; }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Refresh();
    // After a receipt the popup closes with its bonus state.
    bool CloseWithHeld();

    Services _services;
    proto::RichEventInfoRes _held;
    bool _received = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
