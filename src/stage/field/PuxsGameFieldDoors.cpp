/*
 * Fills the field's doors with lambdas that write what they are given into the recorder's public
 * vectors and answer from its public switches. The lambdas hold a pointer to the recorder, so it
 * must outlive the doors and must not be moved or copied in their place. Popup, shop and
 * transaction callbacks are kept instead of run; a test fires the first two through the close
 * methods and a transaction's `onDone` by hand.
 */
#include "stage/field/PuxsGameFieldDoors.h"

#include <algorithm>
#include <utility>

#include "engine/tasks/TaskRunner.h"
#include "stage/StageShared.h"

namespace tavor {

namespace {

using stage_shared::FramesTask;

}  // namespace

PuxsGameFieldDoors RecordingFieldDoors::Doors() {
    PuxsGameFieldDoors d;
    // Copied into each lambda that uses it, so the doors don't depend on this function's frame.
    // Doors that keep their arguments in a vector of their own mostly skip it and leave no name in
    // `calls`.
    auto note = [this](const char* name) { calls.emplace_back(name); };
    d.hudOnGameReady = [this, note](PuxsGameField&) {
        note("hudOnGameReady");
        return FramesTask(hudReadyFrames);
    };
    d.getPauseInteractable = [this] { return pauseInteractable; };
    d.showPauseMenu = [note] { note("showPauseMenu"); };
    d.hideTopPropertyBar = [note] { note("hideTopPropertyBar"); };
    d.initSkillManager = [note](PuxsGameField&) { note("initSkillManager"); };
    d.initEffect = [note] { note("initEffect"); };
    d.initSkillAnimation = [note]() -> engine::Task {
        note("initSkillAnimation");
        return FramesTask(0);
    };
    d.samePillColorCount = [this] { return samePills; };
    d.hideMainCharacterModel = [note] { note("hideMainCharacterModel"); };
    // Read once, while the doors are built, so a test must set it before calling `Doors()`. The
    // other switches are read at each door call and can change in between.
    if (hasResultPanel) {
        d.resultPanelOnGameReady = [note] { note("resultPanelOnGameReady"); };
        d.isSimpleResultShown = [this] { return simpleResultShown; };
    }
    d.openStageReadyPopup = [this, note](PuxsGameField&, std::shared_ptr<const MapInfo> map,
                                         PuxsGameFieldDoors::OnPopupClosed onClose) {
        note("openStageReadyPopup");
        readyPopups.push_back(ReadyPopup{std::move(map), std::move(onClose)});
    };
    d.forceCloseStageReadyPopup = [note] { note("forceCloseStageReadyPopup"); };
    d.forceToClearAllMission = [note] { note("forceToClearAllMission"); };
    d.closeAllPopupsButEventStage = [note] { note("closeAllPopupsButEventStage"); };
    d.selectMapInfo = [this](std::shared_ptr<const MapInfo> map, bool bonus) {
        selectedMaps.emplace_back(std::move(map), bonus);
    };
    d.markEventContextPlayed = [note] { note("markEventContextPlayed"); };
    d.selectWorldStage = [this](const std::string& id) { worldStages.push_back(id); };
    d.updatePropertyInfo = [this](const proto::UserPropertyData& wallet) { wallets.push_back(wallet); };
    d.updateDiamonadInfo = [this](std::int32_t total, std::int32_t free) { diamonds.emplace_back(total, free); };
    d.completeTransaction = [this](const std::vector<std::string>& ids, PuxsGameFieldDoors::OnTransaction onDone) {
        transactions.push_back(Transaction{ids, std::move(onDone)});
    };
    d.coinBalance = [this] { return coins; };
    d.trackItemEvent = [this](const std::string& reason, proto::ItemCode item, std::int32_t quantity,
                              std::int32_t world, std::int32_t chapter, proto::GameMapType mapType) {
        // The item goes in by name and the map type by number: quantity 2, world 3, chapter 5 and
        // map type 1 end the entry with "2 3 5 1".
        analytics.push_back("item " + reason + " " + proto::ItemCode_Name(item) + " " + std::to_string(quantity) +
                            " " + std::to_string(world) + " " + std::to_string(chapter) + " " +
                            std::to_string(static_cast<int>(mapType)));
    };
    d.trackPropertyEvent = [this](proto::PropertyType type, const std::string& reason, std::int32_t quantity,
                                  std::int32_t balance, const std::string& detail) {
        analytics.push_back("property " + proto::PropertyType_Name(type) + " " + reason + " " +
                            std::to_string(quantity) + " " + std::to_string(balance) + " " + detail);
    };
    d.trackDiamondsEvent = [this](const std::string& reason, const std::string& detail) {
        analytics.push_back("diamonds " + reason + " " + detail);
    };
    d.flushAnalytics = [this] { analytics.emplace_back("flush"); };
    d.tutorialRunning = [this] { return tutorial; };
    // One-shot: a successful close clears the flag, so a second call returns false until the test
    // sets it again. `bubbleShown` below stays as set.
    d.closeTopMessageBox = [this, note] {
        if (!topIsMessageBox) return false;
        note("closeTopMessageBox");
        topIsMessageBox = false;
        return true;
    };
    d.pressTutorialBubble = [this, note] {
        if (!bubbleShown) return false;
        note("pressTutorialBubble");
        return true;
    };
    d.closeTopTutorialPopup = [note] { note("closeTopTutorialPopup"); };
    d.onGameResult = [this](PuxsGameField&, const proto::GameResult& result) { results.push_back(result); };
    d.onGameRemainTimeChanged = [this](PuxsGameField&, std::int32_t seconds) { remainSeconds.push_back(seconds); };
    return d;
}

// Searches from the newest entry back; with three popups and the third already closed, the second
// is closed.
bool RecordingFieldDoors::CloseReadyPopup(PopupResult result) {
    for (auto it = readyPopups.rbegin(); it != readyPopups.rend(); ++it) {
        if (!it->open) continue;
        it->open = false;
        // The callback is moved out and the entry marked closed first, because the callback may
        // open another popup; that can reallocate `readyPopups` and invalidate `it`, which is not
        // touched again.
        auto onClose = std::move(it->onClose);
        if (onClose) onClose(result);
        return true;
    }
    return false;
}

bool RecordingFieldDoors::CloseHeartShop(PopupResult result) {
    // Counts down from the last index to 0, and an empty list ends the loop before the unsigned
    // index is used.
    for (std::size_t i = shops.opened.size(); i-- > 0;) {
        RecordingShopDoor::Opening& opening = shops.opened[i];
        if (opening.page != ShopType::Heart || !opening.onClosed) continue;
        auto onClose = std::move(opening.onClosed);
        // A cleared callback is what marks a shop as closed here, and a moved-from function may
        // not be empty, hence the explicit reset. Heart shops opened without a callback are passed
        // over.
        opening.onClosed = nullptr;
        onClose(static_cast<POPUP_RESULT_ID>(result));
        return true;
    }
    return false;
}

// Gives 0 for doors that record elsewhere, such as `selectMapInfo`.
int RecordingFieldDoors::Count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

}  // namespace tavor
