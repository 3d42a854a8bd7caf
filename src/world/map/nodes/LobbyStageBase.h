#pragma once
// A stage node of the world map: the tappable base of one main or crossway
// stage. Shows the stage label, its lock, play, current or cleared look
// (with its stars), an optional reward bubble and the shared current-stage
// effect; a tap opens the stage-ready popup through the lobby world. Pooled
// by the map view and attached to a chapter's anchors. Also the chapter-clear
// reward bubble that sits on a node.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/SingleGameInfo.h"
#include "assets/text/MsFileType.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Math.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Sounds.h"
#include "foundation/containers/PoolableBase.h"
#include "world/map/rewards/CrosswayBoxIcon.h"

namespace tavor {

class LobbyFriends;
class LobbyWorld;

// The tooltip bubble of a chapter-clear reward on a node.
class ChapterClearRewardBubble : public MonoBehaviourUI, public HookOwner {
public:
    using Services = MapTooltipServices;

    engine::Button* _tooltipButton = nullptr;
    std::string _messageKey;
    MS_FILE_TYPE _messageType = static_cast<MS_FILE_TYPE>(-1);

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "ChapterClearRewardBubble"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void Init(MS_FILE_TYPE messageType, std::string_view messageKey);
    void OnTooltipButtonClicked();

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    Services _services;
};

class LobbyStageBase : public PoolableBase, public HookOwner {
public:
    enum class State : std::int32_t { Disabled = 0, NotCleared = 1, Cleared = 2, Current = 3, Normal = 4 };
    enum class BaseDirectingState : std::int32_t { Now = 0, Active = 1, Change = 2 };

    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        // Whether the stage is the one the Flag5Stage tutorial begins on.
        std::function<bool(std::int32_t mainIndex, std::int32_t subIndex)> isFlagStage{};
        // Whether the DemoDownloadAssetBundles tutorial exists and its reward
        // is not received yet.
        std::function<bool()> isFlagRewardPending{};
        // Whether the stage carries a chapter-clear reward.
        std::function<bool(const std::string& mapId)> hasChapterClearReward{};
        // Opens the replay popup of the cleared auto-play tutorial that begins
        // on this main index; false when there is none. `onExit` runs when the
        // player leaves the popup without replaying.
        std::function<bool(std::int32_t mainIndex, std::function<void()> onExit)> openReplayTutorial{};
        // The play state's clear coins (`gameClearGainTotalMoney`).
        std::function<std::int32_t()> clearGainCoins{};
        // Adds the clear coins to the player and the bar and zeroes the play
        // state's clear and skill coins.
        std::function<void(std::int32_t coins)> collectClearGainCoins{};
        // The coin-get effects: at the bar's target and above the node.
        std::function<void(engine::Vector3 coinEffectPos, engine::Vector3 basePos)> showCoinEffects{};
        // The bar's coin and diamond drama.
        std::function<void()> playCoinAndDiamondGetDrama{};

        void DeclareRequired(RequiredHooks& hooks) const { (void)hooks; }
    };

    engine::Button* StageButton = nullptr;
    engine::GameObject* deactiveObj = nullptr;
    engine::GameObject* activeObj = nullptr;
    engine::GameObject* unlockObj = nullptr;
    engine::GameObject* normalObj = nullptr;
    engine::Text* text_normal = nullptr;
    engine::GameObject* crossroadObj = nullptr;
    engine::Text* text_crossroad = nullptr;
    engine::GameObject* _normalObj = nullptr;
    engine::Text* _normalText = nullptr;
    engine::Color _normalTextColor{};
    engine::Color textColor_normal{};
    engine::Color textColor_crossroad{};
    std::vector<engine::Color> textColors_Clear;
    engine::GameObject* currentObjPos_Normal = nullptr;
    engine::GameObject* _currentObj = nullptr;
    engine::GameObject* effectPos_Normal = nullptr;
    engine::GameObject* effectPos_Crossroad = nullptr;
    std::vector<engine::GameObject*> starObj;
    engine::Image* clearBaseImg = nullptr;
    engine::Image* clearBaseImg_Crossroad = nullptr;
    engine::Image* _clearBaseImg = nullptr;
    std::vector<engine::Sprite> clearBaseSprite;
    std::vector<engine::Animation*> clearStarAnimation;
    std::vector<engine::Text*> labelStageNum;
    engine::Animation* startBaseAnim = nullptr;
    int _animHash_BaseActive = 0;
    int _animHash_BaseChange = 0;
    int _animHash_BaseNow = 0;
    engine::Transform* friendIconParent = nullptr;
    LobbyFriends* friendIcon = nullptr;
    ChapterClearRewardBubble* _rewardBubble = nullptr;
    SingleGameInfo::StagePtr stageData;
    engine::Animator* _animBase = nullptr;
    engine::Sprite _currentBaseSprite;
    // The pending base-directing wait.
    engine::TaskHandle directingUpdateDisposable{};

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "LobbyStageBase"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void OnStart(LobbyWorld* world);
    void Init(SingleGameInfo::StagePtr stage, LobbyWorld* world, bool twowayUnlocked);
    void SetState(State state);
    State GetState() const { return _state; }
    void OnStageButtonClick(LobbyWorld* world);
    void SetStar(std::int32_t starCount);
    void SetClearBase(std::int32_t starCount);
    void SetClearTextColor(std::int32_t starCount);
    void ShowStartBaseAnim();
    void ShowBaseDirecting(BaseDirectingState state);
    engine::Task ShowStarDirecting(engine::Vector3 coinEffectPos, std::int32_t startCount);
    void SetBaseEffectObject(engine::Animator* animBase, engine::GameObject* stageBaseCurrentImage);
    bool HasCurrentEffect() const;
    bool HasCurrentObject() const;
    engine::Animator* OnReturnCurrentEffect();
    engine::GameObject* OnReturnCurrentObject();
    void AllBaseHide();
    void InitRewardBubble();
    void SetActiveBase(bool active);

    LobbyFriends* FriendIcon() const { return friendIcon; }
    void SetFriendIcon(LobbyFriends* icon) { friendIcon = icon; }
    const SingleGameInfo::StagePtr& StageData() const { return stageData; }
    void SetStageData(SingleGameInfo::StagePtr stage) { stageData = std::move(stage); }

    // "Disabled", "NotCleared", ...
    static std::string_view StateName(State state);

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ShowLabels(bool show);
    bool IsCrossway() const;
    const SingleGameInfo* Info() const;

    std::optional<Services> _services;
    State _state = State::Disabled;
    LobbyWorld* _world = nullptr;
};

}  // namespace tavor
