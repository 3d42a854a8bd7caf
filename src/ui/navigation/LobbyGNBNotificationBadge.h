#pragma once
// The sale, bonus and event tags over the top bar's heart-shop and
// diamond-shop buttons, from the timed events open on the server clock.
//
// Its services are process-wide (`SetServices`), like the bar's.
//
// Threading: main thread only; the one-second refresh runs while the bar is
// active.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/tasks/Task.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/PuxEvent.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

class ReddotBalloon;

class LobbyGNBNotificationBadge : public MonoBehaviourUI, public HookOwner {
public:
    // The events whose state the tags show.
    enum class TagEvent { HeartDiscount, HeartBonus, HeartTimeInterval, SpotDiamond };

    struct Services {
        // The main index of the player's highest cleared stage, and the
        // master heart data's `unlimitedStage`.
        std::function<std::int32_t()> highestClearedMainIndex;
        std::function<std::int32_t()> unlimitedStage;
        // The server clock; none before the first synchronisation.
        std::function<std::optional<ServerTime>()> serverClock;
        // The first registered event of the kind's class (or a class derived
        // from it); null without one.
        std::function<const PuxEvent*(TagEvent kind)> findEvent;
        // Whether a purchase of this product in this event is recorded.
        std::function<bool(std::string_view productId, std::int32_t eventId)> isSavedPurchase;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("highestClearedMainIndex", highestClearedMainIndex)
                .Need("unlimitedStage", unlimitedStage)
                .Need("serverClock", serverClock)
                .Need("findEvent", findEvent)
                .Need("isSavedPurchase", isSavedPurchase);
        }
    };

    static void SetServices(Services services);
    static const Services& GetServices();
    std::string HookOwnerName() const override { return "LobbyGNBNotificationBadge"; }
    void DeclareRequired(RequiredHooks& hooks) const override { GetServices().DeclareRequired(hooks); }

    ReddotBalloon* heartShopTag = nullptr;
    ReddotBalloon* diamondShopTag = nullptr;

    bool IsUnexposed() const { return _unexposed; }
    // True hides both tags; false shows them again as the events say, at once.
    void SetUnexposed(bool value);
    // Re-evaluates both tags while the bar is active and enabled.
    void Refresh();

protected:
    void Start() override;
    void OnEnable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task Ticks();
    bool HeartEventOn(TagEvent kind, std::optional<ServerTime> now) const;
    void EvaluateHeartTag();
    void EvaluateDiamondTag();
    void EvaluateTags();

    bool _unexposed = false;
};

}  // namespace tavor
