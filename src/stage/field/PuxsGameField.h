#pragma once
// The root of the single-player game scene: it opens each play of the stage
// on the game server (a "single" room whose payload is the stage-ready
// request, up to three rooms 5 s apart), takes the server's stage-ready
// answer (map, items, wallet), readies the board, skills, effects and HUD,
// takes the server's start push, and hands the result push to the result
// handling. One field runs any number of plays of its scene (retries, next
// stages); only the ready handshake and the game-ready sequence run again.
//
// Failures of the handshake end it: a refused answer, a map that does not
// read, or no answer after the third room each open one box; after it the
// player is back at the stage-ready popup (a refusal or a bad map) or in the
// lobby (time-out, a stale room that cannot be left).
//
// Threading and re-entrancy: main thread only. Room answers, request answers
// and pushes arrive from the game-server facade's pump; the resumable tasks
// run on the engine's task runner. The class-wide events call their
// subscribers synchronously, in subscription order.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Single.pb.h"
#include "app/BusMessages.h"
#include "app/root/GlobalIndicator.h"
#include "board/field/PuxGameField.h"
#include "board/game/PuxBoardServices.h"
#include "engine/GameObject.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/TaskRunner.h"
#include "roles/ShopDoor.h"
#include "roles/Sounds.h"
#include "stage/field/PuxsGameFieldDoors.h"
#include "stage/field/PuxsStageLink.h"

namespace tavor {

struct PuxsGameFieldServices {
    // The stage music, the supporters' sound at the start, and whether the
    // tutorial's auto-play music plays.
    Sounds& sounds;
    // The heart shop a start refused for want of hearts opens.
    ShopDoor& shops;
    PuxsStageLink* link = nullptr;
    PuxBoardBoxes* boxes = nullptr;
    PuxBoardScenes* scenes = nullptr;
    LoadingIndicator* indicator = nullptr;
    PuxsGameFieldDoors doors{};
};

// The stage-ready request's item type of an equipped item: free GameItem,
// diamonds Diamond, anything else Coin.
proto::ItemType ReadyItemType(const GlobalPlayInfo::ItemData& item);
// One `UseItemData` per equipped item, in order.
std::vector<proto::UseItemData> BuildReadyItemList(const std::vector<GlobalPlayInfo::ItemData>& equipped);

class PuxsGameField : public PuxGameField {
public:
    static constexpr int kReadySendLimit = 3;
    static constexpr double kReadyResendSeconds = 5.0;

    struct GameStarted {
        std::shared_ptr<const MapInfo> map;
        proto::GameStartMsg msg;
    };
    struct GameEnded {
        std::shared_ptr<const MapInfo> map;
        proto::GameResult result;
    };
    // Class-wide: raised by any field of the process.
    static engine::Subject<GameStarted>& OnGameStarted();
    static engine::Subject<GameEnded>& OnGameEnded();

    PuxsGameField() = default;
    PuxsGameField(const PuxsGameField& other) : PuxGameField(other) {}

    // Replaces the services; the pushes move to the new link.
    void SetServices(PuxsGameFieldServices services);
    // The installed services; until then silent ones with nothing set.
    const PuxsGameFieldServices& Services() const;

    std::string HookOwnerName() const override { return "PuxsGameField"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // Scene data: the dimming layer shown while the stage data is awaited.
    engine::Ref<engine::GameObject> loadingDimmed;

    bool OnReadySingleStageRes() const { return _onReadySingleStageRes; }
    bool OnGameReadyRes() const { return _onGameReadyRes; }
    bool OnGameEndRes() const { return _onGameEndRes; }

    // Replaces the running ready task with a fresh handshake.
    engine::TaskHandle SendReadySingleStage(const std::string& stage, std::vector<proto::UseItemData> itemCodeList);
    void OnReadyStage(const proto::StageReadyRes& response);
    engine::Task SetGameReady(bool firstGame, std::function<void()> onComplelte);
    void OnGameStart(const proto::GameStartMsg& msg);
    // Stops the game-end handshake; the first result of a play (after a
    // continue: once the continued play's end is out) raises OnGameEnded,
    // sets OnGameEndRes and goes to the result handling's door.
    void OnGameResult(const proto::GameResult& msg);
    void OpenStageReadyPopup(std::shared_ptr<const MapInfo> mapInfo);
    void OnContinue();
    // The character and scout screens' back buttons call it; nothing here.
    void ShowFail() {}
    void EventPrevKey() override;


    bool IsReadyTaskRunning() const;

protected:
    // The base's reset of state and end type at creation does not run here.
    void Awake() override {}
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task CoSendReadySingleStage(std::string stage, std::vector<proto::UseItemData> items);
    void OnReadyRoom(const std::string& stage, const std::vector<proto::UseItemData>& items,
                     PuxsStageLink::CreateRoomResult result, const std::optional<proto::StageReadyRes>& answer);
    void OnStoredReadyAnswer(const std::string& stage, const std::vector<proto::UseItemData>& items,
                             const std::optional<proto::StageReadyRes>& answer);
    // Ends the handshake after an answer that cannot start a play: the box,
    // then back to the stage-ready popup.
    void EndHandshakeWithBox(proto::ErrorCode code);
    void BackToReadyPopupOrLobby();
    void HandleError(proto::ErrorCode errorCode);
    void HideLoading();
    void SendUlmeterBonusStage();
    void SendUlmeterReadyItem();
    void PlaySound(const std::string& keyText, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play);
    void OnRemainTime(const GameRemainTimeChangedMessage& message);
    void Subscribe();
    void Unsubscribe();

    std::optional<PuxsGameFieldServices> _services;
    bool _onReadySingleStageRes = false;
    bool _onGameReadyRes = false;
    bool _onGameEndRes = false;
    // The board's sent game ends at the last continue; none before one.
    std::optional<std::int32_t> _sigsAtContinue;
    engine::TaskHandle _readyTask;
    engine::TaskHandle _gameReadyTask;
    std::vector<GameServerRequests::SubscriptionId> _pushes;
    bool _busListening = false;
    // Answers and boxes that arrive after the field is gone do nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
