#pragma once
// The platform store's diamond wallet: the free balance and one row per
// platform of the paid balance (a single empty row when there is none). The
// panel's height and the rows' sizes follow the row count. A wallet error
// shows its error box and one empty row; the popup stays open.
//
// Threading: main thread only; the wallet answers in a later frame, and an
// answer after the popup is gone is dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Error.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "roles/BusyIndicator.h"
#include "session/shop/VCMRecords.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/RecyclingList.h"

namespace tavor {

class DiamondBalanceSlotView : public MonoBehaviourUI {
public:
    engine::Ref<engine::Text> txtCurrency;
    engine::Ref<engine::Text> txtQuantity;
    engine::Ref<engine::GameObject> imgDevide;

    void SetData(const std::string& currency, const std::string& quantity);
    void SetVisibleDevide(bool visible);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class PopupDiamondBalance : public PopupBase, public IRecyclingListSource, public HookOwner {
public:
    using PaidRow = std::pair<std::string, std::int32_t>;

    struct Services {
        // Roles first; the hooks start empty, so a designated initializer
        // names only the roles.
        BusyIndicator& indicator;
        std::function<void(std::function<void(ErrorCode code, std::optional<std::vector<VCMWallet>> wallets)>)>
            getWalletBalance{};
        std::function<void(const Error& error)> showErrorBox{};
        // A number as localized text.
        std::function<std::string(std::int32_t value)> localizedNumber{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("getWalletBalance", getWalletBalance)
                .Need("showErrorBox", showErrorBox)
                .Need("localizedNumber", localizedNumber);
        }
    };
    static void SetServices(Services services);
    static void ClearServices();
    // The installed services, or null (the popup then asks for nothing).
    static const Services* GetServices();

    // Panel heights for 1 to 5 or more rows, and the cell sizes.
    static float PanelHeight(std::size_t rows);
    static float CellSize(std::size_t rows) { return rows < 2 ? 60.0f : 80.0f; }

    engine::Ref<engine::Text> txtFreeBalance;
    engine::Ref<engine::RectTransform> outerTransform;
    engine::Ref<engine::Image> imbPaidBackground;
    engine::Sprite spriteSingleRow;
    engine::Sprite spriteMultipleRow;
    engine::Color colorDefaultBackground = engine::Color::white();
    engine::Ref<engine::GameObject> cellTemplate;  // holds a DiamondBalanceSlotView
    engine::Ref<RecyclingList> scroller;

    std::string HookOwnerName() const override { return "PopupDiamondBalance"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;
    void RefreshPaidList(const std::vector<PaidRow>& rows);
    const std::vector<PaidRow>& CachedPaidList() const { return cachedPaidList; }

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;
    void OnDestroy() override;

private:
    std::vector<PaidRow> cachedPaidList;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
