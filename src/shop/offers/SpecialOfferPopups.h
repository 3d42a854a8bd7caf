#pragma once
// The popups around one special offer:
// The shop's screen services (ShopScreenServices) set the location and close
// the open shops.
//
// - `PopupEventSpecialOffers`: an offer outside the shop (world map, versus
//   lobby), drawn by the template its `PopupImage` names
//   ("SpecialOffer_League2" to "SpecialOffer_League9"; any other name uses
//   League2). It can be bought inside (the popup stays open) or the player
//   goes to the diamond shop. Leaving tells the server the popup closed and,
//   for any slot but the lobby icon's, empties the slot; going to the shop
//   keeps it. While it shows, the player's location is the shop.
// - `PopupShopSpecialOfferDetail` and its twin `PopupShopCharacterOfferDetail`:
//   an offer's contents, a diamond section and a bonus section, filled 0.2 s
//   after opening.
// - `PopupSpecialOfferPaidCharacter`: a character received from an offer
//   (nothing opens it).
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Shop.pb.h"
#include "characters/scout/result/ScoutResult.h"
#include "engine/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/NotificationCounters.h"
#include "session/shop/SpeicalOfferProductData.h"
#include "shop/offers/BaseSpecialOfferView.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/RecyclingList.h"
#include "ui/widgets/icons/GameItemIcon.h"

namespace tavor {

class PopupEventSpecialOffers : public PopupBase, public HookOwner {
public:
    struct Args {
        SpeicalOfferProductData data;
        ESpecialOfferType specialOfferType = ESpecialOfferType::Icon;
    };
    struct Services {
        // Empties a slot of the special-offer store.
        std::function<void(ESpecialOfferType slot)> deleteSpecialOffers;
        // Opens the shop on its diamond tab; `onClosed` with how it closed.
        std::function<void(std::function<void(POPUP_RESULT_ID)> onClosed)> openDiamondShop;
        // The item value of the ready-item row of a game item (0 for none).
        std::function<std::int32_t(std::int32_t itemId)> readyItemValue;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("deleteSpecialOffers", deleteSpecialOffers)
                .Need("openDiamondShop", openDiamondShop)
                .Need("readyItemValue", readyItemValue);
        }
    };
    static void SetServices(Services services);
    static const Services& GetServices();
    static constexpr const char* kFallbackTemplate = "SpecialOffer_League2";

    // Keyed by template name; each holds a SpecialOfferPopupView.
    std::map<std::string, engine::GameObject*> popupTemplates;
    engine::Transform* offerParent = nullptr;

    std::string HookOwnerName() const override { return "PopupEventSpecialOffers"; }
    void DeclareRequired(RequiredHooks& hooks) const override { GetServices().DeclareRequired(hooks); }

    void OnShow(const PopupParam& param) override;
    void SetData(const SpeicalOfferProductData& data);
    void OnClickGotoShop();
    void OnExitButtonClicked() override;

    SpecialOfferPopupView* TargetOffer() const { return targetOffer.Get(); }

protected:
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task Countdown();

    engine::Ref<SpecialOfferPopupView> targetOffer;
    std::optional<SpeicalOfferProductData> productData;
    ESpecialOfferType specialOfferType = ESpecialOfferType::Icon;
    // The location was set to the shop by this showing.
    bool _located = false;
};

class SpecialOfferDetailDevide : public MonoBehaviourUI {
public:
    engine::Text* txtName = nullptr;
    void SetData(const std::string& label);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class SpecialOfferDetailDiamondSlotView : public MonoBehaviourUI {
public:
    engine::Text* Quantity = nullptr;
    void SetData(const proto::ShopItemData& item);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class SpecialOfferDetailBonusSlotView : public MonoBehaviourUI {
public:
    GameItemIcon* icon = nullptr;
    engine::Text* txtName = nullptr;
    engine::Text* txtDescription = nullptr;
    engine::GameObject* line = nullptr;
    void SetData(const proto::ShopItemData& item, bool showLine);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

// The contents of an offer; the two popups differ only in their layouts.
class SpecialOfferDetailPopup : public PopupBase, public IRecyclingListSource {
public:
    struct Args {
        std::string titleNameKey;
        std::vector<proto::ShopItemData> list;
    };
    enum class ESlotType : std::int32_t { Devide = 0, Diamond = 1, Bonus = 2 };
    struct SlotData {
        ESlotType eSlotType = ESlotType::Devide;
        std::string devideNameKey;
        proto::ShopItemData data;
        bool bShowLine = false;
    };
    static constexpr float kDevideHeight = 60.0f;
    static constexpr float kDiamondHeight = 140.0f;
    static constexpr float kBonusHeight = 150.0f;
    static constexpr double kLoadDelay = 0.2;

    engine::Text* txtTitle = nullptr;
    engine::GameObject* devideTemplate = nullptr;
    engine::GameObject* diamondTemplate = nullptr;
    engine::GameObject* bonusTemplate = nullptr;
    RecyclingList* scroller = nullptr;

    void OnShow(const PopupParam& param) override;
    // "DetailTitle_{second part}"; empty with fewer than two parts.
    static std::string GetTitleKey(const std::string& label);
    void LoadDetailList(const std::vector<proto::ShopItemData>* items);
    const std::vector<SlotData>& Rows() const { return itemList; }

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

protected:
    void OnAwake() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task LoadLater(std::vector<proto::ShopItemData> items);

    std::vector<SlotData> itemList;
};

class PopupShopSpecialOfferDetail : public SpecialOfferDetailPopup {};
class PopupShopCharacterOfferDetail : public SpecialOfferDetailPopup {};

class PopupSpecialOfferPaidCharacter : public PopupBase {
public:
    struct Args {
        proto::CharacterData ReceivedCharacterData;
        bool IsNew = false;
    };

    ScoutResultCharacter* scoutResultCharacter = nullptr;

    void OnShow(const PopupParam& param) override;
    void SetPaidCharacter(const proto::CharacterData& character, bool isNew);
    void SetScoutResultItem(const std::vector<proto::ItemData>& items);
    const CharListScrollerData& Shown() const { return _characterData; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    CharListScrollerData _characterData;
};

}  // namespace tavor
