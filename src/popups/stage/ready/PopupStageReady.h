#pragma once
// The popup every single-player stage is entered through: the stage's views
// (background, overlay, title, mission panel, start button, box icon and the
// main character's figure, loaded per map type), the four equipment slots
// with their working balances, the character panel, and the start: hearts,
// the paid-play and diamond-item confirmations, local bookkeeping, the heart
// trail, then either the stage scene or, when opened from inside the stage
// (a retry), the running field's ready request.
//
// Which of `Args.GameField` and `Args.LobbyWorld` is set decides the start's
// hand-over and the exit: a field without a world leaves the game room first.
//
// Popups of other screens (the purchase confirmations, the character info,
// the character choice) are opened by name through the popup stack with the
// argument records of PopupStageReadyDoors.h.
//
// Threading and re-entrancy: main thread only. The view loads are tasks on
// the engine's runner owned by this popup (stopped when it goes); the slots
// call back `UpdateItemDesc` and `ResetItemPrice` from inside their taps.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "app/PubSubSystem.h"
#include "app/play/UserData.h"
#include "app/scene/SceneType.h"
#include "assets/text/MsFileType.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "popups/stage/ready/StageReadyLinks.h"
#include "roles/Analytics.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "roles/Tutorials.h"
#include "rules/map/MapInfo.h"
#include "stage/items/PuxsGameItemSlot.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/icons/AssetHelper.h"

namespace tavor {

class CharacterFigure;
class GlobalMaster;
class GlobalMyInfo;
class GlobalPlayInfo;
class PopupManager;
class PuxGameCharacterCard;
class PuxGameField;

class PopupStageReady : public PopupBase, public HookOwner, public StageReadySlotPopup {
public:
    static constexpr int ITEM_SLOT_MAX_COUNT = 4;
    // Tutorials that open the slots: the time item alone, then all of them.
    static constexpr std::int32_t kFirstItemSlotTutorial = 20220;
    static constexpr std::int32_t kAllItemSlotsTutorial = 20230;
    // Tutorial need-condition `OpenedEquipItemCount` and the event condition
    // `StageReadyOpen`.
    static constexpr std::int32_t kOpenedEquipItemCount = 11;
    static constexpr std::int32_t kStageReadyOpen = 7;
    static constexpr double kHeartWaitSeconds = 1.5;
    static constexpr float kHeartTrailSeconds = 0.6f;
    static constexpr float kHeartTrailSlope = -0.5f;

    struct Args {
        PuxGameField* GameField = nullptr;
        IStageReadyWorld* LobbyWorld = nullptr;
        std::optional<tavor::MapInfo> MapInfo;
    };

    // The loaders of the seven view parts (AssetHelper's unless replaced).
    struct ViewLoaders {
        using MapLoader = std::function<engine::Task(const MapInfo*, AssetHelper::TemplateCallback)>;
        using TypeLoader = std::function<engine::Task(proto::GameMapType, AssetHelper::TemplateCallback)>;
        std::function<engine::Task(const MapInfo*, AssetHelper::Callback<engine::Sprite>)> background =
            AssetHelper::LoadBackground;
        MapLoader overlay = AssetHelper::LoadStageReadyBGOverlay;
        MapLoader title = AssetHelper::LoadStageReadyTitle;
        TypeLoader mission = AssetHelper::LoadStageReadyMission;
        MapLoader figure = AssetHelper::LoadMainCharacterFigure;
        MapLoader boxIcon = AssetHelper::LoadBoxIcon;
        TypeLoader startButton = AssetHelper::LoadStartButton;
    };

    struct Services {
        // Roles first; the hooks start empty. Effect sounds played once,
        // and the music stopped when the play starts or the room is left.
        Sounds& sounds;
        // The service gate before a play starts; the socket the character
        // panel sends on.
        Connection& connection;
        // The item descriptions.
        Texts& texts;
        // The stage scene when the play starts; the lobby when the room is left.
        Scenes& scenes;
        // The unscaled seconds: the clock of the unlimited-heart end.
        Clock& clock;
        // The login table's clear flags (the item-slot lessons); the
        // condition the opening reports.
        Tutorials& tutorials;
        // The heart spent on a play (U_GAME_PLAY, 1, hearts left) and the
        // flush as the play starts.
        Analytics& analytics;
        // What each of the four slots gets.
        PuxsGameItemSlot::Services slot;
        GlobalPlayInfo* playInfo = nullptr;
        GlobalMyInfo* myInfo = nullptr;
        const GlobalMaster* master = nullptr;
        // Optional: the popup stack (the scene's singleton when unset).
        PopupManager* stack = nullptr;
        ViewLoaders views{};
        // The tutorial engine's need-action flags.
        std::function<void(std::int32_t kind, bool on, std::int32_t count)> setNeedConditionData{};
        // The shop at a page through the top bar.
        std::function<void(ShopType shopType)> openShop{};

        // `GlobalBonusStage.StageInfo.BonusStageStatus`.
        std::function<BonusStageSatus()> bonusStageStatus{};
        // The shared main character model controller.
        std::function<void(bool active)> setActiveMainModel{};
        // Back to its previous location; then, when the mode is versus, the
        // versus main character is shown on it (the hook decides).
        std::function<void()> restoreMainModelAfterBonusStage{};
        // Leaves the game room; `onEnd` hears whether it succeeded.
        std::function<void(std::function<void(bool succeeded)> onEnd)> leaveRoom{};
        // Asks the field to reopen the event-stage popup.
        std::function<void(PuxGameField& field)> openEventStagePopup{};
        // `PuxsGameField.SendReadySingleStage` when the field is the
        // single-player one (a retry inside the stage scene).
        std::function<void(PuxGameField& field, const std::string& stage, std::vector<proto::UseItemData> items)>
            sendReadySingleStage{};
        // Plays the heart trail from the top bar's heart to `target`;
        // `onArrive` runs when it gets there.
        std::function<void(engine::Transform& target, std::function<void()> onArrive)> playHeartTrail{};
        // Optional: the network-retry indicator (none: not watched).
        std::optional<engine::ReadOnlyReactiveProperty<bool>> isShowNetworkRetry{};
        // Optional: the timed events (absent reads as no event).
        std::function<bool()> readyItemDiscountEventExists{};
        std::function<bool()> questionBoxEventExists{};
        std::function<bool()> questionBoxEventOpen{};
        // The character panel: `EquipCharacterReq` to empty an assistant
        // slot, `UpdateCharacterDataIfAvailable` (true while an update is
        // pending).
        std::function<void(proto::CharacterSlotType slot)> sendUnequipCharacter{};
        std::function<bool()> updateCharacterDataIfAvailable{};

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    PopupStageReady() = default;
    PopupStageReady(const PopupStageReady& other);

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "PopupStageReady"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // ---- Layout ----
    engine::Ref<engine::Image> imgBackground;
    engine::Ref<engine::GameObject> titleHolder;
    engine::Ref<engine::GameObject> missionHolder;
    engine::Ref<engine::GameObject> startButtonHolder;
    engine::Ref<engine::GameObject> boxIconHolder;
    engine::Ref<engine::GameObject> characterHolder;
    engine::Ref<engine::Text> textMainCharacterRank;
    engine::Ref<engine::Button> btnMainCharacter;
    engine::Ref<engine::GameObject> characterCardTemplate;
    std::array<engine::Ref<engine::GameObject>, 2> subCharacterPositions;
    engine::Ref<engine::GameObject> itemSlotRow;
    engine::Ref<engine::GameObject> itemSlotTemplate;
    engine::Ref<engine::Text> textItemDesc;
    engine::Ref<engine::GameObject> objUseHeart;
    engine::Ref<engine::GameObject> objHeartTrail;
    engine::Ref<engine::GameObject> objCharacterEffect;

    // ---- Popup hooks ----
    engine::Task OnInit(const PopupParam& param) override;
    void OnShow(const PopupParam& param) override;
    void OnClose() override;
    void OnExitButtonClicked() override;

    // ---- Operations ----
    void SetInfo(std::optional<MapInfo> mapInfo);
    void SetInfo(PuxGameField* field, std::optional<MapInfo> mapInfo);
    void SetInfo(IStageReadyWorld* world, std::optional<MapInfo> mapInfo);
    void RefreshItem();
    void UpdateItemDesc() override;
    void ResetItemPrice() override;
    void OpenShop(ShopType shopType) override;
    void SetCharacterInfo();
    static void SetAutoSelectItemInNextGame(bool value) { _autoSelectItemInNextGame = value; }
    static bool AutoSelectItemInNextGame() { return _autoSelectItemInNextGame; }
    void OnStartButtonClicked();
    void SetInteractableOfButtons(bool interactable);

    std::int32_t Coin() const override { return _coin; }
    void Coin(std::int32_t value) override { _coin = value; }
    std::int32_t Diamond() const override { return _diamond; }
    void Diamond(std::int32_t value) override { _diamond = value; }
    const std::optional<MapInfo>& GetMapInfo() const { return _mapInfo; }
    const std::array<engine::Ref<PuxsGameItemSlot>, ITEM_SLOT_MAX_COUNT>& GetItemSlot() const { return _itemSlot; }
    bool IsGameStart() const { return _isGameStart; }
    CharacterFigure* Figure() const { return _figure.Get(); }
    PuxGameCharacterCard* SubCharacterCard(int index) const;
    // The running start, when one runs.
    bool IsStarting() const;

protected:
    void OnAwake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    struct LoadFlags {
        bool background = false;
        bool overlay = false;
        bool title = false;
        bool mission = false;
        bool figure = false;
        bool boxIcon = false;
        bool startButton = false;
        bool All() const { return background && overlay && title && mission && figure && boxIcon && startButton; }
    };

    void StartViewLoads();
    void FillSlots();
    void CreateSlots();
    void CarryPreviousChoice();
    bool IsOffered(const proto::InReadyGameItemBaseData& row) const;
    engine::Task OnClickStart();
    engine::Task CommitStart(std::vector<proto::UseItemData> items, std::vector<PuxsGameItemSlot*> slots);
    void DeselectAll();
    void PlayHeartTrail();
    void OpenPopupCharInfo(proto::CharacterSlotType slot);
    void OnButtonChangeCharacter(proto::CharacterSlotType slot);
    void OnButtonUnequipCharacter(proto::CharacterSlotType slot);
    PuxGameCharacterCard* CardAt(int index);
    void SetEmptyCard(PuxGameCharacterCard& card, proto::CharacterSlotType slot);
    void RefreshMainRank();
    void OnEventListChanged();
    void RemoveBoxIcons();
    void PlaySound(const std::string& keyText) const;
    // The installed services' stores; null without services.
    GlobalPlayInfo* Play() const;
    GlobalMyInfo* Me() const;
    const GlobalMaster* Master() const;
    std::string ReadyText(MS_FILE_TYPE file, const std::string& label) const;
    PopupManager* Stack() const;
    bool IsBonusStage() const;
    IStageReadyWorld* World() const;
    PuxGameField* Field() const { return _gameField.Get(); }

    // Empty until installed: the popup then shows its views and starts nothing.
    std::optional<Services> _services;
    std::optional<MapInfo> _mapInfo;
    IStageReadyWorld* _world = nullptr;
    // Guards `_world` when it is a component (reads as absent once destroyed).
    engine::Ref<engine::Object> _worldObject;
    bool _worldIsObject = false;
    engine::Ref<PuxGameField> _gameField;
    std::array<engine::Ref<PuxsGameItemSlot>, ITEM_SLOT_MAX_COUNT> _itemSlot;
    bool _slotsCreated = false;
    std::vector<const proto::InReadyGameItemBaseData*> _listEquipItemData;
    bool _isGameStart = false;
    proto::GameMode _prevGameMode = proto::GAME_MODE_NONE;
    static inline bool _autoSelectItemInNextGame = true;
    std::array<engine::Ref<PuxGameCharacterCard>, 2> _subCharacterCard;
    engine::Ref<CharacterFigure> _figure;
    std::int32_t _diamond = 0;
    std::int32_t _coin = 0;
    LoadFlags _loaded;
    engine::TaskHandle _startTask;
    std::vector<engine::Subscription> _watches;
    std::vector<engine::Subscription> _activeWatches;
    std::optional<PubSubSystem::HandlerKey> _eventListKey;
    bool _watchesSet = false;
};

}  // namespace tavor
