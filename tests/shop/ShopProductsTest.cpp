// The store's product and wallet records, the heart product, the price
// label and the wallet popup.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "session/shop/VCMRecords.h"
#include "shop/products/DiscountText.h"
#include "shop/products/PopupDiamondBalance.h"
#include "shop/products/SingleItemProduct.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;

// The store bridge's records, as far as the shop copies them.
struct Bundle {
    // The defaults describe one valid pack; a test copies them and changes only what it is about.
    // The record is built from these fields by name, so they have to keep the names that its
    // constructor reads.
    double Price = 120;
    bool ShouldUsePendingPayment = false;
    std::optional<std::string> CustomAttribute;
    int ExtraAmount = 5;
    int Amount = 100;
    std::optional<std::string> VirtualCurrencyName = "diamond";
    std::optional<std::string> Detail;
    std::optional<std::string> SKU = "pack.100";
    std::optional<std::string> Title = "100";
    std::optional<std::string> PriceCode = "JPY";
    std::optional<std::string> DisplayPrice = "JPY 120";
    double USDPrice = 0.99;
};
// The total of 120 with 20 free gives 100 paid. PaidBalance lists the parts per store, and its
// entries need not add up to that.
struct Wallet {
    std::optional<std::string> VirtualCurrencyName = "diamond";
    int TotalBalance = 120;
    int FreeBalance = 20;
    std::map<std::string, int> PaidBalance;
};

TEST(VCMRecordsTest, ProductsAreOneSkuAndThePaidBalanceIsTotalMinusFree) {
    const VCMItemProduct pack{Bundle{}};
    EXPECT_EQ(pack.CurrencyCode, "JPY");
    EXPECT_EQ(pack.Amount, 100);
    EXPECT_EQ(pack.ExtraAmount, 5);
    EXPECT_DOUBLE_EQ(pack.USDPrice, 0.99);
    // Price and title differ and the record is still equal, since the comparison goes by the SKU;
    // a changed capital in it is enough to make the two unequal.
    Bundle other;
    other.Price = 980;
    other.Title = "another title";
    EXPECT_EQ(pack, VCMItemProduct{other}) << "the same SKU";
    other.SKU = "Pack.100";
    EXPECT_NE(pack, VCMItemProduct{other}) << "SKUs compare exactly";
    EXPECT_NE(std::optional<VCMItemProduct>(), pack) << "an absent product equals none";

    Wallet wallet;
    wallet.PaidBalance = {{"google", 70}, {"apple", 5}};  // sums to 75, not 100
    const VCMWallet w{wallet};
    EXPECT_EQ(w.PaidBalance, 100);
    // The expected order is by name, apple before google, although google is written first: the
    // map sorts its keys.
    EXPECT_THAT(w.PaidList, ElementsAre(std::pair<std::string, std::int32_t>{"apple", 5},
                                        std::pair<std::string, std::int32_t>{"google", 70}));

    // Starts out with no product, so a reader has to handle the empty value before the first
    // SetValue.
    VCMItemProductReactiveProperty watched;
    EXPECT_FALSE(watched.Value());
    watched.SetValue(pack);
    EXPECT_EQ(watched.Value(), pack);
}

// The currency is not set at first, so the message gives its default of 0, which maps to diamonds.
// A price of 1200 below the original 1500 makes a sale, and a bonus quantity above zero makes a
// bonus.
TEST(SingleItemProductTest, OnlyCurrencyZeroIsDiamondsAndPricesGroupTheirDigits) {
    proto::SingleItemProductData data;
    data.set_productid("heart.5");
    data.set_price(1200);
    data.set_originalprice(1500);
    data.mutable_item()->set_itemid(0);
    data.mutable_item()->set_quantity(5);
    data.mutable_item()->set_bonusquantity(1);
    const SingleItemProduct hearts(data, HeartShopItemType::Single);
    EXPECT_EQ(hearts.Currency, PurchasingCurrencyType::DIAMOND);
    EXPECT_TRUE(hearts.OnSale());
    EXPECT_TRUE(hearts.HasBonus());
    EXPECT_EQ(hearts.DisplayPrice(), "1,200");
    EXPECT_EQ(hearts.OriginalDisplayPrice(), "1,500");
    EXPECT_EQ(hearts.DisplayPrice("."), "1.200");

    // The other numbers tried, a negative one included, fall to NONE instead of being cast
    // straight to the enum.
    for (const int wire : {1, 2, -1}) {
        data.set_purchasingcurrency(wire);
        EXPECT_EQ(SingleItemProduct(data, HeartShopItemType::Unlimited).Currency, PurchasingCurrencyType::NONE)
            << wire;
    }
    // Equal prices are no sale: 1500 is not below the original 1500.
    data.set_price(1500);
    data.mutable_item()->set_bonusquantity(0);
    const SingleItemProduct plain(data, HeartShopItemType::Unlimited);
    EXPECT_FALSE(plain.OnSale());
    EXPECT_FALSE(plain.HasBonus());
    EXPECT_EQ(plain.HeartShopType, HeartShopItemType::Unlimited);
}

class ShopViewsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::ResetForTests(); }
    void TearDown() override {
        // The services refer to the indicator and capture the derived fixture, so they must go
        // before it is destroyed. Clearing is done for the plain view test as well, which sets
        // none.
        PopupDiamondBalance::ClearServices();
        engine::Engine::ResetForTests();
    }
    static engine::Text* Label(engine::GameObject& parent, const std::string& name) {
        return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Text>();
    }
};

// The label holds two objects, normal and discount, and each setter has to switch one on and the
// other off; calling them one after the other shows that the earlier form does not stay visible.
TEST_F(ShopViewsTest, ThePriceLabelShowsOneFormAtATime) {
    auto* root = engine::GameObject::Create("price");
    auto* label = root->AddComponent<DiscountText>();
    label->normalObj = engine::GameObject::Create("normal", &root->transform());
    label->discountObj = engine::GameObject::Create("discount", &root->transform());
    label->normalText = Label(*label->normalObj, "text");
    label->discountOriginText = Label(*label->discountObj, "origin");
    label->discountText = Label(*label->discountObj, "now");

    label->SetDiscountText("1,500", "1,200");
    EXPECT_FALSE(label->normalObj->activeSelf());
    EXPECT_TRUE(label->discountObj->activeSelf());
    EXPECT_EQ(label->discountOriginText->text, "1,500");
    EXPECT_EQ(label->discountText->text, "1,200");
    label->SetNormalText("300");
    EXPECT_TRUE(label->normalObj->activeSelf());
    EXPECT_FALSE(label->discountObj->activeSelf());
    EXPECT_EQ(label->normalText->text, "300");
}

// Builds the wallet popup by hand and keeps its request open in answer, so a test chooses when the
// wallet arrives, with which content, and whether the popup still exists by then.
class DiamondBalanceTest : public ShopViewsTest {
protected:
    void SetUp() override {
        ShopViewsTest::SetUp();
        PopupDiamondBalance::Services s{.indicator = indicator};
        s.getWalletBalance = [this](auto onDone) { answer = std::move(onDone); };
        s.showErrorBox = [this](const Error& e) { log.push_back("error box " + std::to_string(e.Code())); };
        // The # marks each number that went through the localisation hook, so a plainly converted
        // one would fail the comparison.
        s.localizedNumber = [](std::int32_t v) { return "#" + std::to_string(v); };
        PopupDiamondBalance::SetServices(std::move(s));

        auto* root = engine::GameObject::Create("PopupDiamondBalance");
        popup = root->AddComponent<PopupDiamondBalance>();
        popup->txtFreeBalance = Label(*root, "free");
        auto* panel = engine::GameObject::Create("panel", &root->transform());
        popup->outerTransform = panel->AddComponent<engine::RectTransform>();
        popup->imbPaidBackground = engine::GameObject::Create("bg", &panel->transform())->AddComponent<engine::Image>();
        popup->spriteSingleRow = engine::Sprite::Create("single");
        popup->spriteMultipleRow = engine::Sprite::Create("multiple");
        auto* cell = engine::GameObject::Create("cell", &root->transform());
        auto* slot = cell->AddComponent<DiamondBalanceSlotView>();
        slot->txtCurrency = Label(*cell, "currency");
        slot->txtQuantity = Label(*cell, "quantity");
        slot->imgDevide = engine::GameObject::Create("divider", &cell->transform());
        popup->cellTemplate = cell;
        auto* list = engine::GameObject::Create("list", &root->transform())->AddComponent<RecyclingList>();
        // High enough for all rows at once: seven rows of 80 take 560. Rows reads just the active
        // cells, so a smaller viewport could leave some out.
        list->viewportSize = 2000;
        popup->scroller = list;
        list->SetDelegate(popup);
    }
    struct Row {
        std::string name, currency, quantity;
        bool divider;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        for (const auto& cell : popup->scroller->ActiveCells()) {
            auto* slot = cell.view->GetComponent<DiamondBalanceSlotView>();
            rows.push_back({cell.view->name(), slot->txtCurrency->text, slot->txtQuantity->text,
                            slot->imgDevide->activeSelf()});
        }
        return rows;
    }
    static std::vector<VCMWallet> OneWallet(std::int32_t free, std::vector<std::pair<std::string, std::int32_t>> paid) {
        VCMWallet w;
        w.FreeBalance = free;
        w.PaidList = std::move(paid);
        return {w};
    }

    PopupDiamondBalance* popup = nullptr;
    // Each wallet request overwrites it, so only the latest one can be answered.
    std::function<void(ErrorCode, std::optional<std::vector<VCMWallet>>)> answer;
    // Has to stay above the indicator, which takes a reference to it when it is built.
    std::vector<std::string> log;
    // The indicator's calls in the same log as the other hooks'.
    struct LoggedIndicator final : BusyIndicator {
        explicit LoggedIndicator(std::vector<std::string>& into) : log(into) {}
        void Show(INDICATOR_TYPE type) override {
            log.push_back(type == INDICATOR_TYPE::MINI ? "indicator mini" : "indicator other");
            shown = true;
        }
        void Hide() override {
            log.push_back("indicator off");
            shown = false;
        }
        bool IsShown() const override { return shown; }
        std::vector<std::string>& log;
        bool shown = false;
    } indicator{log};
};

// No paid entry still gives a row, with an empty currency and 0, so the list is not left blank.
// One row uses the height of 438, the single background and a cell of 60.
TEST_F(DiamondBalanceTest, AWalletWithoutPaidEntriesShowsOneEmptyRowOnTheSingleRowPanel) {
    popup->OnShow({});
    EXPECT_EQ(popup->txtFreeBalance->text, "#0");
    ASSERT_TRUE(answer);
    answer(ErrorCode::NONE, OneWallet(30, {}));
    EXPECT_THAT(log, ElementsAre("indicator mini", "indicator off"));
    EXPECT_EQ(popup->txtFreeBalance->text, "#30");
    EXPECT_THAT(Rows(), ElementsAre(Row{"Cell0", "", "#0", false}));
    EXPECT_FLOAT_EQ(popup->outerTransform->sizeDelta.y, 438);
    EXPECT_EQ(popup->imbPaidBackground->sprite.name(), "single");
    EXPECT_FLOAT_EQ(popup->GetCellViewSize(*popup->scroller, 0), 60);
}

TEST_F(DiamondBalanceTest, PanelHeightsAndCellsFollowTheRowCount) {
    // The index is the number of rows. No row and one row share 438, then the panel grows up to
    // five rows at 770 and stays there from six on.
    const float heights[] = {438, 438, 525, 615, 700, 770, 770, 770};
    for (std::size_t n = 0; n < std::size(heights); ++n) {
        EXPECT_FLOAT_EQ(PopupDiamondBalance::PanelHeight(n), heights[n]) << n;
    }
    std::vector<std::pair<std::string, std::int32_t>> seven;
    // Seven is past the last step of the table, so the height is 770. The quantities are i * 10,
    // which makes the last row #60.
    for (int i = 0; i < 7; ++i) seven.emplace_back("store" + std::to_string(i), i * 10);
    popup->OnShow({});
    answer(ErrorCode::NONE, OneWallet(0, seven));
    EXPECT_FLOAT_EQ(popup->outerTransform->sizeDelta.y, 770);
    EXPECT_EQ(popup->imbPaidBackground->sprite.name(), "multiple");
    EXPECT_FLOAT_EQ(popup->GetCellViewSize(*popup->scroller, 0), 80);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], (Row{"Cell0", "store0", "#0", true}));
    EXPECT_EQ(rows[6], (Row{"Cell6", "store6", "#60", false})) << "the last row has no divider";
}

TEST_F(DiamondBalanceTest, AWalletErrorShowsItsBoxAndOneEmptyRowAndALateAnswerIsDropped) {
    popup->OnShow({});
    // The 9019 in the expected entry is the number of this error. The indicator goes off before
    // the box opens, and the missing wallet is shown as an empty one.
    answer(ErrorCode::VRK_NOT_SUPPORT_MULTIPLE_VC, std::nullopt);
    EXPECT_THAT(log, ElementsAre("indicator mini", "indicator off", "error box 9019"));
    EXPECT_THAT(Rows(), ElementsAre(Row{"Cell0", "", "#0", false}));

    popup->OnShow({});
    // The popup is gone while its second request is open. The late answer must still switch the
    // indicator off, as that lives outside the popup and would stay on, but it may not touch
    // labels or rows.
    engine::Engine::Instance().DestroyImmediate(&popup->gameObject());
    log.clear();
    answer(ErrorCode::NONE, OneWallet(5, {{"google", 1}}));
    EXPECT_THAT(log, ElementsAre("indicator off"));
}

}  // namespace
}  // namespace tavor
