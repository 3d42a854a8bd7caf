#pragma once
// The lobby's map strip: chapters lie side by side under it. Loads a chapter
// piece (bundle "worldmap.world{W}", asset "chapter{n}") when the player
// reaches or scrolls to it, places it beside the loaded ones, shows it and
// releases the chapters no longer needed; owns the pools of stage nodes, map
// coins and friend icons, the shared current-stage effects, the player's
// marker and the map's position tween.
//
// Threading: main thread only. Chapter loads answer on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/SingleGameInfo.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Math.h"
#include "engine/animation/TweenComponents.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/Task.h"
#include "engine/ui/RectTransform.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "foundation/containers/Pool.h"
#include "roles/Account.h"
#include "roles/Popups.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"
#include "social/friends/FriendsManager.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyCoin.h"
#include "world/map/nodes/LobbyFriends.h"
#include "world/map/nodes/LobbyStageBase.h"

namespace tavor {

class GlobalMaster;
class LobbyChapter;
class LobbyCharacter;
class LobbyCoin;
class LobbyFriends;
class LobbyStageBase;
class LobbyWorld;
class LobbyWorldMapDragging;

// A pool owned by the view; a copy of the view (a scene template copied)
// starts without one, since its pools are made when it starts.
template <class T>
class OwnedPool : public std::unique_ptr<Pool<T>> {
public:
    OwnedPool() = default;
    OwnedPool(const OwnedPool&) : std::unique_ptr<Pool<T>>() {}
    OwnedPool& operator=(const OwnedPool&) {
        this->reset();
        return *this;
    }
    OwnedPool(OwnedPool&&) = default;
    OwnedPool& operator=(OwnedPool&&) = default;
    OwnedPool& operator=(std::unique_ptr<Pool<T>> pool) {
        std::unique_ptr<Pool<T>>::operator=(std::move(pool));
        return *this;
    }
};

// A member a copy of the view starts afresh with (default-made).
template <class T>
struct FreshOnCopy {
    T value{};
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) {}
    FreshOnCopy& operator=(const FreshOnCopy&) {
        value = T{};
        return *this;
    }
};

class LobbyWorldMap : public MonoBehaviourUI, public HookOwner {
public:
    // A chapter piece as loaded: the template and the layout text beside it.
    struct LoadedChapter {
        engine::GameObject* chapterTemplate = nullptr;
        std::string layoutText;
    };

    struct Services {
        // Roles first; the hooks start empty. The lobby music; the small
        // loading indicator while a chapter loads (unless one is up already).
        Sounds& sounds;
        BusyIndicator& indicator;
        // The login table's clear flags: the chapter pull past chapter 2
        // waits for the assistant lesson.
        Tutorials& tutorials;
        // The input blocker while a drag's fling settles.
        Popups& popups;
        // A social friend shows on the map only while the player is logged
        // in to that network.
        Account& account;
        // The master data: worlds, chapters and their last chapter.
        const GlobalMaster* master = nullptr;
        SingleGameInfo* singleGameInfo = nullptr;
        // Loads asset `asset` of bundle `bundle`; the callback gets an empty
        // template when the load failed.
        std::function<void(std::string_view bundle, std::string_view asset,
                           std::function<void(LoadedChapter)> onLoaded)>
            loadChapter{};
        // Message box by message file name and labels ("Scene_Lobby").
        std::function<void(std::string_view file, std::string_view titleLabel, std::string_view messageLabel)>
            openMessageBox{};
        // Frees the assets no longer referenced.
        std::function<void()> memCleanUnusedAssets{};
        // Runs `action`, unless newer chapter content is on the server (then
        // it asks the player to restart instead). Without it the action runs.
        std::function<void(std::function<void()> action)> updateChapterDataIfAvailable{};
        // The my-position button.
        // optional: unset, the lobby world shows it through its side menu, which is the running client's button.
        std::function<void(bool show, bool isLeft)> showMyPosButton{};
        // The friends' stages in a world, asked through the friends front
        // (which sends the social accounts' include flags).
        std::function<void(std::int32_t worldIndex, social::FriendsManager::FriendsStageResult onReply)>
            loadFriendsStageList{};
        // The friend store's link-change signal.
        engine::ReactiveProperty<bool>* friendLinkChanged = nullptr;

        // The hooks of every chapter the view makes.
        LobbyChapter::Services chapter{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("master", master).Need("singleGameInfo", singleGameInfo).Need("loadChapter", loadChapter);
        }
    };

    // Editor fields.
    engine::RectTransform* canvas = nullptr;
    engine::Transform* chapterParentTr = nullptr;
    engine::Transform* crossroadRewardBoxParent = nullptr;
    engine::Transform* cloudParentTr = nullptr;
    engine::Transform* objectPoolTr = nullptr;
    LobbyStageBase* stageBaseTemplate = nullptr;
    engine::GameObject* stageBaseEffectNormalTemplate = nullptr;
    engine::Animator* _stageBaseEffect_Normal = nullptr;
    engine::GameObject* stageBaseEffectCrossroadTemplate = nullptr;
    engine::Animator* _stageBaseEffect_Crossroad = nullptr;
    engine::GameObject* stageBaseCurrentTemplate = nullptr;
    engine::GameObject* _stageBaseCurrent_Normal = nullptr;
    LobbyCharacter* character = nullptr;
    LobbyFriends* friendIconTemplate = nullptr;
    engine::Transform* friendIconParent = nullptr;
    LobbyCoin* coinTemplate = nullptr;
    float moveChapterTime = 0.5f;
    engine::AnimationCurve curve;
    float newChapterScrollFirst = 0;
    float newChapterScrollSecond = 0;
    float nextChapterScrollFirst = 0;
    float nextChapterScrollSecond = 0;

    OwnedPool<LobbyStageBase> stageBasePool;
    OwnedPool<LobbyCoin> lobbyCoinPool;
    OwnedPool<LobbyFriends> friendIconPool;
    LobbyWorld* world = nullptr;
    std::map<std::int32_t, LobbyChapter*> dicChapter;
    LobbyChapter* currentChapter = nullptr;
    engine::TweenPosition* tweener = nullptr;
    LobbyWorldMapDragging* dragging = nullptr;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    // The services' master data and progress record; null before they are installed.
    const GlobalMaster* Master() const { return _services ? _services->master : nullptr; }
    SingleGameInfo* SingleInfo() const { return _services ? _services->singleGameInfo : nullptr; }
    std::string HookOwnerName() const override { return "LobbyWorldMap"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    engine::Task OnStart(LobbyWorld* lobbyWorld);
    engine::Task SetMyFocus();
    engine::Task SetChapter(std::int32_t chapter);
    LobbyChapter* GetChapter(std::int32_t chapter) const;

    LobbyChapter* CurrentChapter() const { return currentChapter; }
    void SetCurrentChapter(LobbyChapter* chapter) { currentChapter = chapter; }
    engine::TweenPosition* Tweener() const { return tweener; }
    void SetTweener(engine::TweenPosition* value) { tweener = value; }
    LobbyWorldMapDragging* Dragging() const { return dragging; }
    void SetDragging(LobbyWorldMapDragging* value) { dragging = value; }
    bool EnableDrag() const;
    void SetEnableDrag(bool value);

    void RefreshMyPosButton();
    void PlayTweener(engine::TweenStyle style, engine::Vector3 from, engine::Vector3 to, float duration,
                     const engine::AnimationCurve& easing);
    void SetStageBaseEffect(LobbyStageBase* stageBase);
    void ReturnNormalStageBaseEffect();
    void ReturnCrossroadStageBaseEffect();
    LobbyStageBase* PopEmptyStageBase();
    void ReturnStageBase(LobbyStageBase* stageBase);
    LobbyCoin* PopEmptyLobbyCoin();
    void ReturnLobbyCoin(LobbyCoin* coin);
    LobbyFriends* PopEmptyFriendIcon();
    void ReturnFriendIcon(LobbyFriends* icon);
    void BlockInput(bool value, bool force = false);
    void OpenLastChapterNotice();
    void PlayWorldBGM(bool playFromBeginning);
    SingleGameInfo::StagePtr CheckUserStage() const;

    // The friends' positions in chapter `chapter`'s world, placed on its
    // nodes.
    void GetFriendsStageList(std::int32_t chapter);
    // Friends grouped by their main stage in chapter `chapter`, in the order
    // met; none without a list or without the chapter's stages.
    std::optional<std::vector<LobbyChapter::FriendGroup>> CreateFriendStageData(
        std::int32_t chapter, const std::vector<FriendStageInfo>* list) const;
    // The map's width (the sum of the loaded chapters' widths).
    float MapWidth();
    // The last chapter number of the master data, as corrected by a load.
    std::int32_t LastChapterNumber() const;

    // How long `SetChapter` waits for a loaded chapter's set-up (seconds of
    // unscaled game time) before it gives the chapter up with error 9999.
    static constexpr double kChapterSetUpSeconds = 10.0;

protected:
    void Update() override;
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task CoLoadChapter(std::int32_t chapter, std::function<void(LoadedChapter)> callback);
    void OnChapterTemplate(std::int32_t chapter, LoadedChapter loaded, bool& succeeded);
    engine::Task CoOnGetChapter(LobbyChapter* chapter, std::int32_t number);
    void SetChapterData(std::int32_t chapter);
    void ResetChapterPos(LobbyChapter* chapter, bool adding);
    void DeleteDisusedChapter();
    // Drops a loaded chapter that is not current: its nodes, coins and
    // boxes go back, its object and template entry go.
    void ReleaseChapter(std::int32_t number);
    // Waits for chapter `number`'s set-up and sets `ready` when it is
    // complete; a set-up that failed or did not end in kChapterSetUpSeconds
    // leaves it false and the chapter released.
    engine::Task CoWaitChapterSetUp(std::int32_t number, std::shared_ptr<bool> ready);
    void CreateStageBaseEffect();
    engine::Task SetFriendsIcon(std::int32_t chapter, std::vector<FriendStageInfo> list);
    void MemCleanUnusedAssets();
    void SetMapWidth(float width);

    std::optional<Services> _services;
    // Set when the master's last chapter has no chapter entry.
    std::optional<std::int32_t> _lastChapterOverride;
    FreshOnCopy<engine::Subscription> _linkSubscription;
    // The set-up task of each chapter placed; a released chapter's stops.
    FreshOnCopy<std::map<std::int32_t, engine::TaskHandle>> _chapterSetUps;
};

}  // namespace tavor
