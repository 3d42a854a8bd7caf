#pragma once
// Presents badges the player gained but has not seen: the pending list,
// filtered by badge-type ranges, goes to the badge-gain popup; once it
// closed, each shown badge moves into the player's collection and is
// reported to analytics. Its services are process-wide, all required.
//
// Threading: main thread only; the presentation is a task.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Common.pb.h"
#include "app/player/BadgeData.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/BadgeRules.h"

namespace tavor {

struct BadgeGainHelper {
    // Both bounds excluded, so a filter is written with the block markers.
    struct BadgeFilter {
        proto::BadgeType Begin = proto::BADGE_TYPE_NONE;
        proto::BadgeType End = proto::BADGE_TYPE_NONE;
        static BadgeFilter Create(proto::BadgeType begin, proto::BadgeType end) { return {begin, end}; }
        bool Matches(std::int32_t type) const { return Begin < type && type < End; }
    };
    enum class EGainRoot : std::int32_t { HiddenBox = 0, ETC = 1 };
    enum class BadgeReason : std::int32_t {
        G_UP_LEAGUE = 0, G_GAME_PLAY = 1, G_GACHA = 2, G_TREASUREBOX = 3, G_EVENT_REWARD = 4
    };
    using BadgeList = std::vector<proto::UserBadgeData>;

    struct Services {
        // The pending list (the player data's gainBadgeList) and the
        // collection the badges move to (the player data's badges, so that a
        // change of the worn badge is announced).
        BadgeList* pending = nullptr;
        BadgeData* collection = nullptr;
        // Opens the badge-gain popup (dimmed, depth 20) and calls back once
        // it has opened and closed.
        std::function<void(EGainRoot, const BadgeList&, std::function<void()> onClosed)> openGainPopup;
        std::function<void(BadgeReason, std::int32_t badgeType)> recordBadgeEvent;
        std::function<void()> flushAnalytics;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("pending", pending)
                .Need("collection", collection)
                .Need("openGainPopup", openGainPopup)
                .Need("recordBadgeEvent", recordBadgeEvent)
                .Need("flushAnalytics", flushAnalytics);
        }
    };
    static void SetServices(Services services);
    static const Services& GetServices();

    // The badge-gain popup on the popup stack, by its class name.
    static constexpr const char* GainPopupName = "PopupBadgeGainReward";
    struct GainPopupArgs {
        EGainRoot GainRoot = EGainRoot::ETC;
        std::vector<proto::UserBadgeData> BadgeList;
    };
    // Opens it dimmed at DEFAULT and calls back once it has closed; at once
    // (with a warning) when the stack cannot load it.
    static void OpenGainPopupThroughStack(EGainRoot gainRoot, const BadgeList& list, std::function<void()> onClosed);

    // Each pending badge once per filter it matches, in pending order.
    static BadgeList Collect(const BadgeList& pending, const std::vector<BadgeFilter>& filters);
    // The presentation; ends at once (no callback) with nothing pending or
    // no filter.
    static engine::Task ProcessBadgeGain(EGainRoot gainRoot, BadgeReason badgeReason,
                                         std::function<void(const BadgeList&)> onFinished,
                                         std::vector<BadgeFilter> filters);
    // ProcessBadgeGain as a task of the popup stack's object; an invalid
    // handle without a stack.
    static engine::TaskHandle StartProcessBadgeGain(EGainRoot gainRoot, BadgeReason badgeReason,
                                                    std::function<void(const BadgeList&)> onFinished,
                                                    std::vector<BadgeFilter> filters);
};

}  // namespace tavor
