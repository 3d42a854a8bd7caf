#pragma once
// What the single-player field asks of the parts around it that it does not
// own: the HUD, the board's stage-specific views, the result panel, the
// popups of the stage screens, the shop, the progress model, the events and
// world map, the player data, the purchase confirmation, analytics and the
// tutorial. Each door is a std::function the client assembly fills;
// `RecordingFieldDoors` fills them with recorders for tests and hosts.
//
// Threading: main thread only. A door may call back synchronously (a popup
// closed at once); the field copes with that.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameBase.pb.h"
#include "Single.pb.h"
#include "app/Error.h"
#include "board/game/PuxBoardServices.h"
#include "engine/tasks/Task.h"
#include "roles/ShopDoor.h"
#include "roles/Sounds.h"
#include "rules/PuxSound.h"
#include "rules/map/MapInfo.h"

namespace tavor {

class PuxsGameField;

struct PuxsGameFieldDoors {
    using OnPopupClosed = std::function<void(PopupResult)>;
    // The confirmation's outcome: NONE with the totals, else the code.
    using OnTransaction = std::function<void(const Error& error, std::int32_t totalDiamonds, std::int32_t freeDiamonds)>;

    // ---- HUD (the single-player panel) ----
    // Its game-ready step; the field waits until the task has finished.
    std::function<engine::Task(PuxsGameField&)> hudOnGameReady;
    std::function<bool()> getPauseInteractable;
    std::function<void()> showPauseMenu;
    // The top property bar (coins, diamonds, hearts) hides during play.
    std::function<void()> hideTopPropertyBar;

    // ---- Skills, effects, characters ----
    std::function<void(PuxsGameField&)> initSkillManager;
    std::function<void()> initEffect;
    // The skill cut-in's set-up over the board's animation anchor.
    std::function<engine::Task()> initSkillAnimation;
    std::function<std::int32_t()> samePillColorCount;
    // The main 3D character controller is hidden while a stage plays.
    std::function<void()> hideMainCharacterModel;

    // ---- Result panel (absent: unset) ----
    std::function<void()> resultPanelOnGameReady;
    std::function<bool()> isSimpleResultShown;

    // ---- Stage screens ----
    // The stage-ready popup with this field and map (dimmed, default depth);
    // onClose hears how it closed.
    std::function<void(PuxsGameField&, std::shared_ptr<const MapInfo>, OnPopupClosed)> openStageReadyPopup;
    std::function<void()> forceCloseStageReadyPopup;
    std::function<void()> closeAllPopupsButEventStage;
    // The mission panel clears every mission (the bonus stage's quit ends it
    // as a clear).
    std::function<void()> forceToClearAllMission;

    // ---- Progress, events, world map ----
    // The single-player progress model's selected stage; the flag says it is
    // a bonus stage.
    std::function<void(std::shared_ptr<const MapInfo>, bool isBonusStage)> selectMapInfo;
    // An event stage's context becomes the last played one (when it exists).
    std::function<void()> markEventContextPlayed;
    std::function<void(const std::string& mapId)> selectWorldStage;

    // ---- Player data and purchases ----
    std::function<void(const proto::UserPropertyData&)> updatePropertyInfo;
    std::function<void(std::int32_t totalDiamonds, std::int32_t freeDiamonds)> updateDiamonadInfo;
    // One blocking `CompleteTransactionReq` with the ids.
    std::function<void(const std::vector<std::string>& ids, OnTransaction onDone)> completeTransaction;
    // The coin balance, for the ready-item analytics.
    std::function<std::int32_t()> coinBalance;

    // ---- Analytics ----
    // An item bought for a play: reason, item, quantity, world, chapter, map type.
    std::function<void(const std::string& reason, proto::ItemCode item, std::int32_t quantity, std::int32_t world,
                       std::int32_t chapter, proto::GameMapType mapType)>
        trackItemEvent;
    std::function<void(proto::PropertyType type, const std::string& reason, std::int32_t quantity,
                       std::int32_t balance, const std::string& detail)>
        trackPropertyEvent;
    std::function<void(const std::string& reason, const std::string& detail)> trackDiamondsEvent;
    std::function<void()> flushAnalytics;

    // ---- Tutorial ----
    std::function<bool()> tutorialRunning;
    // Closes the top popup with FORCE when it is a message or error box;
    // true when it did.
    std::function<bool()> closeTopMessageBox;
    // Presses the current tutorial speech bubble's click area; false when no
    // bubble is shown.
    std::function<bool()> pressTutorialBubble;
    // Closes the tutorial popup with FORCE when it is on top.
    std::function<void()> closeTopTutorialPopup;

    // ---- Game result (the result handling, filled by its owner) ----
    std::function<void(PuxsGameField&, const proto::GameResult&)> onGameResult;
    std::function<void(PuxsGameField&, std::int32_t remainSeconds)> onGameRemainTimeChanged;
};

// Every door recorded; the answers a test sets are returned.
class RecordingFieldDoors {
public:
    struct ReadyPopup {
        std::shared_ptr<const MapInfo> map;
        PuxsGameFieldDoors::OnPopupClosed onClose;
        bool open = true;
    };
    struct Transaction {
        std::vector<std::string> ids;
        PuxsGameFieldDoors::OnTransaction onDone;
    };

    PuxsGameFieldDoors Doors();

    // Closes the latest open ready popup / heart shop; false when none is.
    bool CloseReadyPopup(PopupResult result);
    bool CloseHeartShop(PopupResult result);

    // Answers and switches.
    bool pauseInteractable = true;
    bool simpleResultShown = false;
    bool hasResultPanel = true;
    std::int32_t samePills = 0;
    std::int32_t coins = 0;
    bool tutorial = false;
    bool topIsMessageBox = false;
    bool bubbleShown = false;
    // Frames the HUD's game-ready step takes.
    int hudReadyFrames = 1;

    // Records.
    std::vector<std::string> calls;  // one name per door call, in order
    std::vector<ReadyPopup> readyPopups;
    std::vector<std::pair<std::shared_ptr<const MapInfo>, bool>> selectedMaps;
    std::vector<std::string> worldStages;
    std::vector<proto::UserPropertyData> wallets;
    std::vector<std::pair<std::int32_t, std::int32_t>> diamonds;
    std::vector<Transaction> transactions;
    std::vector<std::string> analytics;  // "item G_BUY_ITEM 4 1 ...", "property ...", "diamonds ...", "flush"
    // The sounds the field plays, for its services' `sounds`.
    RecordingSounds sounds;
    // The shops the field opens, for its services' `shops`.
    RecordingShopDoor shops;
    std::vector<proto::GameResult> results;
    std::vector<std::int32_t> remainSeconds;

    int Count(const std::string& name) const;
};

}  // namespace tavor
