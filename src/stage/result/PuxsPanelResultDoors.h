#pragma once
// What the single-player result panel asks of the parts around it that it
// does not own: the tutorial engine, the stage popups (clear, continue, fail,
// question-box reward) and the top popup's forced close, the input blocker,
// the scene switch and the event world, the field's stage-ready and
// event-stage popups, the board's game end and reset, the HUD's result look,
// the wallet and the world map's next-stage reservation (the sounds come
// through the panel's services). Each door is a std::function the client
// assembly fills; `RecordingResultDoors` fills them with recorders for tests
// and hosts.
//
// The arguments the result popups get name the panel by handle: a popup
// that outlives the scene finds it absent.
//
// Threading: main thread only. A door may call back synchronously (a popup
// closed at once); the panel copes with that.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "app/scene/SceneType.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "roles/Popups.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "rules/PuxSound.h"
#include "rules/map/MapInfo.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PuxsPanelResult;

// Tutorial kinds and events of the end of a play.
inline constexpr std::int32_t kTutorialNeedShortPillCount = 6;
inline constexpr std::int32_t kTutorialEventFlagIngameClear = 101;
inline constexpr std::int32_t kTutorialEventIngameEnd = 14;

// The clear popup's arguments (also the bonus-stage clear popup's).
struct PopupGameResultClearArgs {
    engine::Ref<PuxsPanelResult> PanelResult;
    std::shared_ptr<const tavor::MapInfo> MapInfo;
    proto::CharacterCode CharacterCode = proto::CHARACTER_CODE_NONE;
};

struct PopupGameResultContinueArgs {
    engine::Ref<PuxsPanelResult> PanelResult;
    std::shared_ptr<const tavor::MapInfo> MapInfo;
};

struct PopupGameResultFailArgs {
    engine::Ref<PuxsPanelResult> PanelResult;
    std::shared_ptr<const tavor::MapInfo> MapInfo;
    proto::CharacterCode CharacterCode = proto::CHARACTER_CODE_NONE;
};

struct PopupQuestionBoxRewardArgs {
    proto::RewardData ItemData;
};

struct PuxsPanelResultDoors {
    // ---- Tutorial ----
    std::function<void(std::int32_t kind, bool on, std::int32_t count)> setNeedConditionData;
    // Reports the event, then waits one frame with the tutorial's blocker
    // up and as long as a tutorial runs. Unset: one frame.
    std::function<engine::Task(std::int32_t eventType)> setCurEventConditionTypeAndWaitForOneFrame;
    // The auto-play tutorial of a stage's main index, none when there is none.
    std::function<std::optional<std::int32_t>(std::int32_t mainIndex)> fineAutoPlayTutorialByStageLvCondition;
    // Its replay popup (no ok action, return scene lobby, all other popups
    // closed); `onExit` runs when the player leaves it.
    std::function<void(std::int32_t tutorialId, std::function<void()> onExit)> openReplayTutorialPopup;

    // ---- Popups ----
    std::function<void(const MapInfo& map, PopupGameResultClearArgs args)> openClearPopup;
    std::function<void(const MapInfo& map, PopupGameResultContinueArgs args)> openContinuePopup;
    std::function<void(PopupGameResultFailArgs args)> openFailPopup;
    // The question-box reward popup (dimmed, DEFAULT); `onClose` when it closes.
    std::function<void(const proto::RewardData& reward, std::function<void()> onClose)> openQuestionBoxReward;
    // Closes the top popup with FORCE when it is the in-game item popup or the
    // pause menu; false (nothing closed) otherwise.
    std::function<bool()> closeTopItemOrPausePopup;

    // ---- Scenes ----
    // A scene is being loaded.
    std::function<bool()> isSceneLoading;
    std::function<void()> loadLastWorld;

    // ---- Field ----
    std::function<void(std::shared_ptr<const MapInfo> map)> openStageReadyPopup;
    // The event-stage popup after an event-stage play (the result handling's).
    std::function<void(bool isGoToNextStage)> openEventStagePopup;
    // The event stage being played is in its first round.
    std::function<bool()> isEventRoundOne;

    // ---- Board ----
    std::function<void(proto::GameEndType endType)> sendGameEnd;
    std::function<void()> resetGameInfo;

    // ---- HUD ----
    std::function<void()> hideWarning;
    // Unset: the HUD has no regen arrows.
    std::function<void()> initRegenArrow;
    std::function<void()> resetCombo;
    std::function<void()> hideMissionBlock;
    // The HUD's score alone (false) or with its gauge (true).
    std::function<void(bool withGauge)> showScore;

    // ---- Wallet and world map ----
    // Adds coins to the wallet and to the navigation bar's coin display.
    std::function<void(std::int32_t coins)> addCoins;
    // The world map opens the next stage when it is shown next.
    std::function<void()> reserveNextStageToOpen;
};

// Every door recorded; the answers a test sets are returned. It is also the
// panel's sounds: a play is noted "playSound" and kept in `sounds`, a
// music stop is noted "stopBgm", in order with the doors; its popups,
// whose blocker is noted "blocker" and "blocker off"; and its scenes, a
// move noted "goToScene" and kept in `scenes`.
class RecordingResultDoors final : public Sounds, public Scenes {
public:
    using Sounds::Play;
    struct Replay {
        std::int32_t tutorialId = 0;
        std::function<void()> onExit;
    };
    struct QuestionBox {
        proto::RewardData reward;
        std::function<void()> onClose;
    };
    struct NeedCondition {
        std::int32_t kind = 0;
        bool on = false;
        std::int32_t count = 0;
    };
    struct Sound {
        std::string key;
        SOUND_DATA_TYPE type = SOUND_DATA_TYPE::Effect;
        SOUND_PLAY_TYPE play = SOUND_PLAY_TYPE::Once;
    };

    PuxsPanelResultDoors Doors();

    void Play(std::string_view key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) override;
    void Stop(SOUND_DATA_TYPE type) override;
    bool IsPlaying(std::string_view) const override { return false; }

    void GoToScene(SCENE_TYPE type) override;
    SCENE_TYPE CurrentScene() const override { return SCENE_TYPE::NONE; }
    void RestartGame() override { calls.emplace_back("restartGame"); }

    // Answers and switches.
    bool sceneLoading = false;
    bool eventRoundOne = false;
    std::optional<std::int32_t> autoPlayTutorial;
    // Top popups the forced-close loop closes, top first; it stops at the
    // first one that is neither "PopupActiveItemScene" nor "PopupPauseMenu".
    std::vector<std::string> topPopups;
    // Frames each tutorial event holds the show sequence.
    int tutorialFrames = 1;

    // Records.
    std::vector<std::string> calls;  // one name per door call, in order
    std::vector<NeedCondition> needConditions;
    std::vector<std::int32_t> tutorialEvents;
    std::vector<Replay> replays;
    std::vector<PopupGameResultClearArgs> clearPopups;
    std::vector<PopupGameResultContinueArgs> continuePopups;
    std::vector<PopupGameResultFailArgs> failPopups;
    std::vector<QuestionBox> questionBoxes;
    std::vector<std::string> closedTopPopups;
    RecordingPopups popups{calls};
    // The blocker's shows minus its hides.
    long Blockers() const {
        return std::count(popups.blocker.begin(), popups.blocker.end(), true) -
               std::count(popups.blocker.begin(), popups.blocker.end(), false);
    }
    std::vector<SCENE_TYPE> scenes;
    std::vector<std::shared_ptr<const MapInfo>> readyPopups;
    std::vector<bool> eventStagePopups;
    std::vector<proto::GameEndType> gameEnds;
    std::vector<bool> scoreWithGauge;
    std::vector<Sound> sounds;
    std::vector<std::int32_t> coins;

    int Count(const std::string& name) const;
    // The index of the first call named `name` at or after `from`; -1 if none.
    int IndexOf(const std::string& name, std::size_t from = 0) const;
};

}  // namespace tavor
