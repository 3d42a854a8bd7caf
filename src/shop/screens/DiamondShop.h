/*
 * Declares the row components of one shop tab and their container, with the layout heights as
 * constants. A pack row builds on `BasePurchaseItem`: `SetData` gives it its id, sale round and
 * callback, and it overrides the base class's purchase hooks. The container takes protobuf data
 * and hands out its pack rows as pointers. Each component overrides `Awake` and `OnCopied`, so a
 * new `Ref` field has to be considered for cloning as well as for set-up.
 */
#pragma once
// The diamond tab's rows: the packs (`DiamondShop` with one `ShopDiamondItem`
// per pack the platform store lists), the notice row, the law links row of
// the stores that need it and the link to the platform holder's web store.
//
// Heights: rows x 150 + 70, then 120 for the notice and 80 for the law row.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Shop.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "shop/purchase/BasePurchaseItem.h"

namespace tavor {

class ShopDiamondItem : public BasePurchaseItem {
public:
    using OnPurchasedDiamondItem = std::function<void(const std::string& sku)>;

    ShopDiamondItem() = default;
    // Declared without a default here, unlike the one of `DiamondShop`, so its definition decides
    // what a cloned row takes over. Check it when a field is added.
    ShopDiamondItem(const ShopDiamondItem& other);

    std::vector<engine::Ref<engine::GameObject>> diamonds;
    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Text> txtQuantity;
    engine::Ref<engine::Button> btnBuy;
    engine::Ref<engine::Button> btnBuyFull;
    engine::Ref<engine::GameObject> objBonus;
    engine::Ref<engine::Text> txtBonusQuantity;
    // Empty until assigned; calling an empty `std::function` throws `std::bad_function_call`.
    OnPurchasedDiamondItem onPurchasedDiamond;

    void SetData(const std::string& id, std::int32_t round, bool bSpotDiamind, OnPurchasedDiamondItem onPurchased);
    void SetDiamondIcon(std::int32_t index);
    // The picture shown, or -1.
    int ShownIcon() const;

    bool GetIsAbailablePurchase(std::int32_t owningAmount) override;

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;
    void OnPurchasedResult(const std::string& productId, std::int32_t saleRound) override;

private:
    void SetTextQuantity(std::int32_t quantity, std::int32_t bonus, bool spot);
};

class DiamondShop : public MonoBehaviourUI {
public:
    // By the formula above, 3 rows take 3 x 150 + 70 = 520, 640 with the notice and 720 with the
    // law row as well.
    static constexpr float kRowHeight = 150;
    static constexpr float kBaseHeight = 70;
    static constexpr float kNoticeHeight = 120;
    static constexpr float kLawHeight = 80;
    static constexpr float kSpotDiamondHeight = 170;

    DiamondShop() = default;
    DiamondShop(const DiamondShop& other) = default;

    engine::Ref<engine::GameObject> diamondRow;
    engine::Ref<engine::GameObject> diamondLawRow;
    engine::Ref<engine::GameObject> diamondNoticeRow;
    engine::Ref<engine::Transform> itemParent;
    engine::Ref<engine::RectTransform> rootTransform;
    // The defaulted copy constructor carries this count over, so a clone begins with the
    // original's value unless `OnCopied` changes it.
    std::int32_t makedRowCount = 0;

    // `data` is a reference and must exist; `spotData` is a pointer and is the one argument that
    // can be null.
    void SetData(const proto::DiamondShopData& data, const proto::SpotDiamondData* spotData);
    void SetExpiredSpotDiamond();
    // The vector is returned by value, so it is a snapshot: rows added or removed later do not
    // show up in it.
    std::vector<ShopDiamondItem*> Rows() const;

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void AddHeight(float height);
    void Relayout();
};

class HalvernShop : public MonoBehaviourUI {
public:
    engine::Ref<engine::RectTransform> rootTransform;
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::Button> button;
    std::string halvernStoreUrl;

    void SetData(const std::string& url, bool visible);
    void OpenHalvernStore();

protected:
    void Awake() override;
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;
};

class ShopDiamondLaw : public MonoBehaviourUI {
public:
    ShopDiamondLaw() = default;
    ShopDiamondLaw(const ShopDiamondLaw& other) = default;

    engine::Ref<engine::Button> btnSingleLineFundingAct;
    engine::Ref<engine::Button> btnSingleLineSpecificCommercialLaw;
    engine::Ref<engine::Text> txtSpecificCommercialLaw;

    // The commercial-law link shows for the currency.
    static bool ShowsCommercialLaw(const std::string& currency);

protected:
    void Awake() override;
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
