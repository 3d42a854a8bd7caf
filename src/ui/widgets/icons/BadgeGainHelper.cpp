/*
 * Shows pending badges in a popup and, after it closes, moves them from the pending list to the
 * collection. StartProcessBadgeGain runs ProcessBadgeGain on the popup stack; that task filters
 * with Collect, opens the popup through the openGainPopup service and waits for its close
 * callback. Nothing leaves the pending list before that callback, so a task that ends during the
 * wait leaves the badges pending.
 */
#include "ui/widgets/icons/BadgeGainHelper.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

BadgeGainHelper::Services& BadgeGainServices() {
    static BadgeGainHelper::Services services;
    return services;
}

// Generated protobuf messages have no operator==, so the serialized bytes are compared; badges
// count as the same when all their serialized fields agree.
bool SameBadge(const proto::UserBadgeData& a, const proto::UserBadgeData& b) {
    return a.SerializeAsString() == b.SerializeAsString();
}

}  // namespace

void BadgeGainHelper::SetServices(Services services) { BadgeGainServices() = std::move(services); }
const BadgeGainHelper::Services& BadgeGainHelper::GetServices() { return BadgeGainServices(); }

// Each path leads to onClosed, because ProcessBadgeGain waits on it without a time limit. The two
// early paths call it before this function returns.
void BadgeGainHelper::OpenGainPopupThroughStack(EGainRoot gainRoot, const BadgeList& list,
                                                std::function<void()> onClosed) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) {
        if (onClosed) onClosed();
        return;
    }
    // The stack opens nothing for a popup it cannot load, and no close would
    // come: the badges are passed on unshown rather than held for ever.
    const bool loadable =
        engine::Engine::Instance().resources().HasTemplate(std::string(PopupManager::BuiltInPopupFolder) + GainPopupName) ||
        stack->IsDownloadablePopupAsset(GainPopupName);
    if (!loadable) {
        engine::Debug::LogWarning(std::string("badges: no popup ") + GainPopupName + ", passed over");
        if (onClosed) onClosed();
        return;
    }
    stack->Open(GainPopupName, GainPopupArgs{gainRoot, list},
                [onClosed = std::move(onClosed)](PopupHandle&) {
                    if (onClosed) onClosed();
                },
                true, POPUP_DEPTH::DEFAULT);
}

engine::TaskHandle BadgeGainHelper::StartProcessBadgeGain(EGainRoot gainRoot, BadgeReason badgeReason,
                                                          std::function<void(const BadgeList&)> onFinished,
                                                          std::vector<BadgeFilter> filters) {
    PopupManager* stack = PopupManager::Inst();
    // Without a stack no task starts, so onFinished is not called either.
    if (!stack) return {};
    return stack->StartTask(ProcessBadgeGain(gainRoot, badgeReason, std::move(onFinished), std::move(filters)));
}

BadgeGainHelper::BadgeList BadgeGainHelper::Collect(const BadgeList& pending, const std::vector<BadgeFilter>& filters) {
    BadgeList shown;
    for (const auto& badge : pending) {
        for (const auto& filter : filters) {
            // Both bounds are excluded: with a filter from 10 to 20, pending types 12, 20 and 15
            // give 12 and 15.
            if (filter.Matches(badge.badgetype())) shown.push_back(badge);
        }
    }
    return shown;
}

engine::Task BadgeGainHelper::ProcessBadgeGain(EGainRoot gainRoot, BadgeReason badgeReason,
                                               std::function<void(const BadgeList&)> onFinished,
                                               std::vector<BadgeFilter> filters) {
    // A copy, so that a SetServices during the wait cannot swap hooks halfway. The pending and
    // collection pointers are copied as pointers and must stay valid until the task ends.
    const Services services = BadgeGainServices();
    if (!services.pending || services.pending->empty() || filters.empty()) co_return;
    const BadgeList shown = Collect(*services.pending, filters);
    if (!shown.empty()) {
        if (services.openGainPopup) {
            // The flag is shared because the popup's callback may outlive this task. It may also
            // be set before openGainPopup returns, and then the wait finds it already true.
            auto closed = std::make_shared<bool>(false);
            std::function<void()> onClosed = [closed] { *closed = true; };
            services.openGainPopup(gainRoot, shown, std::move(onClosed));
            // Named, not a temporary of the co_await expression: g++ 12
            // destroys such temporaries twice.
            auto waitClosed = engine::WaitUntil([closed] { return *closed; });
            co_await waitClosed;
        }
        for (const auto& badge : shown) {
            if (services.collection) services.collection->AddBadge(badge);
            auto& pending = *services.pending;
            // Looked up afresh, since the list may have changed while the popup was open. One
            // match is erased per shown badge, so an equal second entry stays for its own turn.
            auto it = std::find_if(pending.begin(), pending.end(),
                                   [&](const proto::UserBadgeData& b) { return SameBadge(b, badge); });
            if (it != pending.end()) pending.erase(it);
            if (services.recordBadgeEvent) services.recordBadgeEvent(badgeReason, badge.badgetype());
        }
    }
    // Also reached when no badge matched the filters; onFinished then receives an empty list.
    if (services.flushAnalytics) services.flushAnalytics();
    if (onFinished) onFinished(shown);
}

}  // namespace tavor
