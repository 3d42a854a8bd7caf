#pragma once
// The confirmation of a league-box cool-down reset: the price (the discount
// price on sale), the diamonds before and after it (after in red when
// negative), the resets left today and the cool-down left, written each
// second. The box state is asked for when it shows, so a new price or count
// shows at the next second. OK closes with OK only when the service gate
// lets the game go on; the other buttons and the back key close as in every
// popup.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "popups/stage/results/PopupGameResultContinue.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class GlobalMyInfo;

class PopupConfirmPurchase_MultiCooltime : public PopupBase, public HookOwner {
public:
    using Args = PopupConfirmPurchaseArgs;
    static constexpr const char* kMessageFile = "Scene_Game_Multi";
    static constexpr const char* kNegativeColor = "#ff3b3b";

    struct Services {
        GlobalMyInfo* myInfo = nullptr;
        // Milliseconds of cool-down left (0 when passed).
        std::function<std::int64_t()> cooldownLeftMilliseconds;
        // Sends `LeagueBoxRewardTimeReq`.
        std::function<void()> askBoxState;
        // The service gate: true when the game may go on.
        std::function<bool()> checkServiceAvailable;
        // The text of a label of the versus message file.
        std::function<std::string(const std::string& label)> text;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("myInfo", myInfo)
                .Need("cooldownLeftMilliseconds", cooldownLeftMilliseconds)
                .Need("askBoxState", askBoxState)
                .Need("checkServiceAvailable", checkServiceAvailable)
                .Need("text", text);
        }
    };

    PopupConfirmPurchase_MultiCooltime() = default;
    PopupConfirmPurchase_MultiCooltime(const PopupConfirmPurchase_MultiCooltime& other)
        : PopupBase(other),
          HookOwner(other),
          txtPrice(other.txtPrice),
          txtCount(other.txtCount),
          txtLastTime(other.txtLastTime),
          txtBalance(other.txtBalance),
          txtBalanceAfter(other.txtBalanceAfter),
          _services(other._services) {}

    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Text> txtCount;
    engine::Ref<engine::Text> txtLastTime;
    engine::Ref<engine::Text> txtBalance;
    engine::Ref<engine::Text> txtBalanceAfter;

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "PopupConfirmPurchase_MultiCooltime"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void OnShow(const PopupParam& param) override;
    void OnOkButtonClicked() override;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Refresh();
    engine::Task CoTick();

    Services _services;
    Args _args;
    engine::TaskHandle _tick;
};

}  // namespace tavor
