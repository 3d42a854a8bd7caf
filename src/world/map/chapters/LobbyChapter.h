#pragma once
// One loaded chapter of the world map: the anchors of its stages, its
// crossway branch, coin viruses, gates and, at a world's end, the castle and
// the hidden stage. Built from a chapter template and its layout
// (ChapterLayout.h); sets its nodes from the player's progress, answers the
// lobby's lookups and plays its own sequences.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/SingleGameInfo.h"
#include "app/root/RandomSource.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/tasks/Task.h"
#include "engine/ui/RectTransform.h"
#include "foundation/MonoBehaviourUI.h"
#include "world/map/nodes/LobbyFriends.h"

namespace tavor {

class LobbyCastle;
class LobbyCoin;
class LobbyCoinVirus;
class LobbyFriends;
class LobbyHiddenStageBase;
class LobbyPipe;
class LobbyStageBase;
class LobbyWorld;
class LobbyWorldMap;

class LobbyChapter : public MonoBehaviourUI {
public:
    struct Services {
        // Error box by code, dimmed, over the tutorial; closing it restarts
        // the game. Unset (fixtures only): the chapter logs instead.
        std::function<void(std::int32_t errorCode)> openErrorBox;
        // Error report by code with a message, logging off. Unset (fixtures
        // only): the chapter logs the message.
        std::function<void(std::int32_t errorCode, std::string_view message)> sendReport;
        // Draws in [min, max) for the friends shown on a stage; unset: a
        // seeded generator of the chapter's own.
        RandomSource random;
        // Whether the music is on in the settings, and its mute.
        std::function<bool()> isBgmOn;
        std::function<void(bool mute)> muteBgm;
        // The popup stack's input blocker.
        std::function<void()> showBlocker;
        std::function<void()> hideBlocker;
        // Coin trail from a world position to the top bar's coin.
        std::function<void(engine::Vector3 from)> showTrailCoin;
    };

    enum class CleanState : std::int32_t { Paint = 0, HalfClean = 1, Clean = 2 };
    enum class CleaningType : std::int32_t { Normal = 0, Half_Front = 1, Half_Back = 2 };

    // One main-stage anchor of the template.
    struct BaseData {
        engine::Transform* baseTr = nullptr;
        // Anchors of the crossway stages behind this main stage.
        std::vector<BaseData> subBase;
        LobbyStageBase* stageBase = nullptr;
        std::vector<LobbyCoinVirus*> coinVirus;
    };

    // A stage with the friends standing on it.
    struct FriendGroup {
        FriendGroup() = default;
        FriendGroup(const SingleGameInfo::StageData* s, std::vector<std::int64_t> userNos,
                    std::vector<FriendStageInfo> infos = {})
            : stage(s), friendUserNos(std::move(userNos)), friends(std::move(infos)) {}

        const SingleGameInfo::StageData* stage = nullptr;
        std::vector<std::int64_t> friendUserNos;
        // What the icon shows of each friend, by the index of friendUserNos
        // (a friend without an entry shows blank).
        std::vector<FriendStageInfo> friends;
    };

    float startXPos = 0;
    float endXPos = -2011;
    bool isInitRange = false;
    LobbyWorld* world = nullptr;
    std::vector<BaseData> baseData;
    engine::Transform* stageInfoObj = nullptr;
    engine::Transform* gateInDummy = nullptr;
    engine::Transform* gateOutDummy = nullptr;
    engine::Transform* flagDummy = nullptr;
    engine::Transform* hiddenDummy = nullptr;
    LobbyPipe* gate_in = nullptr;
    LobbyPipe* gate_out = nullptr;
    LobbyCastle* castle = nullptr;
    LobbyHiddenStageBase* hiddenStageBase = nullptr;
    engine::GameObject* paintObj = nullptr;
    engine::GameObject* cleanObj = nullptr;
    engine::GameObject* paintSky = nullptr;
    engine::GameObject* cleanSky = nullptr;
    engine::GameObject* gradientSky = nullptr;
    engine::GameObject* paintSky_front = nullptr;
    engine::GameObject* paintSky_front_gradient = nullptr;
    engine::GameObject* paintSky_back_gradient = nullptr;
    engine::Animation* anim_paint = nullptr;
    engine::Animation* anim_clean = nullptr;
    std::map<std::int32_t, LobbyCoin*> coinDic;
    engine::GameObject* cleaningEffect = nullptr;
    std::vector<engine::Transform*> twowayBoxDummies;
    std::vector<engine::GameObject*> twowayBoxes;
    engine::Animation* animationComp = nullptr;
    engine::GameObject* cloud = nullptr;
    engine::Animation* cloudAnimation = nullptr;
    std::int32_t chapterNumber = 0;
    std::vector<engine::GameObject*> coinChangeEffectList;
    bool isInitComplete = false;

    void SetServices(Services services) { _services = std::move(services); }
    const Services& GetServices() const { return _services; }

    // Corrects the 960-wide bounds once for the canvas width.
    void InitRange(engine::RectTransform* canvas);
    engine::Task Init(LobbyWorld* lobbyWorld, std::int32_t chapter, engine::RectTransform* canvas);
    engine::Task InitStageBase(bool twowayUnlocked);

    BaseData* GetBaseData(const SingleGameInfo::StageData* stageData);
    BaseData* GetBaseData(std::int32_t chapter, std::int32_t mainIndex, std::int32_t subIndex);
    LobbyStageBase* GetStageBase(const SingleGameInfo::StageData* stageData);
    LobbyStageBase* GetStageBase(std::string_view mapId);
    SingleGameInfo::StagePtr GetFirstStageData() const;

    bool IsTwoWayUnlocked() const;
    SingleGameInfo::StagePtr GetTwowayLastStage() const;
    engine::Task ForeachTwowayStageBase(std::function<void(LobbyStageBase*)> action,
                                        const SingleGameInfo::StageData* branchStage, bool wait, float waitTime);
    engine::Task DramaUnlockTwoway(const SingleGameInfo::StageData* branchStage);
    void ShowAndUpdatePos_CrosswayBox(bool show);
    void DestroyCrossroadRewardBoxes();
    engine::Task DramaUnlockHiddenStage();

    void Show(bool show);
    bool IsShow() const;

    void SettingFriendIcon(const std::vector<FriendGroup>& groups, const std::vector<LobbyFriends*>& icons);
    void SetFriendIconToStage(LobbyStageBase* stageBase, LobbyFriends* icon);
    void ReturnAllFriendIcon();
    void RefreshQuestionBox(const std::string& prevQuestionBoxStageId);

    // Clean state, cloud and coins.
    CleanState CheckCleanState() const;
    virtual void InitCleanState(CleanState state);
    void InitConnectImage(engine::GameObject* connectObj);
    virtual void ShowCleanPlate();
    void PlayCleanStateAnimation();
    void PlayAnimation(std::string_view clipNameFormat);
    void InitCloud();
    // Plays the change to the clean look for the lobby world's cleaning
    // type and sweeps the map across the chapter; clears its `onDramaTest`.
    engine::Task DramaCleaning();
    // The cleaning's object sounds, 20 of them 0.13 s apart.
    engine::Task CleaningObjectSound();
    void InitCoinVirus(const SingleGameInfo::StageData* stageData);
    void AttachLobbyCoin(LobbyCoinVirus* coinVirus);
    LobbyCoin* GetLobbyCoin(std::int32_t coinId) const;
    void CoinVirusChange(LobbyCoinVirus* coinVirus);
    engine::Task DramaGetLobbyCoin(std::int32_t coinId);
    // Collects every shown coin, 0.1 s apart. Half_Front sends their sum;
    // the others credit the game result's chapter-clear coins locally and
    // clear the coin mask for the next chapter.
    engine::Task DramaGetAllCoin(CleaningType type);
    void ReturnAllCoin();
    // Puts coin `coinId` back on its virus's place after a failed collect;
    // false when it is shown already or no virus of this chapter has the id.
    bool PutCoinBack(std::int32_t coinId);

    LobbyHiddenStageBase* HiddenStageBase() const { return hiddenStageBase; }
    const std::vector<engine::GameObject*>& TwowayBoxes() const { return twowayBoxes; }
    engine::GameObject* Cloud() const { return cloud; }
    void SetCloud(engine::GameObject* value) { cloud = value; }
    engine::Animation* CloudAnimation() const { return cloudAnimation; }
    void SetCloudAnimation(engine::Animation* value) { cloudAnimation = value; }
    std::int32_t ChapterNumber() const { return chapterNumber; }
    void SetChapterNumber(std::int32_t value) { chapterNumber = value; }
    bool IsInitComplete() const { return isInitComplete; }
    // The set-up stopped on a fault whose error box is open; the chapter
    // never completes.
    bool HasInitFault() const { return initFault; }
    void SetIsInitComplete(bool value) { isInitComplete = value; }
    LobbyPipe* GetInGate() const { return gate_in; }
    LobbyPipe* GetOutGate() const { return gate_out; }
    LobbyWorld* GetWorld() const { return world; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    SingleGameInfo* Info() const;
    LobbyWorldMap* Map() const;
    const std::vector<SingleGameInfo::StagePtr>* StageList() const;
    LobbyStageBase* AttachStageBase(BaseData& record);
    void InitCrosswayBoxes(bool unlocked, bool unlockPending, engine::Transform* parent);
    void ReportAndRestart(std::int32_t errorCode, std::string_view message);
    void PlaySound(std::string_view key) const;
    std::int32_t Draw(std::int32_t min, std::int32_t max);
    LobbyCoinVirus* FindCoinVirus(std::int32_t coinId) const;

    Services _services;
    RandomSource _ownRandom;
    bool initFault = false;
};

}  // namespace tavor
