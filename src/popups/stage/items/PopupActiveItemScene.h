#pragma once
// The in-game item screen a stage's active-item slot opens (by name,
// undimmed, with `ActiveItemSceneArgs`): it pauses the play (state
// ActiveItem, `GamePause` {true}), dims the board itself, explains the item,
// waits for a tapped board piece for the bomb and the boomerang, spends an
// owned item or buys one after the purchase confirmation (`BuyItemReq`;
// the reply's transaction is not confirmed), asks the server to consume it
// (`UseItemReq`) and plays the effect on the board before it closes with
// CANCEL. Closing puts an ActiveItem play back to Play; the resume signal is
// the stage's pause controller's.
//
// Target: the board's touch area hands a tapped, still piece to
// `TargetBlock` while the state is ActiveItem and this popup is open.
//
// Threading: main thread only. Server answers arrive from the request API's
// pump; the use task polls them once a frame. An answer that comes after the
// popup was destroyed changes nothing here.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "Single.pb.h"
#include "app/Error.h"
#include "app/play/GameState.h"
#include "assets/text/MsFileType.h"
#include "board/pieces/PuxGameBaseObj.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/animation/TweenComponents.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Analytics.h"
#include "roles/Connection.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "stage/items/PuxsGameActiveItemSlot.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/Reddot.h"

namespace tavor {

class GameServerRequests;
class GlobalMyInfo;
class GlobalPlayInfo;
class PopupManager;
class PuxGameBoard;

// 0 bomb, 1 capsule delete, 2 skill full, 3 boomerang; any other item 0.
std::size_t ActiveItemResourceIndex(proto::ItemCode code);

class PopupActiveItemScene : public PopupBase, public HookOwner {
public:
    static constexpr const char* kStartTrigger = "start";
    static constexpr const char* kEndTrigger = "end";
    static constexpr double kTargetPreviewSeconds = 1.0;
    static constexpr double kBombBreakDelay = 0.24;
    static constexpr double kBombAfterBreak = 0.76;
    static constexpr double kCapsuleBreakDelay = 1.08;
    static constexpr double kSkillFullDelay = 0.1;
    static constexpr double kBoomerangStartDelay = 0.87;
    static constexpr double kBoomerangColumnStep = 0.029;
    static constexpr double kBoomerangAfterRow = 0.5;
    static constexpr float kTrailTravelSeconds = 0.6f;

    struct Services {
        // Roles first; the hooks start empty. Effect sounds, played once.
        Sounds& sounds;
        // A purchase passes the service gate; the items go out on a link
        // with the user agent logged in.
        Connection& connection;
        // The item's explanation, rich text.
        Texts& texts;
        // Each purchase's and use's events are sent with a flush.
        Analytics& analytics;
        GlobalPlayInfo* playInfo = nullptr;
        GlobalMyInfo* myInfo = nullptr;
        // GamePause one-way, BuyItemReq and UseItemReq.
        GameServerRequests* server = nullptr;
        // Optional: the top bar's notification badge kept from view.
        std::function<void(bool unexposed)> setUnexposedGnbNotification{};
        // Optional: the spent-diamond trail from the top bar to a world point.
        std::function<void(engine::Vector3 to, float travelSeconds)> showTrailUseDiamond{};
        // Optional: the skill panel's max-gauge effect shown again.
        std::function<void()> restartSkillMaxEffect{};
        // Optional analytics: reason, item, quantity, world, chapter, map type.
        std::function<void(const std::string& reason, proto::ItemCode item, std::int32_t quantity, std::int32_t world,
                           std::int32_t chapter, proto::GameMapType mapType)>
            trackItemEvent{};
        std::function<void(proto::PropertyType type, const std::string& reason, std::int32_t quantity,
                           std::int32_t balance, const std::string& detail)>
            trackPropertyEvent{};
        std::function<void(const std::string& reason, const std::string& detail)> trackDiamondsEvent{};
        // Optional: the popup stack (the scene's singleton when unset).
        PopupManager* stack = nullptr;

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    PopupActiveItemScene() = default;
    // A copy keeps the view data and the services, not the state.
    PopupActiveItemScene(const PopupActiveItemScene& other);

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "PopupActiveItemScene"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // ---- View ----
    engine::Ref<engine::GameObject> bottomBlocker;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::TweenAlpha>> dimmedFades;
    engine::Ref<engine::GameObject> actionScreen;
    engine::Ref<ReddotBase> tag;
    engine::Ref<engine::Text> textExplain;
    engine::Ref<engine::Image> imgItemIcon;
    engine::Ref<engine::GameObject> freeArea;
    engine::Ref<engine::GameObject> fixedPriceArea;
    engine::Ref<engine::GameObject> salePriceArea;
    engine::Ref<engine::Image> imgPriceIcon;
    engine::Ref<engine::Text> textPrice;
    engine::Ref<engine::Text> textFixedPrice;
    engine::Ref<engine::Text> textDiscountPrice;
    engine::Ref<engine::GameObject> quantityArea;
    engine::Ref<engine::Text> textQuantity;
    // [0] a one-digit price, [1] longer.
    std::array<engine::Vector3, 2> priceIconPosPerUnit{};
    // By PropertyType.
    std::vector<engine::Sprite> priceIconSprites;
    // By resource index.
    std::vector<engine::Sprite> itemIconSpites;
    std::vector<engine::Ref<engine::GameObject>> itemBGFrameTemplates;
    std::vector<engine::Ref<engine::GameObject>> itemEffectTemplates;
    std::vector<engine::Ref<engine::GameObject>> itemPreviewEffectTemplates;

    // ---- Operations ----
    // The piece tapped while the screen waits; set by the board's touch area.
    PuxGameBaseObj* TargetBlock() const { return _targetBlock.Get(); }
    void TargetBlock(PuxGameBaseObj* piece) { _targetBlock = engine::Ref<PuxGameBaseObj>(piece); }
    void HideActionScreen(bool playEndAni);

    bool CanActiveItem() const { return canActiveItem; }
    bool OnUseItem() const { return _onUseItem; }
    bool IsUseTaskRunning() const;
    PuxsGameActiveItemSlot* ClickedItemSlot() const { return _clickedItemSlot.Get(); }
    engine::GameObject* ItemBGFrame() const { return itemBGFrame.Get(); }
    engine::GameObject* ItemEffect() const { return itemEffect.Get(); }
    engine::GameObject* ItemPreviewEffect() const { return itemPreviewEffect.Get(); }

    // ---- Popup hooks ----
    void OnShow(const PopupParam& param) override;
    void OnClose() override;
    void OnOkButtonClicked() override;
    void OnCancelButtonClicked() override;

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ShowActionScreen(PuxsGameActiveItemSlot* slot);
    void SetItemData(PuxsGameActiveItemSlot& slot);
    void SetItemEffect(PuxsGameActiveItemSlot& slot);
    engine::GameObject* CachedOrMade(std::map<std::size_t, engine::Ref<engine::GameObject>>& cache,
                                     const std::vector<engine::Ref<engine::GameObject>>& templates, std::size_t index);
    void ClearCaches();
    void ShowDimmed();
    void HideDimmed();
    void StartUseTask();
    void StopUseTask();

    engine::Task UseItem(engine::Ref<PuxsGameActiveItemSlot> slot);
    engine::Task WaitForTarget(proto::ItemCode code);
    engine::Task ConfirmPurchase(engine::Ref<PuxsGameActiveItemSlot> slot, std::shared_ptr<bool> result);
    engine::Task PurchaseItem(engine::Ref<PuxsGameActiveItemSlot> slot, std::shared_ptr<bool> result);
    engine::Task RequestUse(proto::ItemCode code, std::shared_ptr<bool> used);
    engine::Task PlayEffect(proto::ItemCode code);
    engine::Task CloseAfterEndAnimation();
    engine::Task CloseOnceInStack();
    void OpenNetErrorPopup(std::function<void()> action);
    void OpenErrorBox(proto::ErrorCode code, std::shared_ptr<bool> waiting);
    void OnBuyItemRes(const std::optional<proto::BuyItemRes>& res, engine::Ref<PuxsGameActiveItemSlot> slot,
                      std::shared_ptr<bool> waiting, std::shared_ptr<bool> result);
    void TrackItem(const std::string& reason, proto::ItemCode item);

    PuxGameBoard* Board() const;
    bool Connected() const { return _services && _services->connection.IsConnectedAndLoggedIn(); }
    void PlaySound(const std::string& keyText) const;
    PopupManager* Stack() const;
    GameState State() const;

    // Empty until installed: the screen then closes without pausing the play.
    std::optional<Services> _services;
    engine::Ref<PuxGameBaseObj> _targetBlock;
    engine::Ref<PuxGameField> _gameField;
    engine::Ref<PuxsGameActiveItemSlot> _clickedItemSlot;
    bool canActiveItem = false;
    bool _onUseItem = false;
    bool _actionScreenShown = false;
    engine::TaskHandle _useTask;
    std::map<std::size_t, engine::Ref<engine::GameObject>> _itemBGFrameDic;
    std::map<std::size_t, engine::Ref<engine::GameObject>> _itemEffectDic;
    std::map<std::size_t, engine::Ref<engine::GameObject>> _itemPreviewEffectDic;
    engine::Ref<engine::GameObject> itemBGFrame;
    engine::Ref<engine::GameObject> itemEffect;
    engine::Ref<engine::GameObject> itemPreviewEffect;
    std::vector<float> _fadeAlphas;
    // The target of the running use: the piece and its cell.
    engine::Ref<PuxGameBaseObj> _useTarget;
    Point _useCell{0, 0};
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
