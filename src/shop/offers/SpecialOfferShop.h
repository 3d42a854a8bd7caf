#pragma once
// The special-offer panel above the diamond shop's packs: one banner row per
// offer of the shop's reply (the spot-diamond pack first), foldable to its
// first row. Rows are built one at a time as their templates load from the
// bundle "popup", behind the small busy indicator; the first building ends
// by reporting the shop's contents ready (`onLoadingCompleted`).
//
// A new filling, or a rebuild after a purchase, stops the building still
// running and clears its rows first, so rows are never doubled. A finished
// building applies the last fold state to every row it made.
//
// Once a second `UpdateExpiredTimers` removes the rows whose offers ended,
// except while a store purchase runs. After a verified purchase the panel
// counts it in its own copy of the offers; a used-up offer (or one without a
// limit) rebuilds the rows and leaves the special-offer store's slots.
//
// Threading: main thread only. The building runs on the engine's task
// runner (not the panel's object, which folding toggles) and is stopped when
// the panel goes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Shop.pb.h"
#include "assets/text/MsFileType.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "session/shop/PurchasePhase.h"
#include "session/shop/SpeicalOfferProductData.h"
#include "shop/offers/BaseSpecialOfferView.h"

namespace tavor {

class SpecialOfferShop : public MonoBehaviourUI, public HookOwner {
public:
    static constexpr float kRowHeight = 280;
    static constexpr float kExtraHeight = 60;
    static constexpr float kFoldedHeight = 340;
    static constexpr float kEmptyHeight = 320;
    static constexpr const char* kBundle = "popup";
    static constexpr const char* kSpotDiamondTemplate = "SpecialOffer_SpotDiamond";

    // Polled once per frame: none while loading, then the template (null
    // when it did not load).
    using TemplatePoll = std::function<std::optional<engine::GameObject*>()>;

    struct Services {
        // Roles first; the hooks start empty, so a designated initializer
        // names only the roles.
        Sounds& sounds;
        // The small spinner while the rows build.
        BusyIndicator& indicator;
        // The list button's label.
        Texts& texts;
        // The platform store lists the product.
        std::function<bool(const std::string& sku)> existProduct{};
        std::function<bool(std::string_view sku, std::int32_t saleRound)> isSavedPurchaseItem{};
        // Starts loading a banner template of bundle "popup"; an empty poll
        // when it cannot be requested.
        std::function<TemplatePoll(const std::string& assetName)> loadTemplate{};
        std::function<EPurchasePhase()> purchasePhase{};
        // `GlobalSpecialOffers.DeleteSpecialOffers` by sale.
        std::function<void(const std::string& sku, std::int32_t saleRound)> deleteSpecialOffers{};
        // Optional: the spot-diamond event's sold-out state, when it runs.
        std::function<void(bool soldOut)> setSpotDiamondSoldOut{};

        void DeclareRequired(RequiredHooks& hooks) const;
    };
    static void SetServices(Services services);
    static void ClearServices();
    // The installed services, or null (the panel then shows no offer).
    static const Services* GetServices();

    std::string HookOwnerName() const override { return "SpecialOfferShop"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    SpecialOfferShop() = default;
    SpecialOfferShop(const SpecialOfferShop& other);

    engine::Ref<engine::GameObject> emptyTemplate;
    engine::Ref<engine::Button> btnOpen;
    engine::Ref<engine::Text> txtOpenState;
    engine::Ref<engine::Image> imgArrow;
    engine::Ref<engine::Transform> itemParent;
    engine::Ref<engine::RectTransform> rootTransform;
    std::function<void()> onLoadingCompleted;

    void SetData(const proto::SpecialOfferShopData* offerShop, const proto::SpotDiamondData* spotDiamond,
                 bool unfolded);
    void UpdateExpiredTimers();
    void OnClickExpansionSlot(bool unfolded);
    void OnPurchasedSpeicalOffer(const std::string& productId, std::int32_t saleRound);
    void OnClickOpen();

    const std::vector<engine::Ref<BaseSpecialOfferView>>& Rows() const { return createdList; }
    const std::vector<SpeicalOfferProductData>& Offers() const { return cachedSpeicalOfferList; }
    bool IsBuilding() const;
    bool bOpenShopList = true;
    bool bLastExpansionSlot = true;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void CreateSpecialOffers(std::vector<SpeicalOfferProductData> records, bool firstLoading);
    engine::Task CoCreateSpecialOffers(std::vector<SpeicalOfferProductData> records, bool firstLoading);
    void CreateEmptySpecialOffer();
    void ClearRows();
    void StopBuilding();
    void ApplyFold(bool unfolded);
    float CalculateHeight(bool unfolded) const;
    void SetHeight(float height);
    void RefreshStatus();
    bool Shown(const SpeicalOfferProductData& record) const;

    std::vector<engine::Ref<BaseSpecialOfferView>> createdList;
    std::vector<SpeicalOfferProductData> cachedSpeicalOfferList;
    engine::TaskHandle _building;
    bool _indicatorShown = false;
};

}  // namespace tavor
