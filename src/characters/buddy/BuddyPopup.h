#pragma once
// The buddy screen: a full-screen popup in which the player puts one doctor
// and two assistants into each game mode's slots. It starts over seven
// frames, switches between stage and versus play (background and
// mode-styled elements follow), leaves by its back button, the back key or
// towards the scout screen, restores the scene below and reports changed
// equips to analytics.
//
// What it needs of the running client comes through `BuddyServices`,
// process-wide (one buddy screen at a time).
//
// Threading: main thread only; the start sequence and the background load
// are tasks of the screen.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "app/player/GlobalMyInfo.h"
#include "app/scene/SceneType.h"
#include "rules/PuxSound.h"
#include "characters/buddy/BuddyCharacterList.h"
#include "engine/Object.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/icons/AssetHelper.h"

namespace tavor {

class PopupManager;
class PropertyInfoBar;

struct BuddyServices {
    // Effects, music and the effect loop by key text.
    Sounds& sounds;
    // The small loading indicator, on while the screen opens.
    BusyIndicator& indicator;
    // The player data (slots, characters, location); required.
    std::function<GlobalMyInfo*()> myInfo{};
    // Writes a slot and sends it (the root's slot requests); required.
    std::function<bool(proto::GameMode mode, proto::CharacterSlotType slot, proto::CharacterCode code)> changeSlot{};
    // The list's texts, cards and sound; `list.myInfo` defaults to `myInfo`.
    CharListServices list;
    // The popup stack (default: the running one).
    // optional: the running popup stack is the client's
    std::function<PopupManager*()> stack{};
    // The navigation bar, or none.
    std::function<PropertyInfoBar*()> navigationBar{};
    // The canvases of the scene below.
    std::function<void(bool enabled)> sceneCanvases{};
    // The play session: its game mode and the versus mode last used.
    std::function<proto::GameMode()> playGameMode{};
    std::function<proto::GameMode()> multiDefaultSetting{};
    // The player's current world (the stage background).
    std::function<std::int32_t()> userWorldNumber{};
    // Loads a template of a bundle (none when it cannot; at once without a
    // loader).
    // optional: the default is the asset-bundle loader's own load, the one the running client loads with
    std::function<engine::Task(std::string bundle, std::string asset, AssetHelper::TemplateCallback done)> loadAsset =
        AssetHelper::LoadFromAssetBundle<engine::GameObject*>;
    // Lets the engine release assets nothing uses.
    std::function<void()> releaseUnusedAssets{};
    // Tutorials: the content type of this screen, the type of the current
    // scene, a condition (and a frame's wait, not needed here).
    std::function<void()> setBuddyTutorialContent{};
    std::function<void()> setTutorialContentFromScene{};
    std::function<void(std::int32_t condition)> setTutorialCondition{};
    // Runs `action` unless the server's character data changed (a restart
    // is asked instead).
    std::function<void(std::function<void()> action)> updateCharacterDataIfAvailable{};
    // Analytics: the characters whose equip changed.
    std::function<void(const std::vector<GlobalMyInfo::UlmeterCharacterData>& changed)> updateUserCharacterInfo{};
    // The current main scene and what leaving restores in it.
    std::function<SCENE_TYPE()> mainScene{};
    std::function<void()> refreshLobbyWorld{};     // characters and music, when a lobby world is present
    std::function<bool()> isStageFail{};           // the stage below ended in failure
    std::function<void()> showStageFail{};         // the field's fail display
    std::function<void()> refreshVersusLobby{};    // the versus lobby's characters
    std::function<void()> showVersusResult{};      // the versus field's result shown again
    // A stage-ready popup that holds a stage is open; it shows new characters.
    std::function<bool()> stageReadyWithStageOpen{};
    std::function<void()> stageReadySetCharacterInfo{};
    // The scout screen's hand-over flag and its back handling.
    std::function<bool()> isCalledByScout{};
    std::function<void()> clearCalledByScout{};
    std::function<void()> scoutBack{};

    void DeclareRequired(RequiredHooks& hooks) const;
    static void Set(BuddyServices services);
    static void Clear();
    // The installed services; without them, empty hooks with silent sounds
    // and no indicator (each call does nothing).
    static const BuddyServices& Get();
    // The installed services, or null.
    static const BuddyServices* Installed();
};

class BuddySelectMode : public MonoBehaviourUI {
public:
    BuddySelectMode() = default;
    BuddySelectMode(const BuddySelectMode& other)
        : MonoBehaviourUI(other), buddyPopup(other.buddyPopup), adventure(other.adventure), multi(other.multi) {}

    BuddyPopup* buddyPopup = nullptr;
    engine::Toggle* adventure = nullptr;
    engine::Toggle* multi = nullptr;

    void Select(proto::GameMode mode);
    void OnStart();

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnToggle(bool multiToggle, bool on);
    bool _onStart = false;
    bool _subscribed = false;
};

class BuddySceneBG : public MonoBehaviourUI {
public:
    static constexpr const char* kStageBgPrefix = "BG_stage_w";
    static constexpr const char* kStageBgBundlePrefix = "worldmap.world";

    BuddySceneBG() = default;
    BuddySceneBG(const BuddySceneBG& other)
        : MonoBehaviourUI(other),
          positionStageBg(other.positionStageBg),
          positionMultiBg(other.positionMultiBg),
          multiBgTemplates(other.multiBgTemplates) {}

    engine::Transform* positionStageBg = nullptr;
    engine::Transform* positionMultiBg = nullptr;
    // Entry g - 1 for league grade g.
    std::vector<engine::GameObject*> multiBgTemplates;

    void OnStart(const engine::ReactiveProperty<proto::GameMode>& mode);
    void Select(proto::GameMode mode);
    void CoGetSingleBG(std::int32_t world);

    engine::GameObject* CurrentStageBg() const { return _currentStageBg; }
    engine::GameObject* CurrentMultiBg() const { return _currentMultiBg; }
    int StageBgLoads() const { return _stageLoads; }

protected:
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::GameObject* _currentStageBg = nullptr;
    engine::GameObject* _currentMultiBg = nullptr;
    engine::GameObject* _stageBgAsset = nullptr;
    bool _stageLoading = false;
    proto::GameMode _selected = proto::GAME_MODE_NONE;
    int _stageLoads = 0;
};

class BuddyMenuBottom : public MonoBehaviourUI {
public:
    void OnStart(const engine::ReactiveProperty<proto::GameMode>& mode);
};

class BuddyPopup : public PopupBase {
public:
    // The opener's arguments.
    struct Args {
        bool moveScrollSubCharacterArea = false;
    };
    // Openers below this library pass their own records; a reader turns
    // one into `Args` (none: not its kind).
    using ArgsReader = std::function<std::optional<Args>(const PopupParam&)>;
    static void SetArgsReaders(std::vector<ArgsReader> readers);

    static constexpr const char* kScoutPopup = "ScoutPopup";
    static constexpr const char* kStageReadyPopup = "PopupStageReady";
    static constexpr const char* kEventStagePopup = "PopupEventEventStage";
    static constexpr std::int32_t kConditionIngamePlaying = 1;
    static constexpr std::int32_t kConditionWorldMapStay = 4;
    static constexpr std::int32_t kConditionStageReadyOpen = 7;
    static constexpr std::int32_t kConditionBuddySceneStay = 12;

    BuddyPopup() = default;
    BuddyPopup(const BuddyPopup& other)
        : PopupBase(other),
          _btnBack(other._btnBack),
          _btnScout(other._btnScout),
          sceneBG(other.sceneBG),
          selectMode(other.selectMode),
          characterSlot(other.characterSlot),
          characterList(other.characterList),
          menuBottom(other.menuBottom) {}

    // The scout screen was opened from this screen.
    static inline bool callByBuddy = false;

    engine::Button* _btnBack = nullptr;
    engine::Button* _btnScout = nullptr;
    BuddySceneBG* sceneBG = nullptr;
    BuddySelectMode* selectMode = nullptr;
    BuddyCharacterSlot* characterSlot = nullptr;
    BuddyCharacterList* characterList = nullptr;
    BuddyMenuBottom* menuBottom = nullptr;

    bool IsInitialized() const { return _isInitialized; }
    engine::ReactiveProperty<proto::GameMode>& GameMode() { return _gameMode; }
    const std::map<proto::CharacterCode, GlobalMyInfo::UlmeterCharacterData>& PrevCharacterDatas() const {
        return _prevCharacterDatas;
    }

    void OnValueChangedGameType(proto::GameMode mode);
    void SelectSlot(CharacterListSlot* slot);
    void ReloadList();
    void SaveCurrentCharacterData();
    void SendUlmeter();
    void OnBtnBack(bool callByScout);
    void OnStart(bool moveScrollSubCharacterArea);
    void OnClickBack();
    void OnClickScout();

    void OnShow(const PopupParam& param) override;
    void OnClose() override;
    bool OnBackButtonClicked() override;

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task StartSequence(bool moveScrollSubCharacterArea);
    void OpenScout();
    void StopEffectLoop() const;
    void Sound(const std::string& key, SOUND_DATA_TYPE type = SOUND_DATA_TYPE::Effect,
               SOUND_PLAY_TYPE play = SOUND_PLAY_TYPE::Once) const;
    void ClearBarAction() const;
    void LogReady() const;
    void RestoreScene() const;
    PopupManager* Stack() const;
    bool IsOpenAndActive(const char* name) const;
    bool TopIs(const char* name) const;

    engine::ReactiveProperty<proto::GameMode> _gameMode{proto::GAME_MODE_NONE};
    std::map<proto::CharacterCode, GlobalMyInfo::UlmeterCharacterData> _prevCharacterDatas;
    bool _isInitialized = false;
    engine::TaskHandle _start{};
};

}  // namespace tavor
